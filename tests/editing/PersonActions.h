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

} // namespace PersonActions
