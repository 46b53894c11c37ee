#pragma once

// The desktop's side of the services: real boxes, file dialogs, the help window, the browser
// and other programs.

#include "settings/Services.h"

#include <QPointer>

class QWidget;
class HelpWindow;

// A box text's line breaks ("\r", "\r\n") as a box shows them.
QString BoxText(const QString& text);

class QtMessageService : public MessageService {
public:
    MessageResult Show(MessageKind kind, const QString& text, MessageButtons buttons) override;
};

class QtFileDialogService : public FileDialogService {
public:
    QString OpenFile(const QString& title, const QString& folder, const QString& filter) override;
    QString SaveFile(const QString& title, const QString& folder, const QString& filter,
                     const QString& proposedName) override;
    QString PictureFile(const QString& title, const QString& folder) override;
    QString Folder(const QString& title, const QString& folder) override;
};

class QtDesktopService : public DesktopService {
public:
    // Help pages are looked for in `helpFolder` first, then in the built-in copy.
    explicit QtDesktopService(const QString& helpFolder);
    ~QtDesktopService() override;

    bool OpenUrl(const QString& url) override;
    void ShowHelpTopic(const QString& topic) override;
    bool StartProgram(const QString& program, const QStringList& arguments) override;
    // No mail program of its own: the program wraps this service in the report's mail hand-off.
    MailResult SendMail(const QString& subject, const QString& body, const QString& attachment,
                        const QString& address) override;
    void Beep() override;

    HelpWindow* HelpView() const;

private:
    QString helpFolder_;
    QPointer<HelpWindow> help_;
};
