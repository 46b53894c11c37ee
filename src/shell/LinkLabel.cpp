#include "shell/LinkLabel.h"

#include "settings/Session.h"

#include <QKeyEvent>
#include <QMouseEvent>

bool OpenLink(Session& session, const QString& url) {
    if (session.Desktop().OpenUrl(url)) return true;
    session.Messages().Show(MessageKind::Warning,
                            QStringLiteral("The link could not be opened in a web browser.\r"
                                           "Its address is: ") +
                                url);
    return false;
}

LinkLabel::LinkLabel(Session& session, const QString& caption, QWidget* parent)
    : QLabel(caption, parent), session_(session), normalColor_(Qt::blue) {
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    SetTextColor(normalColor_);
    setCursor(Qt::PointingHandCursor);
    // Reachable with Tab like any other control.
    setFocusPolicy(Qt::StrongFocus);
}

void LinkLabel::SetTextColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

// The hover colour under the mouse and, so that the keyboard's place shows, while it has focus.
void LinkLabel::Highlight(bool on) {
    if (on == highlighted_) return;
    if (on) normalColor_ = palette().color(QPalette::WindowText);
    SetTextColor(on ? HoverColor : normalColor_);
    highlighted_ = on;
}

void LinkLabel::enterEvent(QEnterEvent* event) {
    Highlight(true);
    QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent* event) {
    Highlight(hasFocus());
    QLabel::leaveEvent(event);
}

void LinkLabel::focusInEvent(QFocusEvent* event) {
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) Highlight(true);
    QLabel::focusInEvent(event);
}

void LinkLabel::focusOutEvent(QFocusEvent* event) {
    Highlight(underMouse());
    QLabel::focusOutEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    Activate();
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        Activate();
        break;
    default:
        QLabel::keyPressEvent(event);
    }
}

void LinkLabel::Activate() {
    if (!URL.isEmpty())
        OpenLink(session_, URL);
    else
        emit clicked();
}
