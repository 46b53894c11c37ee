#include "editing/GraphViews.h"

#include "editing/FormWidgets.h"
#include "report/ChartDraw.h"
#include "report/ChartPictures.h"
#include "settings/Session.h"

#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

struct GraphPage {
    const char* page;
    const char* caption;
    const char* chart;
    const char* valueList;
    QStringList values;
    int graph; // the report's graph number
};

const std::vector<GraphPage>& SystemGraphPages() {
    static const QStringList compare{QStringLiteral("None"), QStringLiteral("Drive"),
                                     QStringLiteral("Present control")};
    static const std::vector<GraphPage> pages = {
        {"tasGrph_Syst_DutyCycl",
         "Duty Cycle",
         "DutyChart3",
         "DutyCycleValue",
         {QStringLiteral("None"), QStringLiteral("Duty Cycle")},
         2},
        {"tasGrph_Syst_Payb",
         "Payback",
         "PaybackChart1",
         "PaybackValues",
         {QStringLiteral("None"), QStringLiteral("Payback")},
         kPaybackGraph},
        {"tasGrph_Syst_PowrRequ", "Power Required", "PowerChart1", "PowerRequiredValues", compare, 3},
        {"tasGrph_Syst_AnnuEnrgUsge", "Annual Energy Usage", "PowerChart2", "AnnualEnergyValues", compare, 4},
        {"tasGrph_Syst_EnrgSvng",
         "Energy Savings",
         "SaveChart",
         "EnergySavingsValues",
         {QStringLiteral("None"), QStringLiteral("Energy Savings")},
         6},
        {"tasGrph_Syst_AnnuCo2Emis", "Annual CO2 Emissions", "Co2Chart", "AnnualCo2Values", compare, 5},
    };
    return pages;
}

QComboBox* YearsList(const QString& name, int years, QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->addItem(QStringLiteral("1 Year"));
    for (int y = 2; y <= kPaybackYears; ++y) list->addItem(QStringLiteral("%1 Years").arg(y));
    list->setCurrentIndex(years - 1);
    return list;
}

// A "Show values:" box at the item chosen before, none at first.
QComboBox* ValuesList(const QString& name, const QStringList& items, int item, QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->addItems(items);
    list->setCurrentIndex(item);
    return list;
}

QChartView* ChartView(const QString& name, QWidget* parent) {
    auto* view = new QChartView(parent);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    view->setFrameShape(QFrame::StyledPanel);
    view->setBackgroundBrush(Qt::white);
    return view;
}

} // namespace

GraphViews::GraphViews(Session& session, QObject* parent) : QObject(parent), session_(session) {}

