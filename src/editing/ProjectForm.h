#pragma once

// The project form: the one window in which a project is edited and evaluated. It leads through
// five steps (customer information, utility information, system definition, energy estimation,
// final report) and hosts the introduction screen and the graph views. The program creates it once
// and shows it modally whenever the person enters a project.
//
// Each step is its own part; the form keeps the way through them, the button bars, the views, the
// parameter edits, and what the main window asks of it.

#include "editing/CustomerStep.h"
#include "editing/EstimationStep.h"
#include "editing/GraphViews.h"
#include "editing/ParameterEdits.h"
#include "editing/ProjectFormInterface.h"
#include "editing/ProjectOverview.h"
#include "editing/ReportStep.h"
#include "editing/SystemList.h"
#include "editing/SystemStep.h"
#include "editing/UtilityStep.h"
#include "editing/ViewSelector.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabBar;
class QTabWidget;
class Session;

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
    std::function<int(QDialog&)> RunModal;

    // ---- The steps ----
    CustomerStep& Customer() { return *customer_; }
    UtilityStep& Utility() { return *utility_; }
    SystemStep& System() { return *system_; }
    ProjectOverview& Overview() { return *overview_; }
    EstimationStep& Estimation() { return *estimation_; }
    ReportStep& Report() { return *report_; }
    GraphViews& Graphs() { return *graphs_; }
    ParameterEditSet& Edits() { return edits_; }

    // ---- What the main window asks ----
    void ClearInfoClick() override;
    void LoadCustomerInfo() override;
    void Update_System_Counter() override;
    void Transfer_Record_To_System(int k) override;
    void ShowModal() override;
    QString ProjectName() const override;

    // ---- Views ----
    void ShowScreen(int value) { showScreen_.Show(value); }
    void ShowWorkArea(int value);
    void ShowButtonGroup(int value) { showButtonGroup_.Show(value); }
    void ShowStepButton(int value) { showStepButton_.Show(value); }
    void ShowRightButtons(int value) { showRightButtons_.Show(value); }
    void ShowStep3Panel(int value) { showStep3Panel_.Show(value); }
    void ShowStep4Panel(int value) { showStep4Panel_.Show(value); }
    void ShowStepState();
    // After a move to another step or view, the focus goes to its first field.
    void FocusFirstField();
    void ShowStep3View();
    void ShowSystemDefinition();
    void ShowSystemDefinitionPanel();
    void ShowProjectOverview();
    void ShowSystemCalculation();
    void Show_System_Page() { ShowSystemDefinition(); }

    // ---- Steps and navigation ----
    void ContinueClick();
    void GoBackClick();
    void CommitProjectData();
    // The closing sequence; false when the duty cycle keeps the form open.
    bool CloseForm();

    // ---- System list checks ----
    // kind 0 silent, 1 message, 2 asking.
    bool RequireSystems(int kind);
    bool RequireSelection(bool withMessage);

    // ---- System list of a multi-system project ----
    // The form as a new system; false when the project is full or the tree cannot take it.
    bool AddSystem() { return systemList_.AddSystem(); }
    void UpdateSystem(int k) { systemList_.UpdateSystem(k); }
    void EditSystem(bool fromDoubleClick);
    // The current system, after the checks and the person's confirmation.
    void RemoveSystem();

    // ---- State ----
    bool EditMode() const { return editMode_; }
    bool ReturnToEstimation() const { return returnToEstimation_; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // Building.
    void BuildForm();
    QWidget* BuildIntroScreen();
    QWidget* BuildWorkScreen();
    QWidget* BuildStep3();
    QWidget* BuildButtonPanel();
    void ConnectSteps();

    // Creation, activation, showing and closing.
    void FormCreate();
    void SetStepTitles(bool multi);
    int DefaultWidth();
    bool InitializeControlArrays();
    void FormShow();
    bool FormCloseQuery();
    void FormClose();
    void FatalSetupError(const QString& text);
    void PageControl1Change(int index);
    void HelpButtonClick();
    bool OnStep(QWidget* page) const;
    // The step and the views of Steps 3 and 4 in front.
    std::array<int, 3> StepView() const;

    // Step 4's requests and the graph views.
    void BitBtn12Click();
    void BitBtn13Click();
    void BitBtn14Click();
    // The overview's and the add / update groups' buttons.
    void AddClick();
    void CalcClick();
    void RemoveClick();
    void PrintClick();
    void AddSystemClick();
    void UpdateSystemClick();
    void AddSystemGoBackClick();
    void UpdateSystemGoBackClick();
    void ShowSystemGraph(const QString& pageName);
    void ResetResults();
    void RefreshVisibleCharts();

    // What the steps ask of the form, by their signals.
    void OpenProgramSetup(const QString& page);
    void ShowSystemResults(int k);

    Session& session_;
    // Made before the steps, which make their edits through it.
    ParameterEditSet edits_{session_, this};
    bool setupFailed_ = false;

    // The parts, children of the form.
    CustomerStep* customer_ = nullptr;
    UtilityStep* utility_ = nullptr;
    SystemStep* system_ = nullptr;
    ProjectOverview* overview_ = nullptr;
    EstimationStep* estimation_ = nullptr;
    ReportStep* report_ = nullptr;
    GraphViews* graphs_ = nullptr;
    SystemList systemList_{session_, *system_, *overview_};

    // Form state.
    bool formReady_ = false;
    bool editMode_ = false;
    bool returnToEstimation_ = false;
    // The view that last had the focus put in its first field.
    std::array<int, 3> focusedView_{};
    // A step change by the keyboard on the tab bar leaves the focus there.
    bool walkingTabs_ = false;

    ViewSelector showScreen_, showWorkArea_, showButtonGroup_, showStepButton_, showRightButtons_,
        showStep3Panel_, showStep4Panel_;
    std::function<void(const QString&)> openProgramSetup_;

    // Screens and frame.
    QWidget* projectPanel_ = nullptr;
    QWidget* mainPage_ = nullptr;
    QTabWidget* pageControl1_ = nullptr;
    QWidget* step1_ = nullptr;
    QWidget* step2_ = nullptr;
    QWidget* step3_ = nullptr;
    QWidget* step4_ = nullptr;
    QWidget* step5_ = nullptr;
    QLabel* step1Label_ = nullptr;
    QLabel* step3Label_ = nullptr;
    QCheckBox* introScreen_ = nullptr;
    QTabBar* ctcFlowControl_ = nullptr;
};
