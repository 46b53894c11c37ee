// The frame of the project form: the introduction screen, the step pages with their button bar and
// the two graph views.
#include "editing/ProjectForm.h"

#include "editing/FormHelpers.h"
#include "editing/FormWidgets.h"
#include "settings/Session.h"

#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The introduction screen, on the blue of the main window.
class IntroPanel : public QWidget {
public:
    // Objects named "ProjectPanel" paint themselves: the styled background is turned off, so only
    // paintEvent fills the panel.
    explicit IntroPanel(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("ProjectPanel"));
        setAttribute(Qt::WA_StyledBackground, false);
    }

protected:
    // Fills the whole panel on every paint with a three-stop gradient. The gradient runs
    // diagonally, from the top-left corner to the bottom-right one, and is rebuilt from rect()
    // each time, so it follows any resize.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient g(rect().topLeft(), rect().bottomRight());
        g.setColorAt(0.0, QColor(0x0c, 0x2f, 0x52));
        g.setColorAt(0.55, QColor(0x16, 0x50, 0x7f));
        g.setColorAt(1.0, QColor(0x1f, 0x6e, 0x8c));
        p.fillRect(rect(), g);
    }
};

// Makes a white label for the dark introduction panel. An empty name leaves the object name unset.
// The font's point size is multiplied by scale, so a 10 pt default font with scale 1.35 becomes
// 13.5 pt.
QLabel* WhiteLabel(const QString& name, const QString& text, QWidget* parent, double scale, bool bold) {
    auto* label = new QLabel(text, parent);
    if (!name.isEmpty()) label->setObjectName(name);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setBold(bold);
    label->setFont(font);
    // The colour goes in through the palette's WindowText role, so the label keeps its own font
    // and alignment settings.
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(pal);
    return label;
}

// One page of the system graph view. It holds the tab's object name, the tab caption, the chart
// view's name, the "Show values:" list's name and that list's entries.
struct GraphPage {
    const char* page;
    const char* caption;
    const char* chart;
    const char* valueList;
    QStringList values;
};

// The system graph pages in tab order. A page's position in this list is also its index in
// systemChartViews_, valueLists_ and chartShown_, so reordering it moves all three together. The
// list is built once, on the first call, and the reference stays valid for the whole run.
const std::vector<GraphPage>& SystemGraphPages() {
    // The shared list of three entries is used by the Power Required, Annual Energy Usage and
    // Annual CO2 Emissions pages. The other three pages offer only "None" and one named value.
    static const QStringList compare{QStringLiteral("None"), QStringLiteral("Drive"),
                                     QStringLiteral("Present control")};
    static const std::vector<GraphPage> pages = {
        {"tasGrph_Syst_DutyCycl",
         "Duty Cycle",
         "DutyChart3",
         "DutyCycleValue",
         {QStringLiteral("None"), QStringLiteral("Duty Cycle")}},
        {"tasGrph_Syst_Payb",
         "Payback",
         "PaybackChart1",
         "PaybackValues",
         {QStringLiteral("None"), QStringLiteral("Payback")}},
        {"tasGrph_Syst_PowrRequ", "Power Required", "PowerChart1", "PowerRequiredValues", compare},
        {"tasGrph_Syst_AnnuEnrgUsge", "Annual Energy Usage", "PowerChart2", "AnnualEnergyValues", compare},
        {"tasGrph_Syst_EnrgSvng",
         "Energy Savings",
         "SaveChart",
         "EnergySavingsValues",
         {QStringLiteral("None"), QStringLiteral("Energy Savings")}},
        {"tasGrph_Syst_AnnuCo2Emis", "Annual CO2 Emissions", "Co2Chart", "AnnualCo2Values", compare},
    };
    return pages;
}

// Item i means i + 1 years: item 0 is "1 Year" and the last item is kPaybackYears years. The
// handlers below turn an item back into years with item + 1.
QComboBox* YearsList(const QString& name, QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->addItem(QStringLiteral("1 Year"));
    for (int y = 2; y <= kPaybackYears; ++y) list->addItem(QStringLiteral("%1 Years").arg(y));
    return list;
}

// An empty, antialiased chart view on white. The charts themselves are put in later; none are made
// here.
QChartView* ChartView(const QString& name, QWidget* parent) {
    auto* view = new QChartView(parent);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    view->setFrameShape(QFrame::StyledPanel);
    view->setBackgroundBrush(Qt::white);
    return view;
}

} // namespace

// Stacks the introduction screen and the work screen in one margin-free column. Both are
// registered with showScreen_ under keys 1 and 2, the values ShowScreen takes to pick the screen
// in front.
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

