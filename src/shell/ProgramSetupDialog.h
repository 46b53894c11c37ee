#pragma once

// Program Setup: units and currency, preferences, the flow-control curves, the custom control
// methods, the CO2 factors and the report's preparer data and logo. The dialog edits the session's
// Setup model; Ok stores it through Save_Opt, Cancel leaves every program-wide value as it was.

#include "engine/ParameterRegistry.h"
#include "settings/Session.h"

#include <QDialog>

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>

class CompanyLogoDialog;
class EconomicsSetupPage;
class LinkLabel;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class RecoveryIntervalRow;

class ProgramSetupDialog : public QDialog {
    Q_OBJECT

public:
    using DialogRunner = std::function<int(QDialog&)>;

    explicit ProgramSetupDialog(Session& session, QWidget* parent = nullptr);
    ~ProgramSetupDialog() override;

    // How this dialog and the logo dialog are shown modally; the default runs their own loops.
    void SetDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }
    CompanyLogoDialog& LogoDialog() { return *logo_; }

    // The main window's command: the "Preferences" page, then shown modally.
    int ShowModal();
    // The proxy settings window behind the link "Use Proxy Server"; until one is given the link is off.
    void SetProxyWindow(std::function<void()> show);
    // Opened at the page with this tab text: when its tab is visible it becomes current and the
    // dialog is shown modally; otherwise nothing happens.
    bool ShowAtPage(const QString& page);

    // Handlers.
    void FormShow();
    void SaveButtonClick();
    void CloseButtonClick();
    void NextButtonClick();
    void GoBack_ButtonClick();
    void MetricClick();
    void EnglishClick();
    void MultipExit(QLineEdit* edit);
    // Leaving a curve edit: a number outside its point's range is held to it, with a beep.
    void EfficiencyExit(QLineEdit* edit);
    void VfdE100Exit();
    void bibEffcSetp_RsetClick();
    void bibCustEffc_RsetClick();
    void bibCrbnFtpr_RsetClick();
    void VIEVLogo();
    void ClearButtonClick();

    // The first curve edit whose text does not read as a number, or null.
    QLineEdit* FirstUnreadableEfficiency() const;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    // What Cancel puts back: everything a handler may change before the dialog is confirmed.
    struct Snapshot;

    void FormCreate();
    QWidget* BuildPreferences();
    QWidget* BuildEfficiencySetup();
    QWidget* BuildCustomEfficiency();
    QWidget* BuildCarbonFootprint();
    QWidget* BuildReportLayout();
    QLineEdit* CurveEdit(int type, int point, QWidget* parent);

    void ModelToWidgets();
    void WidgetsToModel();
    void ShowCurves(std::initializer_list<int> types);
    void ShowLogo(const QString& file);
    // A CO2 factor edit showing `value` with three decimals; the value itself is kept for conversions.
    void ShowFactor(size_t source, double value);
    // The factor an edit stands for: the kept value while the text is the one shown, else the text read.
    bool FactorValue(size_t source, double& value) const;
    void FormDeactivate();
    void TakeSnapshot();
    void RestoreSnapshot();
    int Run(QDialog& dialog);

    Session& session_;
    DialogRunner runDialog_;
    std::function<void()> showProxy_;
    CompanyLogoDialog* logo_ = nullptr;
    std::unique_ptr<Snapshot> snapshot_; // taken when shown, until the dialog closes
    // What the controls showed when the dialog opened: Ok stores only what differs from it.
    std::unique_ptr<SetupModel> shown_;
    bool co2InKg_ = false; // the CO2 edits show kg per kWh
    bool filling_ = false; // the controls are being filled from the model
    // By CO2 source: the value each factor edit shows, unrounded, and whether its text is still that one.
    std::array<double, 4> co2Shown_{};
    std::array<bool, 4> co2Unedited_{};

    QTabWidget* pages_ = nullptr;
    class DetailedSetupPage* detailedPage_ = nullptr;
    QPushButton* goBack_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;

    // Preferences.
    LinkLabel* url_ = nullptr;
    QGroupBox* currency_ = nullptr;
    std::array<QRadioButton*, 4> cur_{};
    QLineEdit* currCustom_ = nullptr;
    QRadioButton* metric_ = nullptr;
    QRadioButton* english_ = nullptr;
    QCheckBox* l1_ = nullptr;
    QCheckBox* l2_ = nullptr;
    QCheckBox* l3_ = nullptr;
    QCheckBox* l4_ = nullptr;
    QCheckBox* l50_ = nullptr;
    RecoveryIntervalRow* recoveryInterval_ = nullptr;
    QGroupBox* units_ = nullptr;
    QRadioButton* kw_ = nullptr;
    QRadioButton* hp_ = nullptr;

    // Curves by method type 0..6 and point 1..10 (type 3 has none).
    std::array<std::array<QLineEdit*, Parameters::kCurvePoints>, 7> curves_{};
    QLabel* driveCaption_ = nullptr;
    QLineEdit* customTitle1_ = nullptr;
    QLineEdit* customTitle2_ = nullptr;
    QCheckBox* cust1Select_ = nullptr;
    QCheckBox* cust2Select_ = nullptr;

    // Carbon footprint, by CO2 source 0 coal, 1 natural gas, 2 oil, 3 user defined.
    std::array<QRadioButton*, 4> cfp_{};
    std::array<QLineEdit*, 4> cfpLbs_{};
    QLineEdit* cfpDes_ = nullptr;
    QLabel* weightLabel_ = nullptr;

    // Report layout.
    QPlainTextEdit* companyInfo_ = nullptr;
    QPlainTextEdit* prBy_ = nullptr;
    QLabel* logoPreview_ = nullptr;
    QLineEdit* logoFileN_ = nullptr;

    EconomicsSetupPage* economics_ = nullptr; // the "Economics" page
};
