// The information file: what is read, what is refused, how versions compare, what the signature covers.
#include "network/UpdateInfo.h"
#include "network/PackageSignature.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Updates;

namespace {

const QByteArray kSha(64, 'a');
const QByteArray kSignature(128, '0');

QByteArray File(const QByteArray& changed = {}, const QByteArray& removed = {}) {
    QList<QByteArray> lines = {"format=2",
                               "version=1.10.0",
                               "date=03/01/2027",
                               "url=https://updates.example/update/KORVALE/KorvaleVantoro-1.10.0.tar.gz",
                               "size=1234",
                               "sha256=" + kSha,
                               "signature=" + kSignature};
    QByteArray text = "# comment\r\n\r\n";
    for (const QByteArray& l : lines) {
        const QByteArray name = l.left(l.indexOf('='));
        if (name == removed) continue;
        if (!changed.isEmpty() && changed.startsWith(name + '='))
            text += changed + "\r\n";
        else
            text += l + "\r\n";
    }
    return text;
}

} // namespace

TEST(UpdateInfo, ReadsACompleteFile) {
    UpdateInfo info;
    QString error;
    ASSERT_TRUE(ParseUpdateInfo(File(), info, error)) << error.toStdString();
    EXPECT_EQ(info.Version, "1.10.0");
    EXPECT_EQ(info.Date, "03/01/2027");
    EXPECT_EQ(info.Url.toString(), "https://updates.example/update/KORVALE/KorvaleVantoro-1.10.0.tar.gz");
    EXPECT_EQ(info.Size, 1234);
    EXPECT_EQ(info.Sha256, QByteArray(32, char(0xaa)));
    EXPECT_EQ(info.Signature.size(), 64);
    // What the signing tool writes reads back the same.
    UpdateInfo again;
    ASSERT_TRUE(ParseUpdateInfo(FormatUpdateInfo(info), again, error)) << error.toStdString();
    EXPECT_EQ(again.Url, info.Url);
    EXPECT_EQ(SignedMessage(again), SignedMessage(info));
    EXPECT_EQ(again.Sha256, info.Sha256);
    EXPECT_EQ(again.Signature, info.Signature);
}

struct Malformed {
    const char* name;
    QByteArray text;
    const char* reason;
};

class MalformedInfo : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedInfo, IsRefusedWithItsReason) {
    UpdateInfo info;
    info.Version = QStringLiteral("untouched");
    QString error;
    EXPECT_FALSE(ParseUpdateInfo(GetParam().text, info, error));
    EXPECT_TRUE(error.contains(QString::fromUtf8(GetParam().reason))) << error.toStdString();
    // What came from the server is quoted short and with no control character.
    EXPECT_LT(error.size(), 200);
    EXPECT_FALSE(error.contains(QRegularExpression(QStringLiteral("[\\x00-\\x1f\\x7f-\\x9f]"))));
    EXPECT_EQ(info.Version, "untouched");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedInfo,
    ::testing::Values(
        Malformed{"Empty", "", "\"format\" is missing"},
        Malformed{"HtmlPage", "<html><body>Welcome</body></html>", "line 1 is not name=value"},
        Malformed{"NoVersion", File({}, "version"), "\"version\" is missing"},
        Malformed{"NoSignature", File({}, "signature"), "\"signature\" is missing"},
        Malformed{"OtherFormat", File("format=3"), "format \"3\" is not known"},
        // Its signature covers neither the address nor the size.
        Malformed{"FormerFormat", File("format=1"), "format 1 is no longer accepted"},
        Malformed{"EscapeSequence", File("format=\x1b]0;pwned\x07\x1b[2J" + QByteArray(10000, '9')),
                  "format \"\\x1b]0;pwned\\x07\\x1b[2J999"},
        Malformed{"LongVersion", File("version=" + QByteArray(10000, '1')), "1111...\" is not"},
        Malformed{"DateNotUtf8", File("date=03/01/2027 \xff\xfe"), "not UTF-8 text"},
        Malformed{"DateWithControls", File("date=03/01\x1b[31m/2027"), "date \"03/01\\x1b[31m/2027\""},
        Malformed{"LongDate", File("date=" + QByteArray(41, 'd')), "at most 40 characters"},
        Malformed{"PackageTooLarge", File("size=999999999999"), "larger than the 1073741824 bytes"},
        Malformed{"RelativeAddress", File("url=KorvaleVantoro-1.10.0.tar.gz"), "not a complete web address"},
        Malformed{"VersionWithLetters", File("version=1.10b"), "not a version number"},
        Malformed{"NegativeSize", File("size=-5"), "not a positive whole number"},
        Malformed{"ZeroSize", File("size=0"), "not a positive whole number"},
        Malformed{"ShortHash", File("sha256=abcd"), "64 hexadecimal digits"},
        Malformed{"HashNotHex", File("sha256=" + QByteArray(64, 'g')), "64 hexadecimal digits"},
        Malformed{"ShortSignature", File("signature=00"), "128 hexadecimal digits"},
        Malformed{"FileAddress", File("url=file:///etc/passwd"), "not a complete web address"},
        Malformed{"Twice", File() + "version=9.9\n", "\"version\" is given twice"},
        Malformed{"Binary", QByteArray("format=2\0", 9), "not text"},
        Malformed{"TooLarge", File() + "# " + QByteArray(kMaxInfoFileSize, 'x'), "larger than"}),
    [](const auto& info) { return std::string(info.param.name); });