// The introduction screen: a welcome text, the five numbered steps, the "show introduction screen"
// check box and the Start, Help and Main Menu buttons, all on IntroPanel's gradient.
QWidget* ProjectForm::BuildIntroScreen() {
    auto* panel = new IntroPanel(this);
    auto* outer = new QVBoxLayout(panel);
    outer->setContentsMargins(70, 56, 70, 40);
    outer->setSpacing(0);

    outer->addWidget(WhiteLabel(QString(), QStringLiteral("Welcome to the Vantoro"), panel, 2.0, true));
    outer->addSpacing(10);
    outer->addWidget(
        WhiteLabel(QString(), QStringLiteral("Follow each step to complete your energy savings estimation."),
                   panel, 1.2, false));
    outer->addSpacing(34);

    // A two-column grid: the right-aligned step numbers go in column 0 and the captions in column
    // 1.
    auto* list = new QGridLayout;
    list->setHorizontalSpacing(16);
    list->setVerticalSpacing(16);
    const char* const captions[] = {"Customer Information", "Utility Information", "Define System",
                                    "Energy Estimation",
                                    "View, Print or E-mail Energy Savings Estimation Report"};
    for (int i = 0; i < 5; ++i) {
        QLabel* number = WhiteLabel(QString(), QStringLiteral("%1.").arg(i + 1), panel, 1.35, true);
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Each caption is named Step1Label to Step5Label. Only the labels of Step 1 and Step 3 are
        // kept in members, so they can be reached later.
        QLabel* caption = WhiteLabel(QStringLiteral("Step%1Label").arg(i + 1),
                                     QString::fromLatin1(captions[i]), panel, 1.35, false);
        list->addWidget(number, i, 0);
        list->addWidget(caption, i, 1);
        if (i == 0) step1Label_ = caption;
        if (i == 2) step3Label_ = caption;
    }
    // Column 2 stays empty; giving it the stretch keeps the numbers and captions packed at the
    // left.
    list->setColumnStretch(2, 1);
    outer->addLayout(list);
    outer->addStretch(1);

    introScreen_ = new QCheckBox(QStringLiteral("Show introduction screen"), panel);
    introScreen_->setObjectName(QStringLiteral("IntroScreen"));
    introScreen_->setToolTip(QStringLiteral("Uncheck to show introduction screen with every new project"));
    // White text on the check box, set through a style sheet, to match the white labels on the
    // dark panel.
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
    // The three buttons share a minimum width of 120, so they line up whatever their captions.
    for (QPushButton* b : {start, help, mainMenu}) b->setMinimumWidth(120);
    buttons->addWidget(start);
    buttons->addStretch(1);
    buttons->addWidget(help);
    buttons->addWidget(mainMenu);
    outer->addLayout(buttons);

    // Start shows the work screen before moving the focus, because a hidden widget cannot take the
    // focus.
    connect(start, &QPushButton::clicked, this, [this] {
        ShowScreen(2);
        projectName_->setFocus();
    });
    // Main Menu closes the form through close(), so it goes through the same closeEvent path as
    // any other close.
    connect(mainMenu, &QPushButton::clicked, this, [this] { close(); });
    connect(help, &QPushButton::clicked, this,
            [this] { session_.Desktop().ShowHelpTopic(QStringLiteral("NEW_PROJECT")); });
    return panel;
}