QWidget* GraphViews::BuildSystemPanel(QWidget* parent) {
    QWidget* panel = FormUi::Panel(QStringLiteral("GraphPanel"), parent);
    systemPanel_ = panel;
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 8);
    graphControl_ = new QTabWidget(panel);
    graphControl_->setObjectName(QStringLiteral("GraphControl"));
    for (const GraphPage& g : SystemGraphPages()) {
        QWidget* page = FormUi::Panel(QString::fromLatin1(g.page), graphControl_);
        auto* pageLayout = new QVBoxLayout(page);
        QChartView* view = ChartView(QString::fromLatin1(g.chart), page);
        view->setAccessibleName(QString::fromLatin1(g.caption) + QStringLiteral(" chart"));
        pageLayout->addWidget(view, 1);
        auto* options = new QHBoxLayout;
        options->addWidget(FormUi::Label(QString(), QStringLiteral("Show values:"), page));
        ChartChoices& choices = session_.ChartOptions;
        QComboBox* values =
            ValuesList(QString::fromLatin1(g.valueList), g.values, choices.ValueItems[size_t(g.graph)], page);
        options->addWidget(values);
        const int index = int(systemChartViews_.size());
        // Only the person's choice counts: the form selecting a list when it starts or is shown
        // changes no chart.
        connect(values, &QComboBox::activated, this, [this, index, graph = g.graph](int item) {
            session_.ChartOptions.ValueItems[size_t(graph)] = item;
            if (index < int(chartShown_.size())) chartShown_[size_t(index)] = false;
            Refresh(workArea_);
        });
        if (g.graph == kPaybackGraph) {
            options->addSpacing(16);
            options->addWidget(FormUi::Label(QString(), QStringLiteral("X-axis Max:"), page));
            yearsCombo_ = YearsList(QStringLiteral("YearsCombo"), choices.PaybackYears, page);
            options->addWidget(yearsCombo_);
            options->addSpacing(16);
            QLabel* note = FormUi::Label(QStringLiteral("CmLabel2"), QString(), page, "note");
            note->setToolTip(QStringLiteral("Select Cumulative/Non-Cumulative in program setup"));
            options->addWidget(note);
            connect(yearsCombo_, &QComboBox::activated, this, [this, index](int item) {
                session_.ChartOptions.PaybackYears = item + 1;
                chartShown_[size_t(index)] = false;
                Refresh(workArea_);
            });
        }
        options->addStretch(1);
        pageLayout->addLayout(options);
        graphControl_->addTab(page, QString::fromLatin1(g.caption));
        systemChartViews_.push_back(view);
        valueLists_.push_back(values);
        graphNumbers_.push_back(g.graph);
    }
    chartShown_.assign(systemChartViews_.size(), false);
    connect(graphControl_, &QTabWidget::currentChanged, this, [this] { Refresh(workArea_); });
    layout->addWidget(graphControl_, 1);

    AddGraphButtons(panel, layout, QStringLiteral("BitBtn5"), QStringLiteral("SpeedButton36"));
    return panel;
}

QWidget* GraphViews::BuildProjectPanel(QWidget* parent) {
    QWidget* panel = FormUi::Panel(QStringLiteral("GraphPanel2"), parent);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 8);
    graphControl2_ = new QTabWidget(panel);
    graphControl2_->setObjectName(QStringLiteral("GraphControl2"));
    QWidget* page = FormUi::Panel(QStringLiteral("tasGrph_Proj_Payb"), graphControl2_);
    auto* pageLayout = new QVBoxLayout(page);
    projectChartView_ = ChartView(QStringLiteral("PaybackChart2"), page);
    projectChartView_->setAccessibleName(QStringLiteral("Project payback chart"));
    pageLayout->addWidget(projectChartView_, 1);
    auto* options = new QHBoxLayout;
    options->addWidget(FormUi::Label(QString(), QStringLiteral("X-axis Max:"), page));
    const ChartChoices& choices = session_.ChartOptions;
    yearsCombo2_ = YearsList(QStringLiteral("YearsCombo2"), choices.ProjectPaybackYears, page);
    options->addWidget(yearsCombo2_);
    options->addSpacing(16);
    options->addWidget(FormUi::Label(QString(), QStringLiteral("Show values:"), page));
    paybackVal2_ =
        ValuesList(QStringLiteral("PaybackVal2"), {QStringLiteral("None"), QStringLiteral("Payback")},
                   choices.ValueItems[size_t(kProjectPaybackGraph)], page);
    options->addWidget(paybackVal2_);
    options->addSpacing(16);
    QLabel* note = FormUi::Label(QStringLiteral("CmLabel"), QString(), page, "note");
    note->setToolTip(QStringLiteral("Select Cumulative/Non-Cumulative in program setup"));
    options->addWidget(note);
    options->addStretch(1);
    pageLayout->addLayout(options);
    graphControl2_->addTab(page, QStringLiteral("Payback"));
    layout->addWidget(graphControl2_, 1);
    connect(yearsCombo2_, &QComboBox::activated, this, [this](int item) {
        session_.ChartOptions.ProjectPaybackYears = item + 1;
        projectChartCurrent_ = false;
        Refresh(workArea_);
    });
    connect(paybackVal2_, &QComboBox::activated, this, [this](int item) {
        session_.ChartOptions.ValueItems[size_t(kProjectPaybackGraph)] = item;
        projectChartCurrent_ = false;
        Refresh(workArea_);
    });

    AddGraphButtons(panel, layout, QStringLiteral("BitBtn1"), QStringLiteral("BitBtn7"));
    return panel;
}

