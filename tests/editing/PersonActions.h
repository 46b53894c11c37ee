#pragma once

// What a person does with a control, shared by the form tests.

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <algorithm>

namespace PersonActions {

// A click near the left edge, where check boxes and radio buttons have their box.
inline void Click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {},
                      QPoint(std::min(8, button->width() / 2), button->height() / 2));
}

// Enters the field, replaces its text by typing and leaves it with Tab.
inline void Enter(QLineEdit* edit, const QString& text) {
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
}

// Types any text, one key per character (a character beyond 16 bits is one key): QTest's own typing
// takes only ASCII.
inline void Type(QWidget* control, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString key = text.mid(i, n);
        i += n - 1;
        const char16_t c = key[0].unicode();
        if (c < 0x80) {
            QTest::keyClick(control, char(c));
        } else {
            QTest::sendKeyEvent(QTest::Press, control, Qt::Key_unknown, key, Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, control, Qt::Key_unknown, key, Qt::NoModifier);
        }
    }
}

} // namespace PersonActions
