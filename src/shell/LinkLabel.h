#pragma once

// A label that reads as a web link. With a URL it opens that address when clicked; without one
// it only reports the click.

#include <QColor>
#include <QLabel>

class Session;

class LinkLabel : public QLabel {
    Q_OBJECT

public:
    LinkLabel(Session& session, const QString& caption, QWidget* parent = nullptr);

    QString URL;
    // The colour the forms give a link under the mouse (stored as 4227327).
    QColor HoverColor = QColor(255, 128, 64);

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void SetTextColor(const QColor& color);

    Session& session_;
    QColor normalColor_;
};
