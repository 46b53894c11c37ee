#pragma once

// The project form: the one window in which a project is edited and evaluated. It leads through
// five steps (customer information, utility information, system definition, energy estimation,
// final report) and hosts the introduction screen and the graph views. The program creates it once
// and shows it modally whenever the person enters a project.

#include "editing/ParameterEdits.h"
#include "editing/ProjectFormInterface.h"
#include "editing/SystemEstimates.h"
#include "results/ChartData.h"
#include "results/ReportOptions.h"
#include "results/ResultsModel.h"

#include <QDialog>
#include <QHash>

#include <array>
#include <functional>
#include <map>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QChartView;
class QCheckBox;
class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class Session;

// A group of widgets of which one value's members are visible at a time. Values start at 0 (none);
// asking for 0 or for the current value does nothing.
class ViewSelector {
public:
    void Add(int value, QWidget* member) { members_[value].push_back(member); }
    void Show(int value);
    int Value() const { return value_; }

private:
    std::map<int, std::vector<QWidget*>> members_;
    int value_ = 0;
};

class ProjectForm : public QDialog, public IProjectForm {
    Q_OBJECT

public:
    explicit ProjectForm(Session& session, QWidget* parent = nullptr);
    ~ProjectForm() override;

    // ---- Hooks into the main window, set by the shell ----
    std::function<void()> OnProjectNameChanged; // Update_Status_Panels
    std::function<void()> OnSaveProject;
    std::function<void()> OnSaveProjectAs;
    std::function<void()> OnCalculator;
    // Program Setup opened at the page with the given caption ("Report Layout", "Carbon Footprint");
    // the buttons that open it stay disabled until one is given.
    void SetProgramSetupPage(std::function<void(const QString& page)> open);
    // Shows the form modally and gives its result; tests replace it.
    std::function<int(QDialog&)> RunDialog;
    // Prints a chart page; the default asks for a printer first.
    std::function<void(const ChartData&)> PrintChart;

    // ---- What the main window asks ----
    void ClearInfoClick() override;
    void LoadCustomerInfo() override;
    void Update_System_Counter() override;
    void Transfer_Record_To_System(int k) override;
    void ShowModal() override;
    QString ProjectName() const override;

    // ---- Parameter edits ----
    // Mode 0: every edit shows its parameter; mode 1: every edit into its parameter, and the utility
    // name into every system in use.
    void Set_Fields(int mode);
    void Initialize_Edit(ParameterEdit* edit, int mode);
    void Initialize_Edit_ByIndex(int n, int mode);
    void Initialize_Combo() {}
    ParameterEdit* ParamEdit(int n) const;
    QString GetPowerUnits() const;
    QString GetPressureUnits() const;

    // ---- Views ----
    void ShowScreen(int value) { showScreen_.Show(value); }
    void ShowWorkArea(int value);
    void ShowButtonGroup(int value) { showButtonGroup_.Show(value); }
    void ShowStepButton(int value) { showStepButton_.Show(value); }
    void ShowRightButtons(int value) { showRightButtons_.Show(value); }
    void ShowStep3Panel(int value) { showStep3Panel_.Show(value); }
    void ShowStep4Panel(int value) { showStep4Panel_.Show(value); }
    void ShowHoursMode(int value) { showHoursMode_.Show(value); }
    void ShowApplicationLayout(int value) { showApplicationLayout_.Show(value); }
    void ShowStepState();
    void ShowStep3View();
    void ShowSystemDefinition();
    void ShowSystemDefinitionPanel();
    void ShowProjectOverview();
    void ShowSystemCalculation();
    void Show_Add_System_Page() { ShowSystemDefinition(); }
    void Show_System_Page() { ShowSystemDefinition(); }

    // ---- Steps and navigation ----
    void ContinueClick();
    void GoBackClick();
    void CommitProjectData();
    // The closing sequence; false when the duty cycle keeps the form open.
    bool CloseForm();

    // ---- Customer information ----
    void BuildPreparedFor();
    QStringList PreparedForLines() const;

    // ---- System definition ----
    // Holds the edit to its parameter's range; false when it is no parameter edit.
    bool CheckParameterRange(ParameterEdit* edit, float& value);
    bool CheckDutyCycle(bool silent);
    void RestoreDutyCycle();
    void ApplyApplicationLayout();
    void Set_Application_Type(int appType);
    void Update_Record_System(int k);
    void Calculate_Single_System(int k, int mode);
    bool CatalogOverrideFlag() const { return catalogOverrideFlag_; }
    QString GetSystemType(int k) const;
    QString GetSystemFlowControl(int k) const;

    // ---- System list checks ----
    // kind 0 silent, 1 message, 2 asking.
    bool RequireSystems(int kind);
    bool RequireSelection(bool withMessage);

