// Step 4: the estimation overview, the calculation of one system, and the graph views.
#include "editing/EstimationStep.h"

#include "editing/DetailedFiguresPanel.h"
#include "editing/FormHelpers.h"
#include "editing/FormWidgets.h"
#include "editing/LifeCycleGroup.h"
#include "results/SystemTexts.h"
#include "settings/Session.h"

#include <QChartView>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kValueWidth = 112;     // the value columns of the results
constexpr int kYearColumnWidth = 92; // the columns of the five-year table

struct GraphButton {
    const char* overview; // on the estimation overview
    const char* system;   // on the calculation of one system
    const char* caption;
    const char* page;
};
// Alt+S is the system calculation and Alt+C Continue beside them, so two captions mark another letter.
const GraphButton kGraphButtons[] = {
    {"DutyCycleGraph", "BitBtn2", "&Duty Cycle", "tasGrph_Syst_DutyCycl"},
    {"PaybackGraph", "BitBtn8", "&Payback", "tasGrph_Syst_Payb"},
    {"PowerRequiredGraph", "BitBtn9", "Power &Required", "tasGrph_Syst_PowrRequ"},
    {"AnnualEnergyGraph", "BitBtn16", "&Annual Energy Usage", "tasGrph_Syst_AnnuEnrgUsge"},
    {"AnnualSavingsGraph", "BitBtn17", "Annual Sa&vings", "tasGrph_Syst_EnrgSvng"},
    {"Co2Savings2", "BitBtn18", "C&O2 Emissions", "tasGrph_Syst_AnnuCo2Emis"},
};

QLabel* ColumnHeading(const QString& text, QWidget* parent) {
    QLabel* label = FormUi::Label(QString(), text, parent, "note");
    label->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    return label;
}

// One of the step's two views: its parts one under the other, edge to edge.
std::pair<QWidget*, QVBoxLayout*> StepPanel(const QString& name, QWidget* parent, int spacing) {
    QWidget* panel = FormUi::Panel(name, parent);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return {panel, layout};
}

// A section whose body is a grid: the captions in the first column, which stretches, the values after.
QGridLayout* ValueGrid(QFrame* section, int rowSpacing) {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(rowSpacing);
    grid->setColumnStretch(0, 1);
    FormUi::SectionBody(section)->addLayout(grid);
    return grid;
}

// A caption with the values after it: for one system, and in a second column for all systems.
struct ValueLine {
    const char* Caption;
    const char* Name;
    const char* AllName = nullptr;
    const char* CaptionName = nullptr;
};

// The lines in the grid's next rows.
void AddValueLines(QGridLayout* grid, QWidget* parent, std::initializer_list<ValueLine> lines) {
    for (const ValueLine& line : lines) {
        const int row = grid->rowCount();
        grid->addWidget(FormUi::Caption(QString::fromLatin1(line.CaptionName ? line.CaptionName : ""),
                                        QString::fromLatin1(line.Caption), parent),
                        row, 0);
        int column = 1;
        for (const char* name : {line.Name, line.AllName}) {
            if (!name) continue;
            QLabel* label = FormUi::ResultLabel(QString::fromLatin1(name), parent);
            label->setMinimumWidth(kValueWidth);
            grid->addWidget(label, row, column++);
        }
    }
}

} // namespace

EstimationStep::EstimationStep(Session& session, QObject* parent) : QObject(parent), session_(session) {}

