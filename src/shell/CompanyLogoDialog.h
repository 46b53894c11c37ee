#pragma once

// The company logo: Program Setup opens it to choose the picture printed at the top of the report.

#include <QDialog>
#include <QImage>
#include <QString>

class QLabel;
class QPushButton;
class Session;

class CompanyLogoDialog : public QDialog {
    Q_OBJECT

public:
    // The largest logo the report takes; a larger picture is scaled down to fit, keeping its shape.
    static constexpr int kMaxWidth = 250;
    static constexpr int kMaxHeight = 100;

    explicit CompanyLogoDialog(Session& session, QWidget* parent = nullptr);

    // The picture at `path` scaled to fit the logo box; a null image when it cannot be read.
    static QImage ReadLogo(const QString& path);

    bool LogoLoaded() const { return logoLoaded_; }
    bool LogoAccepted() const { return logoAccepted_; }
    QString LogoFileNameOnShow() const { return logoFileNameOnShow_; }

    void FormShow();
    void SpeedButton1Click(); // Ok
    void SpeedButton2Click(); // Cancel
    void SpeedButton3Click(); // Select File

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override; // Escape leaves as Cancel does

private:
    void LoadPicture();

    Session& session_;
    QLabel* lg1_ = nullptr;
    bool logoLoaded_ = false;
    bool logoAccepted_ = false;
    QString logoFileNameOnShow_;
};
