#pragma once

// Asked once per user, on the first start: should the program look for updates by itself?

#include <QDialog>

#include <functional>

class QRadioButton;
class Session;
class LinkLabel;

class AutoUpdateSelectionDialog : public QDialog {
    Q_OBJECT

public:
    explicit AutoUpdateSelectionDialog(Session& session, QWidget* parent = nullptr);

    // The proxy settings window; without one the "Use Proxy Server" link is not offered.
    void SetProxyWindow(std::function<void()> show);

    void CloseBClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();

    Session& session_;
    QRadioButton* r1_ = nullptr;
    QRadioButton* r2_ = nullptr;
    LinkLabel* url_ = nullptr;
    std::function<void()> showProxy_;
};
