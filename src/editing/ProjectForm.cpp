/*
 * Runs a five-step project dialog with two screens: an intro panel, and a work screen that holds
 * the step tabs, a button bar, a flow-control tab bar and two graph panels. The constructor builds
 * both screens, connects the step objects' signals to handlers here in ConnectSteps, and then
 * FormCreate binds the edits, fills the lists and sets the starting views. FormShow must run
 * before each showing, because it resets the per-project flags and titles and only then sets
 * formReady_. The step objects share the Session, and the utility and system steps also share
 * edits_. Most moves between steps first call LeaveFocusedEdit and CheckDutyCycle, then
 * CommitProjectData, and only then change the page. Numbered view switches such as showScreen_,
 * showWorkArea_, showStep3Panel_ and showStep4Panel_ choose which widgets are visible, and
 * RefreshVisibleCharts and FocusFirstField read their values back.
 */
#include "editing/ProjectForm.h"

#include "editing/FormHelpers.h"
#include "editing/FormWidgets.h"
#include "results/SystemTexts.h"
#include "settings/ProgramSetupSettings.h"
#include "settings/Session.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace {

// The first control under `area` that Tab reaches, in the window's Tab order.
QWidget* FirstField(QWidget* area) {
    // The walk starts from the top-level window so that the result follows the window's real Tab
    // order rather than the order of area's children.
    QWidget* window = area->window();
    // A widget counts only if it is under area, visible, enabled, takes Tab focus and has no focus
    // proxy, so a proxied control is found at the proxy target's own place in the chain.
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain())
        if (area->isAncestorOf(w) && w->isVisible() && w->isEnabled() && !w->focusProxy() &&
            (w->focusPolicy() & Qt::TabFocus))
            return w;
    // Reached when the chain wraps back to the window with no match, for example on a page whose
    // controls are all disabled; the caller checks for null.
    return nullptr;
}

// Titles 1 and 3 of the steps, by project type.
QString Step1Title(bool multi) {
    // multi is true when session_.ProjectType == 1, and the multi-system captions are the longer
    // ones that DefaultWidth measures.
    return multi ? QStringLiteral("Project and Customer Information")
                 : QStringLiteral("Customer Information");
}
QString Step3Title(bool multi) {
    return multi ? QStringLiteral("Define System(s) / Project Overview") : QStringLiteral("Define System");
}

} // namespace

// Every step object gets this as its Qt parent, so each is deleted with the form; the utility and
// system steps also receive the shared edits_ collection by reference.
ProjectForm::ProjectForm(Session& session, QWidget* parent)
    : QDialog(parent), session_(session), customer_(new CustomerStep(session, this)),
      utility_(new UtilityStep(session, edits_, this)), system_(new SystemStep(session, edits_, this)),
      overview_(new ProjectOverview(session, this)), estimation_(new EstimationStep(session, this)),
      report_(new ReportStep(session, this)), graphs_(new GraphViews(session, this)) {
    setObjectName(QStringLiteral("TFanForm"));
    setWindowTitle(QStringLiteral("Vantoro"));
    // The flags give a title bar with close and maximize buttons but no minimize button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    setStyleSheet(FormUi::StyleSheet());
    // Modal to the main window only: the help window beside the form stays usable.
    setWindowModality(Qt::WindowModal);
    // The system definition follows every edit in and out.
    edits_.SetFocusFollower(system_);
    // BuildForm creates pageControl1_ and mainPage_, which ConnectSteps, FormCreate and
    // DefaultWidth all use, so it must run first; resize comes last because DefaultWidth measures
    // the finished tab bar.
    BuildForm();
    ConnectSteps();
    FormCreate();
    // The width comes from the tab captions (at least 1000); the height starts fixed at 700.
    resize(DefaultWidth(), 700);
    // F1: the help of the screen in front, as its Help button gives it.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] {
        // Screen 1 is the intro panel, so F1 there gives the same new-project topic as the intro's
        // Help button; on the work screen HelpButtonClick picks the topic of the current step.
        if (showScreen_.Value() == 1)
            session_.Desktop().ShowHelpTopic(QStringLiteral("NEW_PROJECT"));
        else
            HelpButtonClick();
    });
    // Every control is announced by its caption, and its hint is its description.
    FormUi::NameControls(this);
}

// The session's two change callbacks are cleared so the session does not invoke them after the
// form is destroyed.
ProjectForm::~ProjectForm() {
    // The registry must not point at edits that are gone.
    edits_.UnbindFromRegistry();
    session_.OnCustomMethodNamesChanged = nullptr;
    session_.OnIncentiveUnitTextsChanged = nullptr;
}

// An empty function marks Program Setup as unavailable on the customer, report and estimation
// steps, and OpenProgramSetup then returns without doing anything.
void ProjectForm::SetProgramSetupPage(std::function<void(const QString& page)> open) {
    openProgramSetup_ = std::move(open);
    const bool available = bool(openProgramSetup_);
    customer_->SetProgramSetupAvailable(available);
    report_->SetProgramSetupAvailable(available);
    estimation_->SetProgramSetupAvailable(available);
}

// The intro and work screens share one zero-margin layout; ShowScreen with 1 or 2 chooses which of
// them is shown.
void ProjectForm::BuildForm() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    projectPanel_ = BuildIntroScreen();
    mainPage_ = BuildWorkScreen();
    layout->addWidget(projectPanel_);
    layout->addWidget(mainPage_);
    showScreen_.Add(1, projectPanel_);
    showScreen_.Add(2, mainPage_);
}

