#include "network/UpdateClient.h"

#include "network/ProgramVersion.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTimer>

namespace Updates {

QString FailureText(Failure failure, const QString& detail) {
    switch (failure) {
    case Failure::None:
        return {};
    case Failure::ConnectionLost:
        return QStringLiteral("The connection to the update server was lost.");
    case Failure::HostUnreachable:
        return QStringLiteral("The update server could not be reached. Please check the connection to the "
                              "internet and the proxy settings.");
    case Failure::FileNotFound:
        return QStringLiteral("The update information was not found on the update server.");
    case Failure::ServerRefused:
        return QStringLiteral("The update server did not accept the user name and password of the update "
                              "settings.");
    case Failure::ProxyAuthentication:
        return QStringLiteral("The proxy server did not accept the user name and password. Please check the "
                              "proxy settings.");
    case Failure::ProxyUnreachable:
        return QStringLiteral("The proxy server could not be reached. Please check the proxy settings.");
    case Failure::Malformed:
        return QStringLiteral("The update information from the update server could not be read: %1.")
            .arg(OutsideText(detail, 200));
    case Failure::NotSigned:
        return QStringLiteral("The update information is not signed by the maker of Korvale Vantoro, so no "
                              "update is offered.");
    case Failure::TimedOut:
        return QStringLiteral("The update server did not send the update information within %1 seconds.")
            .arg(detail);
    case Failure::Stalled:
        return QStringLiteral("The download stopped: the update server sent almost nothing for %1 seconds.")
            .arg(detail);
    case Failure::Cancelled:
        return QStringLiteral("The download was cancelled.");
    case Failure::Other:
        return QStringLiteral("The update server could not be asked: %1").arg(OutsideText(detail, 200));
    }
    return {};
}

QString DownloadResult::Text() const {
    if (failure != Failure::None) return FailureText(failure, detail);
    return PackageCheckText(check);
}

namespace {

Failure FailureOf(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::NoError:
        return Failure::None;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
        return Failure::HostUnreachable;
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::OperationCanceledError: // the transfer timeout
        return Failure::ConnectionLost;
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::ContentGoneError:
        return Failure::FileNotFound;
    case QNetworkReply::AuthenticationRequiredError:
    case QNetworkReply::ContentAccessDenied:
        return Failure::ServerRefused;
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return Failure::ProxyAuthentication;
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return Failure::ProxyUnreachable;
    default:
        return Failure::Other;
    }
}

// Some proxies (tinyproxy among them) answer wrong proxy credentials with 401 instead of 407. An
// answer the proxy made itself carries no Via header: every answer it passes on from a server must.
Failure FailureOf(const QNetworkReply& reply, const QNetworkProxy& proxy) {
    const Failure failure = FailureOf(reply.error());
    if (failure == Failure::ServerRefused && proxy.type() == QNetworkProxy::HttpProxy &&
        !proxy.user().isEmpty() && !reply.hasRawHeader("Via"))
        return Failure::ProxyAuthentication;
    return failure;
}

// Seconds for a message, from a limit in milliseconds.
QString Seconds(int milliseconds) {
    return QString::number((milliseconds + 999) / 1000);
}

} // namespace

struct UpdateClient::Check {
    QNetworkAccessManager* network = nullptr;
    QPointer<QNetworkReply> reply;
    QByteArray body;
    QString problem; // the check cannot start
    bool tooLarge = false;
    bool timedOut = false;
    bool cancelled = false;
};

struct UpdateClient::Download {
    UpdateInfo info;
    QString folder;
    QNetworkAccessManager* network = nullptr;
    QPointer<QNetworkReply> reply;
    std::unique_ptr<QTemporaryFile> file;
    qint64 received = 0;
    qint64 receivedAtLastLook = 0;
    bool cancelled = false;
    bool tooLarge = false;
    bool stalled = false;
    bool writeFailed = false;
};

UpdateClient::UpdateClient(QObject* parent)
    : QObject(parent), currentVersion_(ProgramVersion()), publicKey_(ReleasePublicKey()) {}

UpdateClient::~UpdateClient() {
    // Replies are children of their network managers, which are children of this client; a temporary
    // file of an unfinished download goes with it.
    if (check_ && check_->reply) check_->reply->disconnect(this);
    if (download_ && download_->reply) download_->reply->disconnect(this);
}

QNetworkAccessManager* UpdateClient::Network() {
    // A fresh manager for every transfer: no credentials or connections cached from another proxy.
    auto* network = new QNetworkAccessManager(this);
    network->setProxy(proxy_);
    return network;
}

QNetworkRequest UpdateClient::Request(const QUrl& url, int transferTimeout) const {
    QNetworkRequest request(url);
    request.setTransferTimeout(transferTimeout);
    // Counted and capped as it comes: nothing is unpacked behind the count.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("KorvaleVantoro/%1").arg(ProgramVersion()).toLatin1());
    // The shared access belongs to the update server alone: a package kept elsewhere gets none.
    const bool sameServer = url.scheme() == server_.Url.scheme() &&
                            url.host().compare(server_.Url.host(), Qt::CaseInsensitive) == 0 &&
                            url.port() == server_.Url.port();
    if (!server_.User.isEmpty() && sameServer && CredentialsAllowed(url, proxy_)) {
        const QByteArray pair = (server_.User + QLatin1Char(':') + server_.Password).toUtf8();
        request.setRawHeader("Authorization", "Basic " + pair.toBase64());
        // The credentials must not follow a redirection to another server.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::SameOriginRedirectPolicy);
    }
    return request;
}

