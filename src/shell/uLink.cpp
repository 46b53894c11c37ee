#include "shell/uLink.h"

#include "settings/VarG5.h"

#include <QMouseEvent>

TLink::TLink(Session& session, const QString& caption, QWidget* parent)
    : QLabel(caption, parent), session_(session), normalColor_(Qt::blue) {
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    SetTextColor(normalColor_);
    setCursor(Qt::PointingHandCursor);
}

void TLink::SetTextColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

void TLink::enterEvent(QEnterEvent* event) {
    normalColor_ = palette().color(QPalette::WindowText);
    SetTextColor(HoverColor);
    QLabel::enterEvent(event);
}

void TLink::leaveEvent(QEvent* event) {
    SetTextColor(normalColor_);
    QLabel::leaveEvent(event);
}

void TLink::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    if (!URL.isEmpty())
        session_.Desktop().OpenUrl(URL);
    else
        emit clicked();
}
