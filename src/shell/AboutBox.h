#pragma once

// The about box: the product picture, the version and the maker's web site.

#include <QDialog>

class Session;

class AboutBox : public QDialog {
    Q_OBJECT

public:
    explicit AboutBox(Session& session, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