QWidget* EstimationStep::BuildPage(QWidget* parent) {
    QWidget* page = FormUi::Panel(QStringLiteral("Step4"), parent);
    page_ = page;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->setSpacing(8);
    auto* title = new QHBoxLayout;
    title->addWidget(
        FormUi::Heading(QStringLiteral("lblStp4_Titl"), QStringLiteral("Energy Estimation"), page));
    title->addStretch(1);
    title->addWidget(FormUi::Label(QString(), QStringLiteral("Project:"), page, "note"));
    projectNameLabel_ = FormUi::Label(QStringLiteral("ProjectNameLabel"), QString(), page, "value");
    title->addWidget(projectNameLabel_);
    layout->addLayout(title);

    overview_ = BuildEstimationOverview(page);
    calculation_ = BuildSystemCalculation(page);
    layout->addWidget(overview_, 1);
    layout->addWidget(calculation_, 1);
    detailedFigures_ = new DetailedFiguresPanel(page);
    layout->addWidget(detailedFigures_);
    title->insertWidget(1, detailedFigures_->SummaryLabel(), 1, Qt::AlignCenter);

    // Filled like the others, read by the report, never shown.
    QWidget* hidden = FormUi::Panel(QStringLiteral("pnlStp4_Hidden"), page);
    for (const char* name :
         {"Energy_Saved", "Demand_Saved", "Equipment_Cost", "Install_Cost", "Util_Rebate",
          "Tot_Energy_Saved3", "Tot_Demand_Saved3", "lblStp5_PaybPerYear_Expn_FlowCtrl_Year1",
          "lblStp5_PaybPerYear_ExpnTotl_FlowCtrl_Year1", "lblStp5_PaybPerYear_ExpnTotl_FlowCtrl_5YearSum",
          "lblStp5_PaybPerYear_ExpnTotl_FlowCtrl_5YearSum_Proj"})
        FormUi::ResultLabel(QString::fromLatin1(name), hidden);
    hidden->hide();
    return page;
}

