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
        // The server may take its time: the person sees that it is asked and may give up.
        ShowProgress(QStringLiteral("Checking for updates..."), 0);
        connect(progress_, &QProgressDialog::canceled, &client_, &Updates::UpdateClient::CancelCheck);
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
    CloseProgress();
    MessageService& messages = session_.Messages();
    if (r.failure == Updates::Failure::Cancelled) {
        // The person gave up: nothing more to say.
    } else if (r.failure != Updates::Failure::None) {
        messages.Show(MessageKind::Warning, r.Text());
    } else if (!r.newer) {
        messages.Show(MessageKind::Information, QStringLiteral("No update is available."));
    } else {
        const QString question =
            QStringLiteral("Version %1 of Korvale Vantoro (%2) is available; this is version %3 (%4).\n\n"
                           "Do you want to download it now? It is checked before it is offered to you.")
                .arg(r.info.Version, r.info.Date, Updates::ProgramVersion(), Updates::ProgramDate());
        if (messages.Show(MessageKind::Confirmation, question, MessageButtons::YesNo) == MessageResult::Yes) {
            ShowProgress(QStringLiteral("Downloading version %1 of Korvale Vantoro...").arg(r.info.Version),
                         1000);
            connect(progress_, &QProgressDialog::canceled, &client_, &Updates::UpdateClient::CancelDownload);
            client_.StartDownload(r.info, DownloadFolder());
            return;
        }
    }
    emit manualCheckFinished();
}

// A maximum of 0 shows that work goes on without telling how far it is.
void NetworkUpdateChecker::ShowProgress(const QString& text, int maximum) {
    CloseProgress();
    auto* progress = new QProgressDialog(text, QStringLiteral("&Cancel"), 0, maximum, window_);
    progress->setObjectName(maximum ? QStringLiteral("UpdateDownload") : QStringLiteral("UpdateCheck"));
    progress->setWindowTitle(QStringLiteral("Automatic Update"));
    progress->setAccessibleName(maximum ? QStringLiteral("Update download") : QStringLiteral("Update check"));
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->setMinimumDuration(0);
    progress->setWindowModality(Qt::WindowModal);
    progress_ = progress;
    progress->show();
}

void NetworkUpdateChecker::CloseProgress() {
    if (!progress_) return;
    progress_->disconnect(&client_);
    progress_->hide();
    // It may be in the middle of its own Cancel.
    progress_->deleteLater();
    progress_ = nullptr;
}

void NetworkUpdateChecker::DownloadFinished(const Updates::DownloadResult& r) {
    CloseProgress();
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