struct VersionPair {
    const char* a;
    const char* b;
    int order;
};

class VersionOrder : public ::testing::TestWithParam<VersionPair> {};

TEST_P(VersionOrder, ComparesAsNumbersBothWays) {
    const VersionPair& p = GetParam();
    EXPECT_EQ(CompareVersions(QString::fromUtf8(p.a), QString::fromUtf8(p.b)), p.order);
    EXPECT_EQ(CompareVersions(QString::fromUtf8(p.b), QString::fromUtf8(p.a)), -p.order);
}

INSTANTIATE_TEST_SUITE_P(Cases, VersionOrder,
                         ::testing::Values(VersionPair{"1.10.0", "1.9.9", 1},
                                           VersionPair{"1.00.00", "1.0", 0},
                                           VersionPair{"1.00.01", "1.00.00", 1},
                                           VersionPair{"2", "1.99.99", 1}, VersionPair{"1.0.0.1", "1.0", 1},
                                           VersionPair{"0.99", "1.00.00", -1}, VersionPair{"10.0", "9.10", 1},
                                           VersionPair{"1.000000010", "1.9", 1}));

TEST(UpdateInfo, KnowsVersionNumbers) {
    for (const char* good : {"1", "1.00.00", "2.10.3", "123456789.0"})
        EXPECT_TRUE(IsVersion(QString::fromUtf8(good))) << good;
    for (const char* bad : {"", "1.", ".1", "1..2", "v1.2", "1.2-beta", "1234567890", " 1.2"})
        EXPECT_FALSE(IsVersion(QString::fromUtf8(bad))) << bad;
}

// Every value the program acts on or shows is signed: changing any one of them breaks the signature.
TEST(UpdateSignature, CoversEveryValue) {
    const KeyPair maker = GenerateKeyPair();
    const KeyPair other = GenerateKeyPair();
    UpdateInfo info;
    info.Version = QStringLiteral("1.10.0");
    info.Date = QStringLiteral("03/01/2027");
    info.Url = QUrl(QStringLiteral("https://updates.example/KorvaleVantoro-1.10.0.tar.gz"));
    info.Size = 7;
    info.Sha256 = Sha256("package");
    ASSERT_TRUE(SignUpdateInfo(info, maker.SecretKey));
    EXPECT_TRUE(VerifyUpdateInfo(info, maker.PublicKey));
    EXPECT_FALSE(VerifyUpdateInfo(info, other.PublicKey));
    EXPECT_FALSE(VerifyUpdateInfo(info, ReleasePublicKey()));
    EXPECT_FALSE(SignUpdateInfo(info, maker.PublicKey)); // a public key cannot sign

    struct Change {
        const char* what;
        std::function<void(UpdateInfo&)> edit;
    };
    const std::vector<Change> changes = {
        {"an older package offered as a newer version", [](UpdateInfo& i) { i.Version = "9.0"; }},
        {"another date", [](UpdateInfo& i) { i.Date = "Security alert"; }},
        {"another address", [](UpdateInfo& i) { i.Url = QUrl("https://elsewhere.example/p.tar.gz"); }},
        {"an endless size", [](UpdateInfo& i) { i.Size = 999999999999; }},
        {"another package", [](UpdateInfo& i) { i.Sha256 = Sha256("another package"); }},
    };
    for (const Change& c : changes) {
        UpdateInfo changed = info;
        c.edit(changed);
        EXPECT_FALSE(VerifyUpdateInfo(changed, maker.PublicKey)) << c.what;
    }
}

TEST(OutsideText, EscapesControlCharactersAndCutsLongValues) {
    EXPECT_EQ(OutsideText(QStringLiteral("1.10.0")), "1.10.0");
    EXPECT_EQ(OutsideText(QStringLiteral("a\x1b[2Jb\tc\u0085")), "a\\x1b[2Jb\\x09c\\x85");
    EXPECT_EQ(OutsideText(QString(100, QLatin1Char('9')), 10), "9999999999...");
    EXPECT_EQ(OutsideText(QStringLiteral("Größe ✓")), "Größe ✓");
}
