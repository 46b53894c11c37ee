#include "settings/Services.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <cstdio>

MessageResult FirstButton(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::YesNo:
    case MessageButtons::YesCancel:
    case MessageButtons::YesNoCancel:
    case MessageButtons::YesNoAbort:
        return MessageResult::Yes;
    case MessageButtons::RecoverSaveAsDiscard:
        return MessageResult::Recover;
    default:
        return MessageResult::Ok;
    }
}

MessageResult ScriptedMessageService::Show(MessageKind kind, const QString& text, MessageButtons buttons) {
    shown_.push_back({kind, text, buttons});
    if (answers_.empty()) return FirstButton(buttons);
    const MessageResult r = answers_.front();
    answers_.pop_front();
    return r;
}

MessageResult StderrMessageService::Show(MessageKind, const QString& text, MessageButtons buttons) {
    last_ = text;
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    return FirstButton(buttons);
}

void ShowWrittenFile(MessageService& messages, DesktopService& desktop, const QString& text,
                     const QString& path) {
    const QString shown = text + QLatin1Char('\n') + QDir::toNativeSeparators(path);
    if (messages.Show(MessageKind::Information, shown, MessageButtons::OkShowFolder) !=
        MessageResult::ShowFolder)
        return;
    const QString folder = QFileInfo(path).absolutePath();
    if (!desktop.OpenUrl(QUrl::fromLocalFile(folder).toString()))
        messages.Show(MessageKind::Warning,
                      QStringLiteral("The folder could not be opened:\n") + QDir::toNativeSeparators(folder));
}

QString ScriptedFileDialogService::Next() {
    if (answers_.empty()) return {};
    const QString r = answers_.front();
    answers_.pop_front();
    return r;
}

QString ScriptedFileDialogService::OpenFile(const QString& title, const QString& folder,
                                            const QString& filter) {
    asked_.push_back({QStringLiteral("open"), title, folder, filter, {}});
    return Next();
}

QString ScriptedFileDialogService::SaveFile(const QString& title, const QString& folder,
                                            const QString& filter, const QString& proposedName) {
    asked_.push_back({QStringLiteral("save"), title, folder, filter, proposedName});
    return Next();
}

QString ScriptedFileDialogService::PictureFile(const QString& title, const QString& folder) {
    asked_.push_back({QStringLiteral("picture"), title, folder, {}, {}});
    return Next();
}

QString ScriptedFileDialogService::Folder(const QString& title, const QString& folder) {
    asked_.push_back({QStringLiteral("folder"), title, folder, {}, {}});
    return Next();
}

bool ScriptedDesktopService::OpenUrl(const QString& url) {
    urls.push_back(url);
    return urlOpens;
}

bool ScriptedDesktopService::StartProgram(const QString& program, const QStringList& arguments) {
    programs.emplace_back(program, arguments);
    return programStarts;
}

MailResult ScriptedDesktopService::SendMail(const QString& subject, const QString& body,
                                            const QString& attachment, const QString& address) {
    mails.push_back({subject, body, attachment, address});
    return mailResult;
}
