// The update client against a real HTTP server on this machine, directly and through tinyproxy.
#include "network/UpdateClient.h"
#include "support/TestHttpServer.h"
#include "support/TinyProxy.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace Updates;

namespace {

const QByteArray kInfoPath = "/update/KORVALE/KRVLVNT.inf";
const QByteArray kPackagePath = "/update/KORVALE/KorvaleVantoro-1.10.0.tar.gz";

class UpdateClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The system's configuration must not send the test's requests anywhere else.
        for (const char* name :
             {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            qunsetenv(name);
        ASSERT_TRUE(server.Start()) << "this machine's host name must resolve to a loopback address";
        ASSERT_TRUE(folder.isValid());
        maker = GenerateKeyPair();
        client.SetPublicKey(maker.PublicKey);
        client.SetCurrentVersion(QStringLiteral("1.00.00"));
        client.SetServer({QUrl(server.Url(QString::fromLatin1(kInfoPath))), {}, {}});
        client.SetProxy(TransferProxy(ProxySettings{}));
    }

    // Serves a package and its information file; `edit` changes the information before it is written.
    UpdateInfo Publish(const QString& version, const std::function<void(UpdateInfo&)>& edit = {}) {
        UpdateInfo info;
        info.Version = version;
        info.Date = QStringLiteral("03/01/2027");
        info.Url = QUrl(QString::fromLatin1(kPackagePath.mid(kPackagePath.lastIndexOf('/') + 1)));
        info.Size = package.size();
        info.Sha256 = Sha256(package);
        EXPECT_TRUE(SignUpdateInfo(info, maker.SecretKey));
        if (edit) edit(info);
        server.Serve(kInfoPath, {200, FormatUpdateInfo(info)});
        server.Serve(kPackagePath, {200, package});
        return info;
    }

    DownloadResult Download(const UpdateInfo& info, const std::function<void()>& onProgress = {}) {
        DownloadResult result;
        QEventLoop loop;
        QObject::connect(&client, &UpdateClient::downloadFinished, &loop, [&](const DownloadResult& r) {
            result = r;
            loop.quit();
        });
        QObject::connect(&client, &UpdateClient::downloadProgress, &loop, [&] {
            if (onProgress) onProgress();
        });
        client.StartDownload(info, folder.path());
        loop.exec();
        return result;
    }

    QStringList FolderFiles() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden); }

    TestHttpServer server;
    QTemporaryDir folder;
    KeyPair maker;
    UpdateClient client;
    QByteArray package = QByteArray("KORVALE VANTORO PACKAGE\n").repeated(500);
};

struct VersionCase {
    const char* name;
    const char* served;
    bool newer;
};

class ServedVersion : public UpdateClientTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(ServedVersion, IsNewerOnlyWhenItsNumberIsHigher) {
    Publish(QString::fromUtf8(GetParam().served));
    const CheckResult r = client.CheckAndWait();
    ASSERT_EQ(r.failure, Failure::None) << r.Text().toStdString();
    EXPECT_EQ(r.newer, GetParam().newer);
    EXPECT_TRUE(r.signedByMaker);
    EXPECT_EQ(r.info.Url.toString(), server.Url(QString::fromLatin1(kPackagePath)));
}