// The work screen: the five step tabs, the button bar under them, and the two graph panels. The
// graph panels take the tab control's place when ShowWorkArea picks them.
QWidget* ProjectForm::BuildWorkScreen() {
    QWidget* page = FormUi::Panel(QStringLiteral("MainPage"), this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(8, 8, 8, 0);
    layout->setSpacing(0);

    // Document mode is off, so the step tabs are drawn with the framed tab-widget look.
    pageControl1_ = new QTabWidget(page);
    pageControl1_->setObjectName(QStringLiteral("PageControl1"));
    pageControl1_->setDocumentMode(false);
    step1_ = BuildStep1();
    step2_ = BuildStep2();
    step3_ = BuildStep3();
    step4_ = BuildStep4();
    step5_ = BuildStep5();
    // Tab indexes 0 to 4 are Steps 1 to 5 in this order. PageControl1Change receives these indexes
    // when the tab changes.
    pageControl1_->addTab(step1_, QStringLiteral("Step 1. Customer Information"));
    pageControl1_->addTab(step2_, QStringLiteral("Step 2. Utility Information"));
    pageControl1_->addTab(step3_, QStringLiteral("Step 3. Define System"));
    pageControl1_->addTab(step4_, QStringLiteral("Step 4. Energy Estimation"));
    pageControl1_->addTab(step5_, QStringLiteral("Step 5. Final Report"));

    buttonPanel_ = BuildButtonPanel();
    graphPanel_ = BuildGraphPanel();
    graphPanel2_ = BuildProjectGraphPanel();
    // The tabs and both graph panels get stretch 1 and share the spare height. The button bar gets
    // no stretch and keeps its natural height.
    layout->addWidget(pageControl1_, 1);
    layout->addWidget(buttonPanel_);
    layout->addWidget(graphPanel_, 1);
    layout->addWidget(graphPanel2_, 1);
    // Work-area keys for ShowWorkArea: 1 is the project graph panel, 2 is the system graph panel,
    // and 3 is the step tabs together with their button bar. Key 3 carries two widgets, so both
    // are switched together.
    showWorkArea_.Add(1, graphPanel2_);
    showWorkArea_.Add(2, graphPanel_);
    showWorkArea_.Add(3, pageControl1_);
    showWorkArea_.Add(3, buttonPanel_);
    return page;
}

// The bar under the step tabs. It holds the help and calculator buttons, then the standard Go Back
// / Continue / Close group, then the add-system and update-system groups. The ViewSelectors decide
// which of these are visible.
QWidget* ProjectForm::BuildButtonPanel() {
    QWidget* panel = FormUi::Panel(QStringLiteral("ButtonPanel"), mainPage_);
    panel->setAttribute(Qt::WA_StyledBackground, true);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(2, 8, 2, 8);
    layout->setSpacing(8);

    // Help and the calculator on the left, the way through the steps on the right.
    QWidget* right = FormUi::Panel(QStringLiteral("ButtonPanel2"), panel);
    auto* rightLayout = new QHBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    QPushButton* help = FormUi::Button(QStringLiteral("HelpButton"), QStringLiteral("&Help"),
                                       QStringLiteral("Get Help!"), right);
    QPushButton* calculator =
        FormUi::Button(QStringLiteral("CalculatorButton"), QStringLiteral("&Calculator"),
                       QStringLiteral("Use calculator"), right);
    rightLayout->addWidget(help);
    rightLayout->addWidget(calculator);
    // Help and Calculator are registered under key 2 of showRightButtons_, so ShowRightButtons
    // picks when they show.
    showRightButtons_.Add(2, right);
    connect(help, &QPushButton::clicked, this, &ProjectForm::HelpButtonClick);
    // The calculator button does nothing until the shell sets OnCalculator.
    connect(calculator, &QPushButton::clicked, this, [this] {
        if (OnCalculator) OnCalculator();
    });

    // Each button group is a panel with a margin-free row. The add helper below relies on this row
    // being there when it calls layout().
    auto group = [&](const QString& name) {
        QWidget* g = FormUi::Panel(name, panel);
        auto* l = new QHBoxLayout(g);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(8);
        return g;
    };
    // Gives each group button a minimum width of 112 and appends it to its group's row; returns
    // the button so it can be connected.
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
    // Close and Continue share a slot in the standard group: ShowStepButton(1) picks Close and
    // ShowStepButton(2) picks Continue.
    showStepButton_.Add(1, closeButton);
    showStepButton_.Add(2, next);
    connect(goBack, &QPushButton::clicked, this, &ProjectForm::GoBackClick);
    connect(next, &QPushButton::clicked, this, &ProjectForm::ContinueClick);
    connect(closeButton, &QPushButton::clicked, this, [this] { close(); });

    QWidget* addGroup = group(QStringLiteral("pnlAddSystemButtons"));
    add(addGroup, FormUi::Button(QStringLiteral("bibAddSystem"), QStringLiteral("&Add System"),
                                 QStringLiteral("Add this system to the active project"), addGroup));
    add(addGroup, FormUi::Button(QStringLiteral("AddSystemGoBack"), QStringLiteral("&Go Back"),
                                 QStringLiteral("Go back to the previous screen"), addGroup));
    QWidget* updateGroup = group(QStringLiteral("pnlUpdateSystemButtons"));
    add(updateGroup, FormUi::Button(QStringLiteral("bibUpdateSystem"), QStringLiteral("&Update System"),
                                    QStringLiteral("Apply changes to system"), updateGroup));
    add(updateGroup,
        FormUi::Button(QStringLiteral("BitBtn11"), QStringLiteral("&Go Back"),
                       QStringLiteral("Go back to the previous screen / Cancel changes"), updateGroup));
    // ShowButtonGroup takes these keys: 2 shows the add-system group, 3 the standard group and 5
    // the update-system group.
    showButtonGroup_.Add(2, addGroup);
    showButtonGroup_.Add(3, standard);
    showButtonGroup_.Add(5, updateGroup);

    // The stretch pushes the button groups to the right end of the bar, away from Help and
    // Calculator.
    layout->addWidget(right);
    layout->addStretch(1);
    layout->addWidget(standard);
    layout->addWidget(addGroup);
    layout->addWidget(updateGroup);
    return panel;
}

// The system graph view: one tab per SystemGraphPages entry. Each tab has a chart view, a "Show
// values:" list and, on the payback tab, an x-axis years list. The print / go-back bar sits under
// the tabs.
QWidget* ProjectForm::BuildGraphPanel() {
    QWidget* panel = FormUi::Panel(QStringLiteral("GraphPanel"), mainPage_);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 8);
    graphControl_ = new QTabWidget(panel);
    graphControl_->setObjectName(QStringLiteral("GraphControl"));
    for (const GraphPage& g : SystemGraphPages()) {
        QWidget* page = FormUi::Panel(QString::fromLatin1(g.page), graphControl_);
        auto* pageLayout = new QVBoxLayout(page);
        QChartView* view = ChartView(QString::fromLatin1(g.chart), page);
        pageLayout->addWidget(view, 1);
        auto* options = new QHBoxLayout;
        options->addWidget(FormUi::Label(QString(), QStringLiteral("Show values:"), page));
        auto* values = new QComboBox(page);
        values->setObjectName(QString::fromLatin1(g.valueList));
        values->addItems(g.values);
        options->addWidget(values);
        // The index is taken before this page's view is appended, so it equals the page's position
        // in SystemGraphPages and in chartShown_.
        const int index = int(systemChartViews_.size());
        // A new "Show values" choice marks this page's chart as not shown and asks for a refresh.
        // The bounds check ignores signals that arrive before chartShown_ is sized after the loop.
        connect(values, &QComboBox::currentIndexChanged, this, [this, index] {
            if (index < int(chartShown_.size())) chartShown_[size_t(index)] = false;
            RefreshVisibleCharts();
        });
        // Only the payback page carries the years list and the cumulative note, and it is found by
        // its chart name.
        if (QLatin1String(g.chart) == QLatin1String("PaybackChart1")) {
            options->addSpacing(16);
            options->addWidget(FormUi::Label(QString(), QStringLiteral("X-axis Max:"), page));
            yearsCombo_ = YearsList(QStringLiteral("YearsCombo"), page);
            options->addWidget(yearsCombo_);
            options->addSpacing(16);
            QLabel* note = FormUi::Label(QStringLiteral("CmLabel2"), QString(), page, "note");
            note->setToolTip(QStringLiteral("Select Cumulative/Non-Cumulative in program setup"));
            options->addWidget(note);
            connect(yearsCombo_, &QComboBox::currentIndexChanged, this, [this, index](int item) {
                // The chosen item becomes the number of years: item 4 gives 5 years. The payback
                // chart is then marked for redrawing.
                paybackYears_ = item + 1;
                chartShown_[size_t(index)] = false;
                RefreshVisibleCharts();
            });
        }
        options->addStretch(1);
        pageLayout->addLayout(options);
        graphControl_->addTab(page, QString::fromLatin1(g.caption));
        systemChartViews_.push_back(view);
        valueLists_.push_back(values);
    }
    // Every chart starts as not shown, so the first refresh draws whichever page is in front.
    chartShown_.assign(systemChartViews_.size(), false);
    // Changing the tab only triggers a refresh. The per-page chartShown_ flags decide what
    // RefreshVisibleCharts has left to draw.
    connect(graphControl_, &QTabWidget::currentChanged, this, [this] { RefreshVisibleCharts(); });
    layout->addWidget(graphControl_, 1);

    AddGraphButtons(panel, layout, QStringLiteral("BitBtn5"), QStringLiteral("SpeedButton36"));
    return panel;
}

