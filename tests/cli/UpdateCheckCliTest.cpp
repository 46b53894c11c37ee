// `vantoro-cli update-check` as an administrator runs it: against a server on this machine, directly
// and through tinyproxy, with the settings from an INI file that it never writes.
#include "support/TestHttpServer.h"
#include "support/TinyProxy.h"
#include "network/PackageSignature.h"
#include "network/UpdateClient.h"

#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Updates;

namespace {

struct CliRun {
    int exitCode = -1;
    QString out, err;
};

class UpdateCheckCli : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start()) << "this machine's host name must resolve to a loopback address";
        Set(QStringLiteral("UPDATE/URL"), server.Url(QStringLiteral("/update/KORVALE/KRVLVNT.inf")));
        Set(QStringLiteral("UPDATE/KEY"), QString::fromLatin1(maker.PublicKey.toHex()));
    }
    void Set(const QString& key, const QString& value) {
        QSettings ini(Ini(), QSettings::IniFormat);
        ini.setValue(key, value);
    }
    QString Ini() const { return dir.filePath(QStringLiteral("settings.ini")); }
    void Publish(const QString& version, const KeyPair& signer) {
        UpdateInfo info;
        info.Version = version;
        info.Date = QStringLiteral("03/01/2027");
        info.Url = QUrl(server.Url(QStringLiteral("/update/KORVALE/KorvaleVantoro.tar.gz")));
        info.Size = 10;
        info.Sha256 = Sha256("0123456789");
        SignUpdateInfo(info, signer.SecretKey);
        Serve({200, FormatUpdateInfo(info)});
    }
    void Publish(const QString& version) { Publish(version, maker); }
    void Serve(const TestHttpAnswer& answer) { server.Serve("/update/KORVALE/KRVLVNT.inf", answer); }
    // The server answers from this process's event loop while the command runs.
    CliRun Cli(const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("HOME"), dir.path()); // no user settings of the machine
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        p.setProcessEnvironment(env);
        QEventLoop loop;
        QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&p, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
        p.start(QStringLiteral(VANTORO_CLI), QStringList{QStringLiteral("update-check")} + args);
        loop.exec();
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }
    CliRun Check() { return Cli({QStringLiteral("--settings"), Ini()}); }

    QTemporaryDir dir;
    TestHttpServer server;
    KeyPair maker = GenerateKeyPair();
};

TEST_F(UpdateCheckCli, PrintsOneLineForEachAnswer) {
    Publish(QStringLiteral("1.10.0"));
    CliRun r = Check();
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "update available 1.10.0\n");
    EXPECT_EQ(r.err, "");

    Publish(QStringLiteral("1.00.00"));
    r = Check();
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "no update\n");

    server.Serve("/update/KORVALE/KRVLVNT.inf", {404, "gone"});
    r = Check();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("vantoro-cli: ") + FailureText(Failure::FileNotFound, {})))
        << r.err.toStdString();
    EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1);

    r = Cli({QStringLiteral("--verbose")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("unknown option \"--verbose\"")));
    r = Cli({QStringLiteral("--timeout"), QStringLiteral("0")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("--timeout needs a number of seconds")));
}

// A server that is slow, unsigned or hostile gets a failure with its reason, printed safely.
TEST_F(UpdateCheckCli, ASlowUnsignedOrHostileServerEndsWithItsReason) {
    Publish(QStringLiteral("1.10.0"), GenerateKeyPair());
    CliRun r = Check();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, QStringLiteral("vantoro-cli: ") + FailureText(Failure::NotSigned, {}) + "\n");

    TestHttpAnswer trickle{200, QByteArray("format=2\n").repeated(100)};
    trickle.trickleMs = 100;
    Serve(trickle);
    r = Cli({QStringLiteral("--settings"), Ini(), QStringLiteral("--timeout"), QStringLiteral("1")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err,
              QStringLiteral("vantoro-cli: ") + FailureText(Failure::TimedOut, QStringLiteral("1")) + "\n");

    // Escape sequences and a 10,000-digit value from the server: escaped, cut short, one line.
    Serve({200, "format=2\nversion=\x1b]0;owned\x07\x1b[2J" + QByteArray(10000, '7') +
                    "\ndate=1\nurl=https://a.example/p\nsize=1\nsha256=" + QByteArray(64, 'a') +
                    "\nsignature=" + QByteArray(128, '0') + "\n"});
    r = Check();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(r.err.contains(QChar(0x1b)));
    EXPECT_TRUE(r.err.contains(QStringLiteral("\\x1b]0;owned\\x07\\x1b[2J777"))) << r.err.toStdString();
    EXPECT_LT(r.err.size(), 400);
    EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1);
}