    // ---- State ----
    bool FormReady() const { return formReady_; }
    bool EditMode() const { return editMode_; }
    bool ReturnToEstimation() const { return returnToEstimation_; }
    const ResultsModel& Results() const { return results_; }
    const ReportOptions& CurrentReportOptions() const { return reportOptions_; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building (ProjectFormLayout.cpp and the step units).
    void BuildForm();
    QWidget* BuildIntroScreen();
    QWidget* BuildWorkScreen();
    QWidget* BuildButtonPanel();
    QWidget* BuildGraphPanel();
    QWidget* BuildProjectGraphPanel();
    void AddGraphButtons(QWidget* panel, QBoxLayout* layout, const QString& backName,
                         const QString& printName);
    QWidget* BuildStep1();
    QWidget* BuildStep2();
    QWidget* BuildStep3();
    QWidget* BuildSystemDefinition();
    QWidget* BuildDutyCycleGroup();
    QWidget* BuildProjectOverview();
    QWidget* BuildStep4();
    QWidget* BuildEstimationOverview();
    QWidget* BuildSystemCalculation();
    QWidget* BuildStep5();
    ParameterEdit* NewParamEdit(int n, QWidget* parent, int width = 0);
    QLabel* ResultLabel(const QString& name, QWidget* parent);
    void ConnectSignals();

    // Creation, activation, showing and closing (ProjectForm.cpp).
    void FormCreate();
    bool InitializeControlArrays();
    void WriteEditTags();
    void FormShow();
    bool FormCloseQuery();
    void FormClose();
    void FatalSetupError(const QString& text);
    void PageControl1Change(int index);
    void HelpButtonClick();
    void OpenProgramSetup(const QString& page);
    bool OnStep(QWidget* page) const;

    // Customer information (CustomerStep.cpp).
    void CustomerFieldChanged(QLineEdit* edit, const QString& text);
    void UtilityNameChanged(const QString& text);

    // Utility information (UtilityStep.cpp).
    void bibStp2_RstrClick();
    void UtilityEditChanged(int n, const QString& text);

    // System definition (SystemStep.cpp).
    void ParamEditEntered(ParameterEdit* edit);
    void ParamEditLeft(ParameterEdit* edit);
    void LeaveFocusedEdit();
    void EstimateMotorEfficiencyFromPower();
    void EstimateMotorCurrentFromPower();
    double PowerInHp() const;
    void PrepareNewProject();
    void IncentiveUnitChange();
    void DrawDutyChart(const DutyCycleVerdict& verdict, bool totalFailed);
    void SetCustomMethodNames(const QString& custom1, const QString& custom2);
    void SetIncentiveUnitTexts(const QString& perPowerUnit, const QString& perSystem);

    // Results and graphs (EstimationStep.cpp).
    void ShowResults();
    void ResetResults();
    void ShowSystemGraph(const QString& pageName);
    void BitBtn14Click();
    void BitBtn12Click();
    void BitBtn13Click();
    void EditSystem(bool fromDoubleClick);
    void FillDefinedSystems();
    void RefreshChartView(int graphPage);
    void RefreshVisibleCharts();
    void PrintGraphClick();

    // Report options and outputs (ReportStep.cpp).
    void LoadReportOptions();
    void ShowReportOptions();
    void ReportOptionClicked(QAbstractButton* box);
    void RunReportOutput(int mode);

    Session& session_;
    FormEditLocator locator_{this};
    bool setupFailed_ = false;

    // Form state.
    bool formReady_ = false;
    bool editMode_ = false;
    bool returnToEstimation_ = false;
    bool closing_ = false;
    bool catalogOverrideFlag_ = false;
    float powerOnEntry_ = 0, flaOnEntry_ = 0, efficiencyOnEntry_ = 0, costOnEntry_ = 0;
    ParameterEdit* enteredEdit_ = nullptr; // the parameter edit that has the focus, until it is left
    ResultsModel results_;
    ReportOptions reportOptions_;
    bool loadingReportOptions_ = false;

    ViewSelector showScreen_, showWorkArea_, showButtonGroup_, showStepButton_, showRightButtons_,
        showStep3Panel_, showStep4Panel_, showHoursMode_, showApplicationLayout_;

    // Control arrays, element i-1 for duty point i.
    std::array<QCheckBox*, 10> AltRateChecks{};
    std::array<QCheckBox*, 6> ReportChartChecks{};
    std::array<QWidget*, 10> FlowRowPanels{};
    std::array<QComboBox*, 10> PointLabelCombos{};
    std::array<QLabel*, 10> WetBulbLabels{};
    std::array<QLabel*, 10> OverviewRowNumbers{};
    std::array<QLabel*, 10> OverviewFlowLabels{};
    std::array<QLabel*, 10> OverviewPointLabels{};
    std::array<QLabel*, 10> OverviewTimeLabels{};
    std::array<QWidget*, 10> OverviewRowPanels{};
    std::array<QLabel*, 10> OverviewAltRateLabels{};

    std::vector<ParameterEdit*> paramEdits_;
    QHash<QString, QLabel*> resultLabels_; // every label a results fill may write, by name

    // Screens and frame.
    QStackedWidget* screens_ = nullptr;
    QWidget* projectPanel_ = nullptr;
    QWidget* mainPage_ = nullptr;
    QTabWidget* pageControl1_ = nullptr;
    QWidget* step1_ = nullptr;
    QWidget* step2_ = nullptr;
    QWidget* step3_ = nullptr;
    QWidget* step4_ = nullptr;
    QWidget* step5_ = nullptr;
    QWidget* buttonPanel_ = nullptr;
    QWidget* graphPanel_ = nullptr;
    QWidget* graphPanel2_ = nullptr;
    QTabWidget* graphControl_ = nullptr;
    QTabWidget* graphControl2_ = nullptr;
    QLabel* step1Label_ = nullptr;
    QLabel* step3Label_ = nullptr;
    QCheckBox* introScreen_ = nullptr;
    QPushButton* bitBtn10_ = nullptr;
    QPushButton* editReportButton_ = nullptr;
    QPushButton* bitBtn3_ = nullptr;
    std::function<void(const QString&)> openProgramSetup_;

    // Step 1.
    QLabel* lblStp1_Titl_ = nullptr;
    QWidget* panel12_ = nullptr;
    QLineEdit* projectName_ = nullptr;
    std::vector<std::pair<QLineEdit*, QString*>> customerFields_;
    QPlainTextEdit* prepForMemo_ = nullptr;

    // Step 2.
    QLineEdit* utilityName_ = nullptr;
    QRadioButton* incentive01_ = nullptr;
    QRadioButton* incentive02_ = nullptr;
    QComboBox* kvaKw_ = nullptr;

    // Step 3: system definition.
    QLabel* step3Title_ = nullptr;
    QLineEdit* systemIndentification_ = nullptr;
    QComboBox* appType_ = nullptr;
    QComboBox* fanFlowControl_ = nullptr;
    QComboBox* pumpFlowControl_ = nullptr;
    QComboBox* voltageClass_ = nullptr;
    QLabel* minHeadExt_ = nullptr;
    QLabel* powerLabel01_ = nullptr;
    QLineEdit* catNumber_ = nullptr;
    QCheckBox* autoSearch_ = nullptr;
    QCheckBox* bypassOption_ = nullptr;
    QRadioButton* yearSelect1_ = nullptr;
    QRadioButton* yearSelect2_ = nullptr;
    QComboBox* incentiveUnit_ = nullptr;
    QRadioButton* incentiveOneTime_ = nullptr;
    QRadioButton* incentiveYearly_ = nullptr;
    QLabel* totalDutyCycle_ = nullptr;
    QLabel* duplicateLabel_ = nullptr;
    QChartView* dutyChart_ = nullptr;
    QPushButton* dutyCycleButton_ = nullptr;
    std::array<QLabel*, 7> currencyLabels_{}; // Curr_01 .. Curr_07
    QLabel* systemCounterLabel_ = nullptr;

    // Step 4.
    QLabel* projectNameLabel_ = nullptr;
    QComboBox* cboDefinedSystems_ = nullptr;
    std::vector<QChartView*> systemChartViews_; // the pages of GraphControl, in tab order
    QChartView* projectChartView_ = nullptr;
    QChartView* overviewChartView_ = nullptr; // the project payback on the estimation overview
    bool overviewChartCurrent_ = false;
    std::vector<bool> chartShown_; // the view shows the current data
    SystemCharts charts_;
    bool projectChartCurrent_ = false;
    int paybackYears_ = kPaybackYears;
    int projectPaybackYears_ = kPaybackYears;
    QComboBox* yearsCombo_ = nullptr;
    QComboBox* yearsCombo2_ = nullptr;
    std::vector<QComboBox*> valueLists_; // "Show values:" of GraphControl's pages, in tab order
    QComboBox* paybackVal2_ = nullptr;

    // Step 5.
    QRadioButton* pageR1_ = nullptr;
    QRadioButton* pageR2_ = nullptr;
    QCheckBox* pageR2b_ = nullptr;
    QCheckBox* pageR2c_ = nullptr;
    QComboBox* exportSelection_ = nullptr;
    QLabel* waitLabel01_ = nullptr;
    QLabel* waitLabel02_ = nullptr;
    QLabel* waitLabel04_ = nullptr;
};