QWidget* ProjectForm::BuildIntroScreen() {
    QWidget* panel = FormUi::IntroPanel(QStringLiteral("ProjectPanel"), this);
    auto* outer = new QVBoxLayout(panel);
    outer->setContentsMargins(70, 56, 70, 40);
    outer->setSpacing(0);

    outer->addWidget(
        FormUi::WhiteLabel(QString(), QStringLiteral("Welcome to the Vantoro"), panel, 2.0, true));
    outer->addSpacing(10);
    outer->addWidget(FormUi::WhiteLabel(
        QString(), QStringLiteral("Follow each step to complete your energy savings estimation."), panel, 1.2,
        false));
    outer->addSpacing(34);

    auto* list = new QGridLayout;
    list->setHorizontalSpacing(16);
    list->setVerticalSpacing(16);
    // Captions 1 and 3 are only initial text: FormShow replaces them through step1Label_ and
    // step3Label_ with the titles for the project type.
    const char* const captions[] = {"Customer Information", "Utility Information", "Define System",
                                    "Energy Estimation",
                                    "View, Print or E-mail Energy Savings Estimation Report"};
    // The bound 5 matches the five entries of captions.
    for (int i = 0; i < 5; ++i) {
        QLabel* number = FormUi::WhiteLabel(QString(), QStringLiteral("%1.").arg(i + 1), panel, 1.35, true);
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QLabel* caption = FormUi::WhiteLabel(QStringLiteral("Step%1Label").arg(i + 1),
                                             QString::fromLatin1(captions[i]), panel, 1.35, false);
        list->addWidget(number, i, 0);
        list->addWidget(caption, i, 1);
        if (i == 0) step1Label_ = caption;
        if (i == 2) step3Label_ = caption;
    }
    // Column 2 holds nothing but takes all the spare width, which keeps the numbers and captions
    // packed on the left.
    list->setColumnStretch(2, 1);
    outer->addLayout(list);
    outer->addStretch(1);

    // The box is loaded from Settings.ShowIntroScreen in FormShow and written back in FormClose.
    introScreen_ = new QCheckBox(QStringLiteral("Show introduction screen"), panel);
    introScreen_->setObjectName(QStringLiteral("IntroScreen"));
    introScreen_->setToolTip(QStringLiteral("Uncheck to show introduction screen with every new project"));
    introScreen_->setStyleSheet(QStringLiteral("QCheckBox { color: white; }"));
    outer->addWidget(introScreen_);
    outer->addSpacing(18);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    QPushButton* start = FormUi::Button(QStringLiteral("BitBtn22"), QStringLiteral("&Start Project"),
                                        QStringLiteral("Proceed to Step 1."), panel);
    QPushButton* help = FormUi::Button(QStringLiteral("BitBtn4"), QStringLiteral("&Help"),
                                       QStringLiteral("Get Help!"), panel);
    QPushButton* mainMenu = FormUi::Button(QStringLiteral("BitBtn23"), QStringLiteral("&Main Menu"),
                                           QStringLiteral("Go back to the main menu"), panel);
    for (QPushButton* b : {start, help, mainMenu}) b->setMinimumWidth(120);
    buttons->addWidget(start);
    buttons->addStretch(1);
    buttons->addWidget(help);
    buttons->addWidget(mainMenu);
    outer->addLayout(buttons);

    // Start leaves the intro for the work screen and puts the cursor in the project name.
    connect(start, &QPushButton::clicked, this, [this] {
        ShowScreen(2);
        customer_->FocusProjectName();
    });
    // Main Menu goes through close(), so closeEvent applies the same duty-cycle check and commit
    // as every other way out.
    connect(mainMenu, &QPushButton::clicked, this, [this] { close(); });
    connect(help, &QPushButton::clicked, this,
            [this] { session_.Desktop().ShowHelpTopic(QStringLiteral("NEW_PROJECT")); });
    return panel;
}