QWidget* EstimationStep::BuildEstimationOverview(QWidget* parent) {
    auto [panel, layout] = StepPanel(QStringLiteral("pnlStp4_Over"), parent, 10);

    auto* cards = new QHBoxLayout;
    cards->setSpacing(10);
    layout->addLayout(cards);
    auto card = [&](const QString& name, const QString& title, std::initializer_list<ValueLine> lines) {
        QFrame* section = FormUi::Section(name, title, panel);
        AddValueLines(ValueGrid(section, 8), section, lines);
        FormUi::SectionBody(section)->addStretch(1);
        cards->addWidget(section, 1);
        return section;
    };

    card(QStringLiteral("pnlStp4_Over_EnrgUsge"), QStringLiteral("Annual Energy Usage"),
         {{"Present Method:", "Tot_Present_Kw3"},
          {"VFD System:", "Tot_Kw_System3", nullptr, "lblStp4_Over_EnrgUsge_VariSpedDriv"},
          {"Energy Savings:", "Tot_Kw_Saved3"}});
    QFrame* carbon = card(QStringLiteral("pnlStp4_Over_CrbnFtpr"), QStringLiteral("Carbon Footprint"),
                          {{"Present Method:", "Tot_Present_Co23"},
                           {"VFD System:", "Tot_Co2_System3", nullptr, "lblStp4_Over_CrbnFtpr_VariSpedDriv"},
                           {"CO2 Reduction:", "Tot_Co2_Saved3"}});
    auto* settingsLine = new QHBoxLayout;
    settingsLine->addStretch(1);
    bitBtn3_ = FormUi::Button(QStringLiteral("BitBtn3"), QStringLiteral("Settings..."),
                              QStringLiteral("View/Edit Carbon Footprint Settings"), carbon);
    bitBtn3_->setEnabled(false);
    settingsLine->addWidget(bitBtn3_);
    FormUi::SectionBody(carbon)->addLayout(settingsLine);
    connect(bitBtn3_, &QPushButton::clicked, this,
            [this] { emit programSetupRequested(QStringLiteral("Carbon Footprint")); });

    QFrame* cost = card(QStringLiteral("pnlStp4_Over_InvsAndSvng"), QStringLiteral("Investment and Savings"),
                        {{"Drive Cost:", "Tot_Equipment_Cost3"},
                         {"Install Cost:", "Tot_Install_Cost3"},
                         {"Utility Rebates:", "Tot_Util_Rebate3"},
                         {"Annual Savings:", "Tot_Multi3"},
                         {"Simple Payback:", "PaybackLabel023"}});
    cost->findChild<QLabel*>(QStringLiteral("PaybackLabel023"))
        ->setProperty("role", QStringLiteral("payback"));
    lifeCycleProject_ = new LifeCycleGroup(session_, LifeCycleGroup::Of::Project, panel);
    cards->addWidget(lifeCycleProject_->Figures(), 1);

    // The system behind the figures: look at it more closely or change it.
    QFrame* system = FormUi::Section(QStringLiteral("pnlStp4_Over_Syst"), QStringLiteral("System"), panel);
    auto* systemLine = new QHBoxLayout;
    systemLine->setSpacing(8);
    QPushButton* calc = FormUi::Button(QStringLiteral("BitBtn12"), QStringLiteral("&System Calculation"),
                                       QStringLiteral("Show selected system calculation"), system);
    QPushButton* edit = FormUi::Button(QStringLiteral("BitBtn13"), QStringLiteral("&Edit/View System"),
                                       QStringLiteral("Edit/View selected system"), system);
    for (QPushButton* b : {calc, edit}) b->setMinimumWidth(150);
    systemLine->addWidget(calc);
    systemLine->addWidget(edit);
    systemLine->addStretch(1);
    FormUi::SectionBody(system)->addLayout(systemLine);
    connect(calc, &QPushButton::clicked, this, &EstimationStep::systemCalculationRequested);
    connect(edit, &QPushButton::clicked, this, &EstimationStep::editSystemRequested);

    // Graph buttons of a single system, or the project's buttons that cover them.
    QWidget* single = FormUi::Panel(QStringLiteral("pnlStp4_Over_Btns_Sngl"), system);
    auto* singleLayout = new QHBoxLayout(single);
    singleLayout->setContentsMargins(0, 0, 0, 0);
    singleLayout->setSpacing(6);
    singleLayout->addWidget(FormUi::Label(QString(), QStringLiteral("Graphs:"), single, "note"));
    for (const GraphButton& g : kGraphButtons) {
        QPushButton* b = FormUi::Button(QString::fromLatin1(g.overview), QString::fromLatin1(g.caption),
                                        QString(), single);
        singleLayout->addWidget(b);
        const QString pageName = QString::fromLatin1(g.page);
        connect(b, &QPushButton::clicked, this, [this, pageName] { emit systemGraphRequested(pageName); });
    }
    singleLayout->addStretch(1);
    QWidget* multi = FormUi::Panel(QStringLiteral("pnlStp4_Over_Btns_Mult"), system);
    auto* multiLayout = new QHBoxLayout(multi);
    multiLayout->setContentsMargins(0, 0, 0, 0);
    multiLayout->setSpacing(8);
    multiLayout->addWidget(FormUi::Label(QString(), QStringLiteral("System:"), multi, "note"));
    cboDefinedSystems_ = new QComboBox(multi);
    cboDefinedSystems_->setObjectName(QStringLiteral("cboDefinedSystems"));
    cboDefinedSystems_->setMinimumWidth(240);
    InstallKeyFilter(cboDefinedSystems_, KeyFilter::Mode::Refuse, ListRefusedKeys());
    multiLayout->addWidget(cboDefinedSystems_);
    QPushButton* projectPayback = FormUi::Button(
        QStringLiteral("BitBtn14"), QStringLiteral("&Payback Graph Total Project"), QString(), multi);
    multiLayout->addWidget(projectPayback);
    multiLayout->addStretch(1);
    FormUi::SectionBody(system)->addWidget(single);
    FormUi::SectionBody(system)->addWidget(multi);
    connect(projectPayback, &QPushButton::clicked, this, &EstimationStep::projectPaybackRequested);
    connect(cboDefinedSystems_, &QComboBox::activated, this, [this](int index) {
        const int k = ItemDataAt(cboDefinedSystems_, index);
        if (session_.Project.IsValidSystem(k)) emit systemChosen(k);
    });

    // The project's payback at a glance.
    QFrame* payback = FormUi::Section(QStringLiteral("pnlStp4_Over_Payb"), QStringLiteral("Payback"), panel);
    overviewChartView_ = new QChartView(payback);
    overviewChartView_->setObjectName(QStringLiteral("chtStp4_Over_Payb"));
    overviewChartView_->setAccessibleName(QStringLiteral("Payback chart"));
    overviewChartView_->setRenderHint(QPainter::Antialiasing);
    overviewChartView_->setMinimumHeight(200);
    overviewChartView_->setFrameShape(QFrame::NoFrame);
    overviewChartView_->setBackgroundBrush(Qt::white);
    FormUi::SectionBody(payback)->addWidget(overviewChartView_, 1);
    auto* charts = new QHBoxLayout;
    charts->setSpacing(10);
    charts->addWidget(payback, 1);
    charts->addWidget(lifeCycleProject_->ChartSection(), 1);
    layout->addLayout(charts, 1);
    layout->addWidget(system);
    // Tab reads the page as it is laid out: the payback chart before the system's buttons below it.
    QWidget::setTabOrder(bitBtn3_, overviewChartView_);
    return panel;
}