INSTANTIATE_TEST_SUITE_P(Cases, ServedVersion,
                         ::testing::Values(VersionCase{"Newer", "1.10.0", true},
                                           VersionCase{"Same", "1.0", false},
                                           VersionCase{"Older", "0.99.9", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdateClientTest, EachFailureHasItsOwnText) {
    std::set<QString> texts;
    auto check = [&](Failure expected) {
        const CheckResult r = client.CheckAndWait();
        EXPECT_EQ(r.failure, expected) << r.Text().toStdString() << " / " << r.detail.toStdString();
        EXPECT_FALSE(r.newer);
        texts.insert(r.Text());
    };
    check(Failure::FileNotFound); // nothing published yet

    server.Serve(kInfoPath, {200, "<html>Welcome to our new web site</html>"});
    check(Failure::Malformed);

    Publish(QStringLiteral("1.10.0"));
    TestHttpAnswer cut{200, FormatUpdateInfo(UpdateInfo{})};
    cut.cutAfter = 10;
    server.Serve(kInfoPath, cut);
    check(Failure::ConnectionLost);

    Publish(QStringLiteral("1.10.0"));
    TestHttpAnswer locked = {200, FormatUpdateInfo(UpdateInfo{})};
    locked.requiredAuthorization = "deploy:secret";
    server.Serve(kInfoPath, locked);
    client.SetServer({client.Server().Url, QStringLiteral("deploy"), QStringLiteral("wrong")});
    check(Failure::ServerRefused);

    QTcpServer closed; // a port where nobody listens
    ASSERT_TRUE(closed.listen(server.Address(), 0));
    const quint16 port = closed.serverPort();
    closed.close();
    client.SetServer(
        {QUrl(QStringLiteral("http://%1:%2/x.inf").arg(TestHttpServer::HostName()).arg(port)), {}, {}});
    check(Failure::HostUnreachable);

    EXPECT_EQ(texts.size(), 5u);
}

TEST_F(UpdateClientTest, SendsTheServerCredentialsOnlyWhereTheyAreSafe) {
    UpdateInfo info = Publish(QStringLiteral("1.10.0"));
    TestHttpAnswer locked{200, FormatUpdateInfo(info)};
    locked.requiredAuthorization = "deploy:secret";
    server.Serve(kInfoPath, locked);
    client.SetServer({client.Server().Url, QStringLiteral("deploy"), QStringLiteral("secret")});
    const CheckResult r = client.CheckAndWait();
    EXPECT_EQ(r.failure, Failure::None) << r.Text().toStdString();
    EXPECT_TRUE(r.newer);
    ASSERT_EQ(server.Requests().size(), 1);
    EXPECT_TRUE(server.Requests()[0].headers.contains("authorization"));

    // A package on another server does not get the update server's access.
    TestHttpServer other;
    ASSERT_TRUE(other.Start());
    other.Serve(kPackagePath, {200, package});
    UpdateInfo elsewhere = r.info;
    elsewhere.Url = QUrl(other.Url(QString::fromLatin1(kPackagePath)));
    EXPECT_TRUE(Download(elsewhere).Verified());
    ASSERT_EQ(other.Requests().size(), 1);
    EXPECT_FALSE(other.Requests()[0].headers.contains("authorization"));
    EXPECT_TRUE(Download(r.info).Verified()); // the update server's own package does
    EXPECT_TRUE(server.Requests().last().headers.contains("authorization"));

    struct Case {
        const char* url;
        bool allowed;
    };
    for (const Case& c :
         {Case{"https://updates.example/KRVLVNT.inf", true},
          Case{"http://updates.example/KRVLVNT.inf", false}, Case{"http://127.0.0.1:8080/a", true},
          Case{"http://localhost/a", true}, Case{"http://[::1]/a", true}, Case{"http://192.0.2.7/a", false}})
        EXPECT_EQ(CredentialsAllowed(QUrl(QString::fromUtf8(c.url))), c.allowed) << c.url;
    EXPECT_TRUE(CredentialsAllowed(QUrl(server.Url(QStringLiteral("/a")))));
}

TEST_F(UpdateClientTest, AVerifiedDownloadIsKeptUnderItsOwnName) {
    const UpdateInfo info = Publish(QStringLiteral("1.10.0"));
    const CheckResult checked = client.CheckAndWait();
    ASSERT_EQ(checked.failure, Failure::None);
    qint64 progress = 0;
    const DownloadResult r = Download(checked.info, [&] { ++progress; });
    ASSERT_TRUE(r.Verified()) << r.Text().toStdString();
    EXPECT_GT(progress, 0);
    EXPECT_EQ(r.path, QDir(folder.path()).filePath(QStringLiteral("KorvaleVantoro-1.10.0.tar.gz")));
    QFile file(r.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), package);
    EXPECT_FALSE(file.permissions() & QFileDevice::ExeOwner); // nothing makes it runnable
    // A second download does not replace the first.
    const DownloadResult again = Download(checked.info);
    ASSERT_TRUE(again.Verified());
    EXPECT_EQ(FolderFiles(),
              (QStringList{"KorvaleVantoro-1.10.0.tar (2).gz", "KorvaleVantoro-1.10.0.tar.gz"}));
    (void)info;
}

struct Refusal {
    const char* name;
    std::function<void(UpdateInfo&, const KeyPair&)> edit;
    PackageCheck check;
};

class RefusedDownload : public UpdateClientTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedDownload, IsDeletedAndSaysWhy) {
    const KeyPair stranger = GenerateKeyPair();
    const UpdateInfo info =
        Publish(QStringLiteral("1.10.0"), [&](UpdateInfo& i) { GetParam().edit(i, stranger); });
    const CheckResult checked = client.CheckAndWait();
    ASSERT_EQ(checked.failure, Failure::None) << checked.Text().toStdString();
    const DownloadResult r = Download(checked.info);
    EXPECT_FALSE(r.Verified());
    EXPECT_EQ(r.check, GetParam().check);
    EXPECT_EQ(r.Text(), PackageCheckText(GetParam().check));
    EXPECT_TRUE(r.path.isEmpty());
    EXPECT_EQ(FolderFiles(), QStringList());
    (void)info;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedDownload,
    ::testing::Values(
        Refusal{"LargerThanAnnounced", [](UpdateInfo& i, const KeyPair&) { i.Size -= 100; },
                PackageCheck::SizeMismatch},
        Refusal{"SmallerThanAnnounced", [](UpdateInfo& i, const KeyPair&) { i.Size += 1; },
                PackageCheck::SizeMismatch},
        Refusal{"OtherChecksum", [](UpdateInfo& i, const KeyPair&) { i.Sha256 = Sha256("something else"); },
                PackageCheck::HashMismatch},
        Refusal{"SignedByAStranger",
                [](UpdateInfo& i, const KeyPair& stranger) { SignUpdateInfo(i, stranger.SecretKey); },
                PackageCheck::BadSignature},
        Refusal{"SignatureOfAnotherVersion",
                [](UpdateInfo& i, const KeyPair&) { i.Version = QStringLiteral("9.0"); },
                PackageCheck::BadSignature}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdateClientTest, ACancelledDownloadLeavesNothing) {
    const UpdateInfo info = Publish(QStringLiteral("1.10.0"));
    TestHttpAnswer slow{200, package};
    slow.cutAfter = 1000;
    slow.stall = true;
    server.Serve(kPackagePath, slow);
    const CheckResult checked = client.CheckAndWait();
    ASSERT_EQ(checked.failure, Failure::None);
    const DownloadResult r = Download(checked.info, [&] { client.CancelDownload(); });
    EXPECT_EQ(r.failure, Failure::Cancelled);
    EXPECT_EQ(FolderFiles(), QStringList());
    (void)info;
}

// A slow server: a cancelled check ends at once as cancelled and the answer that comes later
// changes nothing; the next check gets its answer.
TEST_F(UpdateClientTest, ACancelledCheckEndsAtOnceAndTheNextOneRuns) {
    TestHttpAnswer slow{200, FormatUpdateInfo(Publish(QStringLiteral("1.10.0")))};
    slow.held = true;
    server.Serve(kInfoPath, slow);
    std::vector<CheckResult> results;
    QObject::connect(&client, &UpdateClient::checkFinished,
                     [&](const CheckResult& r) { results.push_back(r); });

    client.StartCheck();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.Requests().size() == 1; }, 10000));
    client.CancelCheck();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.empty(); }, 10000));
    EXPECT_EQ(results[0].failure, Failure::Cancelled);
    EXPECT_FALSE(client.Checking());
    server.Release();

    client.StartCheck();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.Requests().size() == 2; }, 10000));
    server.Release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return results.size() == 2; }, 10000));
    EXPECT_EQ(results[1].failure, Failure::None) << results[1].Text().toStdString();
    EXPECT_TRUE(results[1].newer);
    client.CancelCheck(); // nothing runs: nothing happens
    EXPECT_EQ(results.size(), 2u);
}

