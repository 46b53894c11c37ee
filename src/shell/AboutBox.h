#pragma once

// The about box: the product picture, the version and the maker's web site.

#include <QDialog>

class Session;

class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(Session& session, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
