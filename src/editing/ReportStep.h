#pragma once

// Step 5 of the project form: what the energy report contains, and the four ways out: preview,
// print, export, e-mail.

#include "report/ReportOptions.h"

#include <QObject>

#include <array>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;
class Session;

class ReportStep : public QObject {
    Q_OBJECT

public:
    explicit ReportStep(Session& session, QObject* parent = nullptr);

    QWidget* BuildPage(QWidget* parent);
    bool InitializeControlArrays(QWidget* root);
    void SetProgramSetupAvailable(bool available);

    // The options as the settings keep them, and back.
    void LoadReportOptions();
    void SaveReportOptions();
    const ReportOptions& Options() const { return reportOptions_; }

signals:
    void saveRequested();
    void saveAsRequested();
    // Program Setup at the page with the given caption.
    void programSetupRequested(const QString& page);

private:
    void ShowReportOptions();
    void ReportOptionClicked(QAbstractButton* box);
    void RunReportOutput(int mode);

    Session& session_;
    ReportOptions reportOptions_;
    std::array<QCheckBox*, 6> ReportChartChecks{};
    QRadioButton* pageR1_ = nullptr;
    QRadioButton* pageR2_ = nullptr;
    QCheckBox* pageR2b_ = nullptr;
    QCheckBox* pageR2c_ = nullptr;
    QWidget* page_ = nullptr;
    QComboBox* exportSelection_ = nullptr;
    QPushButton* editReportButton_ = nullptr;
};