class ThroughProxy : public UpdateClientTest {
protected:
    void SetUp() override {
        UpdateClientTest::SetUp();
        const QString error = proxy.Start(QStringLiteral("alice"), QStringLiteral("s3cret"));
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }
    ProxySettings Settings(const QString& password) const {
        ProxySettings s;
        s.Use = true;
        s.Address = QStringLiteral("127.0.0.1");
        s.Port = proxy.Port();
        s.User = QStringLiteral("alice");
        s.Password = password;
        return s;
    }
    TinyProxy proxy;
};

TEST_F(ThroughProxy, EveryRequestGoesThroughTheProxy) {
    Publish(QStringLiteral("1.10.0"));
    client.SetProxy(TransferProxy(Settings(QStringLiteral("s3cret"))));
    const CheckResult checked = client.CheckAndWait();
    ASSERT_EQ(checked.failure, Failure::None) << checked.Text().toStdString() << checked.detail.toStdString();
    EXPECT_TRUE(checked.newer);
    const DownloadResult r = Download(checked.info);
    EXPECT_TRUE(r.Verified()) << r.Text().toStdString();

    const QString log = proxy.Log();
    EXPECT_TRUE(log.contains(QStringLiteral("GET ") + server.Url(QString::fromLatin1(kInfoPath))))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("GET ") + server.Url(QString::fromLatin1(kPackagePath))));
    ASSERT_FALSE(server.Requests().isEmpty());
    for (const TestHttpRequest& request : server.Requests())
        EXPECT_TRUE(request.headers.value("via").contains("tinyproxy")) << request.target.toStdString();
}

