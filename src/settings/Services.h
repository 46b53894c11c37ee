#pragma once

// How the core talks to the person: every modal box goes through MessageService, so the
// desktop shows a real box, tests script the answers and the command line prints the text.

#include <QString>

#include <deque>
#include <vector>

enum class MessageKind { Information, Confirmation, Warning, Error };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageResult { Ok, Cancel, Yes, No };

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
