#pragma once

// The update check as the main window sees it, and the one that asks the update server.

#include "network/UpdateClient.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QProgressDialog>
class QWidget;
class Session;

class IUpdateChecker {
public:
    virtual ~IUpdateChecker() = default;
    // checkOnly: the silent check at start-up; the caller waits and only the result counts.
    // Otherwise the check the person asked for: it tells the person what it found and the result
    // is not used.
    virtual bool CheckForUpdate(bool checkOnly) = 0;
};

// Asks the update server (settings group UPDATE) through the proxy that the proxy dialog transferred.
// The person's check runs in the background with a progress that Cancel ends silently: it tells what
// it found, asks before downloading, shows the download with Cancel and offers only a package whose
// size, SHA-256 and signature matched, to be shown in its folder or opened with the desktop's program
// for its type; it never starts it.
class NetworkUpdateChecker : public QObject, public IUpdateChecker {
    Q_OBJECT

public:
    explicit NetworkUpdateChecker(Session& session, QObject* parent = nullptr);

    bool CheckForUpdate(bool checkOnly) override;

    // The window the download progress belongs to.
    void SetWindow(QWidget* window) { window_ = window; }
    void SetProxy(const QNetworkProxy& proxy) { client_.SetProxy(proxy); }
    Updates::UpdateClient& Client() { return client_; }
    // Where packages are saved: the person's download folder unless set.
    void SetDownloadFolder(const QString& folder) { downloadFolder_ = folder; }
    QString DownloadFolder() const;
    // The wait before the silent check asks the server.
    void SetStartDelay(int milliseconds) { startDelay_ = milliseconds; }
    // A check or download the person started is still running.
    bool Busy() const { return manualPending_ || client_.Downloading(); }
    // The progress of the person's check, then of the download; null when neither runs.
    QProgressDialog* Progress() const { return progress_; }

signals:
    // The person's check has said its last word (a message, or the offer of the package).
    void manualCheckFinished();

private:
    void PrepareClient();
    void ManualCheckFinished(const Updates::CheckResult& result);
    void DownloadFinished(const Updates::DownloadResult& result);
    void ShowProgress(const QString& text, int maximum);
    void CloseProgress();

    Session& session_;
    Updates::UpdateClient client_;
    QPointer<QWidget> window_;
    QPointer<QProgressDialog> progress_;
    QString downloadFolder_;
    int startDelay_ = 5000;
    bool manualPending_ = false;
};
