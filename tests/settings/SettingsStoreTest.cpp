#include "settings/SettingsStore.h"

#include "TestPrinters.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class IniStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString Path(const char* name = "settings.ini") const { return dir_.filePath(QString::fromUtf8(name)); }

    QTemporaryDir dir_;
};

TEST_F(IniStoreTest, ValuesSurviveAFreshStoreOnTheSameFile) {
    struct Value {
        const char* group;
        const char* name;
        QString text;
    };
    const Value values[] = {
        {"USER", "PREP", QStringLiteral("Jane Doe\r\nSales\r\n")},
        {"PROGRAM", "CC", QString(QChar(0x20AC)) + QStringLiteral("!")},
        {"CARBONFP", "CBFPCONV1", QStringLiteral("0,8")},
        {"CARBONFP", "CFPDES", QString()},
        {"CUSTOMREP", "LOGOFN", QStringLiteral("C:\\Logos\\a = b; [c].png")},
        {"PROGRAM", "L3", QStringLiteral("1")},
    };
    {
        QtSettingsStore store(Path());
        for (const Value& v : values)
            EXPECT_TRUE(store.Write(QString::fromUtf8(v.group), QString::fromUtf8(v.name), v.text));
        EXPECT_TRUE(store.Flush());
    }
    QtSettingsStore store(Path());
    for (const Value& v : values) {
        QString read = QStringLiteral("unset");
        EXPECT_TRUE(store.Read(QString::fromUtf8(v.group), QString::fromUtf8(v.name), read)) << v.name;
        EXPECT_EQ(read, v.text) << v.name;
    }
    QString read;
    EXPECT_FALSE(store.Read(QStringLiteral("PROGRAM"), QStringLiteral("L4"), read));
    EXPECT_FALSE(store.Read(QStringLiteral("PROXY"), QStringLiteral("USE"), read));
}

TEST_F(IniStoreTest, ReadsAnIniFileWrittenByAnotherProgram) {
    WriteBytes(Path(), "[PROGRAM]\r\n"
                       "PS=1\r\n"
                       "CC=EURO!\r\n"
                       "[CARBONFP]\r\n"
                       "CBFPCONV1=0,8\r\n"
                       "[USER]\r\n"
                       "CPINFO=\"Korvale Inc.\\r\\nMain Street 1\"\r\n");
    QtSettingsStore store(Path());
    const struct {
        const char* group;
        const char* name;
        const char* text;
    } expected[] = {
        {"PROGRAM", "PS", "1"},
        {"PROGRAM", "CC", "EURO!"},
        {"CARBONFP", "CBFPCONV1", "0,8"}, // unquoted, QSettings would make it a list
        {"USER", "CPINFO", "Korvale Inc.\r\nMain Street 1"},
    };
    for (const auto& e : expected) {
        QString read;
        EXPECT_TRUE(store.Read(QString::fromUtf8(e.group), QString::fromUtf8(e.name), read)) << e.name;
        EXPECT_EQ(read, QString::fromUtf8(e.text)) << e.name;
    }
}

TEST_F(IniStoreTest, AFileThatCannotBeWrittenFailsToFlushWithoutLosingTheValuesInMemory) {
    WriteBytes(Path("notadir"), "x");
    QtSettingsStore store(Path("notadir") + QStringLiteral("/settings.ini"));
    store.Write(QStringLiteral("PROGRAM"), QStringLiteral("PS"), QStringLiteral("1"));
    EXPECT_FALSE(store.Flush());
    QString read;
    ASSERT_TRUE(store.Read(QStringLiteral("PROGRAM"), QStringLiteral("PS"), read));
    EXPECT_EQ(read, QStringLiteral("1"));
}

TEST_F(IniStoreTest, AnOverlayReadsThroughButNeverChangesTheBaseFile) {
    const QByteArray original = "[PROGRAM]\nPS=1\nCS=2\n";
    WriteBytes(Path(), original);
    {
        OverlaySettingsStore overlay(std::make_unique<QtSettingsStore>(Path()));
        QString read;
        ASSERT_TRUE(overlay.Read(QStringLiteral("PROGRAM"), QStringLiteral("PS"), read));
        EXPECT_EQ(read, QStringLiteral("1"));

        EXPECT_TRUE(overlay.Write(QStringLiteral("PROGRAM"), QStringLiteral("PS"), QStringLiteral("0")));
        EXPECT_TRUE(overlay.Write(QStringLiteral("USER"), QStringLiteral("PREP"), QStringLiteral("a\r\nb")));
        ASSERT_TRUE(overlay.Read(QStringLiteral("PROGRAM"), QStringLiteral("PS"), read));
        EXPECT_EQ(read, QStringLiteral("0"));
        ASSERT_TRUE(overlay.Read(QStringLiteral("PROGRAM"), QStringLiteral("CS"), read));
        EXPECT_EQ(read, QStringLiteral("2"));
        EXPECT_EQ(overlay.Written().Count(), 2);
        EXPECT_TRUE(overlay.Flush());
    }
    EXPECT_EQ(ReadBytes(Path()), original);
}

} // namespace