// The project graph view: a single payback tab with its own years list and "Show values:" list. A
// single flag, projectChartCurrent_, stands for the whole view instead of the per-page flags.
QWidget* ProjectForm::BuildProjectGraphPanel() {
    QWidget* panel = FormUi::Panel(QStringLiteral("GraphPanel2"), mainPage_);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 8);
    graphControl2_ = new QTabWidget(panel);
    graphControl2_->setObjectName(QStringLiteral("GraphControl2"));
    QWidget* page = FormUi::Panel(QStringLiteral("tasGrph_Proj_Payb"), graphControl2_);
    auto* pageLayout = new QVBoxLayout(page);
    projectChartView_ = ChartView(QStringLiteral("PaybackChart2"), page);
    pageLayout->addWidget(projectChartView_, 1);
    auto* options = new QHBoxLayout;
    options->addWidget(FormUi::Label(QString(), QStringLiteral("X-axis Max:"), page));
    yearsCombo2_ = YearsList(QStringLiteral("YearsCombo2"), page);
    options->addWidget(yearsCombo2_);
    options->addSpacing(16);
    options->addWidget(FormUi::Label(QString(), QStringLiteral("Show values:"), page));
    paybackVal2_ = new QComboBox(page);
    paybackVal2_->setObjectName(QStringLiteral("PaybackVal2"));
    paybackVal2_->addItems({QStringLiteral("None"), QStringLiteral("Payback")});
    options->addWidget(paybackVal2_);
    options->addSpacing(16);
    QLabel* note = FormUi::Label(QStringLiteral("CmLabel"), QString(), page, "note");
    note->setToolTip(QStringLiteral("Select Cumulative/Non-Cumulative in program setup"));
    options->addWidget(note);
    options->addStretch(1);
    pageLayout->addLayout(options);
    graphControl2_->addTab(page, QStringLiteral("Payback"));
    layout->addWidget(graphControl2_, 1);
    // As on the system payback page, item + 1 gives the years, and the project chart is marked out
    // of date before the refresh.
    connect(yearsCombo2_, &QComboBox::currentIndexChanged, this, [this](int item) {
        projectPaybackYears_ = item + 1;
        projectChartCurrent_ = false;
        RefreshVisibleCharts();
    });
    connect(paybackVal2_, &QComboBox::currentIndexChanged, this, [this] {
        projectChartCurrent_ = false;
        RefreshVisibleCharts();
    });

    AddGraphButtons(panel, layout, QStringLiteral("BitBtn1"), QStringLiteral("BitBtn7"));
    return panel;
}

