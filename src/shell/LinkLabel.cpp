#include "shell/LinkLabel.h"

#include "settings/Session.h"

#include <QMouseEvent>

LinkLabel::LinkLabel(Session& session, const QString& caption, QWidget* parent)
    : QLabel(caption, parent), session_(session), normalColor_(Qt::blue) {
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    SetTextColor(normalColor_);
    setCursor(Qt::PointingHandCursor);
}

void LinkLabel::SetTextColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

void LinkLabel::enterEvent(QEnterEvent* event) {
    normalColor_ = palette().color(QPalette::WindowText);
    SetTextColor(HoverColor);
    QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent* event) {
    SetTextColor(normalColor_);
    QLabel::leaveEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    if (!URL.isEmpty())
        session_.Desktop().OpenUrl(URL);
    else
        emit clicked();
}
