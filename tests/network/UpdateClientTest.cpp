// The update client against a real HTTP server on this machine, directly and through tinyproxy.
#include "network/UpdateClient.h"
#include "support/TestHttpServer.h"
#include "support/TinyProxy.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace Updates;

namespace {

UpdateServer At(const QUrl& url, const QString& user = {}, const QString& password = {}) {
    UpdateServer server;
    server.Url = url;
    server.User = user;
    server.Password = password;
    return server;
}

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
        client.SetServer(At(QUrl(server.Url(QString::fromLatin1(kInfoPath)))));
        client.SetProxy(TransferProxy(ProxySettings{}));
    }

    // Serves a package and its information file; `edit` changes the information before it is written.
    UpdateInfo Publish(const QString& version, const std::function<void(UpdateInfo&)>& edit = {}) {
        UpdateInfo info;
        info.Version = version;
        info.Date = QStringLiteral("03/01/2027");
        info.Url = QUrl(PackageUrl());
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

    // The package's address on the update server as the server is named (by default the machine's name).
    QString PackageUrl() const {
        return serverHost.isEmpty() ? server.Url(QString::fromLatin1(kPackagePath))
                                    : QStringLiteral("http://%1:%2%3")
                                          .arg(serverHost)
                                          .arg(server.Port())
                                          .arg(QString::fromLatin1(kPackagePath));
    }
    void NameServer(const QString& host) {
        serverHost = host;
        client.SetServer(At(QUrl(QStringLiteral("http://%1:%2%3")
                                     .arg(host)
                                     .arg(server.Port())
                                     .arg(QString::fromLatin1(kInfoPath))),
                            client.Server().User, client.Server().Password));
    }

    QStringList FolderFiles() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden); }

    TestHttpServer server;
    QTemporaryDir folder;
    KeyPair maker;
    UpdateClient client;
    QString serverHost;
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
    client.SetServer(At(client.Server().Url, QStringLiteral("deploy"), QStringLiteral("wrong")));
    check(Failure::ServerRefused);

    // Signed, but not by the maker: not even "newer" is told.
    Publish(QStringLiteral("1.10.0"), [](UpdateInfo& i) { SignUpdateInfo(i, GenerateKeyPair().SecretKey); });
    client.SetServer(At(client.Server().Url));
    check(Failure::NotSigned);

    // One byte at a time: the whole file must be here by the deadline.
    TestHttpAnswer trickle{200, FormatUpdateInfo(Publish(QStringLiteral("1.10.0")))};
    trickle.trickleMs = 50;
    server.Serve(kInfoPath, trickle);
    client.SetCheckDeadline(1000);
    check(Failure::TimedOut);
    EXPECT_EQ(texts.count(FailureText(Failure::TimedOut, QStringLiteral("1"))), 1u);
    client.SetCheckDeadline(60000);

    QTcpServer closed; // a port where nobody listens
    ASSERT_TRUE(closed.listen(server.Address(), 0));
    const quint16 port = closed.serverPort();
    closed.close();
    client.SetServer(
        At(QUrl(QStringLiteral("http://%1:%2/x.inf").arg(TestHttpServer::HostName()).arg(port))));
    check(Failure::HostUnreachable);

    EXPECT_EQ(texts.size(), 7u);
}

// An endless or announced-huge information file is refused at its limit, long before it fills memory,
// even when the program is busy for a moment while a fast server sends.
TEST_F(UpdateClientTest, AnEndlessInformationFileIsCutAtItsLimit) {
    ThreadedTestHttpServer fast;
    ASSERT_TRUE(fast.Start());
    client.SetServer(At(QUrl(fast.Url(QString::fromLatin1(kInfoPath)))));
    struct Case {
        const char* what;
        qint64 announced;
    };
    for (const Case& c : {Case{"endless, no length", -1}, Case{"announced 100 MB", 100'000'000}}) {
        TestHttpAnswer endless{200, QByteArray("# filler\n").repeated(4096)};
        endless.endless = true;
        endless.announcedLength = c.announced;
        fast.Serve(kInfoPath, endless);
        const qint64 before = fast.BytesPumped();
        CheckResult r;
        bool done = false;
        auto connection =
            QObject::connect(&client, &UpdateClient::checkFinished, [&](const CheckResult& result) {
                r = result;
                done = true;
            });
        client.StartCheck();
        QThread::msleep(1000); // busy: the transfer goes on without this thread
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 30000)) << c.what;
        QObject::disconnect(connection);
        EXPECT_EQ(r.failure, Failure::Malformed) << c.what;
        EXPECT_TRUE(r.detail.contains(QStringLiteral("larger than 65536 bytes"))) << c.what;
        // What the server got out before the client hung up: socket buffers, not the endless file.
        EXPECT_LT(fast.BytesPumped() - before, 32 * 1024 * 1024) << c.what;
    }
}

