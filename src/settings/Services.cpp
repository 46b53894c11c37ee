#include "settings/Services.h"

#include <cstdio>

MessageResult FirstButton(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel:
        return MessageResult::Yes;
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