// The bar under a graph area: print the chart shown, or go back to the step pages.
void GraphViews::AddGraphButtons(QWidget* panel, QBoxLayout* layout, const QString& backName,
                                 const QString& printName) {
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(2, 8, 2, 0);
    QPushButton* back = FormUi::Button(backName, QStringLiteral("&Go Back"), QString(), panel);
    QPushButton* print = FormUi::Button(printName, QStringLiteral("&Print Page"),
                                        QStringLiteral("Print the chart shown"), panel);
    for (QPushButton* b : {back, print}) b->setMinimumWidth(112);
    bar->addWidget(print);
    bar->addStretch(1);
    bar->addWidget(back);
    layout->addLayout(bar);
    connect(back, &QPushButton::clicked, this, &GraphViews::backRequested);
    connect(print, &QPushButton::clicked, this, &GraphViews::PrintGraphClick);
}

void GraphViews::SetCharts(const SystemCharts& charts) {
    charts_ = charts;
    std::fill(chartShown_.begin(), chartShown_.end(), false);
    projectChartCurrent_ = false;
}

std::optional<ChartData> GraphViews::ShownChart(int workArea) const {
    // Drawn as the report draws them.
    if (workArea == 1) {
        ChartData data = charts_.ProjectPayback;
        ApplyChartChoices(data, kProjectPaybackGraph, session_.ChartOptions);
        return data;
    }
    const int page = graphControl_->currentIndex();
    if (workArea != 2 || page < 0 || page >= int(systemChartViews_.size())) return std::nullopt;
    const int graph = graphNumbers_[size_t(page)];
    ChartData data = *ChartOfGraph(charts_, graph);
    ApplyChartChoices(data, graph, session_.ChartOptions);
    return data;
}

void GraphViews::Refresh(int workArea) {
    workArea_ = workArea;
    if (workArea == 2) {
        const int page = graphControl_->currentIndex();
        if (page < 0 || page >= int(systemChartViews_.size()) || chartShown_[size_t(page)]) return;
        FormUi::ShowChart(systemChartViews_[size_t(page)], *ShownChart(workArea));
        chartShown_[size_t(page)] = true;
    } else if (workArea == 1 && !projectChartCurrent_) {
        FormUi::ShowChart(projectChartView_, *ShownChart(workArea));
        projectChartCurrent_ = true;
    }
}

void GraphViews::ShowSystemGraph(const QString& pageName) {
    if (QWidget* page = graphControl_->findChild<QWidget*>(pageName)) graphControl_->setCurrentWidget(page);
}

void GraphViews::ShowProjectPayback() {
    graphControl2_->setCurrentIndex(0);
}

void GraphViews::ShowChoices() {
    const ChartChoices& choices = session_.ChartOptions;
    for (size_t page = 0; page < valueLists_.size(); ++page) {
        const QSignalBlocker quiet(valueLists_[page]);
        valueLists_[page]->setCurrentIndex(choices.ValueItems[size_t(graphNumbers_[page])]);
    }
    const QSignalBlocker quiet(paybackVal2_);
    paybackVal2_->setCurrentIndex(choices.ValueItems[size_t(kProjectPaybackGraph)]);
}

void GraphViews::ResetYears() {
    for (QComboBox* years : {yearsCombo_, yearsCombo2_}) {
        const QSignalBlocker quiet(years);
        years->setCurrentIndex(4);
    }
}

void GraphViews::PrintGraphClick() {
    const std::optional<ChartData> data = ShownChart(workArea_);
    if (!data) return;
    if (PrintChart) {
        PrintChart(*data);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, systemPanel_->window());
    dialog.setWindowTitle(QStringLiteral("Print Chart"));
    if (dialog.exec() != QDialog::Accepted) return;
    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    if (!painter.begin(&printer)) return;
    RenderChart(*data, painter,
                printer.pageLayout()
                    .paintRectPixels(printer.resolution())
                    .translated(-printer.pageLayout().paintRectPixels(printer.resolution()).topLeft()));
    painter.end();
}