TEST_F(UpdateClientTest, SendsTheServerCredentialsOnlyWhereTheyAreSafe) {
    NameServer(server.Address().toString()); // a loopback address, reached directly
    UpdateInfo info = Publish(QStringLiteral("1.10.0"));
    TestHttpAnswer locked{200, FormatUpdateInfo(info)};
    locked.requiredAuthorization = "deploy:secret";
    server.Serve(kInfoPath, locked);
    client.SetServer(At(client.Server().Url, QStringLiteral("deploy"), QStringLiteral("secret")));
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
    ASSERT_TRUE(SignUpdateInfo(elsewhere, maker.SecretKey));
    EXPECT_TRUE(Download(elsewhere).Verified());
    ASSERT_EQ(other.Requests().size(), 1);
    EXPECT_FALSE(other.Requests()[0].headers.contains("authorization"));
    EXPECT_TRUE(Download(r.info).Verified()); // the update server's own package does
    EXPECT_TRUE(server.Requests().last().headers.contains("authorization"));

    // In clear only to a loopback address reached directly; a proxy would read them.
    const QNetworkProxy direct(QNetworkProxy::NoProxy);
    const QNetworkProxy proxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 3128);
    struct Case {
        const char* url;
        bool direct, throughProxy;
    };
    for (const Case& c :
         {Case{"https://updates.example/KRVLVNT.inf", true, true},
          Case{"http://updates.example/KRVLVNT.inf", false, false},
          Case{"http://127.0.0.1:8080/a", true, false}, Case{"http://localhost/a", true, false},
          Case{"http://[::1]/a", true, false}, Case{"http://192.0.2.7/a", false, false}}) {
        EXPECT_EQ(CredentialsAllowed(QUrl(QString::fromUtf8(c.url)), direct), c.direct) << c.url;
        EXPECT_EQ(CredentialsAllowed(QUrl(QString::fromUtf8(c.url)), proxy), c.throughProxy) << c.url;
    }
    // The machine's own name may stand for its address on the network.
    EXPECT_FALSE(CredentialsAllowed(QUrl(server.Url(QStringLiteral("/a"))), direct));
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

// The information was signed and checked; then the package served is not the one it names, or the
// information handed to the download is not the one checked.
struct Refusal {
    const char* name;
    std::function<QByteArray(const QByteArray&)> served; // from the signed package; null: the package
    std::function<void(UpdateInfo&, const KeyPair&)> edit;
    PackageCheck check;
};

