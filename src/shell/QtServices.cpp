#include "shell/QtServices.h"

#include "shell/HelpWindow.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QUrl>

namespace {

QWidget* DialogParent() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

// The recovery question's own buttons; closing the box decides nothing.
MessageResult AskRecoverSaveAsDiscard(QMessageBox& box) {
    QPushButton* recover = box.addButton(QStringLiteral("Recover"), QMessageBox::AcceptRole);
    recover->setObjectName(QStringLiteral("RecoverButton"));
    QPushButton* saveAs = box.addButton(QStringLiteral("Save As…"), QMessageBox::ActionRole);
    saveAs->setObjectName(QStringLiteral("SaveAsButton"));
    QPushButton* discard = box.addButton(QStringLiteral("Discard"), QMessageBox::DestructiveRole);
    discard->setObjectName(QStringLiteral("DiscardButton"));
    box.setDefaultButton(recover);
    box.exec();
    if (box.clickedButton() == recover) return MessageResult::Recover;
    if (box.clickedButton() == saveAs) return MessageResult::SaveAs;
    if (box.clickedButton() == discard) return MessageResult::Discard;
    return MessageResult::Cancel;
}

} // namespace

QString BoxText(const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

MessageResult QtMessageService::Show(MessageKind kind, const QString& text, MessageButtons buttons) {
    QMessageBox::Icon icon = QMessageBox::Information;
    QString title = QStringLiteral("Information");
    switch (kind) {
    case MessageKind::Information:
        break;
    case MessageKind::Confirmation:
        icon = QMessageBox::Question;
        title = QStringLiteral("Confirm");
        break;
    case MessageKind::Warning:
        icon = QMessageBox::Warning;
        title = QStringLiteral("Warning");
        break;
    case MessageKind::Error:
        icon = QMessageBox::Critical;
        title = QStringLiteral("Error");
        break;
    }
    QMessageBox::StandardButtons standard = QMessageBox::Ok;
    QMessageBox::StandardButton first = QMessageBox::Ok;
    QMessageBox::StandardButton escape = QMessageBox::Ok;
    switch (buttons) {
    case MessageButtons::Ok:
    case MessageButtons::OkShowFolder:
        break;
    case MessageButtons::RecoverSaveAsDiscard:
        standard = QMessageBox::NoButton;
        break;
    case MessageButtons::OkCancel:
        standard = QMessageBox::Ok | QMessageBox::Cancel;
        escape = QMessageBox::Cancel;
        break;
    case MessageButtons::YesNo:
        standard = QMessageBox::Yes | QMessageBox::No;
        first = QMessageBox::Yes;
        escape = QMessageBox::No;
        break;
    case MessageButtons::YesCancel:
        standard = QMessageBox::Yes | QMessageBox::Cancel;
        first = QMessageBox::Yes;
        escape = QMessageBox::Cancel;
        break;
    case MessageButtons::YesNoCancel:
        standard = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        first = QMessageBox::Yes;
        escape = QMessageBox::Cancel;
        break;
    case MessageButtons::YesNoAbort:
        standard = QMessageBox::Yes | QMessageBox::No | QMessageBox::Abort;
        first = QMessageBox::Yes;
        escape = QMessageBox::Abort;
        break;
    }
    QMessageBox box(icon, title, BoxText(text), standard, DialogParent());
    box.setObjectName(QStringLiteral("MessageBox"));
    // Messages carry names, paths and server answers: none of them may draw markup of its own.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(first);
    box.setEscapeButton(escape);
    // An address or a path in the text can be copied.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPushButton* showFolder = nullptr;
    if (buttons == MessageButtons::OkShowFolder) {
        showFolder = box.addButton(QStringLiteral("Show in folder"), QMessageBox::ActionRole);
        showFolder->setObjectName(QStringLiteral("ShowFolderButton"));
    }
    if (buttons == MessageButtons::RecoverSaveAsDiscard) return AskRecoverSaveAsDiscard(box);
    const int chosen = box.exec();
    if (showFolder && box.clickedButton() == showFolder) return MessageResult::ShowFolder;
    switch (chosen) {
    case QMessageBox::Yes:
        return MessageResult::Yes;
    case QMessageBox::No:
        return MessageResult::No;
    case QMessageBox::Cancel:
        return MessageResult::Cancel;
    case QMessageBox::Abort:
        return MessageResult::Abort;
    default:
        switch (buttons) {
        case MessageButtons::YesNo:
            return MessageResult::No;
        case MessageButtons::YesCancel:
            return MessageResult::Cancel;
        case MessageButtons::YesNoAbort:
            return MessageResult::Abort;
        default:
            return MessageResult::Ok;
        }
    }
}

QString QtFileDialogService::OpenFile(const QString& title, const QString& folder, const QString& filter) {
    return QFileDialog::getOpenFileName(DialogParent(), title, folder, filter, nullptr);
}

QString QtFileDialogService::SaveFile(const QString& title, const QString& folder, const QString& filter,
                                      const QString& proposedName) {
    // The program asks about replacing a file itself, after it has fixed the extension.
    const QString start = proposedName.isEmpty() ? folder : QDir(folder).filePath(proposedName);
    return QFileDialog::getSaveFileName(DialogParent(), title, start, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString QtFileDialogService::PictureFile(const QString& title, const QString& folder) {
    return QFileDialog::getOpenFileName(
        DialogParent(), title, folder,
        QStringLiteral("Pictures (*.png *.jpg *.jpeg *.bmp *.gif *.svg *.ico *.emf *.wmf);;All files (*)"));
}

QString QtFileDialogService::Folder(const QString& title, const QString& folder) {
    return QFileDialog::getExistingDirectory(DialogParent(), title, folder);
}

QtDesktopService::QtDesktopService(const QString& helpFolder) : helpFolder_(helpFolder) {}

QtDesktopService::~QtDesktopService() {
    delete help_;
}

bool QtDesktopService::OpenUrl(const QString& url) {
    return QDesktopServices::openUrl(QUrl::fromUserInput(url));
}

HelpWindow* QtDesktopService::HelpView() const {
    return help_;
}

void QtDesktopService::ShowHelpTopic(const QString& topic) {
    if (!help_) help_ = new HelpWindow(helpFolder_);
    help_->ShowTopic(topic);
}

bool QtDesktopService::StartProgram(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

MailResult QtDesktopService::SendMail(const QString&, const QString&, const QString&, const QString&) {
    return {-1};
}

void QtDesktopService::Beep() {
    QApplication::beep();
}