QWidget* EstimationStep::BuildSystemCalculation(QWidget* parent) {
    auto [panel, layout] = StepPanel(QStringLiteral("pnlStp4_SystCalc"), parent, 8);

    // Which system.
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    QLabel* name = FormUi::ResultLabel(QStringLiteral("SystemIdLabel"), panel);
    name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont bigger = name->font();
    bigger.setPointSizeF(bigger.pointSizeF() * 1.25);
    name->setFont(bigger);
    header->addWidget(name);
    header->addSpacing(12);
    QLabel* type = FormUi::ResultLabel(QStringLiteral("SystemType"), panel);
    type->setProperty("role", QStringLiteral("note"));
    header->addWidget(type);
    header->addSpacing(12);
    QLabel* flowCaption =
        FormUi::Label(QStringLiteral("FlowControlLabel2"), QStringLiteral("Flow Control:"), panel, "note");
    header->addWidget(flowCaption);
    QLabel* flowType = FormUi::ResultLabel(QStringLiteral("FlowType"), panel);
    flowType->setProperty("role", QStringLiteral("note"));
    header->addWidget(flowType);
    header->addStretch(1);
    layout->addLayout(header);

    // Sections with a value per system and one for all systems.
    auto twoColumns = [&](const QString& sectionName, const QString& title,
                          std::initializer_list<ValueLine> lines) {
        QFrame* section = FormUi::Section(sectionName, title, panel);
        QGridLayout* grid = ValueGrid(section, 6);
        grid->addWidget(ColumnHeading(QStringLiteral("Per System"), section), 0, 1);
        grid->addWidget(ColumnHeading(QStringLiteral("All Systems"), section), 0, 2);
        AddValueLines(grid, section, lines);
        return section;
    };

    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    QFrame* energy =
        twoColumns(QStringLiteral("pnlStp4_SystCalc_EnrgUsge"),
                   QStringLiteral("Operating Hours and Annual Energy Usage"),
                   {{"Operating Hours:", "Opr_Hours", "Tot_Opr_Hours"},
                    {"Present Method:", "Present_Kw", "Tot_Present_Kw"},
                    {"VFD System:", "Kw_System", "Tot_Kw_System", "lblStp4_SystCalc_EnrgUsge_VariSpedDriv"},
                    {"Energy Savings:", "Kw_Saved", "Tot_Kw_Saved"}});
    FormUi::SectionBody(energy)->addStretch(1);
    top->addWidget(energy, 1);

    QFrame* carbon =
        twoColumns(QStringLiteral("pnlStp4_SystCalc_CrbnFtpr"), QStringLiteral("Carbon Footprint"),
                   {{"Present Method:", "Present_Co2", "Tot_Present_Co2"},
                    {"VFD System:", "Co2_System", "Tot_Co2_System", "lblStp4_SystCalc_CrbnFtpr_VariSpedDriv"},
                    {"CO2 Reduction:", "Co2_Saved", "Tot_Co2_Saved"}});
    for (const char* noteName : {"Co2LabelMain", "WeightLabelMain"}) {
        QLabel* note = FormUi::ResultLabel(QString::fromLatin1(noteName), carbon);
        note->setProperty("role", QStringLiteral("note"));
        note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        note->setWordWrap(true);
        FormUi::SectionBody(carbon)->addWidget(note);
    }
    FormUi::SectionBody(carbon)->addStretch(1);
    top->addWidget(carbon, 1);
    layout->addLayout(top);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(10);
    QFrame* years = FormUi::Section(QStringLiteral("pnlStp4_SystCalc_PaybPerYear"),
                                    QStringLiteral("Five-Year Payback Analysis (All Systems)"), panel);
    {
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(6);
        grid->setVerticalSpacing(6);
        grid->setColumnStretch(0, 1);
        for (int y = 1; y <= kPaybackYears; ++y)
            grid->addWidget(ColumnHeading(QStringLiteral("Year %1").arg(y), years), 0, y);
        grid->addWidget(ColumnHeading(QStringLiteral("5-Year Total"), years), 0, 6);
        auto cell = [&](const QString& name, int row, int column) {
            QLabel* label = FormUi::ResultLabel(name, years);
            label->setFixedWidth(kYearColumnWidth);
            grid->addWidget(label, row, column);
        };
        auto caption = [&](const QString& text, int row) {
            grid->addWidget(FormUi::Caption(QString(), text, years), row, 0);
        };
        caption(QStringLiteral("Drive Cost:"), 1);
        cell(QStringLiteral("Tot_Equipment_Cost"), 1, 1);
        cell(QStringLiteral("Tot_Equipment_Cost_5Years"), 1, 6);
        caption(QStringLiteral("Install Cost:"), 2);
        cell(QStringLiteral("Tot_Install_Cost"), 2, 1);
        cell(QStringLiteral("Tot_Install_Cost_5Years"), 2, 6);
        caption(QStringLiteral("Utility Rebates:"), 3);
        cell(QStringLiteral("Tot_Util_Rebate"), 3, 1);
        // The rebates of years 2 to 5 only for a yearly incentive.
        QWidget* rebates = FormUi::Panel(QStringLiteral("pnlStp4_SystCalc_UtilRebt"), years);
        auto* rebateLayout = new QHBoxLayout(rebates);
        rebateLayout->setContentsMargins(0, 0, 0, 0);
        rebateLayout->setSpacing(grid->horizontalSpacing());
        for (int y = 2; y <= kPaybackYears; ++y) {
            QLabel* label = FormUi::ResultLabel(QStringLiteral("Tot_Util_Rebate_Year%1").arg(y), rebates);
            label->setFixedWidth(kYearColumnWidth);
            rebateLayout->addWidget(label);
        }
        grid->addWidget(rebates, 3, 2, 1, 4);
        cell(QStringLiteral("Tot_Util_Rebate_5Years"), 3, 6);
        caption(QStringLiteral("Energy Savings:"), 4);
        for (int y = 1; y <= kPaybackYears; ++y) cell(QStringLiteral("Tot_Energy_Saved_Year%1").arg(y), 4, y);
        cell(QStringLiteral("Tot_Energy_Saved_After_5Years"), 4, 6);
        caption(QStringLiteral("Net Cash Flow:"), 5);
        for (int y = 1; y <= kPaybackYears; ++y) cell(QStringLiteral("Net_Cash_Flow_Year%1").arg(y), 5, y);
        cell(QStringLiteral("Net_Cash_Flow_Total_5Year"), 5, 6);
        FormUi::SectionBody(years)->addLayout(grid);
        FormUi::SectionBody(years)->addStretch(1);
    }
    bottom->addWidget(years, 3);

    QFrame* payback =
        FormUi::Section(QStringLiteral("pnlStp4_SystCalc_Payb"), QStringLiteral("Payback"), panel);
    {
        QLabel* estimate =
            FormUi::Label(QStringLiteral("lblStp4_SystCalc_PaybEstm"), QString(), payback, "note");
        estimate->setWordWrap(true);
        FormUi::SectionBody(payback)->addWidget(estimate);
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(10);
        grid->setVerticalSpacing(6);
        // What a year saves, so that the net cash flow adds up: energy and demand, all systems.
        const std::pair<const char*, const char*> rows[] = {{"Energy Savings:", "Tot_Energy_Saved"},
                                                            {"Demand Savings:", "Tot_Demand_Saved"},
                                                            {"Annual Savings:", "Tot_Multi"},
                                                            {"Per System:", "Tot_Single"},
                                                            {"Simple Payback:", "PaybackLabel02"}};
        int row = 0;
        for (const auto& [caption, name] : rows) {
            grid->addWidget(FormUi::Caption(QString(), QString::fromLatin1(caption), payback), row, 0);
            grid->addWidget(FormUi::ResultLabel(QString::fromLatin1(name), payback), row++, 1);
        }
        payback->findChild<QLabel*>(QStringLiteral("PaybackLabel02"))
            ->setProperty("role", QStringLiteral("payback"));
        FormUi::SectionBody(payback)->addLayout(grid);
        FormUi::SectionBody(payback)->addStretch(1);
    }
    bottom->addWidget(payback, 1);
    lifeCycleSystem_ = new LifeCycleGroup(session_, LifeCycleGroup::Of::System, panel);
    bottom->addWidget(lifeCycleSystem_->Figures(), 1);
    layout->addLayout(bottom);

    auto* graphs = new QHBoxLayout;
    graphs->setSpacing(6);
    graphs->addWidget(FormUi::Label(QString(), QStringLiteral("Graphs:"), panel, "note"));
    for (const GraphButton& g : kGraphButtons) {
        QPushButton* b =
            FormUi::Button(QString::fromLatin1(g.system), QString::fromLatin1(g.caption), QString(), panel);
        graphs->addWidget(b);
        const QString pageName = QString::fromLatin1(g.page);
        connect(b, &QPushButton::clicked, this, [this, pageName] { emit systemGraphRequested(pageName); });
    }
    graphs->addStretch(1);
    layout->addLayout(graphs);
    layout->addStretch(1);
    return panel;
}

