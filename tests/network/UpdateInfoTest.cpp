// The information file: what is read, what is refused, how versions compare, what the signature covers.
#include "network/UpdateInfo.h"
#include "network/PackageSignature.h"

#include <gtest/gtest.h>

using namespace Updates;

namespace {

const QUrl kInfoUrl(QStringLiteral("https://updates.example/update/KORVALE/KRVLVNT.inf"));
const QByteArray kSha(64, 'a');
const QByteArray kSignature(128, '0');

QByteArray File(const QByteArray& changed = {}, const QByteArray& removed = {}) {
    QList<QByteArray> lines = {
        "format=1",  "version=1.10.0", "date=03/01/2027",        "url=KorvaleVantoro-1.10.0.tar.gz",
        "size=1234", "sha256=" + kSha, "signature=" + kSignature};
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

TEST(UpdateInfo, ReadsACompleteFileAndResolvesThePackageAddress) {
    UpdateInfo info;
    QString error;
    ASSERT_TRUE(ParseUpdateInfo(File(), kInfoUrl, info, error)) << error.toStdString();
    EXPECT_EQ(info.Version, "1.10.0");
    EXPECT_EQ(info.Date, "03/01/2027");
    EXPECT_EQ(info.Url.toString(), "https://updates.example/update/KORVALE/KorvaleVantoro-1.10.0.tar.gz");
    EXPECT_EQ(info.Size, 1234);
    EXPECT_EQ(info.Sha256, QByteArray(32, char(0xaa)));
    EXPECT_EQ(info.Signature.size(), 64);
    // What the signing tool writes reads back the same.
    UpdateInfo again;
    ASSERT_TRUE(ParseUpdateInfo(FormatUpdateInfo(info), kInfoUrl, again, error)) << error.toStdString();
    EXPECT_EQ(again.Url, info.Url);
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
    EXPECT_FALSE(ParseUpdateInfo(GetParam().text, kInfoUrl, info, error));
    EXPECT_TRUE(error.contains(QString::fromUtf8(GetParam().reason))) << error.toStdString();
    EXPECT_EQ(info.Version, "untouched");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedInfo,
    ::testing::Values(Malformed{"Empty", "", "\"format\" is missing"},
                      Malformed{"HtmlPage", "<html><body>Welcome</body></html>", "line 1 is not name=value"},
                      Malformed{"NoVersion", File({}, "version"), "\"version\" is missing"},
                      Malformed{"NoSignature", File({}, "signature"), "\"signature\" is missing"},
                      Malformed{"OtherFormat", File("format=2"), "format 2 is not known"},
                      Malformed{"VersionWithLetters", File("version=1.10b"), "not a version number"},
                      Malformed{"NegativeSize", File("size=-5"), "not a positive whole number"},
                      Malformed{"ZeroSize", File("size=0"), "not a positive whole number"},
                      Malformed{"ShortHash", File("sha256=abcd"), "64 hexadecimal digits"},
                      Malformed{"HashNotHex", File("sha256=" + QByteArray(64, 'g')), "64 hexadecimal digits"},
                      Malformed{"ShortSignature", File("signature=00"), "128 hexadecimal digits"},
                      Malformed{"FileAddress", File("url=file:///etc/passwd"), "not a web address"},
                      Malformed{"Twice", File() + "version=9.9\n", "\"version\" is given twice"},
                      Malformed{"Binary", QByteArray("format=1\0", 9), "not text"},
                      Malformed{"TooLarge", File() + "# " + QByteArray(kMaxInfoFileSize, 'x'),
                                "larger than"}),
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

TEST(UpdateSignature, CoversVersionAndChecksumTogether) {
    const KeyPair maker = GenerateKeyPair();
    const KeyPair other = GenerateKeyPair();
    UpdateInfo info;
    info.Version = QStringLiteral("1.10.0");
    info.Sha256 = Sha256("package");
    ASSERT_TRUE(SignUpdateInfo(info, maker.SecretKey));
    EXPECT_TRUE(VerifyUpdateInfo(info, maker.PublicKey));
    EXPECT_FALSE(VerifyUpdateInfo(info, other.PublicKey));
    EXPECT_FALSE(VerifyUpdateInfo(info, ReleasePublicKey()));

    UpdateInfo renamed = info; // an older signed package offered as a newer version
    renamed.Version = QStringLiteral("9.0");
    EXPECT_FALSE(VerifyUpdateInfo(renamed, maker.PublicKey));
    UpdateInfo swapped = info;
    swapped.Sha256 = Sha256("another package");
    EXPECT_FALSE(VerifyUpdateInfo(swapped, maker.PublicKey));
    EXPECT_FALSE(SignUpdateInfo(info, maker.PublicKey)); // a public key cannot sign
}