// The bar under a graph area: print the chart shown, or go back to the step pages.
void ProjectForm::AddGraphButtons(QWidget* panel, QBoxLayout* layout, const QString& backName,
                                  const QString& printName) {
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(2, 8, 2, 0);
    QPushButton* back = FormUi::Button(backName, QStringLiteral("&Go Back"), QString(), panel);
    QPushButton* print = FormUi::Button(printName, QStringLiteral("&Print Page"),
                                        QStringLiteral("Print the chart shown"), panel);
    for (QPushButton* b : {back, print}) b->setMinimumWidth(112);
    // Print goes at the left, then a stretch, then Go Back at the right.
    bar->addWidget(print);
    bar->addStretch(1);
    bar->addWidget(back);
    layout->addLayout(bar);
    // Go Back returns to work-area key 3, the step tabs and their button bar.
    connect(back, &QPushButton::clicked, this, [this] { ShowWorkArea(3); });
    connect(print, &QPushButton::clicked, this, &ProjectForm::PrintGraphClick);
}

// Makes parameter edit n and keeps it in paramEdits_. Its object name comes from
// Parameters::ProjectEditName(n), and its tag is n.
ParameterEdit* ProjectForm::NewParamEdit(int n, QWidget* parent, int width) {
    auto* edit = new ParameterEdit(parent);
    edit->setObjectName(QString::fromStdString(Parameters::ProjectEditName(n)));
    edit->SetTag(n);
    // The maximum length depends on n: edit 14 takes 7 characters, edits 16 to 35 take 3, and
    // every other edit takes 6. For example, n = 20 allows 3 characters and n = 15 allows 6.
    const bool duty = n >= 16 && n <= 35;
    edit->setMaxLength(n == 14 ? 7 : duty ? 3 : 6);
    // Only the keys in NumericKeys() reach the edit. The form also filters each edit's events
    // itself.
    InstallKeyFilter(edit, KeyFilter::Mode::AllowOnly, NumericKeys());
    edit->installEventFilter(this);
    // A width of 0 or less means the default of 72.
    edit->setFixedWidth(width > 0 ? width : 72);
    paramEdits_.push_back(edit);
    return edit;
}

// A right-aligned result label that reads "N/A" until a result is written into it.
QLabel* ProjectForm::ResultLabel(const QString& name, QWidget* parent) {
    QLabel* label = FormUi::Label(name, QStringLiteral("N/A"), parent, "value");
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Connects the step-tab change to PageControl1Change. It does nothing while the tab control is not
// yet built. Qt::UniqueConnection means a second call adds no second connection, so each tab
// change runs PageControl1Change only once.
void ProjectForm::ConnectSignals() {
    if (!pageControl1_) return;
    connect(pageControl1_, &QTabWidget::currentChanged, this, &ProjectForm::PageControl1Change,
            Qt::UniqueConnection);
}
