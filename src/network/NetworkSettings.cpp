#include "network/NetworkSettings.h"

#include "network/PackageSignature.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkProxyFactory>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <memory>

namespace Updates {

QString DefaultUpdateUrl() {
    return QStringLiteral("https://www.korvale.com/update/KORVALE/KRVLVNT.inf");
}

UpdateServer LoadUpdateServer(const SettingsRegistry& reg) {
    UpdateServer server;
    QString url = reg.ReadString(Groups::Update, QStringLiteral("URL"), QString()).trimmed();
    if (url.isEmpty()) url = DefaultUpdateUrl();
    server.Url = QUrl(url);
    server.User = reg.ReadString(Groups::Update, QStringLiteral("USER"), QString());
    server.Password = reg.ReadString(Groups::Update, QStringLiteral("PASSWORD"), QString());
    const QString key = reg.ReadString(Groups::Update, QStringLiteral("KEY"), QString()).trimmed();
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    if (key.isEmpty())
        server.PublicKey = ReleasePublicKey();
    else if (hex.match(key).hasMatch())
        server.PublicKey = QByteArray::fromHex(key.toLatin1());
    else
        server.KeyProblem = QStringLiteral("the key of the update settings is not 64 hexadecimal digits");
    return server;
}

namespace {

// The proxy a transfer to `url` goes through; NoProxy when it goes direct.
QNetworkProxy EffectiveProxy(const QUrl& url, const QNetworkProxy& proxy) {
    if (proxy.type() != QNetworkProxy::DefaultProxy) return proxy;
    const QList<QNetworkProxy> system = QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(url));
    return system.isEmpty() ? QNetworkProxy(QNetworkProxy::NoProxy) : system.first();
}

} // namespace

bool CredentialsAllowed(const QUrl& url, const QNetworkProxy& proxy) {
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) return true;
    const QString host = url.host();
    if (host.isEmpty()) return false;
    const QNetworkProxy::ProxyType through = EffectiveProxy(url, proxy).type();
    if (through != QNetworkProxy::NoProxy && through != QNetworkProxy::DefaultProxy) return false;
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    // Not the machine's own name: it may stand for its address on the network, where others listen.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QNetworkProxy TransferProxy(const ProxySettings& settings) {
    if (settings.Use) {
        return QNetworkProxy(QNetworkProxy::HttpProxy, settings.Address,
                             quint16(qBound(0, settings.Port, 65535)), settings.User, settings.Password);
    }
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    return QNetworkProxy(QNetworkProxy::DefaultProxy);
}

// ---- Credential store ------------------------------------------------------------------------

namespace {

// Runs one QtKeychain job to its end. The job may outlive a call that gave up waiting, so what it
// reports back lives in shared state.
struct JobOutcome {
    bool done = false;
    QKeychain::Error error = QKeychain::NoError;
    QString errorText;
    QString text;
};

SecretResult RunJob(QKeychain::Job* job, const std::shared_ptr<JobOutcome>& outcome, QString& error) {
    QEventLoop loop;
    QPointer<QEventLoop> waiting(&loop);
    QObject::connect(job, &QKeychain::Job::finished, job, [outcome, waiting](QKeychain::Job* j) {
        outcome->done = true;
        outcome->error = j->error();
        outcome->errorText = j->errorString();
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(j)) outcome->text = read->textData();
        if (waiting) waiting->quit();
    });
    // A credential store that never answers must not hang the program.
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    job->start();
    if (!outcome->done) loop.exec();
    if (!outcome->done) {
        error = QStringLiteral("the credential store did not answer");
        return SecretResult::Failed;
    }
    if (outcome->error == QKeychain::NoError) return SecretResult::Ok;
    if (outcome->error == QKeychain::EntryNotFound) return SecretResult::NotFound;
    error = outcome->errorText.isEmpty() ? QStringLiteral("the credential store is not available")
                                         : outcome->errorText;
    return SecretResult::Failed;
}

} // namespace

KeychainSecretStore::KeychainSecretStore(const QString& service) : service_(service) {}