void UpdateClient::StartCheck() {
    if (check_) return;
    check_ = std::make_unique<Check>();
    check_->network = Network();
    if (!server_.KeyProblem.isEmpty() || publicKey_.isEmpty()) {
        check_->problem = server_.KeyProblem.isEmpty() ? QStringLiteral("no key to check updates with")
                                                       : server_.KeyProblem;
        QTimer::singleShot(0, this, &UpdateClient::FinishCheck);
        return;
    }
    QNetworkReply* reply = check_->network->get(Request(server_.Url, checkDeadline_));
    check_->reply = reply;
    // Qt's own buffer stays small: the answer is taken out as it comes and counted.
    reply->setReadBufferSize(kMaxInfoFileSize + 1);
    auto refuse = [this, reply] {
        check_->tooLarge = true;
        reply->abort();
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply, refuse] {
        if (check_ && check_->reply == reply &&
            reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > kMaxInfoFileSize)
            refuse();
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply, refuse] {
        if (!check_ || check_->reply != reply) return;
        check_->body += reply->read(kMaxInfoFileSize + 1 - check_->body.size());
        if (check_->body.size() > kMaxInfoFileSize) refuse();
    });
    connect(reply, &QNetworkReply::finished, this, &UpdateClient::FinishCheck);
    // However slowly the server sends, the check ends in time.
    auto* deadline = new QTimer(check_->network);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, this, [this, reply] {
        if (!check_ || check_->reply != reply) return;
        check_->timedOut = true;
        reply->abort();
    });
    deadline->start(checkDeadline_);
}

void UpdateClient::FinishCheck() {
    if (!check_) return;
    std::unique_ptr<Check> check = std::move(check_);
    QNetworkReply* reply = check->reply;
    // What the reply still holds after its last readyRead.
    if (reply && !check->tooLarge && reply->error() == QNetworkReply::NoError) {
        check->body += reply->read(kMaxInfoFileSize + 1 - check->body.size());
        check->tooLarge = check->body.size() > kMaxInfoFileSize;
    }
    CheckResult result;
    if (!check->problem.isEmpty()) {
        result.failure = Failure::Other;
        result.detail = check->problem;
    } else if (check->cancelled) {
        result.failure = Failure::Cancelled;
    } else if (check->timedOut) {
        result.failure = Failure::TimedOut;
        result.detail = Seconds(checkDeadline_);
    } else if (check->tooLarge) {
        result.failure = Failure::Malformed;
        result.detail = QStringLiteral("the file is larger than %1 bytes").arg(kMaxInfoFileSize);
    } else if (reply->error() != QNetworkReply::NoError) {
        result.failure = FailureOf(*reply, proxy_);
        result.detail = reply->errorString();
    } else if (!ParseUpdateInfo(check->body, result.info, result.detail)) {
        result.failure = Failure::Malformed;
    } else if (!VerifyUpdateInfo(result.info, publicKey_)) {
        // Nothing unsigned is taken as an answer, not even to say that there is an update.
        result.failure = Failure::NotSigned;
        result.info = {};
    } else if (!IsVersion(currentVersion_)) {
        result.failure = Failure::Other;
        result.detail =
            QStringLiteral("the program's version \"%1\" is not a version number").arg(currentVersion_);
    } else {
        result.newer = CompareVersions(result.info.Version, currentVersion_) > 0;
    }
    check->network->deleteLater();
    emit checkFinished(result);
}

void UpdateClient::CancelCheck() {
    if (!check_ || !check_->reply) return;
    check_->cancelled = true;
    check_->reply->abort();
}

CheckResult UpdateClient::CheckAndWait() {
    CheckResult result;
    bool done = false;
    QEventLoop loop;
    auto connection = connect(this, &UpdateClient::checkFinished, &loop, [&](const CheckResult& r) {
        result = r;
        done = true;
        loop.quit();
    });
    if (check_) {
        result.failure = Failure::Other;
        result.detail = QStringLiteral("a check is already running");
        disconnect(connection);
        return result;
    }
    StartCheck();
    if (!done) loop.exec();
    disconnect(connection);
    return result;
}

QString UpdateClient::PackageFileName(const UpdateInfo& info) {
    QString name = QFileInfo(info.Url.path()).fileName();
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._+-]"));
    name.replace(unsafe, QStringLiteral("_"));
    while (name.startsWith(QLatin1Char('.'))) name.remove(0, 1);
    if (name.isEmpty()) name = QStringLiteral("KorvaleVantoro-%1").arg(info.Version);
    return name;
}

