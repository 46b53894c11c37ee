#pragma once

// A label that reads as a web link. With a URL it opens that address when clicked (or entered with
// Return or Space from the keyboard); without one it only reports the click.

#include <QColor>
#include <QLabel>

class Session;

// Opens the address in the browser; where none can open it, a box says so and gives the address to
// copy. False when it was not opened.
bool OpenLink(Session& session, const QString& url);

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
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Activate();
    void Highlight(bool on);
    void SetTextColor(const QColor& color);

    Session& session_;
    QColor normalColor_;
    bool highlighted_ = false;
};