SecretResult KeychainSecretStore::Read(const QString& key, QString& value, QString& error) {
    auto* job = new QKeychain::ReadPasswordJob(service_);
    job->setInsecureFallback(false);
    job->setKey(key);
    auto outcome = std::make_shared<JobOutcome>();
    const SecretResult r = RunJob(job, outcome, error);
    if (r == SecretResult::Ok) value = outcome->text;
    return r;
}

SecretResult KeychainSecretStore::Write(const QString& key, const QString& value, QString& error) {
    auto* job = new QKeychain::WritePasswordJob(service_);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->setTextData(value);
    return RunJob(job, std::make_shared<JobOutcome>(), error);
}

SecretResult KeychainSecretStore::Remove(const QString& key, QString& error) {
    auto* job = new QKeychain::DeletePasswordJob(service_);
    job->setInsecureFallback(false);
    job->setKey(key);
    const SecretResult r = RunJob(job, std::make_shared<JobOutcome>(), error);
    return r == SecretResult::NotFound ? SecretResult::Ok : r;
}

// ---- Proxy settings ---------------------------------------------------------------------------

namespace {

QString RunOnlyNotice(const QString& reason) {
    return QStringLiteral("The proxy password could not be kept in the system's credential store (%1). "
                          "It is used until Korvale Vantoro is closed and must then be typed again.")
        .arg(reason);
}

} // namespace

ProxySettings ProxySettingsStore::Load(bool migrate) {
    ProxySettings s;
    s.Use = reg_.ReadBool(Groups::Proxy, QStringLiteral("USE"), false);
    s.Address = reg_.ReadString(Groups::Proxy, QStringLiteral("ADDR"), QString());
    s.Port = reg_.ReadInteger(Groups::Proxy, QStringLiteral("PORT"), 8080);
    s.User = reg_.ReadString(Groups::Proxy, QStringLiteral("UN"), QString());
    notice_.clear();

    const QString legacy = reg_.ReadString(Groups::Proxy, QStringLiteral("PW"), QString());
    if (!legacy.isEmpty()) {
        s.Password = legacy;
        if (!migrate) return s;
        QString error = QStringLiteral("no credential store");
        if (secrets_ && secrets_->Write(kPasswordKey, legacy, error) == SecretResult::Ok) {
            reg_.Remove(Groups::Proxy, QStringLiteral("PW"));
            if (ISettingsStore* store = reg_.Store()) store->Flush();
        } else {
            // Left where it was, so that nothing is lost; it is moved once a credential store answers.
            notice_ = RunOnlyNotice(error);
        }
        return s;
    }
    if (runPassword_) {
        s.Password = *runPassword_;
        return s;
    }
    // The credential store is asked only when a proxy with a user name needs it.
    if (secrets_ && !s.User.isEmpty()) {
        QString error;
        QString value;
        if (secrets_->Read(kPasswordKey, value, error) == SecretResult::Ok) s.Password = value;
    }
    return s;
}

bool ProxySettingsStore::Save(const ProxySettings& s) {
    reg_.WriteBool(Groups::Proxy, QStringLiteral("USE"), s.Use);
    reg_.WriteString(Groups::Proxy, QStringLiteral("ADDR"), s.Address);
    reg_.WriteInteger(Groups::Proxy, QStringLiteral("PORT"), s.Port);
    reg_.WriteString(Groups::Proxy, QStringLiteral("UN"), s.User);
    reg_.Remove(Groups::Proxy, QStringLiteral("PW"));
    notice_.clear();
    QString error = QStringLiteral("no credential store");
    SecretResult r = SecretResult::Failed;
    if (secrets_) {
        r = s.Password.isEmpty() ? secrets_->Remove(kPasswordKey, error)
                                 : secrets_->Write(kPasswordKey, s.Password, error);
    }
    if (r == SecretResult::Ok) {
        runPassword_.reset();
        return true;
    }
    runPassword_ = s.Password;
    if (s.Password.isEmpty()) return true; // nothing to keep
    notice_ = RunOnlyNotice(error);
    return false;
}

} // namespace Updates