// ---- Filling ------------------------------------------------------------------------------------

void EstimationStep::CollectResultLabels(QWidget* root) {
    QStringList names = ResultLabelNames();
    names.append(QStringLiteral("lblStp3_ProjMgmt_HorsPerDayOrYear"));
    for (int n = 1; n <= 10; ++n)
        names.append({DutyRateLabel(n), DutyFlowLabel(n), DutyPointNameLabel(n), DutyTimeLabel(n)});
    for (const QString& name : names)
        if (auto* label = root->findChild<QLabel*>(name)) resultLabels_.insert(name, label);
}

void EstimationStep::SetProgramSetupAvailable(bool available) {
    bitBtn3_->setEnabled(available);
}

void EstimationStep::SetProjectName(const QString& name) {
    projectNameLabel_->setText(name);
}

void EstimationStep::ShowResults() {
    for (const auto& [name, text] : results_.Texts)
        if (QLabel* label = resultLabels_.value(name)) label->setText(text);
    for (const auto& [name, colour] : results_.Colours)
        if (QLabel* label = resultLabels_.value(name)) {
            QPalette p = label->palette();
            p.setColor(QPalette::WindowText, colour);
            label->setPalette(p);
        }
    for (const auto& [name, shown] : results_.Visible)
        if (QWidget* panel = page_->window()->findChild<QWidget*>(name)) panel->setVisible(shown);
}

