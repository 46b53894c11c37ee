#include "shell/UpdateCheck.h"

#include "settings/Session.h"
#include "network/ProgramVersion.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

NetworkUpdateChecker::NetworkUpdateChecker(Session& session, QObject* parent)
    : QObject(parent), session_(session) {
    connect(&client_, &Updates::UpdateClient::checkFinished, this, [this](const Updates::CheckResult& r) {
        if (manualPending_) ManualCheckFinished(r);
    });
    connect(&client_, &Updates::UpdateClient::downloadFinished, this,
            &NetworkUpdateChecker::DownloadFinished);
    connect(&client_, &Updates::UpdateClient::downloadProgress, this, [this](qint64 received, qint64 total) {
        if (progress_ && total > 0) progress_->setValue(int(received * 1000 / total));
    });
}

QString NetworkUpdateChecker::DownloadFolder() const {
    if (!downloadFolder_.isEmpty()) return downloadFolder_;
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return downloads.isEmpty() ? QDir::homePath() : downloads;
}

void NetworkUpdateChecker::PrepareClient() {
    // The server settings are read at every check, so a changed settings file counts at once.
    client_.SetServer(Updates::LoadUpdateServer(session_.Regist));
}

bool NetworkUpdateChecker::CheckForUpdate(bool checkOnly) {
    if (!checkOnly) {
        if (Busy()) {
            session_.Messages().Show(MessageKind::Information,
                                     QStringLiteral("The update check you asked for is still running."));
            return false;
        }
        PrepareClient();
        manualPending_ = true;
        client_.StartCheck();
        return false;
    }
    if (client_.Checking()) return false;
    if (startDelay_ > 0) {
        QEventLoop wait;
        QTimer::singleShot(startDelay_, &wait, &QEventLoop::quit);
        wait.exec();
    }
    PrepareClient();
    // Any failure means "no update" here: the person did not ask and is not troubled.
    const Updates::CheckResult r = client_.CheckAndWait();
    return r.failure == Updates::Failure::None && r.newer;
}

void NetworkUpdateChecker::ManualCheckFinished(const Updates::CheckResult& r) {
    manualPending_ = false;
    MessageService& messages = session_.Messages();
    if (r.failure != Updates::Failure::None) {
        messages.Show(MessageKind::Warning, r.Text());
    } else if (!r.newer) {
        messages.Show(MessageKind::Information, QStringLiteral("No update is available."));
    } else if (!r.signedByMaker) {
        messages.Show(MessageKind::Warning,
                      QStringLiteral("The update server offers version %1, but its information is not signed "
                                     "by the maker of Korvale Vantoro, so it is not downloaded.")
                          .arg(r.info.Version));
    } else {
        const QString question =
            QStringLiteral("Version %1 of Korvale Vantoro (%2) is available; this is version %3 (%4).\n\n"
                           "Do you want to download it now? It is checked before it is offered to you.")
                .arg(r.info.Version, r.info.Date, Updates::ProgramVersion(), Updates::ProgramDate());
        if (messages.Show(MessageKind::Confirmation, question, MessageButtons::YesNo) == MessageResult::Yes) {
            ShowProgress(r.info);
            client_.StartDownload(r.info, DownloadFolder());
            return;
        }
    }
    emit manualCheckFinished();
}

void NetworkUpdateChecker::ShowProgress(const Updates::UpdateInfo& info) {
    auto* progress =
        new QProgressDialog(QStringLiteral("Downloading version %1 of Korvale Vantoro...").arg(info.Version),
                            QStringLiteral("&Cancel"), 0, 1000, window_);
    progress->setObjectName(QStringLiteral("UpdateDownload"));
    progress->setWindowTitle(QStringLiteral("Automatic Update"));
    progress->setAccessibleName(QStringLiteral("Update download"));
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->setMinimumDuration(0);
    progress->setWindowModality(Qt::WindowModal);
    connect(progress, &QProgressDialog::canceled, &client_, &Updates::UpdateClient::CancelDownload);
    progress_ = progress;
    progress->show();
}

void NetworkUpdateChecker::DownloadFinished(const Updates::DownloadResult& r) {
    if (progress_) {
        progress_->disconnect(&client_);
        progress_->hide();
        progress_->deleteLater();
        progress_ = nullptr;
    }
    MessageService& messages = session_.Messages();
    if (r.Verified()) {
        const QString offer =
            QStringLiteral("The update was downloaded and checked:\n%1\n\nYes opens it with the program your "
                           "desktop uses for this kind of file; No shows it in its folder.")
                .arg(QDir::toNativeSeparators(r.path));
        const MessageResult answer =
            messages.Show(MessageKind::Confirmation, offer, MessageButtons::YesNoCancel);
        // Handed to the desktop, never run by the program itself.
        if (answer == MessageResult::Yes)
            session_.Desktop().OpenUrl(QUrl::fromLocalFile(r.path).toString());
        else if (answer == MessageResult::No)
            session_.Desktop().OpenUrl(QUrl::fromLocalFile(QFileInfo(r.path).absolutePath()).toString());
    } else if (r.failure != Updates::Failure::Cancelled) {
        messages.Show(MessageKind::Warning, r.Text());
    }
    emit manualCheckFinished();
}
