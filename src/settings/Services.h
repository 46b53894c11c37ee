#pragma once

// How the core talks to the person: every modal box goes through MessageService, so the
// desktop shows a real box, tests script the answers and the command line prints the text.

#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

enum class MessageKind { Information, Confirmation, Warning, Error };
// OkShowFolder: "OK" and "Show in folder" (answered by ShowFolder). RecoverSaveAsDiscard: "Recover",
// "Save As…" and "Discard" (answered by Recover, SaveAs, Discard; Cancel when the box is closed).
enum class MessageButtons {
    Ok,
    OkCancel,
    YesNo,
    YesCancel,
    YesNoCancel,
    YesNoAbort,
    OkShowFolder,
    RecoverSaveAsDiscard
};
enum class MessageResult { Ok, Cancel, Yes, No, Abort, ShowFolder, Recover, SaveAs, Discard };

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual MessageResult Show(MessageKind kind, const QString& text,
                               MessageButtons buttons = MessageButtons::Ok) = 0;
};

// Records every box and answers from a script (then with the first button).
class ScriptedMessageService : public MessageService {
public:
    struct Shown {
        MessageKind kind;
        QString text;
        MessageButtons buttons;
    };

    MessageResult Show(MessageKind kind, const QString& text, MessageButtons buttons) override;
    void Answer(MessageResult result) { answers_.push_back(result); }
    const std::vector<Shown>& Messages() const { return shown_; }
    QString LastText() const { return shown_.empty() ? QString() : shown_.back().text; }
    void Reset() {
        shown_.clear();
        answers_.clear();
    }

private:
    std::vector<Shown> shown_;
    std::deque<MessageResult> answers_;
};

// Writes each box's text as one line to standard error and answers with the first button.
class StderrMessageService : public MessageService {
public:
    MessageResult Show(MessageKind kind, const QString& text, MessageButtons buttons) override;
    QString LastText() const { return last_; }

private:
    QString last_;
};

// The answer a box gives when nobody chooses: its first button.
MessageResult FirstButton(MessageButtons buttons);

// Open, save, picture and folder choices. An empty result means the person cancelled.
class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    // `filter` is a Qt name filter such as "Energy Files (*.KRVLEProj)".
    virtual QString OpenFile(const QString& title, const QString& folder, const QString& filter) = 0;
    virtual QString SaveFile(const QString& title, const QString& folder, const QString& filter,
                             const QString& proposedName) = 0;
    virtual QString PictureFile(const QString& title, const QString& folder) = 0;
    virtual QString Folder(const QString& title, const QString& folder) = 0;
};

// What a mail hand-off gives back: the mail program's result code (0 success, 1 cancelled by the
// person, larger values are errors), or -1 when no mail program could be reached at all.
struct MailResult {
    int code = 0;
};

// The desktop around the program: web addresses, help topics, other programs, mail, the beep.
class DesktopService {
public:
    virtual ~DesktopService() = default;
    virtual bool OpenUrl(const QString& url) = 0;
    virtual void ShowHelpTopic(const QString& topic) = 0;
    // Starts `program` with an argument list (never through a shell); false when it did not start.
    virtual bool StartProgram(const QString& program, const QStringList& arguments) = 0;
    // Hands a message with one attachment to the mail program; the person sends it from there.
    virtual MailResult SendMail(const QString& subject, const QString& body, const QString& attachment,
                                const QString& address) = 0;
    virtual void Beep() = 0;
};

// Says where a finished output went, `text` followed by the path, with "Show in folder" beside OK:
// the folder is handed to the desktop, never the file, so nothing written is run or opened.
void ShowWrittenFile(MessageService& messages, DesktopService& desktop, const QString& text,
                     const QString& path);

// Test doubles: record what was asked and give scripted answers.
class ScriptedFileDialogService : public FileDialogService {
public:
    struct Asked {
        QString kind, title, folder, filter, proposedName;
    };
    QString OpenFile(const QString& title, const QString& folder, const QString& filter) override;
    QString SaveFile(const QString& title, const QString& folder, const QString& filter,
                     const QString& proposedName) override;
    QString PictureFile(const QString& title, const QString& folder) override;
    QString Folder(const QString& title, const QString& folder) override;
    void Answer(const QString& path) { answers_.push_back(path); }
    const std::vector<Asked>& Requests() const { return asked_; }

private:
    QString Next();
    std::vector<Asked> asked_;
    std::deque<QString> answers_;
};

class ScriptedDesktopService : public DesktopService {
public:
    struct Mail {
        QString subject, body, attachment, address;
    };
    bool OpenUrl(const QString& url) override;
    void ShowHelpTopic(const QString& topic) override { helpTopics.push_back(topic); }
    bool StartProgram(const QString& program, const QStringList& arguments) override;
    MailResult SendMail(const QString& subject, const QString& body, const QString& attachment,
                        const QString& address) override;
    void Beep() override { ++beeps; }

    std::vector<QString> urls, helpTopics;
    std::vector<std::pair<QString, QStringList>> programs;
    std::vector<Mail> mails;
    int beeps = 0;
    bool urlOpens = true;
    bool programStarts = true;
    MailResult mailResult;
};
