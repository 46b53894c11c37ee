#pragma once

// Asks the update server for its information file and fetches the package it names, through the
// proxy it is given. A package is handed on only after size, SHA-256 and signature matched; any
// other download is deleted. Nothing fetched is ever started.

#include "network/NetworkSettings.h"
#include "network/PackageSignature.h"
#include "network/UpdateInfo.h"

#include <QNetworkProxy>
#include <QObject>
#include <QPointer>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace Updates {

// Each way of failing has its own text for the person (FailureText).
enum class Failure {
    None,
    ConnectionLost,
    HostUnreachable,
    FileNotFound,
    ServerRefused,
    ProxyAuthentication,
    ProxyUnreachable,
    Malformed,
    NotSigned,
    TimedOut,
    Stalled,
    Cancelled,
    Other,
};

// `detail` comes from outside (the server, the network): it is shown as OutsideText.
QString FailureText(Failure failure, const QString& detail);

struct CheckResult {
    Failure failure = Failure::None;
    QString detail;             // the network's or the parser's own words
    UpdateInfo info;            // when failure is None: signed by the maker
    bool newer = false;         // info.Version is newer than the running program
    QString Text() const { return FailureText(failure, detail); }
};

struct DownloadResult {
    Failure failure = Failure::None;
    PackageCheck check = PackageCheck::Verified;
    QString detail;
    QString path; // the verified package; empty otherwise
    bool Verified() const { return failure == Failure::None && check == PackageCheck::Verified; }
    QString Text() const;
};

class UpdateClient : public QObject {
    Q_OBJECT

public:
    explicit UpdateClient(QObject* parent = nullptr);
    ~UpdateClient() override;

    // Takes the server's public key too, where it names one.
    void SetServer(const UpdateServer& server) {
        server_ = server;
        if (!server.PublicKey.isEmpty()) publicKey_ = server.PublicKey;
    }
    const UpdateServer& Server() const { return server_; }
    void SetProxy(const QNetworkProxy& proxy) { proxy_ = proxy; }
    QNetworkProxy Proxy() const { return proxy_; }
    void SetCurrentVersion(const QString& version) { currentVersion_ = version; }
    QString CurrentVersion() const { return currentVersion_; }
    void SetPublicKey(const QByteArray& key) { publicKey_ = key; }
    QByteArray PublicKey() const { return publicKey_; }
    // The information file must have come in full within this time.
    void SetCheckDeadline(int milliseconds) { checkDeadline_ = milliseconds; }
    // A package download that brings less than kStallBytes in this time has stalled.
    void SetStallLimit(int milliseconds) { stallLimit_ = milliseconds; }
    static constexpr qint64 kStallBytes = 1024;

    // Fetches and reads the information file; checkFinished follows.
    void StartCheck();
    // The same, waiting for the answer in a local event loop.
    CheckResult CheckAndWait();
    bool Checking() const { return bool(check_); }
    // Ends a running check; checkFinished follows with Failure::Cancelled.
    void CancelCheck();

    // Fetches the package into `folder` through a temporary file; downloadFinished follows.
    void StartDownload(const UpdateInfo& info, const QString& folder);
    void CancelDownload();
    bool Downloading() const { return bool(download_); }

    // The name the package gets in the download folder.
    static QString PackageFileName(const UpdateInfo& info);

signals:
    void checkFinished(const Updates::CheckResult& result);
    void downloadProgress(qint64 received, qint64 total);
    void downloadFinished(const Updates::DownloadResult& result);

private:
    struct Check;
    struct Download;
    QNetworkRequest Request(const QUrl& url, int transferTimeout) const;
    QNetworkAccessManager* Network();
    void FinishCheck();
    void FinishDownload();
    void EndDownload(DownloadResult result);

    UpdateServer server_;
    QNetworkProxy proxy_{QNetworkProxy::DefaultProxy};
    QString currentVersion_;
    QByteArray publicKey_;
    int checkDeadline_ = 60000;
    int stallLimit_ = 30000;
    std::unique_ptr<Check> check_;
    std::unique_ptr<Download> download_;
};

} // namespace Updates