TEST_F(ThroughProxy, AWrongProxyPasswordIsToldAsSuch) {
    Publish(QStringLiteral("1.10.0"));
    client.SetProxy(TransferProxy(Settings(QStringLiteral("wrong"))));
    const CheckResult r = client.CheckAndWait();
    EXPECT_EQ(r.failure, Failure::ProxyAuthentication) << r.detail.toStdString();
    EXPECT_EQ(r.Text(), FailureText(Failure::ProxyAuthentication, {}));
    EXPECT_TRUE(server.Requests().isEmpty());

    // The update server's own refusal, passed on by the proxy, stays the server's.
    TestHttpAnswer locked{200, "format=1\n"};
    locked.requiredAuthorization = "deploy:secret";
    server.Serve(kInfoPath, locked);
    client.SetProxy(TransferProxy(Settings(QStringLiteral("s3cret"))));
    client.SetServer({client.Server().Url, QStringLiteral("deploy"), QStringLiteral("wrong")});
    EXPECT_EQ(client.CheckAndWait().failure, Failure::ServerRefused);
}

TEST_F(ThroughProxy, WithoutTheProxyTheRequestGoesDirect) {
    Publish(QStringLiteral("1.10.0"));
    ProxySettings off = Settings(QStringLiteral("s3cret"));
    off.Use = false;
    client.SetProxy(TransferProxy(off));
    const CheckResult r = client.CheckAndWait();
    ASSERT_EQ(r.failure, Failure::None) << r.Text().toStdString();
    ASSERT_EQ(server.Requests().size(), 1);
    EXPECT_FALSE(server.Requests()[0].headers.contains("via"));
    EXPECT_FALSE(proxy.Log().contains(QStringLiteral("GET ")));
}

} // namespace
