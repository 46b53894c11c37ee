/*
 * Checks how SettingsRegistry turns stored texts into flags, whole numbers, strings and reals, and
 * writes them back as text through an ISettingsStore. Parameter tables list stored texts next to
 * the expected parse results, and each table is checked against two different defaults. Two test
 * stores count write attempts. One refuses everything and the other refuses only writes, which
 * shows that failed reads fall back to the caller's default and that a refused write is attempted
 * only once.
 */
#include "settings/SettingsRegistry.h"

#include "TestPrinters.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

const QString kGroup = QStringLiteral("PROGRAM");
const QString kName = QStringLiteral("L3");

// No access to the store at all.
class FailingStore : public ISettingsStore {
public:
    // Every read reports the value as absent, so the registry always has to use the default.
    bool Read(const QString&, const QString&, QString&) override { return false; }
    bool Write(const QString&, const QString&, const QString&) override {
        ++writes;
        return false;
    }
    int writes = 0;
};

// Readable, but every write is refused.
class ReadOnlyStore : public ISettingsStore {
public:
    // Reads come from the in-memory store, which the test fills directly through values so that
    // the refusing Write is bypassed.
    bool Read(const QString& group, const QString& name, QString& value) override {
        return values.Read(group, name, value);
    }
    bool Write(const QString&, const QString&, const QString&) override {
        ++writes;
        return false;
    }
    MemorySettingsStore values;
    int writes = 0;
};

struct WholeNumberCase {
    const char* stored; // nullptr: the value does not exist
    // Whether the stored text must parse as a whole number; number is its expected value and is
    // ignored when this is false.
    bool isNumber;
    int number;
};

// Names each case in test output by its stored text, so a failing parameter can be identified.
void PrintTo(const WholeNumberCase& c, std::ostream* os) {
    *os << (c.stored ? "\"" + std::string(c.stored) + "\"" : std::string("(missing)"));
}

class RegWholeNumberTest : public ::testing::TestWithParam<WholeNumberCase> {};

TEST_P(RegWholeNumberTest, FlagsAndIntegersReadAsWholeNumbersOrTakeTheDefault) {
    const WholeNumberCase& c = GetParam();
    MemorySettingsStore store;
    if (c.stored) store.Write(kGroup, kName, QString::fromUtf8(c.stored));
    const SettingsRegistry reg(&store);

    for (const bool defaultFlag : {false, true}) {
        // A parsed number counts as true only when it is above zero, so "2" gives true and "0" or
        // "-1" give false; anything unparseable gives the default.
        const bool expected = c.isNumber ? c.number > 0 : defaultFlag;
        EXPECT_EQ(reg.ReadBool(kGroup, kName, defaultFlag), expected) << "default " << defaultFlag;
    }
    for (const int defaultNumber : {-5, 42}) {
        const int expected = c.isNumber ? c.number : defaultNumber;
        EXPECT_EQ(reg.ReadInteger(kGroup, kName, defaultNumber), expected) << "default " << defaultNumber;
    }
}

// A leading plus is accepted, but a leading space, a decimal point, an exponent, an empty text and
// 99999999999 (above the 32-bit int maximum of 2147483647) are all rejected and give the default.
INSTANTIATE_TEST_SUITE_P(Texts, RegWholeNumberTest,
                         ::testing::Values(WholeNumberCase{"1", true, 1}, WholeNumberCase{"2", true, 2},
                                           WholeNumberCase{"0", true, 0}, WholeNumberCase{"-1", true, -1},
                                           WholeNumberCase{"+3", true, 3}, WholeNumberCase{"x", false, 0},
                                           WholeNumberCase{"", false, 0}, WholeNumberCase{"1.5", false, 0},
                                           WholeNumberCase{" 1", false, 0}, WholeNumberCase{"1e2", false, 0},
                                           WholeNumberCase{"99999999999", false, 0},
                                           WholeNumberCase{nullptr, false, 0}));

// An existing empty value is returned as empty, not replaced by the default. Only a missing name
// or group gives the default, and line breaks are kept exactly.
TEST(RegTest, ReadStringGivesTheStoredTextEvenWhenEmptyElseTheDefault) {
    MemorySettingsStore store;
    store.Write(kGroup, QStringLiteral("CC"), QString());
    store.Write(QStringLiteral("USER"), QStringLiteral("PREP"), QStringLiteral("A\r\nB"));
    const SettingsRegistry reg(&store);
    EXPECT_EQ(reg.ReadString(kGroup, QStringLiteral("CC"), QStringLiteral("-")), QString());
    EXPECT_EQ(reg.ReadString(QStringLiteral("USER"), QStringLiteral("PREP"), {}), QStringLiteral("A\r\nB"));
    EXPECT_EQ(reg.ReadString(kGroup, QStringLiteral("NONE"), QStringLiteral("-")), QStringLiteral("-"));
    EXPECT_EQ(reg.ReadString(QStringLiteral("NOGROUP"), QStringLiteral("CC"), QStringLiteral("-")),
              QStringLiteral("-"));
}

