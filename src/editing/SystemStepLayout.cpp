// Step 3: the system definition, and the overview's system data that the results fill.
#include "editing/ProjectForm.h"

#include "editing/FormHelpers.h"
#include "editing/FormWidgets.h"
#include "settings/Session.h"

#include <QButtonGroup>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kCaptionWidth = 96; // captions of the system definition's lines
constexpr int kPointLabelWidth = 64;
constexpr int kWetBulbWidth = 64;
constexpr int kDutyEditWidth = 44;
constexpr int kPercentWidth = 14;

const char* const kWetBulbTexts[] = {"< 40",    "40 - 45", "46 - 50", "51 - 55", "56 - 60",
                                     "61 - 65", "66 - 70", "71 - 75", "76 - 80", "> 80"};

// One line of a group: a caption of fixed width, then the controls.
QHBoxLayout* Line(QWidget* line, const QString& captionName, const QString& caption, int captionWidth) {
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    QLabel* label = FormUi::Caption(captionName, caption, line);
    label->setFixedWidth(captionWidth);
    layout->addWidget(label);
    return layout;
}

QComboBox* List(const QString& name, QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    InstallKeyFilter(list, KeyFilter::Mode::Refuse, ListRefusedKeys());
    return list;
}

} // namespace

QWidget* ProjectForm::BuildStep3() {
    QWidget* page = FormUi::Panel(QStringLiteral("Step3"), this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(6);
    QWidget* definition = BuildSystemDefinition();
    QWidget* overview = BuildProjectOverview();
    layout->addWidget(definition, 1);
    layout->addWidget(overview, 1);
    showStep3Panel_.Add(1, definition);
    showStep3Panel_.Add(2, overview);
    return page;
}

QWidget* ProjectForm::BuildSystemDefinition() {
    QWidget* panel = FormUi::Panel(QStringLiteral("pnlStp3_EditSyst"), this);
    auto* outer = new QVBoxLayout(panel);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(6);
    step3Title_ =
        FormUi::Heading(QStringLiteral("lblStp3_EditSyst_Titl"), QStringLiteral("System Information"), panel);
    outer->addWidget(step3Title_);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(10);
    outer->addLayout(columns, 1);
    auto* left = new QVBoxLayout;
    left->setSpacing(8);
    auto* right = new QVBoxLayout;
    right->setSpacing(8);
    columns->addLayout(left, 0);
    columns->addLayout(right, 1);

    // System data.
    QFrame* system =
        FormUi::Section(QStringLiteral("pnlStp3_EditSyst_SystData"), QStringLiteral("System Data"), panel);
    QVBoxLayout* systemBody = FormUi::SectionBody(system);
    {
        QWidget* line = FormUi::Panel(QStringLiteral("pnlStp3_EditSyst_SystIden"), system);
        QHBoxLayout* l = Line(line, QString(), QStringLiteral("Name:"), kCaptionWidth);
        systemIndentification_ = new QLineEdit(line);
        systemIndentification_->setObjectName(QStringLiteral("SystemIndentification"));
        systemIndentification_->setMaxLength(45);
        InstallKeyFilter(systemIndentification_, KeyFilter::Mode::Refuse, TextRefusedKeys());
        l->addWidget(systemIndentification_, 1);
        systemBody->addWidget(line);
    }
    {
        QWidget* line = FormUi::Panel(QStringLiteral("pnlStp3_EditSyst_ApplType"), system);
        QHBoxLayout* l = Line(line, QString(), QStringLiteral("Type:"), kCaptionWidth);
        appType_ = List(QStringLiteral("AppType"), line);
        appType_->setMinimumWidth(180);
        l->addWidget(appType_);
        l->addStretch(1);
        systemBody->addWidget(line);
    }
    QWidget* flowLine = FormUi::Panel(QStringLiteral("pnlStp3_EditSyst_FlowType"), system);
    {
        QHBoxLayout* l = Line(flowLine, QString(), QStringLiteral("Flow Control:"), kCaptionWidth);
        fanFlowControl_ = List(QStringLiteral("FanFlowControl"), flowLine);
        pumpFlowControl_ = List(QStringLiteral("PumpFlowControl"), flowLine);
        for (QComboBox* list : {fanFlowControl_, pumpFlowControl_}) {
            list->setMinimumWidth(180);
            l->addWidget(list);
        }
        l->addStretch(1);
        systemBody->addWidget(flowLine);
    }
    QWidget* headLine = FormUi::Panel(QStringLiteral("pnlStp3_EditSyst_FlowMiniHead"), system);
    {
        QHBoxLayout* l = Line(headLine, QString(), QStringLiteral("Min. Head:"), kCaptionWidth);
        l->addWidget(NewParamEdit(36, headLine));
        minHeadExt_ = FormUi::Unit(QStringLiteral("MinHeadExt"), QStringLiteral("ft.wg."), headLine);
        l->addWidget(minHeadExt_);
        l->addStretch(1);
        systemBody->addWidget(headLine);
    }
    left->addWidget(system);

    // Motor data: two fields a line.
    QFrame* motor =
        FormUi::Section(QStringLiteral("pnlStp3_EditSyst_MotrData"), QStringLiteral("Motor Data"), panel);
    {
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(6);
        grid->setVerticalSpacing(6);
        auto caption = [&](const QString& name, const QString& text, int row, int column) {
            QLabel* label = FormUi::Caption(name, text, motor);
            if (column == 0) label->setFixedWidth(kCaptionWidth);
            grid->addWidget(label, row, column);
        };
        caption(QString(), QStringLiteral("Power:"), 0, 0);
        grid->addWidget(NewParamEdit(8, motor), 0, 1);
        powerLabel01_ = FormUi::Unit(QStringLiteral("Power_Label_01"), QStringLiteral("HP"), motor);
        grid->addWidget(powerLabel01_, 0, 2);
        caption(QString(), QStringLiteral("Voltage:"), 0, 3);
        voltageClass_ = List(QStringLiteral("VoltageClass"), motor);
        voltageClass_->addItems({QStringLiteral("208"), QStringLiteral("240"), QStringLiteral("480")});
        voltageClass_->setFixedWidth(72);
        grid->addWidget(voltageClass_, 0, 4);
        grid->addWidget(FormUi::Unit(QString(), QStringLiteral("V"), motor), 0, 5);
        caption(QStringLiteral("lblStp3_EditSyst_MotrEffc"), QStringLiteral("Efficiency:"), 1, 0);
        grid->addWidget(NewParamEdit(10, motor), 1, 1);
        grid->addWidget(FormUi::Unit(QString(), QStringLiteral("%"), motor), 1, 2);
        caption(QStringLiteral("lblStp3_EditSyst_DrivMotrEffc"), QStringLiteral("On Drive:"), 1, 3);
        ParameterEdit* driveEfficiency = NewParamEdit(93, motor);
        driveEfficiency->setToolTip(QStringLiteral("Motor efficiency when the motor runs from the drive"));
        grid->addWidget(driveEfficiency, 1, 4);
        grid->addWidget(FormUi::Unit(QString(), QStringLiteral("%"), motor), 1, 5);
        caption(QString(), QStringLiteral("FLA:"), 2, 0);
        grid->addWidget(NewParamEdit(9, motor), 2, 1);
        grid->addWidget(FormUi::Unit(QString(), QStringLiteral("A"), motor), 2, 2);
        grid->setColumnStretch(6, 1);
        FormUi::SectionBody(motor)->addLayout(grid);
    }
    left->addWidget(motor);

    // Drive data.
    QLabel* driveTitle = nullptr;
    QFrame* drive = FormUi::Section(QStringLiteral("pnlStp3_EditSyst_DrivDataFram"),
                                    QStringLiteral("Adjustable Speed Drive Data"), panel, &driveTitle);
    driveTitle->setObjectName(QStringLiteral("lblStp3_EditSyst_DrivData"));
    {
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(6);
        grid->setVerticalSpacing(6);
        auto amount = [&](const QString& caption, int n, int currency, int row, int column) {
            QLabel* label = FormUi::Caption(QString(), caption, drive);
            if (column == 0) label->setFixedWidth(kCaptionWidth);
            grid->addWidget(label, row, column);
            if (currency > 0) {
                QLabel* symbol =
                    FormUi::Unit(QStringLiteral("Curr_%1").arg(currency, 2, 10, QLatin1Char('0')),
                                 QStringLiteral("$"), drive);
                symbol->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                currencyLabels_[size_t(currency - 1)] = symbol;
                grid->addWidget(symbol, row, column + 1);
            }
            ParameterEdit* edit = NewParamEdit(n, drive);
            grid->addWidget(edit, row, column + 2);
            return edit;
        };
        amount(QStringLiteral("Drive Cost:"), 12, 5, 0, 0);
        amount(QStringLiteral("Install Cost:"), 14, 6, 0, 3);
        amount(QStringLiteral("Utility Rebate:"), 13, 7, 1, 0)
            ->setToolTip(QStringLiteral("Utility rebate per kW or kVA of demand reduction"));
        amount(QStringLiteral("# Systems:"), 15, 0, 1, 3);
        grid->setColumnStretch(6, 1);
        FormUi::SectionBody(drive)->addLayout(grid);
    }
    left->addWidget(drive);

    // The drive selection is carried with a system but never shown.
    QFrame* selection = FormUi::Section(QStringLiteral("pnlStp3_EditSyst_DrivSele"),
                                        QStringLiteral("Drive Selection"), panel);
    {
        QWidget* line = FormUi::Panel(QString(), selection);
        QHBoxLayout* l = Line(line, QString(), QStringLiteral("Catalog #:"), kCaptionWidth);
        catNumber_ = new QLineEdit(line);
        catNumber_->setObjectName(QStringLiteral("CatNumber"));
        catNumber_->setMaxLength(45);
        InstallKeyFilter(catNumber_, KeyFilter::Mode::Refuse, TextRefusedKeys());
        l->addWidget(catNumber_, 1);
        FormUi::SectionBody(selection)->addWidget(line);
        autoSearch_ = new QCheckBox(QStringLiteral("Automatic catalog reference"), selection);
        autoSearch_->setObjectName(QStringLiteral("AutoSearch"));
        bypassOption_ = new QCheckBox(QStringLiteral("Bypass required"), selection);
        bypassOption_->setObjectName(QStringLiteral("Bypass_Option"));
        auto* info =
            FormUi::Label(QStringLiteral("DriveDimInfo"), QStringLiteral("Drive Information"), selection);
        for (QWidget* w : std::initializer_list<QWidget*>{autoSearch_, bypassOption_, info})
            FormUi::SectionBody(selection)->addWidget(w);
    }
    selection->hide();
    left->addWidget(selection);

    // Incentive.
    QFrame* incentive = FormUi::Section(QStringLiteral("pnlStp3_EditSyst_UtilMotrPowrRebt"),
                                        QStringLiteral("Incentive"), panel);
    {
        QWidget* line = FormUi::Panel(QString(), incentive);
        QHBoxLayout* l = Line(line, QString(), QStringLiteral("Utility Incentive:"), kCaptionWidth + 12);
        l->addWidget(NewParamEdit(92, line));
        incentiveUnit_ = List(QStringLiteral("cboStp3_EditSyst_UtilMotrPowrRebt_Unit"), line);
        incentiveUnit_->setMinimumWidth(100);
        l->addWidget(incentiveUnit_);
        l->addStretch(1);
        FormUi::SectionBody(incentive)->addWidget(line);
        auto* interval = new QHBoxLayout;
        interval->setContentsMargins(kCaptionWidth + 18, 0, 0, 0);
        interval->setSpacing(14);
        incentiveOneTime_ = new QRadioButton(QStringLiteral("One-time"), incentive);
        incentiveOneTime_->setObjectName(QStringLiteral("rdoStp3_EditSyst_UtilMotrPowrRebtIntr_OneTime"));
        incentiveYearly_ = new QRadioButton(QStringLiteral("Yearly"), incentive);
        incentiveYearly_->setObjectName(QStringLiteral("rdoStp3_EditSyst_UtilMotrPowrRebtIntr_Yrly"));
        auto* group = new QButtonGroup(incentive);
        group->addButton(incentiveOneTime_);
        group->addButton(incentiveYearly_);
        incentiveOneTime_->setChecked(true);
        interval->addWidget(incentiveOneTime_);
        interval->addWidget(incentiveYearly_);
        interval->addStretch(1);
        FormUi::SectionBody(incentive)->addLayout(interval);
    }
    left->addWidget(incentive);
    left->addStretch(1);

    // Hours of operation.
    QFrame* hours = FormUi::Section(QStringLiteral("pnlStp3_EditSyst_HorsOfOper"),
                                    QStringLiteral("Hours of Operation"), panel);
    {
        auto* modes = new QHBoxLayout;
        modes->setSpacing(6);
        yearSelect1_ = new QRadioButton(QStringLiteral("1"), hours);
        yearSelect1_->setObjectName(QStringLiteral("YearSelect1"));
        yearSelect1_->setToolTip(QStringLiteral("Enter operation time in hours, days and weeks"));
        yearSelect2_ = new QRadioButton(QStringLiteral("2"), hours);
        yearSelect2_->setObjectName(QStringLiteral("YearSelect2"));
        yearSelect2_->setToolTip(QStringLiteral("Enter operation time in total yearly hours"));
        auto* group = new QButtonGroup(hours);
        group->addButton(yearSelect1_);
        group->addButton(yearSelect2_);
        yearSelect1_->setChecked(true);
        modes->addWidget(yearSelect1_);
        modes->addWidget(FormUi::Label(QString(), QStringLiteral("hours, days and weeks"), hours, "note"));
        modes->addSpacing(18);
        modes->addWidget(yearSelect2_);
        modes->addWidget(FormUi::Label(QString(), QStringLiteral("hours per year"), hours, "note"));
        modes->addStretch(1);
        FormUi::SectionBody(hours)->addLayout(modes);

        QWidget* hrs1 = FormUi::Panel(QStringLiteral("Hrs1"), hours);
        auto* grid = new QGridLayout(hrs1);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(6);
        grid->setVerticalSpacing(6);
        // The captions of both modes line up.
        const int captionWidth =
            hours->fontMetrics().horizontalAdvance(QStringLiteral("Weeks per Year:")) + 6;
        auto field = [&](const QString& caption, int n, const QString& unit, int row, int column) {
            QLabel* label = FormUi::Caption(QString(), caption, hrs1);
            if (column == 0) label->setFixedWidth(captionWidth);
            grid->addWidget(label, row, column);
            grid->addWidget(NewParamEdit(n, hrs1, 44), row, column + 1);
            grid->addWidget(FormUi::Unit(QString(), unit, hrs1), row, column + 2);
        };
        field(QStringLiteral("Hours per Day:"), 1, QStringLiteral("Hours"), 0, 0);
        field(QStringLiteral("Days per Week:"), 2, QStringLiteral("Days"), 0, 3);
        field(QStringLiteral("Weeks per Year:"), 3, QStringLiteral("Weeks"), 1, 0);
        grid->setColumnMinimumWidth(3, 120);
        grid->setColumnStretch(6, 1);
        QWidget* hrs2 = FormUi::Panel(QStringLiteral("Hrs2"), hours);
        auto* line = new QHBoxLayout(hrs2);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        QLabel* yearCaption = FormUi::Caption(QString(), QStringLiteral("Hours per Year:"), hrs2);
        yearCaption->setFixedWidth(captionWidth);
        line->addWidget(yearCaption);
        line->addWidget(NewParamEdit(37, hrs2, 60));
        line->addWidget(FormUi::Unit(QString(), QStringLiteral("Hours"), hrs2));
        line->addStretch(1);
        FormUi::SectionBody(hours)->addWidget(hrs1);
        FormUi::SectionBody(hours)->addWidget(hrs2);
        showHoursMode_.Add(1, hrs1);
        showHoursMode_.Add(2, hrs2);
        connect(yearSelect1_, &QRadioButton::toggled, this, [this](bool on) {
            if (on) ShowHoursMode(1);
        });
        connect(yearSelect2_, &QRadioButton::toggled, this, [this](bool on) {
            if (on) ShowHoursMode(2);
        });
    }
    right->addWidget(hours);
    right->addWidget(BuildDutyCycleGroup(), 1);

    // The application layouts.
    showApplicationLayout_.Add(2, flowLine);
    showApplicationLayout_.Add(2, fanFlowControl_);
    showApplicationLayout_.Add(3, flowLine);
    showApplicationLayout_.Add(3, pumpFlowControl_);
    showApplicationLayout_.Add(3, headLine);
    for (QLabel* label : panel->findChildren<QLabel*>())
        if (label->objectName().startsWith(QStringLiteral("lblStp3_EditSyst_WetBulbTemp")))
            showApplicationLayout_.Add(4, label);

    connect(appType_, &QComboBox::currentIndexChanged, this, [this] { ApplyApplicationLayout(); });
    connect(incentiveUnit_, &QComboBox::currentIndexChanged, this, [this] { IncentiveUnitChange(); });
    return panel;
}

QWidget* ProjectForm::BuildDutyCycleGroup() {
    QFrame* group =
        FormUi::Section(QStringLiteral("pnlStp3_EditSyst_DutyCycl"), QStringLiteral("Duty Cycle"), this);
    auto* body = new QHBoxLayout;
    body->setSpacing(14);
    FormUi::SectionBody(group)->addLayout(body, 1);

    // Columns: point label, wet-bulb temperature (cooling towers), alternate rate, flow and time.
    auto* table = new QGridLayout;
    table->setHorizontalSpacing(6);
    table->setVerticalSpacing(3);
    body->addLayout(table);
    const int timeOffset = kDutyEditWidth + 4 + kPercentWidth + 8; // where the time edit starts in a row
    auto flowTimeLine = [&](QWidget* first, QWidget* second) {
        auto* line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        if (first) {
            first->setFixedWidth(timeOffset);
            line->addWidget(first);
        } else {
            line->addSpacing(timeOffset);
        }
        line->addWidget(second);
        line->addStretch(1);
        return line;
    };

    QLabel* pointHeader = FormUi::Label(QStringLiteral("lblStp3_EditSyst_FlowPercLabl"), QString(), group);
    pointHeader->setFixedWidth(kPointLabelWidth);
    table->addWidget(pointHeader, 0, 0);
    QLabel* wetBulbHeader = FormUi::Label(QStringLiteral("lblStp3_EditSyst_WetBulbTemp"),
                                          QStringLiteral("Wet Bulb Temp. (F)"), group);
    wetBulbHeader->setWordWrap(true);
    wetBulbHeader->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    wetBulbHeader->setFixedWidth(kWetBulbWidth);
    table->addWidget(wetBulbHeader, 0, 1, Qt::AlignBottom);
    QLabel* altHeader = FormUi::Label(QString(), QStringLiteral("Alt."), group);
    altHeader->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    altHeader->setToolTip(QStringLiteral("Check to select off-peak/alternate rate"));
    table->addWidget(altHeader, 0, 2, Qt::AlignBottom);
    table->addLayout(flowTimeLine(FormUi::Label(QString(), QStringLiteral("Flow"), group),
                                  FormUi::Label(QString(), QStringLiteral("Time"), group)),
                     0, 3, Qt::AlignBottom);

    for (int i = 1; i <= kDutyRows; ++i) {
        auto* label = new QComboBox(group);
        label->setObjectName(QStringLiteral("ccbStp3_EditSyst_FlowPercLabl%1").arg(i));
        label->setEditable(true);
        label->setFixedWidth(kPointLabelWidth);
        label->setToolTip(QStringLiteral("Name of this operating point"));
        InstallKeyFilter(label, KeyFilter::Mode::Refuse, LabelRefusedKeys());
        table->addWidget(label, i, 0);
        QLabel* wetBulb = FormUi::Label(QStringLiteral("lblStp3_EditSyst_WetBulbTemp%1").arg(i),
                                        QString::fromLatin1(kWetBulbTexts[i - 1]), group, "unit");
        wetBulb->setFixedWidth(kWetBulbWidth);
        wetBulb->setAlignment(Qt::AlignCenter);
        table->addWidget(wetBulb, i, 1);
        auto* alt = new QCheckBox(group);
        alt->setObjectName(QStringLiteral("Peak%1").arg(110 - 10 * i));
        alt->setToolTip(QStringLiteral("Check to select off-peak/alternate rate"));
        table->addWidget(alt, i, 2, Qt::AlignCenter);

        QWidget* flowTime =
            FormUi::Panel(QStringLiteral("pnlStp3_EditSyst_FlowPercAndFlowTime%1").arg(i), group);
        auto* ft = new QHBoxLayout(flowTime);
        ft->setContentsMargins(0, 0, 0, 0);
        ft->setSpacing(4);
        ParameterEdit* flow = NewParamEdit(25 + i, flowTime, kDutyEditWidth);
        flow->setToolTip(QStringLiteral("Enter flow rate in percentage"));
        ft->addWidget(flow);
        QLabel* flowUnit = FormUi::Unit(QString(), QStringLiteral("%"), flowTime);
        flowUnit->setFixedWidth(kPercentWidth);
        ft->addWidget(flowUnit);
        ft->addSpacing(4);
        ParameterEdit* time = NewParamEdit(15 + i, flowTime, kDutyEditWidth);
        time->setToolTip(QStringLiteral("Enter duty cycle percentage, total 100%"));
        ft->addWidget(time);
        ft->addWidget(FormUi::Unit(QString(), QStringLiteral("%"), flowTime));
        ft->addStretch(1);
        table->addWidget(flowTime, i, 3);
    }

    // The total under the time column.
    QLabel* rule = FormUi::Label(QString(), QStringLiteral("______ +"), group, "unit");
    table->addLayout(flowTimeLine(nullptr, rule), kDutyRows + 1, 3);
    totalDutyCycle_ = FormUi::Label(QStringLiteral("TotalDutyCycle"), QStringLiteral("100%"), group, "total");
    totalDutyCycle_->setFixedWidth(kDutyEditWidth);
    totalDutyCycle_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    table->addLayout(flowTimeLine(nullptr, totalDutyCycle_), kDutyRows + 2, 3);
    duplicateLabel_ = FormUi::Label(QStringLiteral("DuplicateLabel"), QString(), group, "warning");
    table->addWidget(duplicateLabel_, kDutyRows + 2, 0, 1, 3, Qt::AlignLeft | Qt::AlignVCenter);
    table->setRowStretch(kDutyRows + 3, 1);

    // The chart and its buttons.
    auto* chartColumn = new QVBoxLayout;
    chartColumn->setSpacing(6);
    dutyChart_ = new QChartView(group);
    dutyChart_->setObjectName(QStringLiteral("DutyChart"));
    dutyChart_->setRenderHint(QPainter::Antialiasing);
    dutyChart_->setMinimumSize(200, 200);
    dutyChart_->setBackgroundBrush(Qt::white);
    chartColumn->addWidget(dutyChart_, 1);
    auto* buttons = new QHBoxLayout;
    QPushButton* restore =
        FormUi::Button(QStringLiteral("RestoreButton"), QStringLiteral("Restore"),
                       QStringLiteral("Restore default values for Duty Cycle percentages"), group);
    dutyCycleButton_ = FormUi::Button(QStringLiteral("DutyCycleButton"), QStringLiteral("Graph"),
                                      QStringLiteral("Enlarge duty cycle graph"), group);
    buttons->addStretch(1);
    buttons->addWidget(restore);
    buttons->addWidget(dutyCycleButton_);
    chartColumn->addLayout(buttons);
    body->addLayout(chartColumn, 1);

    connect(restore, &QPushButton::clicked, this, &ProjectForm::RestoreDutyCycle);
    connect(dutyCycleButton_, &QPushButton::clicked, this, [this] {
        LeaveFocusedEdit();
        if (!CheckDutyCycle(false)) return;
        CommitProjectData();
        ShowSystemGraph(QStringLiteral("tasGrph_Syst_DutyCycl"));
    });
    return group;
}

QWidget* ProjectForm::BuildProjectOverview() {
    // The overview of a multi-system project; its systems tree joins later. The system data and the
    // duty-cycle table that a results fill writes are already here.
    QWidget* panel = FormUi::Panel(QStringLiteral("pnlStp3_ProjMgmt"), this);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FormUi::Heading(QString(), QStringLiteral("Project Overview"), panel));
    auto* counter = new QHBoxLayout;
    counter->addWidget(FormUi::Label(
        QString(), QStringLiteral("Number of systems currently defined in this project:"), panel));
    systemCounterLabel_ =
        FormUi::Label(QStringLiteral("SystemCounterLabel"), QStringLiteral("0"), panel, "value");
    counter->addWidget(systemCounterLabel_);
    counter->addStretch(1);
    layout->addLayout(counter);

    QWidget* data = FormUi::Panel(QStringLiteral("ttsMainSystemData"), panel);
    auto* grid = new QGridLayout(data);
    int row = 0;
    auto value = [&](const QString& caption, const QString& name, const QString& captionName = {}) {
        grid->addWidget(FormUi::Caption(captionName, caption, data), row, 0);
        grid->addWidget(ResultLabel(name, data), row, 1);
        ++row;
    };
    value(QStringLiteral("Name:"), QStringLiteral("lblStp3_ProjMgmt_SystIden_Valu"));
    value(QStringLiteral("Type:"), QStringLiteral("lblStp3_ProjMgmt_ApplType_Valu"));
    value(QStringLiteral("Flow Control:"), QStringLiteral("lblStp3_ProjMgmt_FlowType_Valu"));
    value(QStringLiteral("Minimum Head:"), QStringLiteral("lblStp3_ProjMgmt_FlowMiniHead_Valu"));
    value(QStringLiteral("Power:"), QStringLiteral("lblStp3_ProjMgmt_MotrPowr_Valu"));
    value(QStringLiteral("Efficiency:"), QStringLiteral("lblStp3_ProjMgmt_MotrEffc_Valu"),
          QStringLiteral("lblStp3_ProjMgmt_MotrEffc"));
    value(QStringLiteral("On Drive:"), QStringLiteral("lblStp3_ProjMgmt_DrivMotrEffc_Valu"),
          QStringLiteral("lblStp3_ProjMgmt_DrivMotrEffc"));
    value(QStringLiteral("Voltage:"), QStringLiteral("lblStp3_ProjMgmt_MotrVltg_Valu"));
    value(QStringLiteral("FLA:"), QStringLiteral("lblStp3_ProjMgmt_MotrFla_Valu"));
    grid->addWidget(FormUi::Label(QStringLiteral("lblStp3_ProjMgmt_DrivData"),
                                  QStringLiteral("Adjustable Speed Drive Data:"), data, "section"),
                    row++, 0, 1, 2);
    value(QStringLiteral("Drive Cost:"), QStringLiteral("lblStp3_ProjMgmt_DrivPric_Valu"));
    value(QStringLiteral("Install Cost:"), QStringLiteral("lblStp3_ProjMgmt_DrivInstCost_Valu"));
    value(QStringLiteral("Utility Rebate:"), QStringLiteral("lblStp3_ProjMgmt_UtilDmndChrgRebt_Valu"));
    value(QStringLiteral("# Systems:"), QStringLiteral("lblStp3_ProjMgmt_NumbOfSyst_Valu"));
    value(QStringLiteral("Catalog #:"), QStringLiteral("lblStp3_ProjMgmt_CataNumb_Valu"));
    {
        QLabel* caption = FormUi::Caption(QStringLiteral("lblStp3_ProjMgmt_HorsPerDayOrYear"),
                                          QStringLiteral("Hours per Day:"), data);
        resultLabels_.insert(caption->objectName(), caption);
        grid->addWidget(caption, row, 0);
        grid->addWidget(ResultLabel(QStringLiteral("lblStp3_ProjMgmt_HorsPerDayOrYear_Valu"), data), row++,
                        1);
    }
    value(QStringLiteral("Days per Week:"), QStringLiteral("lblStp3_ProjMgmt_DaysPerWeek_Valu"));
    value(QStringLiteral("Weeks per Year:"), QStringLiteral("lblStp3_ProjMgmt_WeekPerYear_Valu"));
    value(QStringLiteral("Utility Incentive:"), QStringLiteral("lblStp3_ProjMgmt_UtilMotrPowrRebt_Valu"));

    // The duty-cycle table.
    auto* table = new QVBoxLayout;
    table->setSpacing(2);
    for (int i = 1; i <= kDutyRows; ++i) {
        QWidget* rowPanel =
            FormUi::Panel(QStringLiteral("pnlStp3_ProjMgmt_FlowPercAndFlowTime%1").arg(i), data);
        auto* l = new QHBoxLayout(rowPanel);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(FormUi::Label(QStringLiteral("lblStp3_ProjMgmt_DutyCycl%1").arg(i),
                                   QStringLiteral("%1.").arg(i, 2, 10, QLatin1Char('0')), rowPanel));
        for (const QString& name : {QStringLiteral("lblStp3_ProjMgmt_FlowPerc%1_Valu"),
                                    QStringLiteral("lblStp3_ProjMgmt_FlowTime%1_Valu"),
                                    QStringLiteral("lblStp3_ProjMgmt_FlowPercLabl%1_Valu"),
                                    QStringLiteral("lblStp3_ProjMgmt_UtilAltrRate%1_Valu")})
            l->addWidget(FormUi::Label(name.arg(i), QString(), rowPanel, "value"));
        table->addWidget(rowPanel);
    }
    grid->addLayout(table, 0, 2, row, 1);
    grid->setColumnStretch(3, 1);
    layout->addWidget(data);
    layout->addStretch(1);

    // The drive selection of the overview is never shown either.
    QWidget* selection = FormUi::Panel(QStringLiteral("pnlStp3_ProjMgmt_DrivSele"), panel);
    selection->hide();
    return panel;
}