namespace {

// A name in `folder` that no file has yet: "name", then "name (2)" before the last suffix, and so on.
QString FreeName(const QString& folder, const QString& name) {
    const QDir dir(folder);
    if (!QFileInfo::exists(dir.filePath(name))) return dir.filePath(name);
    const QFileInfo fi(name);
    const QString suffix = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix();
    const QString stem = name.left(name.size() - suffix.size());
    for (int n = 2;; ++n) {
        const QString candidate = dir.filePath(QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(suffix));
        if (!QFileInfo::exists(candidate)) return candidate;
    }
}

} // namespace

void UpdateClient::StartDownload(const UpdateInfo& info, const QString& folder) {
    if (download_) return;
    download_ = std::make_unique<Download>();
    Download& d = *download_;
    d.info = info;
    d.folder = folder;
    d.file = std::make_unique<QTemporaryFile>(
        QDir(folder).filePath(PackageFileName(info) + QStringLiteral(".XXXXXX.part")));
    if (!QDir().mkpath(folder) || !d.file->open()) {
        DownloadResult result;
        result.failure = Failure::Other;
        result.detail =
            QStringLiteral("the folder %1 cannot be written").arg(QDir::toNativeSeparators(folder));
        EndDownload(result);
        return;
    }
    d.network = Network();
    // No transfer timeout: the stall watch below ends a download that brings too little.
    QNetworkReply* reply = d.network->get(Request(info.Url, 0));
    d.reply = reply;
    // Written to the file chunk by chunk; Qt's buffer never holds much of the package.
    reply->setReadBufferSize(256 * 1024);
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        if (!download_ || download_->reply != reply) return;
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > download_->info.Size) {
            download_->tooLarge = true;
            reply->abort();
        }
    });
    auto* watch = new QTimer(d.network);
    connect(watch, &QTimer::timeout, this, [this, reply] {
        if (!download_ || download_->reply != reply) return;
        Download& d = *download_;
        if (d.received - d.receivedAtLastLook < kStallBytes) {
            d.stalled = true;
            reply->abort();
            return;
        }
        d.receivedAtLastLook = d.received;
    });
    watch->start(stallLimit_);
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        if (!download_ || download_->reply != reply) return;
        Download& d = *download_;
        const QByteArray chunk = reply->readAll();
        d.received += chunk.size();
        if (d.received > d.info.Size) {
            // More than announced: it cannot be the package, so the rest is not fetched.
            d.tooLarge = true;
            reply->abort();
            return;
        }
        if (d.file->write(chunk) != chunk.size()) {
            d.writeFailed = true;
            reply->abort();
            return;
        }
        emit downloadProgress(d.received, d.info.Size);
    });
    connect(reply, &QNetworkReply::finished, this, &UpdateClient::FinishDownload);
}

void UpdateClient::CancelDownload() {
    if (!download_ || !download_->reply) return;
    download_->cancelled = true;
    download_->reply->abort();
}

void UpdateClient::FinishDownload() {
    if (!download_) return;
    Download& d = *download_;
    QNetworkReply* reply = d.reply;
    DownloadResult result;
    if (reply->error() == QNetworkReply::NoError && !d.tooLarge) {
        // What the reply still holds after its last readyRead.
        const QByteArray rest = reply->readAll();
        d.received += rest.size();
        if (d.received > d.info.Size)
            d.tooLarge = true;
        else if (d.file->write(rest) != rest.size())
            d.writeFailed = true;
    }
    if (d.cancelled) {
        result.failure = Failure::Cancelled;
    } else if (d.stalled) {
        result.failure = Failure::Stalled;
        result.detail = Seconds(stallLimit_);
    } else if (d.tooLarge) {
        result.check = PackageCheck::SizeMismatch;
    } else if (d.writeFailed) {
        result.failure = Failure::Other;
        result.detail = QStringLiteral("the file %1 could not be written: %2")
                            .arg(QDir::toNativeSeparators(d.file->fileName()), d.file->errorString());
    } else if (reply->error() != QNetworkReply::NoError) {
        result.failure = FailureOf(*reply, proxy_);
        result.detail = reply->errorString();
    } else if (!d.file->flush()) {
        result.failure = Failure::Other;
        result.detail = d.file->errorString();
    } else {
        d.file->close();
        result.check = VerifyPackage(d.file->fileName(), d.info, publicKey_);
        if (result.check == PackageCheck::Verified) {
            const QString target = FreeName(d.folder, PackageFileName(d.info));
            d.file->setAutoRemove(false);
            if (d.file->rename(target)) {
                result.path = target;
            } else {
                QFile::remove(d.file->fileName());
                result.failure = Failure::Other;
                result.detail =
                    QStringLiteral("the file %1 could not be written").arg(QDir::toNativeSeparators(target));
            }
        }
    }
    EndDownload(result);
}

void UpdateClient::EndDownload(DownloadResult result) {
    std::unique_ptr<Download> d = std::move(download_);
    // A refused or unfinished download leaves nothing behind (the temporary file removes itself).
    if (d->network) d->network->deleteLater();
    d.reset();
    emit downloadFinished(result);
}

} // namespace Updates