bool EstimationStep::FillResults(int k) {
    if (!Fill_System_Results(session_, k, results_)) return false;
    ShowResults();
    lifeCycleProject_->Fill(k);
    lifeCycleSystem_->Fill(k);
    detailedFigures_->Show(session_, k);
    charts_ = Load_System_Charts(session_, k);
    overviewChartCurrent_ = false;
    return true;
}

void EstimationStep::ResetResults() {
    Reset_Results(results_);
    ShowResults();
    lifeCycleProject_->Clear();
    lifeCycleSystem_->Clear();
    detailedFigures_->Show(session_, 0);
    charts_ = SystemCharts{};
    overviewChartCurrent_ = false;
}

void EstimationStep::RefreshOverviewChart(bool shown) {
    if (!shown || overviewChartCurrent_) return;
    FormUi::ShowChart(overviewChartView_, charts_.ProjectPayback);
    overviewChartCurrent_ = true;
}

void EstimationStep::FillDefinedSystems() {
    const QSignalBlocker quiet(cboDefinedSystems_);
    cboDefinedSystems_->clear();
    cboDefinedSystems_->setCurrentIndex(-1);
    cboDefinedSystems_->hide();
    if (session_.ProjectType == 1 && session_.SystemCount() == 0) return;
    // In the order of the systems tree.
    session_.BuildSystemDisplayOrder();
    for (int k : session_.SystemDisplayOrder) {
        AddListItem(cboDefinedSystems_, SystemDisplayName(session_, k), k);
        if (k == session_.CurrentSystem) cboDefinedSystems_->setCurrentIndex(cboDefinedSystems_->count() - 1);
    }
    if (cboDefinedSystems_->count() == 0) return;
    if (cboDefinedSystems_->currentIndex() < 0) cboDefinedSystems_->setCurrentIndex(0);
    cboDefinedSystems_->show();
}