QWidget* ProjectForm::BuildWorkScreen() {
    QWidget* page = FormUi::Panel(QStringLiteral("MainPage"), this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(8, 8, 8, 0);
    layout->setSpacing(0);

    pageControl1_ = new QTabWidget(page);
    pageControl1_->setObjectName(QStringLiteral("PageControl1"));
    pageControl1_->setDocumentMode(false);
    // All five steps stay in sight at the form's size: no scroll arrows; a caption that does not fit
    // is shortened and shown whole as the tab's hint.
    pageControl1_->setUsesScrollButtons(false);
    pageControl1_->setElideMode(Qt::ElideRight);
    // Each step object builds its own page; step 3 is put together here because it combines the
    // system definition with the project overview.
    step1_ = customer_->BuildPage(this);
    step2_ = utility_->BuildPage(this);
    step3_ = BuildStep3();
    step4_ = estimation_->BuildPage(this);
    step5_ = report_->BuildPage(this);
    pageControl1_->addTab(step1_, QStringLiteral("Step 1. Customer Information"));
    pageControl1_->addTab(step2_, QStringLiteral("Step 2. Utility Information"));
    pageControl1_->addTab(step3_, QStringLiteral("Step 3. Define System"));
    pageControl1_->addTab(step4_, QStringLiteral("Step 4. Energy Estimation"));
    pageControl1_->addTab(step5_, QStringLiteral("Step 5. Final Report"));

    QWidget* buttonPanel = BuildButtonPanel();
    QWidget* graphPanel = graphs_->BuildSystemPanel(mainPage_);
    QWidget* graphPanel2 = graphs_->BuildProjectPanel(mainPage_);

    // The flow-control methods at the foot of the work screen; picking one recalculates the
    // current system.
    ctcFlowControl_ = new QTabBar(page);
    ctcFlowControl_->setObjectName(QStringLiteral("ctcFlowControl"));
    ctcFlowControl_->setAccessibleName(QStringLiteral("Flow control"));
    ctcFlowControl_->setShape(QTabBar::RoundedSouth);
    ctcFlowControl_->setDrawBase(false);
    // The six methods become tabs 0 to 5, in this order.
    for (const char* method : {"Inlet Vane Control", "Outlet Damper Control", "Throttling Valve Control",
                               "Custom 1", "Custom 2", "No Speed Control"})
        ctcFlowControl_->addTab(QString::fromLatin1(method));
    // The new index is not passed on: any change recalculates the session's current system, with 0
    // as the second argument.
    connect(ctcFlowControl_, &QTabBar::currentChanged, this,
            [this] { system_->Calculate_Single_System(session_.CurrentSystem, 0); });

    // The step tabs and both graph panels take stretch 1, while the button panel and the
    // flow-control bar keep their natural height.
    layout->addWidget(pageControl1_, 1);
    layout->addWidget(buttonPanel);
    layout->addWidget(ctcFlowControl_);
    layout->addWidget(graphPanel, 1);
    layout->addWidget(graphPanel2, 1);
    // Work area 1 is the project graph panel (payback), 2 is the system graph panel, and 3 is the
    // step tabs together with their buttons and the flow-control bar.
    showWorkArea_.Add(1, graphPanel2);
    showWorkArea_.Add(2, graphPanel);
    showWorkArea_.Add(3, pageControl1_);
    showWorkArea_.Add(3, buttonPanel);
    showWorkArea_.Add(3, ctcFlowControl_);

    // Step 4 has three views: 1 is the overview with the multi-system buttons, 2 is the overview
    // with the single-system buttons, and 3 is the calculation panel. ShowStepState picks 1 or 2,
    // and ShowSystemCalculation picks 3.
    showStep4Panel_.Add(1, estimation_->OverviewPanel());
    showStep4Panel_.Add(1, step4_->findChild<QWidget*>(QStringLiteral("pnlStp4_Over_Btns_Mult")));
    showStep4Panel_.Add(2, estimation_->OverviewPanel());
    showStep4Panel_.Add(2, step4_->findChild<QWidget*>(QStringLiteral("pnlStp4_Over_Btns_Sngl")));
    showStep4Panel_.Add(3, estimation_->CalculationPanel());
    return page;
}

// The system definition (view 1) and the project overview (view 2) share the step 3 page, and
// ShowStep3Panel chooses between them.
QWidget* ProjectForm::BuildStep3() {
    QWidget* page = FormUi::Panel(QStringLiteral("Step3"), this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(6);
    QWidget* definition = system_->BuildPanel(page);
    QWidget* overview = overview_->BuildPanel(page);
    layout->addWidget(definition, 1);
    layout->addWidget(overview, 1);
    showStep3Panel_.Add(1, definition);
    showStep3Panel_.Add(2, overview);
    return page;
}

QWidget* ProjectForm::BuildButtonPanel() {
    QWidget* panel = FormUi::Panel(QStringLiteral("ButtonPanel"), mainPage_);
    panel->setAttribute(Qt::WA_StyledBackground, true);
    // Children of this row: Help and the calculator, a stretch, and then three button groups of
    // which ShowButtonGroup shows one at a time.
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(2, 8, 2, 8);
    layout->setSpacing(8);

    // Help and the calculator on the left, the way through the steps on the right.
    QWidget* right = FormUi::Panel(QStringLiteral("ButtonPanel2"), panel);
    auto* rightLayout = new QHBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    QPushButton* help = FormUi::Button(QStringLiteral("HelpButton"), QStringLiteral("&Help"),
                                       QStringLiteral("Get Help!"), right);
    // Alt+C belongs to Continue and Close.
    QPushButton* calculator =
        FormUi::Button(QStringLiteral("CalculatorButton"), QStringLiteral("Ca&lculator"),
                       QStringLiteral("Use calculator"), right);
    rightLayout->addWidget(help);
    rightLayout->addWidget(calculator);
    // This panel is registered only under 2; ShowRightButtons(2) is used for every view except the
    // single-system calculation.
    showRightButtons_.Add(2, right);
    connect(help, &QPushButton::clicked, this, &ProjectForm::HelpButtonClick);
    connect(calculator, &QPushButton::clicked, this, [this] {
        // Without an OnCalculator handler the button does nothing.
        if (OnCalculator) OnCalculator();
    });

    // Each group is a zero-margin horizontal row parented to the button panel, which is what lets
    // add() reach its layout.
    auto group = [&](const QString& name) {
        QWidget* g = FormUi::Panel(name, panel);
        auto* l = new QHBoxLayout(g);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(8);
        return g;
    };
    // Returns the button it was given, so that the caller can keep it for connecting; the
    // 112-pixel minimum keeps the rows even.
    auto add = [](QWidget* g, QPushButton* b) {
        b->setMinimumWidth(112);
        g->layout()->addWidget(b);
        return b;
    };

    QWidget* standard = group(QStringLiteral("StandardButtonBar"));
    QPushButton* goBack = add(standard, FormUi::Button(QStringLiteral("GoBack"), QStringLiteral("&Go Back"),
                                                       QStringLiteral("Go back one step"), standard));
    QPushButton* next = add(standard, FormUi::Button(QStringLiteral("Continue"), QStringLiteral("&Continue"),
                                                     QStringLiteral("Continue to next step!"), standard));
    QPushButton* closeButton =
        add(standard, FormUi::Button(QStringLiteral("CloseButton"), QStringLiteral("&Close"),
                                     QStringLiteral("Close active project"), standard));
    // Step button 1 is Close and 2 is Continue. ShowStepState picks 1 on the last tab, so on step
    // 5 Close takes the place of Continue.
    showStepButton_.Add(1, closeButton);
    showStepButton_.Add(2, next);
    connect(goBack, &QPushButton::clicked, this, &ProjectForm::GoBackClick);
    connect(next, &QPushButton::clicked, this, &ProjectForm::ContinueClick);
    connect(closeButton, &QPushButton::clicked, this, [this] { close(); });

    QWidget* addGroup = group(QStringLiteral("pnlAddSystemButtons"));
    QPushButton* addSystem =
        add(addGroup, FormUi::Button(QStringLiteral("bibAddSystem"), QStringLiteral("&Add System"),
                                     QStringLiteral("Add this system to the active project"), addGroup));
    QPushButton* addGoBack =
        add(addGroup, FormUi::Button(QStringLiteral("AddSystemGoBack"), QStringLiteral("&Go Back"),
                                     QStringLiteral("Go back to the previous screen"), addGroup));
    QWidget* updateGroup = group(QStringLiteral("pnlUpdateSystemButtons"));
    QPushButton* updateSystem =
        add(updateGroup, FormUi::Button(QStringLiteral("bibUpdateSystem"), QStringLiteral("&Update System"),
                                        QStringLiteral("Apply changes to system"), updateGroup));
    QPushButton* updateGoBack =
        add(updateGroup,
            FormUi::Button(QStringLiteral("BitBtn11"), QStringLiteral("&Go Back"),
                           QStringLiteral("Go back to the previous screen / Cancel changes"), updateGroup));
    connect(addSystem, &QPushButton::clicked, this, &ProjectForm::AddSystemClick);
    connect(addGoBack, &QPushButton::clicked, this, &ProjectForm::AddSystemGoBackClick);
    connect(updateSystem, &QPushButton::clicked, this, &ProjectForm::UpdateSystemClick);
    connect(updateGoBack, &QPushButton::clicked, this, &ProjectForm::UpdateSystemGoBackClick);
    // The group numbers are 2 for adding a system, 3 for the standard navigation and 5 for
    // updating a system; ShowSystemDefinitionPanel chooses 3, 5 or 2 from the project type and
    // editMode_.
    showButtonGroup_.Add(2, addGroup);
    showButtonGroup_.Add(3, standard);
    showButtonGroup_.Add(5, updateGroup);

    layout->addWidget(right);
    layout->addStretch(1);
    layout->addWidget(standard);
    layout->addWidget(addGroup);
    layout->addWidget(updateGroup);
    return panel;
}

// ---- Creation ---------------------------------------------------------------------------------

void ProjectForm::FatalSetupError(const QString& text) {
    // The flag ensures the message is shown only once, even when the bind callback and FormCreate
    // both report a failure.
    if (setupFailed_) return;
    setupFailed_ = true;
    session_.Messages().Show(MessageKind::Error, text, MessageButtons::Ok);
    // Only a broken form gets here; the program cannot go on without its controls.
    std::exit(EXIT_FAILURE);
}

bool ProjectForm::InitializeControlArrays() {
    // Because && short-circuits, the report step's arrays are not set up when the system step
    // fails, and FormCreate then stops with a message.
    return system_->InitializeControlArrays(this) && report_->InitializeControlArrays(this);
}

void ProjectForm::FormCreate() {
    // When binding fails, the callback has already called FatalSetupError, so FormCreate returns
    // without a second message.
    if (!edits_.BindToRegistry(
            [this](const std::string& message) { FatalSetupError(QString::fromStdString(message)); }))
        return;
    if (!InitializeControlArrays()) {
        FatalSetupError(QStringLiteral("FanForm.FormCreate(): InitializeControlArrays() Failed"));
        return;
    }
    // Edit tags are written only after the control arrays exist, and again on every window
    // activation in event().
    edits_.WriteEditTags();
    system_->FillLists();

    // Labels that are not found are skipped silently, so a missing name leaves the rest of the
    // captions unaffected.
    auto caption = [this](const char* name, const QString& text) {
        if (auto* label = findChild<QLabel*>(QString::fromLatin1(name))) label->setText(text);
    };
    const QString driveData = QStringLiteral("Adjustable Speed Drive Data");
    const QString vfd = QStringLiteral("VFD System");
    caption("lblStp3_EditSyst_DrivData", driveData);
    caption("lblStp3_ProjMgmt_DrivData", driveData + QLatin1Char(':'));
    caption("lblStp4_SystCalc_PaybEstm", QStringLiteral("Payback Estimation Selected ") + vfd);
    for (const char* name :
         {"lblStp4_Over_CrbnFtpr_VariSpedDriv", "lblStp4_Over_EnrgUsge_VariSpedDriv",
          "lblStp4_SystCalc_CrbnFtpr_VariSpedDriv", "lblStp4_SystCalc_EnrgUsge_VariSpedDriv"})
        caption(name, vfd + QLatin1Char(':'));
    caption("lblStp3_EditSyst_MotrEffc", QStringLiteral("Efficiency:"));
    caption("lblStp3_ProjMgmt_MotrEffc", QStringLiteral("Efficiency:"));
    caption("lblStp1_CityStatZip", QStringLiteral("City, State:"));
    // The motor's efficiency when it runs from the drive.
    caption("lblStp3_EditSyst_DrivMotrEffc", QStringLiteral("On Drive:"));
    caption("lblStp3_ProjMgmt_DrivMotrEffc", QStringLiteral("On Drive:"));
    // The drive selection panels are hidden in both the system editing and the project management
    // layouts.
    findChild<QWidget*>(QStringLiteral("pnlStp3_EditSyst_DrivSele"))->hide();
    findChild<QWidget*>(QStringLiteral("pnlStp3_ProjMgmt_DrivSele"))->hide();

    estimation_->CollectResultLabels(this);

    // Every list starts on its first item, but for the "Show values:" boxes, which start on none.
    SelectInAllLists(this, true, 0);
    graphs_->ShowChoices();
    system_->ApplyApplicationLayout();

    // These starting views show the work screen, the steps area, the standard buttons with
    // Continue, Help with the calculator, the system definition and the single-system step 4
    // overview; FormShow adjusts them for each project.
    ShowScreen(2);
    ShowWorkArea(3);
    ShowButtonGroup(3);
    ShowStepButton(2);
    ShowRightButtons(2);
    ShowStep3Panel(1);
    ShowStep4Panel(2);
    // At program start the edits show the parameters' defaults.
    edits_.Set_Fields(0);
    // The estimation results start empty, and the graph views and overview chart receive these
    // emptied charts.
    ResetResults();
}

void ProjectForm::SetStepTitles(bool multi) {
    // Only tabs 0 and 2 change with the project type; the other three captions are fixed.
    pageControl1_->setTabText(0, QStringLiteral("Step 1. ") + Step1Title(multi));
    pageControl1_->setTabText(2, QStringLiteral("Step 3. ") + Step3Title(multi));
}

// Example: with a tab bar hint of 940, page margins 8+8 and form margins 0, the sum is 956 and the
// width stays 1000; a hint of 1010 gives 1026.
int ProjectForm::DefaultWidth() {
    // 1000 pixels, or wider where the five step tabs need it to show their captions whole; the
    // multi-system titles are the longer ones.
    SetStepTitles(true);
    const int tabs = pageControl1_->tabBar()->sizeHint().width();
    // The titles go back to those of the actual project type, so measuring leaves no visible
    // change.
    SetStepTitles(session_.ProjectType == 1);
    const QMargins page = mainPage_->layout()->contentsMargins();
    const QMargins form = layout()->contentsMargins();
    return std::max(1000, tabs + page.left() + page.right() + form.left() + form.right());
}

// ---- Views ------------------------------------------------------------------------------------

void ProjectForm::ShowWorkArea(int value) {
    // The charts are refreshed after every switch because RefreshVisibleCharts depends on the
    // work-area value that was just set.
    showWorkArea_.Show(value);
    RefreshVisibleCharts();
}

void ProjectForm::ShowStepState() {
    // With five tabs, index 4 gives 1 (Close); any other index gives 2 (Continue).
    ShowStepButton(pageControl1_->currentIndex() == pageControl1_->count() - 1 ? 1 : 2);
    ShowStep4Panel(session_.ProjectType == 1 ? 1 : 2);
    // One system's calculation hides Help and the calculator; every other view has them.
    ShowRightButtons(2);
    // The project name is copied to the estimation step on every step change, so edits on step 1
    // appear there.
    estimation_->SetProjectName(customer_->ProjectName());
    RefreshVisibleCharts();
    FocusFirstField();
}

std::array<int, 3> ProjectForm::StepView() const {
    // The triple (tab index, step 3 view, step 4 view) identifies which step view is visible, and
    // FocusFirstField compares it with the last one it focused.
    return {pageControl1_->currentIndex(), showStep3Panel_.Value(), showStep4Panel_.Value()};
}

void ProjectForm::FocusFirstField() {
    // Focus moves only once for each new view, and only after FormShow has finished and while the
    // steps area (work area 3) is showing.
    if (!formReady_ || showWorkArea_.Value() != 3 || StepView() == focusedView_) return;
    focusedView_ = StepView();
    // focusedView_ is updated even while the tabs are walked by keyboard, so focus does not jump
    // later when the person leaves the tab bar.
    if (walkingTabs_) return;
    if (QWidget* field = FirstField(pageControl1_->currentWidget())) field->setFocus(Qt::OtherFocusReason);
}

void ProjectForm::ShowStep3View() {
    // Multi-system projects open step 3 on the overview of their systems; single-system projects
    // open it on the one system's definition.
    if (session_.ProjectType == 1)
        ShowProjectOverview();
    else
        ShowSystemDefinition();
}

void ProjectForm::ShowSystemDefinitionPanel() {
    system_->ApplyApplicationLayout();
    const bool multi = session_.ProjectType == 1;
    // Only multi-system projects check the duty cycle here, with true as the argument.
    if (multi) system_->CheckDutyCycle(true);
    ShowStep3Panel(1);
    ShowRightButtons(2);
    // Single-system projects get the standard buttons (3); a multi-system project gets Update (5)
    // while editing and Add (2) otherwise.
    ShowButtonGroup(!multi ? 3 : editMode_ ? 5 : 2);
    FocusFirstField();
}

void ProjectForm::ShowSystemDefinition() {
    ShowSystemDefinitionPanel();
    // Only multi-system projects switch to the step 3 tab here; EditSystem makes that switch
    // itself for single-system projects.
    if (session_.ProjectType == 1) pageControl1_->setCurrentWidget(step3_);
}

void ProjectForm::ShowProjectOverview() {
    // Single-system projects have no overview, so the call does nothing for them.
    if (session_.ProjectType != 1) return;
    // The system count is refreshed before the overview is shown, because adding, updating and
    // going back all lead here.
    Update_System_Counter();
    ShowStep3Panel(2);
    ShowButtonGroup(3);
    FocusFirstField();
}

void ProjectForm::ShowSystemCalculation() {
    ShowStep4Panel(3);
    // Right-button view 1 is the one view without Help and the calculator.
    ShowRightButtons(1);
    ShowButtonGroup(3);
    FocusFirstField();
}

void ProjectForm::Update_System_Counter() {
    overview_->Update_System_Counter();
}

// ---- Activation, showing and closing ----------------------------------------------------------

bool ProjectForm::event(QEvent* event) {
    // On activation the edit tags are written again; on deactivation Set_Fields(1) runs before the
    // event reaches QDialog.
    switch (event->type()) {
    case QEvent::WindowActivate:
        edits_.WriteEditTags();
        break;
    case QEvent::WindowDeactivate:
        edits_.Set_Fields(1);
        break;
    default:
        break;
    }
    return QDialog::event(event);
}

void ProjectForm::showEvent(QShowEvent* event) {
    // A programmatic show of a form that is not ready runs FormShow. ShowModal has already run
    // FormShow and set formReady_, so it does not run twice.
    if (!event->spontaneous() && !formReady_) FormShow();
    QDialog::showEvent(event);
}

void ProjectForm::ShowModal() {
    FormShow();
    // RunModal lets the caller replace exec() with its own modal loop, after FormShow has run.
    if (RunModal)
        RunModal(*this);
    else
        exec();
}

void ProjectForm::FormShow() {
    report_->LoadReportOptions();
    introScreen_->setChecked(session_.Settings.ShowIntroScreen);

    // Clearing formReady_ keeps PageControl1Change and FocusFirstField idle while the tabs and
    // views are set up below.
    editMode_ = false;
    formReady_ = false;
    returnToEstimation_ = false;

    const QString& currency = session_.Settings.CurrencySymbol;
    utility_->ShowCurrency(currency);
    system_->ShowUnits(currency, GetPressureUnits(session_), GetPowerUnits(session_));

    const bool multi = session_.ProjectType == 1;
    const QString title1 = Step1Title(multi);
    const QString title3 = Step3Title(multi);
    SetStepTitles(multi);
    // Every tab's full caption is also its hint, because ElideRight may shorten the visible text.
    for (int i = 0; i < pageControl1_->count(); ++i) pageControl1_->setTabToolTip(i, pageControl1_->tabText(i));
    customer_->SetTitle(title1);
    step1Label_->setText(title1);
    step3Label_->setText(title3);
    system_->SetDutyGraphVisible(!multi);

    graphs_->ResetYears();
    ResetResults();

    // The views are reset before the tab moves to step 1; PageControl1Change ignores that move
    // because formReady_ is still false.
    ShowStepButton(2);
    ShowStepState();
    ShowStep3View();
    pageControl1_->setCurrentWidget(step1_);

    // The intro appears only when the setting is on and the project was not reopened; otherwise
    // the work screen opens on the project name.
    if (!session_.Settings.ShowIntroScreen || session_.ProjectReopened) {
        ShowScreen(2);
        customer_->FocusProjectName();
    } else {
        ShowScreen(1);
    }
    edits_.Set_Fields(0);
    system_->CheckDutyCycle(true);

    // The flag is consumed here, so the utility and system steps prepare a new project only once
    // per request.
    if (session_.NewProjectPending) {
        session_.NewProjectPending = false;
        utility_->PrepareNewProject();
        system_->PrepareNewProject();
    }

    overview_->LoadSystemTree();
    // formReady_ is set last, and focusedView_ records the current view so that focus stays where
    // FormShow left it until the view changes.
    formReady_ = true;
    focusedView_ = StepView();
}

bool ProjectForm::FormCloseQuery() {
    system_->LeaveFocusedEdit();
    // An invalid duty cycle keeps the form open and brings step 3 forward so it can be corrected.
    if (!system_->CheckDutyCycle(false)) {
        pageControl1_->setCurrentWidget(step3_);
        return false;
    }
    // What the person typed on the step pages belongs to the project even when the form is left
    // without a step change, so that a save right after writes it.
    if (formReady_ && showScreen_.Value() == 2) CommitProjectData();
    return true;
}

void ProjectForm::FormClose() {
    formReady_ = false;
    report_->SaveReportOptions();
    // The intro preference is stored in the settings, in Setup.L2 and in the program flag L2.
    const bool intro = introScreen_->isChecked();
    session_.Settings.ShowIntroScreen = intro;
    session_.Setup.L2 = intro; // Program Setup shows the same preference
    session_.Regist.WriteProgramFlag(QStringLiteral("L2"), intro);
    // The views go back to step 3's default, the steps area and step 1, so the next opening starts
    // there.
    ShowStep3View();
    ShowWorkArea(3);
    pageControl1_->setCurrentWidget(step1_);
}

void ProjectForm::closeEvent(QCloseEvent* event) {
    // A refused query ignores the close, so the dialog stays open and exec keeps running.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    // Any accepted close, including by the title bar or Escape, ends with Accepted.
    setResult(QDialog::Accepted);
    event->accept();
}

void ProjectForm::reject() {
    // Escape goes through close(), so it passes the same duty-cycle check and commit instead of
    // rejecting at once.
    close();
}

bool ProjectForm::CloseForm() {
    close();
    // Returns false when FormCloseQuery refused the close and the form is still shown.
    return isHidden();
}

// ---- Steps ------------------------------------------------------------------------------------

bool ProjectForm::OnStep(QWidget* page) const {
    return pageControl1_->currentWidget() == page;
}

void ProjectForm::CommitProjectData() {
    customer_->BuildPreparedFor();
    // A single-system project (type 0) always keeps exactly one system: it is stored as system 1
    // and selected before the calculation.
    if (session_.ProjectType == 0) {
        session_.Project.SetSystemCount(1);
        session_.CurrentSystem = 1;
        system_->Update_Record_System(1);
    }
    // Every commit recalculates the current system, so results and charts follow the latest edits.
    system_->Calculate_Single_System(session_.CurrentSystem, 0);
}

void ProjectForm::ContinueClick() {
    // The focused edit is left first so that a value still being typed counts in the duty-cycle
    // check.
    system_->LeaveFocusedEdit();
    if (!system_->CheckDutyCycle(false)) return;
    CommitProjectData();
    NextVisiblePage(pageControl1_);
    ShowStepState();
}

void ProjectForm::GoBackClick() {
    system_->LeaveFocusedEdit();
    if (!system_->CheckDutyCycle(false)) return;
    CommitProjectData();
    // Go Back on step 1 leaves the form.
    if (OnStep(step1_)) {
        close();
        return;
    }
    // On step 4's calculation view, Go Back stays on step 4, and ShowStepState returns it to the
    // overview view 1 or 2.
    if (!(OnStep(step4_) && showStep4Panel_.Value() == 3)) PreviousVisiblePage(pageControl1_);
    ShowStepState();
}

void ProjectForm::PageControl1Change(int) {
    if (!formReady_) return;
    // Whoever walks the tabs by the keyboard stays on them.
    const QScopedValueRollback walking(walkingTabs_, pageControl1_->tabBar()->hasFocus());
    system_->LeaveFocusedEdit();
    const bool toStep3 = OnStep(step3_);
    // Arriving on step 3 skips the duty-cycle check, since that is where it is fixed; leaving for
    // another step with an invalid duty cycle goes back to step 3, which runs this handler again
    // with toStep3 true.
    if (toStep3 || system_->CheckDutyCycle(false)) {
        CommitProjectData();
        // Moving to any other step resets step 3 to the default view for the project type.
        if (!toStep3) ShowStep3View();
        ShowStepState();
    } else {
        pageControl1_->setCurrentWidget(step3_);
    }
}

void ProjectForm::HelpButtonClick() {
    static const char* const kTopics[] = {"Step_1", "Step_2", "Step_3", "Step_4", "Step_5"};
    const int page = pageControl1_->currentIndex();
    // Indexes 0 to 4 give Step_1 to Step_5; any other index, such as -1 when there is no current
    // tab, gives the contents topic.
    session_.Desktop().ShowHelpTopic(page >= 0 && page < 5 ? QString::fromLatin1(kTopics[page])
                                                           : QStringLiteral("contents"));
}

void ProjectForm::OpenProgramSetup(const QString& page) {
    if (!openProgramSetup_) return;
    openProgramSetup_(page);
    // Page-change handling runs again afterwards, so the current step commits and refreshes with
    // the settings Program Setup may have changed.
    PageControl1Change(pageControl1_->currentIndex());
}

// ---- System list checks -----------------------------------------------------------------------

bool ProjectForm::RequireSystems(int kind) {
    // Single-system projects always pass. A multi-system project needs at least one system, and
    // when it has none the result is false whatever the person answers.
    if (session_.ProjectType == 0 || session_.SystemCount() > 0) return true;
    // Kind 1 only informs and kind 2 offers to add a system; any other kind fails silently.
    if (kind == 1) {
        session_.Messages().Show(MessageKind::Information, QStringLiteral("No systems have been defined"));
    } else if (kind == 2) {
        if (session_.Messages().Show(
                MessageKind::Confirmation,
                QStringLiteral("This project does not contain any systems, would you like "
                               "to add a system to the active project?"),
                MessageButtons::YesNoAbort) == MessageResult::Yes) {
            // There is nothing to update: the definition opens to add a system, whatever was
            // edited before.
            editMode_ = false;
            Show_System_Page();
        }
    }
    return false;
}

bool ProjectForm::RequireSelection(bool withMessage) {
    // A current system above 0 counts as selected; 0 or below means none is selected.
    if (session_.CurrentSystem > 0) return true;
    if (withMessage)
        session_.Messages().Show(MessageKind::Information,
                                 QStringLiteral("Please select a system by clicking on the \"System Name\""));
    return false;
}

// ---- The steps' requests ------------------------------------------------------------------------

void ProjectForm::ConnectSteps() {
    // UniqueConnection keeps a repeated call from connecting the page-change handler twice.
    connect(pageControl1_, &QTabWidget::currentChanged, this, &ProjectForm::PageControl1Change,
            Qt::UniqueConnection);
    connect(system_, &SystemStep::dutyGraphRequested, this, [this] {
        // The duty graph request runs the same leave, check and commit as a step change, so the
        // graph shows the latest edits.
        system_->LeaveFocusedEdit();
        if (!system_->CheckDutyCycle(false)) return;
        CommitProjectData();
        ShowSystemGraph(QStringLiteral("tasGrph_Syst_DutyCycl"));
    });
    connect(estimation_, &EstimationStep::systemCalculationRequested, this, &ProjectForm::BitBtn12Click);
    connect(estimation_, &EstimationStep::editSystemRequested, this, &ProjectForm::BitBtn13Click);
    connect(estimation_, &EstimationStep::projectPaybackRequested, this, &ProjectForm::BitBtn14Click);
    connect(estimation_, &EstimationStep::systemGraphRequested, this, &ProjectForm::ShowSystemGraph);
    connect(estimation_, &EstimationStep::systemChosen, overview_, &ProjectOverview::SelectSystemNode);
    connect(report_, &ReportStep::saveRequested, this, [this] {
        if (OnSaveProject) OnSaveProject();
    });
    connect(report_, &ReportStep::saveAsRequested, this, [this] {
        if (OnSaveProjectAs) OnSaveProjectAs();
    });
    connect(graphs_, &GraphViews::backRequested, this, [this] { ShowWorkArea(3); });

    connect(customer_, &CustomerStep::projectNameChanged, this, [this] {
        // The overview tree's project node is renamed first, and then the main window is told if
        // it set a handler.
        overview_->RefreshProjectNode();
        if (OnProjectNameChanged) OnProjectNameChanged();
    });

    // The project overview and its tree.
    connect(overview_, &ProjectOverview::addRequested, this, &ProjectForm::AddClick);
    connect(overview_, &ProjectOverview::editRequested, this, &ProjectForm::EditSystem);
    connect(overview_, &ProjectOverview::removeRequested, this, &ProjectForm::RemoveClick);
    connect(overview_, &ProjectOverview::calculationRequested, this, &ProjectForm::CalcClick);
    connect(overview_, &ProjectOverview::printRequested, this, &ProjectForm::PrintClick);
    connect(overview_, &ProjectOverview::customerInformationRequested, this,
            [this] { pageControl1_->setCurrentWidget(step1_); });
    connect(overview_, &ProjectOverview::systemSelected, this,
            [this](int k) { system_->Calculate_Single_System(k, 0); });
    connect(overview_, &ProjectOverview::applicationSelected, system_, &SystemStep::Set_Application_Type);
    connect(overview_, &ProjectOverview::selectionRefreshed, estimation_, &EstimationStep::FillDefinedSystems);
    connect(customer_, &CustomerStep::programSetupRequested, this, &ProjectForm::OpenProgramSetup);
    connect(estimation_, &EstimationStep::programSetupRequested, this, &ProjectForm::OpenProgramSetup);
    connect(report_, &ReportStep::programSetupRequested, this, &ProjectForm::OpenProgramSetup);
    connect(system_, &SystemStep::utilityChoicesLoaded, utility_, &UtilityStep::ShowChoices);
    connect(system_, &SystemStep::systemCalculated, this, &ProjectForm::ShowSystemResults);
}

void ProjectForm::ShowSystemResults(int k) {
    // When FillResults returns false, the charts keep their previous content.
    if (!estimation_->FillResults(k)) return;
    graphs_->SetCharts(estimation_->Charts());
    overview_->SetDutyChart(estimation_->Charts().OverviewDuty);
    RefreshVisibleCharts();
}

void ProjectForm::ResetResults() {
    estimation_->ResetResults();
    graphs_->SetCharts(estimation_->Charts());
    overview_->SetDutyChart(estimation_->Charts().OverviewDuty);
    RefreshVisibleCharts();
}

void ProjectForm::RefreshVisibleCharts() {
    graphs_->Refresh(showWorkArea_.Value());
    // Step 4's overview chart is refreshed only while the steps area shows step 4 in an overview
    // view (1 or 2), not in the calculation view.
    estimation_->RefreshOverviewChart(showWorkArea_.Value() == 3 && OnStep(step4_) &&
                                      showStep4Panel_.Value() != 3);
}

void ProjectForm::ShowSystemGraph(const QString& pageName) {
    graphs_->ShowSystemGraph(pageName);
    ShowWorkArea(2);
}

void ProjectForm::BitBtn14Click() {
    // A project with no systems may be offered to add one and stops here; otherwise the current
    // system is recalculated and the project graph area (1) shows the payback.
    if (!RequireSystems(2)) return;
    system_->Calculate_Single_System(session_.CurrentSystem, 0);
    graphs_->ShowProjectPayback();
    ShowWorkArea(1);
}

void ProjectForm::BitBtn12Click() {
    // Multi-system projects need a system and a selection before that record is loaded into the
    // edits and calculated; single-system projects go straight to the calculation panel.
    if (session_.ProjectType == 1) {
        if (!RequireSystems(2) || !RequireSelection(true)) return;
        Transfer_Record_To_System(session_.CurrentSystem);
        edits_.Set_Fields(0);
        system_->Calculate_Single_System(session_.CurrentSystem, 0);
    }
    ShowSystemCalculation();
    // The flag makes UpdateSystemGoBackClick return to step 4 instead of the overview.
    returnToEstimation_ = true;
}

void ProjectForm::BitBtn13Click() {
    EditSystem(false);
    // The flag is set after EditSystem so that Go Back from the update buttons returns to the
    // estimation step.
    returnToEstimation_ = true;
}

// ---- The system list --------------------------------------------------------------------------

void ProjectForm::EditSystem(bool fromDoubleClick) {
    // A single-system project has only its one definition, so editing just opens step 3.
    if (session_.ProjectType == 0) {
        ShowSystemDefinition();
        pageControl1_->setCurrentWidget(step3_);
        return;
    }
    if (!RequireSystems(2)) return;
    // A double-click without a selection returns without the hint message.
    if (!RequireSelection(!fromDoubleClick)) return;
    Transfer_Record_To_System(session_.CurrentSystem);
    edits_.Set_Fields(0);
    // editMode_ is set before ShowSystemDefinition so that it picks the update buttons (group 5)
    // rather than the add buttons.
    editMode_ = true;
    ShowSystemDefinition();
    system_->ApplyApplicationLayout();
}

void ProjectForm::RemoveSystem() {
    // Both checks use their message forms; the list change itself is left to systemList_.
    if (!RequireSystems(1) || !RequireSelection(true)) return;
    systemList_.RemoveSystem();
}

// ---- Buttons ------------------------------------------------------------------------------------

void ProjectForm::AddClick() {
    // Clearing editMode_ makes a multi-system definition show the Add buttons (group 2).
    editMode_ = false;
    ShowSystemDefinition();
}

void ProjectForm::CalcClick() {
    // Only a selection is checked here, and the selected record is loaded, calculated and shown in
    // step 4's calculation view.
    if (!RequireSelection(true)) return;
    const int k = session_.CurrentSystem;
    Transfer_Record_To_System(k);
    edits_.Set_Fields(0);
    system_->Calculate_Single_System(k, 0);
    pageControl1_->setCurrentWidget(step4_);
    ShowSystemCalculation();
}

void ProjectForm::RemoveClick() {
    RemoveSystem();
    // When the last system is removed, the results and charts go back to empty.
    if (session_.SystemCount() <= 0) ResetResults();
}

void ProjectForm::PrintClick() {
    pageControl1_->setCurrentWidget(step5_);
    // Printing uses step 5's own Link1 button; when that button is not found, the tab still
    // switches.
    if (auto* print = step5_->findChild<QPushButton*>(QStringLiteral("Link1"))) print->click();
}

void ProjectForm::AddSystemClick() {
    system_->LeaveFocusedEdit();
    if (!system_->CheckDutyCycle(false)) return;
    const bool added = AddSystem();
    ShowProjectOverview();
    // The project is marked modified only when AddSystem reports success; the overview is shown in
    // either case.
    if (added) session_.ProjectModified = true;
}

void ProjectForm::UpdateSystemClick() {
    system_->LeaveFocusedEdit();
    if (!system_->CheckDutyCycle(false)) return;
    // The edits are written back to the selected system before returning to the overview.
    UpdateSystem(session_.CurrentSystem);
    ShowProjectOverview();
}

void ProjectForm::AddSystemGoBackClick() {
    // Going back without adding restores the duty cycle to its earlier values.
    system_->RestoreDutyCycle();
    ShowProjectOverview();
}

void ProjectForm::UpdateSystemGoBackClick() {
    system_->RestoreDutyCycle();
    Update_System_Counter();
    // The flag is consumed here, so a later Go Back from an edit started in the overview returns
    // to the overview.
    if (returnToEstimation_) {
        returnToEstimation_ = false;
        pageControl1_->setCurrentWidget(step4_);
        ShowStepState();
    } else {
        ShowProjectOverview();
    }
    // The duty-cycle verdict is cleared after the view change, so the next definition starts
    // without it.
    system_->ClearDutyCycleVerdict();
}

// ---- Step 1 and the system, as the main window asks for them ------------------------------------

QString ProjectForm::ProjectName() const {
    return customer_->ProjectName();
}

void ProjectForm::ClearInfoClick() {
    customer_->ClearInfoClick();
}

void ProjectForm::LoadCustomerInfo() {
    customer_->LoadCustomerInfo();
    utility_->ShowProjectChoices();
    const ProjectFileInfo& in = session_.LoadedProjectInfo;
    system_->ShowLoadedIncentive(in);
    // These parameters are shown by their numbers, in this order, after the customer and utility
    // choices are loaded.
    for (int n : {5, 6, 13, 7, 92, 4}) session_.Params.ShowParam(n);
    // The project keeps its rebate too: loading system 1 into the form takes it from there.
    session_.Project.SetRebateOneTime(in.RebateOneTime != 0 ? 1 : 0);
    session_.Project.SetProjectRebate(in.ProjectRebate);
    // Loading a project is not an edit, so the modified flag is cleared after all the values above
    // have been set.
    session_.ProjectModified = false;
}

void ProjectForm::Transfer_Record_To_System(int k) {
    system_->Transfer_Record_To_System(k);
}