TEST(RegTest, WritesStoreFlagsAsOneOrZeroAndNumbersAsDecimalText) {
    MemorySettingsStore store;
    SettingsRegistry reg(&store);
    reg.WriteBool(kGroup, QStringLiteral("A"), true);
    reg.WriteBool(kGroup, QStringLiteral("B"), false);
    reg.WriteInteger(kGroup, QStringLiteral("C"), -12);
    EXPECT_EQ(store.Value(kGroup, QStringLiteral("A")), QStringLiteral("1"));
    EXPECT_EQ(store.Value(kGroup, QStringLiteral("B")), QStringLiteral("0"));
    EXPECT_EQ(store.Value(kGroup, QStringLiteral("C")), QStringLiteral("-12"));
}

// The real default is given as text and parsed, so a store that cannot be read still yields 0.705.
TEST(RegTest, AFailingStoreGivesEveryDefaultAndIgnoresWrites) {
    FailingStore store;
    SettingsRegistry reg(&store);
    EXPECT_TRUE(reg.ReadBool(kGroup, kName, true));
    EXPECT_EQ(reg.ReadInteger(kGroup, kName, 8080), 8080);
    EXPECT_EQ(reg.ReadString(kGroup, kName, QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_DOUBLE_EQ(
        reg.ReadRealSetting(QStringLiteral("CARBONFP"), QStringLiteral("CBFPCONV1"), QStringLiteral("0.705")),
        0.705);
    // A refused write reaches the store exactly once and is not retried.
    reg.WriteString(kGroup, kName, QStringLiteral("1"));
    EXPECT_EQ(store.writes, 1);

    // A registry built without a store returns defaults for reads, and a write is still called on
    // it.
    SettingsRegistry noStore;
    EXPECT_EQ(noStore.ReadInteger(kGroup, kName, 3), 3);
    noStore.WriteBool(kGroup, kName, true);
}

struct RealCase {
    const char* stored; // nullptr: the value does not exist
    double expected;
    // The text expected in the store after the read, which shows whether the default was written
    // back.
    const char* storedAfter; // nullptr: nothing stored
};

void PrintTo(const RealCase& c, std::ostream* os) {
    *os << (c.stored ? "\"" + std::string(c.stored) + "\"" : std::string("(missing)"));
}

class RegRealSettingTest : public ::testing::TestWithParam<RealCase> {};

// When stored text cannot be read as a real, the default text replaces it in the store and its
// value is returned. A missing value returns the default and stores nothing.
TEST_P(RegRealSettingTest, AnUnreadableRealIsReplacedByTheDefaultText) {
    const RealCase& c = GetParam();
    const QString group = QStringLiteral("CARBONFP");
    const QString name = QStringLiteral("CBFPCONV1");
    MemorySettingsStore store;
    if (c.stored) store.Write(group, name, QString::fromUtf8(c.stored));
    SettingsRegistry reg(&store);

    EXPECT_DOUBLE_EQ(reg.ReadRealSetting(group, name, QStringLiteral("0.705")), c.expected);
    ASSERT_EQ(store.Contains(group, name), c.storedAfter != nullptr);
    if (c.storedAfter) {
        EXPECT_EQ(store.Value(group, name), QString::fromUtf8(c.storedAfter));
    }
}

// "0,8" is rejected because only a dot is read as the decimal separator, so it is overwritten with
// "0.705". Integer text such as "1" is accepted and left unchanged.
INSTANTIATE_TEST_SUITE_P(Texts, RegRealSettingTest,
                         ::testing::Values(RealCase{"0.8", 0.8, "0.8"}, RealCase{"1", 1.0, "1"},
                                           RealCase{"0,8", 0.705, "0.705"}, RealCase{"", 0.705, "0.705"},
                                           RealCase{"abc", 0.705, "0.705"},
                                           RealCase{nullptr, 0.705, nullptr}));

// The write-back is tried once and refused, so "0,8" stays in the store, but the default value is
// still returned.
TEST(RegTest, AReadOnlyStoreStillGivesTheDefaultForAnUnreadableReal) {
    ReadOnlyStore store;
    store.values.Write(QStringLiteral("CARBONFP"), QStringLiteral("CBFPCONV1"), QStringLiteral("0,8"));
    SettingsRegistry reg(&store);
    EXPECT_DOUBLE_EQ(
        reg.ReadRealSetting(QStringLiteral("CARBONFP"), QStringLiteral("CBFPCONV1"), QStringLiteral("0.705")),
        0.705);
    EXPECT_EQ(store.writes, 1);
    EXPECT_EQ(store.values.Value(QStringLiteral("CARBONFP"), QStringLiteral("CBFPCONV1")),
              QStringLiteral("0,8"));
}

} // namespace