TEST_F(UpdateCheckCli, GoesThroughTheConfiguredProxyAndWritesNothing) {
    TinyProxy proxy;
    const QString error = proxy.Start(QStringLiteral("admin"), QStringLiteral("pa55"));
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    Publish(QStringLiteral("2.0"));
    Set(QStringLiteral("PROXY/USE"), QStringLiteral("1"));
    Set(QStringLiteral("PROXY/ADDR"), QStringLiteral("127.0.0.1"));
    Set(QStringLiteral("PROXY/PORT"), QString::number(proxy.Port()));
    Set(QStringLiteral("PROXY/UN"), QStringLiteral("admin"));
    // An old settings file with the password in it: read where it is, not moved by the command line.
    Set(QStringLiteral("PROXY/PW"), QStringLiteral("pa55"));
    QFile ini(Ini());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray before = ini.readAll();
    ini.close();

    CliRun r = Check();
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "update available 2.0\n");
    EXPECT_TRUE(proxy.Log().contains(QStringLiteral("GET ") +
                                     server.Url(QStringLiteral("/update/KORVALE/KRVLVNT.inf"))));
    ASSERT_EQ(server.Requests().size(), 1);
    EXPECT_TRUE(server.Requests()[0].headers.value("via").contains("tinyproxy"));

    Set(QStringLiteral("PROXY/PW"), QStringLiteral("wrong"));
    r = Check();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(FailureText(Failure::ProxyAuthentication, {}))) << r.err.toStdString();

    Set(QStringLiteral("PROXY/PW"), QStringLiteral("pa55"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), before);
}

// The maker's signing tool: its key pair and its information file are what the program accepts.
TEST(ReleaseSign, SignsAnInformationFileTheProgramAccepts) {
    QTemporaryDir dir;
    const QString key = dir.filePath(QStringLiteral("release.key"));
    auto run = [](const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral(VANTORO_RELEASE_SIGN), args);
        p.waitForFinished();
        return std::make_pair(p.exitCode(), p.readAllStandardOutput());
    };
    const auto [made, publicHex] = run({QStringLiteral("keygen"), key});
    ASSERT_EQ(made, 0);
    const QByteArray publicKey = QByteArray::fromHex(publicHex.trimmed());
    ASSERT_EQ(publicKey.size(), 32);
    EXPECT_EQ(QFile(key).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
    EXPECT_EQ(run({QStringLiteral("keygen"), key}).first, 1); // an existing key is never replaced

    const QString package = dir.filePath(QStringLiteral("KorvaleVantoro-1.10.0.tar.gz"));
    QFile out(package);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("the package");
    out.close();
    const QString url = QStringLiteral("https://updates.example/update/KORVALE/KorvaleVantoro-1.10.0.tar.gz");
    const auto [signedOk, text] = run(
        {QStringLiteral("sign"), key, package, QStringLiteral("1.10.0"), QStringLiteral("03/01/2027"), url});
    ASSERT_EQ(signedOk, 0);
    UpdateInfo info;
    QString error;
    ASSERT_TRUE(ParseUpdateInfo(text, info, error)) << error.toStdString();
    EXPECT_EQ(info.Size, 11);
    EXPECT_EQ(info.Url.toString(), url);
    EXPECT_EQ(VerifyPackage(package, info, publicKey), PackageCheck::Verified);
    EXPECT_EQ(VerifyPackage(package, info, ReleasePublicKey()), PackageCheck::BadSignature);
}

} // namespace
