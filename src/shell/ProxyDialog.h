#pragma once

// The proxy through which the update check reaches the internet. Created once at start-up; Program
// Setup and the first-run question show it. The password goes to the credential store, never to
// the settings.

#include "network/NetworkSettings.h"

#include <QDialog>
#include <QNetworkProxy>

#include <functional>
#include <memory>

class QCheckBox;
class QLineEdit;
class Session;

class ProxyDialog : public QDialog {
    Q_OBJECT

public:
    using DialogRunner = std::function<int(QDialog&)>;

    // `secrets` is the credential store (tests give their own); without one the password lasts for
    // the run.
    ProxyDialog(Session& session, Updates::ISecretStore* secrets, QWidget* parent = nullptr);
    ~ProxyDialog() override;

    // Where Transfer_Settings sends the proxy: the update checker.
    void SetProxyTarget(std::function<void(const QNetworkProxy&)> target) { target_ = std::move(target); }
    void SetDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }
    int ShowModal();

    void Load_Proxy_settings();
    void Save_Proxy_settings();
    void Transfer_Settings();

    void CtrlOKClick();
    void CancelClick();
    // False when the key's character is dropped: every printable character but a digit.
    static bool ProxyPortNumberKeyPress(const QString& typed);
    void ProxyPortNumberExit();

    // The port text as the edit's rule reads it: a whole number, at most 65535; anything else is 0.
    static int PortOf(const QString& text);

    // What was last transferred.
    QNetworkProxy TransferredProxy() const { return transferred_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Updates::ProxySettings FromControls() const;

    Session& session_;
    std::unique_ptr<Updates::ProxySettingsStore> store_;
    std::function<void(const QNetworkProxy&)> target_;
    DialogRunner runDialog_;
    QNetworkProxy transferred_;
    QCheckBox* useProxy_ = nullptr;
    QLineEdit* address_ = nullptr;
    QLineEdit* port_ = nullptr;
    QLineEdit* user_ = nullptr;
    QLineEdit* password_ = nullptr;
};
