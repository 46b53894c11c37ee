#include "shell/ProjectRecovery.h"

#include "files/ProjectFileOpen.h"
#include "settings/RecoverySettings.h"
#include "settings/Session.h"
#include "shell/MainWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLocale>

using Recovery::LeftCopy;

namespace {

QString Question(const Recovery::CopyFacts& facts) {
    QString name = QStringLiteral("<No Name>");
    if (!facts.OriginalFile.isEmpty())
        name = QFileInfo(facts.OriginalFile).fileName();
    else if (!facts.ProjectName.isEmpty())
        name = facts.ProjectName;
    const QString when = QLocale::system().toString(facts.Changed.toLocalTime(), QLocale::ShortFormat);
    QString text =
        QStringLiteral("The program did not close normally. Recover the project \"%1\" last changed at %2?")
            .arg(name, when);
    if (!facts.OriginalFile.isEmpty())
        text += QStringLiteral(
                    "\n\nThe recovered changes stay unsaved until you save them; Save writes them to\n") +
                QDir::toNativeSeparators(facts.OriginalFile);
    return text;
}

} // namespace

ProjectRecovery::ProjectRecovery(Session& session, MainWindow& main, const QString& folder)
    : session_(session), main_(main), copy_(folder) {
    setObjectName(QStringLiteral("ProjectRecovery"));
    quiet_.setSingleShot(true);
    quiet_.setInterval(kQuietMs);
    connect(&quiet_, &QTimer::timeout, this, &ProjectRecovery::Keep);
    interval_.setInterval(Recovery::ReadIntervalSeconds(session_.Regist) * 1000);
    connect(&interval_, &QTimer::timeout, this, [this] {
        // A new interval chosen in Program Setup counts from here.
        interval_.setInterval(Recovery::ReadIntervalSeconds(session_.Regist) * 1000);
        Keep();
    });
    interval_.start();
    main_.SetProjectStateWatcher([this] { StateChanged(); });
    main_.SetRecoveryOffer([this] { return OfferAtStart(); });
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

ProjectRecovery::~ProjectRecovery() {
    main_.SetProjectStateWatcher({});
    main_.SetRecoveryOffer({});
}

bool ProjectRecovery::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonRelease:
    case QEvent::InputMethod:
        // Each key or click starts the quiet time again; the copy waits until the person pauses.
        if (session_.ProjectActive) quiet_.start();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void ProjectRecovery::StateChanged() {
    if (!session_.ProjectActive || !session_.ProjectModified)
        copy_.Remove();
    else
        quiet_.start();
}

void ProjectRecovery::Keep() {
    if (!session_.ProjectActive || !session_.ProjectModified) {
        copy_.Remove();
        return;
    }
    if (copy_.Write(session_) || failureShown_) return;
    // Once a run: the person goes on working, knowing that a crash would lose the changes.
    failureShown_ = true;
    session_.Messages().Show(MessageKind::Warning,
                             QStringLiteral("Unsaved changes cannot be kept in a recovery copy: ") +
                                 copy_.Error() + QLatin1Char('.'));
}

bool ProjectRecovery::OfferAtStart() {
    std::vector<LeftCopy> left = Recovery::FindLeftCopies(copy_.Folder());
    bool recovered = false, saveAs = false;
    for (LeftCopy& copy : left) {
        if (!copy.Problem.isEmpty()) {
            ReportUnreadable(copy, copy.Problem);
            continue;
        }
        const MessageResult answer = session_.Messages().Show(MessageKind::Confirmation, Question(copy.Facts),
                                                              MessageButtons::RecoverSaveAsDiscard);
        if (answer == MessageResult::Discard) {
            Recovery::Discard(copy);
        } else if (answer == MessageResult::Recover || answer == MessageResult::SaveAs) {
            recovered = Recover(copy);
            saveAs = answer == MessageResult::SaveAs;
            if (recovered) break;
        }
        // A closed box decides nothing: the copy is offered again at the next start.
    }
    // The other copies wait for the next start, free for another program to offer.
    left.clear();
    if (recovered) main_.ShowRecoveredProject(saveAs);
    return recovered;
}

bool ProjectRecovery::Recover(LeftCopy& left) {
    // The reader says what is wrong with a copy it refuses; nothing of it is loaded then.
    const OpenResult opened = OpenProject(session_, left.Path);
    if (!opened.ok) {
        ReportUnreadable(left, opened.message);
        return false;
    }
    // Where the person saved it, so that Save writes there, and only when the person saves.
    session_.ProjectFileName = left.Facts.OriginalFile;
    session_.ProjectModified = true;
    // This program's own copy first; the left copy goes only once its changes are kept again.
    Keep();
    if (QFileInfo::exists(copy_.Path())) Recovery::Discard(left);
    return true;
}

void ProjectRecovery::ReportUnreadable(LeftCopy& left, const QString& reason) {
    const QString name = QDir::toNativeSeparators(left.Path);
    const QString aside = Recovery::SetAside(left);
    QString text =
        QStringLiteral("A recovery copy of unsaved work cannot be read (%1):\n%2").arg(reason, name);
    if (!aside.isEmpty())
        text += QStringLiteral("\n\nIt was moved aside and will not be offered again:\n") +
                QDir::toNativeSeparators(aside);
    session_.Messages().Show(MessageKind::Warning, text);
}