class RefusedDownload : public UpdateClientTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedDownload, IsDeletedAndSaysWhy) {
    const KeyPair stranger = GenerateKeyPair();
    Publish(QStringLiteral("1.10.0"));
    const CheckResult checked = client.CheckAndWait();
    ASSERT_EQ(checked.failure, Failure::None) << checked.Text().toStdString();
    if (GetParam().served) server.Serve(kPackagePath, {200, GetParam().served(package)});
    UpdateInfo info = checked.info;
    if (GetParam().edit) GetParam().edit(info, stranger);
    const DownloadResult r = Download(info);
    EXPECT_FALSE(r.Verified());
    EXPECT_EQ(r.check, GetParam().check);
    EXPECT_EQ(r.Text(), PackageCheckText(GetParam().check));
    EXPECT_TRUE(r.path.isEmpty());
    EXPECT_EQ(FolderFiles(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedDownload,
    ::testing::Values(Refusal{"LargerThanAnnounced",
                              [](const QByteArray& p) { return p + QByteArray(100, 'x'); },
                              {},
                              PackageCheck::SizeMismatch},
                      Refusal{"SmallerThanAnnounced",
                              [](const QByteArray& p) { return p.chopped(1); },
                              {},
                              PackageCheck::SizeMismatch},
                      Refusal{"OtherChecksum",
                              [](const QByteArray& p) { return QByteArray(p.size(), 'X'); },
                              {},
                              PackageCheck::HashMismatch},
                      Refusal{"SignedByAStranger",
                              {},
                              [](UpdateInfo& i, const KeyPair& stranger) {
                                  SignUpdateInfo(i, stranger.SecretKey);
                              },
                              PackageCheck::BadSignature},
                      Refusal{"SignatureOfAnotherVersion",
                              {},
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

// A package that trickles in stops at the stall limit; one announced larger than signed is not fetched.
TEST_F(UpdateClientTest, AStalledOrOversizedDownloadEndsAndLeavesNothing) {
    Publish(QStringLiteral("1.10.0"));
    const CheckResult checked = client.CheckAndWait();
    ASSERT_EQ(checked.failure, Failure::None) << checked.Text().toStdString();

    TestHttpAnswer trickle{200, package};
    trickle.trickleMs = 20;
    server.Serve(kPackagePath, trickle);
    client.SetStallLimit(500);
    DownloadResult r = Download(checked.info);
    EXPECT_EQ(r.failure, Failure::Stalled);
    EXPECT_EQ(r.Text(), FailureText(Failure::Stalled, QStringLiteral("1")));
    EXPECT_EQ(FolderFiles(), QStringList());

    TestHttpAnswer endless{200, package};
    endless.endless = true;
    endless.announcedLength = 999'999'999'999;
    server.Serve(kPackagePath, endless);
    const qint64 before = server.BytesPumped();
    r = Download(checked.info);
    EXPECT_EQ(r.check, PackageCheck::SizeMismatch);
    EXPECT_LT(server.BytesPumped() - before, 32 * 1024 * 1024);
    EXPECT_EQ(FolderFiles(), QStringList());

    // An endless body with no length from a fast server while the program is busy for a moment:
    // stopped past the signed size, with little taken in.
    ThreadedTestHttpServer fast;
    ASSERT_TRUE(fast.Start());
    endless.announcedLength = -1;
    fast.Serve(kPackagePath, endless);
    UpdateInfo elsewhere = checked.info;
    elsewhere.Url = QUrl(fast.Url(QString::fromLatin1(kPackagePath)));
    ASSERT_TRUE(SignUpdateInfo(elsewhere, maker.SecretKey));
    bool done = false;
    auto connection =
        QObject::connect(&client, &UpdateClient::downloadFinished, [&](const DownloadResult& d) {
            r = d;
            done = true;
        });
    client.StartDownload(elsewhere, folder.path());
    QThread::msleep(1000); // busy: the transfer goes on without this thread
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 30000));
    QObject::disconnect(connection);
    EXPECT_EQ(r.check, PackageCheck::SizeMismatch);
    EXPECT_LT(fast.BytesPumped(), 32 * 1024 * 1024);
    EXPECT_EQ(FolderFiles(), QStringList());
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
    client.SetServer(At(client.Server().Url, QStringLiteral("deploy"), QStringLiteral("wrong")));
    EXPECT_EQ(client.CheckAndWait().failure, Failure::ServerRefused);
}

// The update server's user name and password never go in clear through the proxy, whatever name the
// server goes by.
TEST_F(ThroughProxy, TheServerCredentialsDoNotGoInClearThroughTheProxy) {
    client.SetProxy(TransferProxy(Settings(QStringLiteral("s3cret"))));
    for (const QString& host : {TestHttpServer::HostName(), server.Address().toString()}) {
        server.ClearRequests();
        NameServer(host);
        TestHttpAnswer locked{200, FormatUpdateInfo(Publish(QStringLiteral("1.10.0")))};
        locked.requiredAuthorization = "deploy:secret";
        server.Serve(kInfoPath, locked);
        client.SetServer(At(client.Server().Url, QStringLiteral("deploy"), QStringLiteral("secret")));
        const CheckResult r = client.CheckAndWait();
        EXPECT_EQ(r.failure, Failure::ServerRefused) << host.toStdString();
        ASSERT_EQ(server.Requests().size(), 1) << host.toStdString();
        EXPECT_TRUE(server.Requests()[0].headers.value("via").contains("tinyproxy"));
        EXPECT_FALSE(server.Requests()[0].headers.contains("authorization")) << host.toStdString();
    }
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
