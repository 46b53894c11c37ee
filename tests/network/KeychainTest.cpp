// The proxy password in a real credential store (gnome-keyring on a private D-Bus session, started by
// run-with-keyring.sh): stored, read back, replaced, moved out of an old settings file, and never
// written to one.
#include "settings/SettingsRegistry.h"
#include "network/NetworkSettings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Updates;

namespace {

class Keychain : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            << "run through tests/network/run-with-keyring.sh";
        Open();
    }
    // A fresh start of the program on the same settings file.
    void Open() {
        reg.SetStore(nullptr);
        store = std::make_unique<QtSettingsStore>(Ini());
        reg.SetStore(store.get());
        proxies = std::make_unique<ProxySettingsStore>(reg, &secrets);
    }
    QString Ini() const { return dir.filePath(QStringLiteral("settings.ini")); }
    QByteArray IniText() {
        store->Flush();
        QFile f(Ini());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static ProxySettings Proxy(const QString& password) {
        ProxySettings s;
        s.Use = true;
        s.Address = QStringLiteral("proxy.example");
        s.Port = 3128;
        s.User = QStringLiteral("alice");
        s.Password = password;
        return s;
    }

    QTemporaryDir dir;
    KeychainSecretStore secrets;
    SettingsRegistry reg;
    std::unique_ptr<QtSettingsStore> store;
    std::unique_ptr<ProxySettingsStore> proxies;
};

TEST_F(Keychain, StoresReadsBackAndReplacesThePassword) {
    ASSERT_TRUE(proxies->Save(Proxy(QStringLiteral("first secret")))) << proxies->Notice().toStdString();
    EXPECT_TRUE(proxies->Notice().isEmpty());
    Open();
    ProxySettings loaded = proxies->Load(true);
    EXPECT_EQ(loaded.Password, "first secret");
    EXPECT_EQ(loaded.Address, "proxy.example");
    EXPECT_EQ(loaded.Port, 3128);

    ASSERT_TRUE(proxies->Save(Proxy(QStringLiteral("second secret"))));
    Open();
    EXPECT_EQ(proxies->Load(true).Password, "second secret");
    QString value, error;
    ASSERT_EQ(secrets.Read(ProxySettingsStore::kPasswordKey, value, error), SecretResult::Ok)
        << error.toStdString();
    EXPECT_EQ(value, "second secret");

    const QByteArray ini = IniText();
    EXPECT_TRUE(ini.contains("proxy.example"));
    EXPECT_FALSE(ini.contains("secret"));
    EXPECT_FALSE(ini.contains("PW"));

    // An emptied password leaves the credential store too.
    ASSERT_TRUE(proxies->Save(Proxy(QString())));
    EXPECT_EQ(secrets.Read(ProxySettingsStore::kPasswordKey, value, error), SecretResult::NotFound);
}

TEST_F(Keychain, AnOldPasswordInTheSettingsFileMovesToTheCredentialStore) {
    reg.WriteString(Groups::Proxy, QStringLiteral("UN"), QStringLiteral("alice"));
    reg.WriteString(Groups::Proxy, QStringLiteral("PW"), QStringLiteral("typed long ago"));
    ASSERT_TRUE(IniText().contains("typed long ago"));

    Open();
    // The command line reads it where it is and writes nothing.
    EXPECT_EQ(proxies->Load(false).Password, "typed long ago");
    EXPECT_TRUE(IniText().contains("typed long ago"));

    EXPECT_EQ(proxies->Load(true).Password, "typed long ago");
    EXPECT_TRUE(proxies->Notice().isEmpty()) << proxies->Notice().toStdString();
    EXPECT_FALSE(IniText().contains("typed long ago"));
    Open();
    EXPECT_EQ(proxies->Load(true).Password, "typed long ago");
}

} // namespace
