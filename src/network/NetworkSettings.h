#pragma once

// Where the update server is and how to reach it: the groups UPDATE and PROXY of the settings store,
// with the proxy password kept in the operating system's credential store, never in a settings file.

#include "settings/SettingsRegistry.h"

#include <QNetworkProxy>
#include <QString>
#include <QUrl>

#include <optional>

namespace Updates {

namespace Groups {
inline const QString Update = QStringLiteral("UPDATE");
inline const QString Proxy = QStringLiteral("PROXY");
} // namespace Groups

QString DefaultUpdateUrl();

// The maker's download area: a shared access set by whoever deploys the program.
struct UpdateServer {
    QUrl Url;
    QString User;
    QString Password;
    // The public key updates must be signed with (32 bytes); empty leaves the client's own.
    QByteArray PublicKey;
    // Why the key of the settings cannot be used; no check runs then.
    QString KeyProblem;
};

// UPDATE\URL (default DefaultUpdateUrl()), USER, PASSWORD, KEY (default the maker's release key).
UpdateServer LoadUpdateServer(const SettingsRegistry& reg);

// The server's user name and password travel only encrypted, or in clear to a loopback address
// reached directly: never through a proxy, which would read them.
bool CredentialsAllowed(const QUrl& url, const QNetworkProxy& proxy);

struct ProxySettings {
    bool Use = false;
    QString Address;
    int Port = 8080;
    QString User;
    QString Password;
};

// The proxy the update client is given: the explicit one when Use is set, otherwise the system's
// configuration (which this switches on for the whole program).
QNetworkProxy TransferProxy(const ProxySettings& settings);

enum class SecretResult { Ok, NotFound, Failed };

// A place for passwords outside the settings files.
class ISecretStore {
public:
    virtual ~ISecretStore() = default;
    virtual SecretResult Read(const QString& key, QString& value, QString& error) = 0;
    virtual SecretResult Write(const QString& key, const QString& value, QString& error) = 0;
    // NotFound counts as done.
    virtual SecretResult Remove(const QString& key, QString& error) = 0;
};

// The operating system's credential store through QtKeychain (Secret Service, Credential Manager,
// Keychain). Never falls back to a file. Waits for each answer in a local event loop.
class KeychainSecretStore : public ISecretStore {
public:
    explicit KeychainSecretStore(const QString& service = QStringLiteral("Korvale Vantoro"));
    SecretResult Read(const QString& key, QString& value, QString& error) override;
    SecretResult Write(const QString& key, const QString& value, QString& error) override;
    SecretResult Remove(const QString& key, QString& error) override;

private:
    QString service_;
};

// The PROXY group with its password in `secrets`. When the credential store cannot take the password,
// it is kept in memory for this run and Notice() says so.
class ProxySettingsStore {
public:
    static inline const QString kPasswordKey = QStringLiteral("PROXY/PW");

    ProxySettingsStore(SettingsRegistry& reg, ISecretStore* secrets) : reg_(reg), secrets_(secrets) {}

    // With `migrate`, a password left in the settings store (PROXY\PW) moves to the credential store
    // and leaves the settings; without it (the command line) nothing is written anywhere.
    ProxySettings Load(bool migrate);
    // False when the password could be kept for this run only.
    bool Save(const ProxySettings& settings);
    // Empty, or why the password is not in the credential store.
    QString Notice() const { return notice_; }

private:
    SettingsRegistry& reg_;
    ISecretStore* secrets_;
    std::optional<QString> runPassword_;
    QString notice_;
};

} // namespace Updates
