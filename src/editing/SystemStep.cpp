// Step 3: the system definition, its field exits with their range checks and estimates, and the
// transfers between the form and a system.
#include "editing/SystemStep.h"

#include "engine/DetailedEstimate.h"

#include "editing/DetailedInputsPanel.h"
#include "editing/DutyCycleGroup.h"
#include "editing/FormHelpers.h"
#include "editing/FormWidgets.h"
#include "editing/ParameterEdits.h"
#include "editing/SystemEstimates.h"
#include "engine/UnitConversion.h"
#include "files/ProjectFileOpen.h"
#include "results/ListItems.h"
#include "settings/Session.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kCaptionWidth = 96; // captions of the system definition's lines
constexpr int kPower = 8, kFla = 9, kEfficiency = 10, kDriveCost = 12, kIncentive = 92, kDriveEfficiency = 93;
constexpr int kFirstTime = 16, kFirstFlow = 26, kLastDuty = 35;
constexpr float kIncentivePerPowerUnitMax = 250;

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

// Halves go to the even neighbour, as the system's whole-number fields are stored.
uint16_t Whole(float value) {
    const double v = std::nearbyint(double(value));
    return uint16_t(std::clamp(v, 0.0, 65535.0));
}

// The same rounding for the whole amounts kept as real numbers.
float Rounded(float value) {
    return float(std::nearbyint(double(value)));
}

} // namespace

SystemStep::SystemStep(Session& session, ParameterEditSet& edits, QObject* parent)
    : QObject(parent), session_(session), edits_(edits), duty_(new DutyCycleGroup(session, edits, this)) {
    connect(duty_, &DutyCycleGroup::restoreRequested, this, &SystemStep::RestoreDutyCycle);
    connect(duty_, &DutyCycleGroup::graphRequested, this, &SystemStep::dutyGraphRequested);
    duty_->SetStaticShare([this] {
        // The system as the form shows it now, stored or not.
        EnergySystem shown;
        shown.SetAppType(SelectedItemData(appType_, 0));
        if (ParameterEdit* minHead = edits_.ParamEdit(36)) shown.SetMinHead(minHead->Number());
        if (detailedInputs_) shown.SetDetailed(detailedInputs_->Inputs());
        return Energy::Detailed::StaticShare(shown);
    });
}

QWidget* SystemStep::BuildPanel(QWidget* parent) {
    QWidget* panel = FormUi::Panel(QStringLiteral("pnlStp3_EditSyst"), parent);
    auto* outer = new QVBoxLayout(panel);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(6);
    outer->addWidget(FormUi::Heading(QStringLiteral("lblStp3_EditSyst_Titl"),
                                     QStringLiteral("System Information"), panel));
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
    // A line of the system data: its panel with the caption, then what the caller adds.
    auto systemLine = [&](const QString& name, const QString& caption) {
        QWidget* line = FormUi::Panel(name, system);
        systemBody->addWidget(line);
        return std::make_pair(line, Line(line, QString(), caption, kCaptionWidth));
    };
    {
        auto [line, l] = systemLine(QStringLiteral("pnlStp3_EditSyst_SystIden"), QStringLiteral("Name:"));
        systemIndentification_ = new QLineEdit(line);
        systemIndentification_->setObjectName(QStringLiteral("SystemIndentification"));
        systemIndentification_->setMaxLength(45);
        InstallFileTextFilter(systemIndentification_, TextRefusedKeys());
        l->addWidget(systemIndentification_, 1);
    }
    {
        auto [line, l] = systemLine(QStringLiteral("pnlStp3_EditSyst_ApplType"), QStringLiteral("Type:"));
        appType_ = List(QStringLiteral("AppType"), line);
        appType_->setMinimumWidth(180);
        l->addWidget(appType_);
        l->addStretch(1);
    }
    auto [flowLine, flowLayout] =
        systemLine(QStringLiteral("pnlStp3_EditSyst_FlowType"), QStringLiteral("Flow Control:"));
    fanFlowControl_ = List(QStringLiteral("FanFlowControl"), flowLine);
    pumpFlowControl_ = List(QStringLiteral("PumpFlowControl"), flowLine);
    flowCaption_ = flowLine->findChild<QLabel*>();
    flowCaption_->setBuddy(fanFlowControl_);
    for (QComboBox* list : {fanFlowControl_, pumpFlowControl_}) {
        list->setMinimumWidth(180);
        flowLayout->addWidget(list);
    }
    flowLayout->addStretch(1);
    auto [headLine, headLayout] =
        systemLine(QStringLiteral("pnlStp3_EditSyst_FlowMiniHead"), QStringLiteral("Min. Head:"));
    headLayout->addWidget(edits_.NewParamEdit(36, headLine));
    minHeadExt_ = FormUi::Unit(QStringLiteral("MinHeadExt"), QStringLiteral("ft.wg."), headLine);
    headLayout->addWidget(minHeadExt_);
    headLayout->addStretch(1);
    detailedInputs_ = new DetailedInputsPanel(system);
    systemBody->addWidget(detailedInputs_);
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
        grid->addWidget(edits_.NewParamEdit(8, motor), 0, 1);
        powerLabel01_ = FormUi::Unit(QStringLiteral("Power_Label_01"), QStringLiteral("HP"), motor);
        grid->addWidget(powerLabel01_, 0, 2);
        caption(QString(), QStringLiteral("Voltage:"), 0, 3);
        voltageClass_ = List(QStringLiteral("VoltageClass"), motor);
        voltageClass_->addItems({QStringLiteral("208"), QStringLiteral("240"), QStringLiteral("480")});
        voltageClass_->setFixedWidth(72);
        grid->addWidget(voltageClass_, 0, 4);
        grid->addWidget(FormUi::Unit(QString(), QStringLiteral("V"), motor), 0, 5);
        caption(QStringLiteral("lblStp3_EditSyst_MotrEffc"), QStringLiteral("Efficiency:"), 1, 0);
        grid->addWidget(edits_.NewParamEdit(10, motor), 1, 1);
        grid->addWidget(FormUi::Unit(QString(), QStringLiteral("%"), motor), 1, 2);
        caption(QStringLiteral("lblStp3_EditSyst_DrivMotrEffc"), QStringLiteral("On Drive:"), 1, 3);
        ParameterEdit* driveEfficiency = edits_.NewParamEdit(93, motor);
        driveEfficiency->setToolTip(QStringLiteral("Motor efficiency when the motor runs from the drive"));
        grid->addWidget(driveEfficiency, 1, 4);
        grid->addWidget(FormUi::Unit(QString(), QStringLiteral("%"), motor), 1, 5);
        caption(QString(), QStringLiteral("FLA:"), 2, 0);
        grid->addWidget(edits_.NewParamEdit(9, motor), 2, 1);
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
                currencyLabels_[size_t(currency - 5)] = symbol;
                grid->addWidget(symbol, row, column + 1);
            }
            ParameterEdit* edit = edits_.NewParamEdit(n, drive);
            grid->addWidget(edit, row, column + 2);
            return edit;
        };
        amount(QStringLiteral("Drive Cost:"), 12, 5, 0, 0);
        amount(QStringLiteral("Install Cost:"), 14, 6, 0, 3);
        amount(QStringLiteral("Utility Rebate:"), 13, 7, 1, 0)
            ->setToolTip(QStringLiteral("Utility rebate per kW or kVA of demand reduction, for the whole "
                                        "project: every system calculated takes it"));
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
        InstallFileTextFilter(catNumber_, TextRefusedKeys());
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
        l->addWidget(edits_.NewParamEdit(92, line));
        incentiveUnit_ = List(QStringLiteral("cboStp3_EditSyst_UtilMotrPowrRebt_Unit"), line);
        incentiveUnit_->setMinimumWidth(100);
        incentiveUnit_->setAccessibleName(QStringLiteral("Utility incentive unit"));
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
            grid->addWidget(edits_.NewParamEdit(n, hrs1, 44), row, column + 1);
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
        line->addWidget(edits_.NewParamEdit(37, hrs2, 60));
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
    right->addWidget(duty_->BuildGroup(panel), 1);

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
    // Only the person's choice: a system shown brings its own current with its voltage.
    connect(voltageClass_, &QComboBox::activated, this, [this] { VoltageClassChange(); });
    ShowHoursMode(1);
    return panel;
}

bool SystemStep::InitializeControlArrays(QWidget* root) {
    return duty_->InitializeControlArrays(root);
}

void SystemStep::FillLists() {
    for (const ListItem& item : ApplicationItems()) AddListItem(appType_, item.Text, item.Data);
    const CustomMethodTexts custom = CustomMethodNames(session_);
    for (const ListItem& item : FanFlowControlItems(custom))
        AddListItem(fanFlowControl_, item.Text, item.Data);
    for (const ListItem& item : PumpFlowControlItems(custom))
        AddListItem(pumpFlowControl_, item.Text, item.Data);
    {
        const QSignalBlocker quiet(incentiveUnit_);
        for (const ListItem& item : IncentiveUnitItems(session_))
            AddListItem(incentiveUnit_, item.Text, item.Data);
    }
    session_.OnCustomMethodNamesChanged = [this](const QString& c1, const QString& c2) {
        SetCustomMethodNames(c1, c2);
    };
    session_.OnIncentiveUnitTextsChanged = [this](const QString& perPowerUnit, const QString& perSystem) {
        SetIncentiveUnitTexts(perPowerUnit, perSystem);
    };
    duty_->AddEmptyPointLabels();
}

void SystemStep::SetCustomMethodNames(const QString& custom1, const QString& custom2) {
    for (QComboBox* list : {fanFlowControl_, pumpFlowControl_}) {
        RenameItemOfData(list, fcCustom1, custom1);
        RenameItemOfData(list, fcCustom2, custom2);
    }
}

void SystemStep::SetIncentiveUnitTexts(const QString& perPowerUnit, const QString& perSystem) {
    RenameItemOfData(incentiveUnit_, iuPerPowerUnit, perPowerUnit);
    RenameItemOfData(incentiveUnit_, iuPerSystem, perSystem);
}

void SystemStep::ShowUnits(const QString& currency, const QString& pressureUnits, const QString& powerUnits) {
    for (QLabel* label : currencyLabels_) label->setText(currency);
    minHeadExt_->setText(pressureUnits);
    detailedInputs_->ShowPressureUnit(pressureUnits);
    powerLabel01_->setText(powerUnits);
}

void SystemStep::SetDutyGraphVisible(bool visible) {
    duty_->SetGraphButtonVisible(visible);
}

void SystemStep::ShowLoadedIncentive(const ProjectFileInfo& in) {
    incentiveOneTime_->setChecked(in.IncentiveOneTime != 0);
    incentiveYearly_->setChecked(in.IncentiveOneTime == 0);
    ShowIncentiveUnit(in.IncentiveUnit);
}

// ---- Field entry and exit -----------------------------------------------------------------------

bool SystemStep::eventFilter(QObject* watched, QEvent* event) {
    if (auto* edit = qobject_cast<ParameterEdit*>(watched)) {
        if (event->type() == QEvent::FocusIn && enteredEdit_ != edit) {
            if (enteredEdit_) ParamEditLeft(enteredEdit_);
            ParamEditEntered(edit);
        } else if (event->type() == QEvent::FocusOut && enteredEdit_ == edit) {
            // Another window coming up does not leave the field.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) ParamEditLeft(edit);
        }
    }
    return QObject::eventFilter(watched, event);
}

void SystemStep::LeaveFocusedEdit() {
    if (enteredEdit_) ParamEditLeft(enteredEdit_);
}

void SystemStep::ParamEditEntered(ParameterEdit* edit) {
    enteredEdit_ = edit;
    textOnEntryOf_ = edit;
    textOnEntry_ = edit->text();
    const Parameters::ParameterRegistry& params = session_.Params;
    switch (edit->Tag()) {
    case kPower:
        powerOnEntry_ = float(params.EditValue(kPower, 0));
        break;
    case kFla:
        flaOnEntry_ = float(params.EditValue(kFla, 0));
        break;
    case kEfficiency:
    case kDriveEfficiency:
        efficiencyOnEntry_ = float(params.EditValue(kEfficiency, 0));
        break;
    case kDriveCost:
    case kIncentive:
        costOnEntry_ = float(params.EditValue(kDriveCost, 0));
        break;
    default:
        break;
    }
}

void SystemStep::ParamEditLeft(ParameterEdit* edit) {
    if (enteredEdit_ == edit) enteredEdit_ = nullptr;
    float value = 0;
    if (!CheckParameterRange(edit, value)) return;
    const Parameters::ParameterRegistry& params = session_.Params;
    const int n = edit->Tag();
    switch (n) {
    case kPower:
        if (value != powerOnEntry_) {
            catalogOverrideFlag_ = false;
            powerOnEntry_ = value;
            EstimateMotorEfficiencyFromPower();
            if (EstimateMotorCurrentFromPower()) flaTyped_ = false;
            flaOnEntry_ = float(params.EditValue(kFla, 0));
        }
        break;
    case kFla:
        if (value != flaOnEntry_) {
            catalogOverrideFlag_ = false;
            powerOnEntry_ = float(params.EditValue(kPower, 0));
            flaTyped_ = true;
        }
        break;
    case kEfficiency:
    case kDriveEfficiency:
        if (value != efficiencyOnEntry_) catalogOverrideFlag_ = true;
        break;
    case kDriveCost:
    case kIncentive:
        if (value != costOnEntry_) catalogOverrideFlag_ = true;
        break;
    default:
        if (n >= kFirstTime && n <= kLastDuty) CheckDutyCycle(true);
        break;
    }
}

bool SystemStep::CheckParameterRange(ParameterEdit* edit, float& value) {
    if (!edit) return false;
    const int n = edit->Tag();
    Parameters::ParameterRegistry& params = session_.Params;
    const Parameters::Parameter* p = params.Param(n);
    if (!p || !p->Registered) return false;

    float max = params.ParamMax(n);
    if (n == kPower && session_.Project.MetricPower())
        max = float(UnitConversion::HpToKw(UnitConversion::kRatingFactorCode, max));
    if (n == kIncentive && SelectedItemData(incentiveUnit_, 0) == iuPerPowerUnit)
        max = kIncentivePerPowerUnitMax;

    // The edits take numbers with a decimal point only: "0,08" (a grouping or a decimal comma) is no
    // number at all, not 8. The edit gets back what it held.
    if (edit->text().contains(QLatin1Char(','))) {
        session_.Desktop().Beep();
        edit->setText(edit == textOnEntryOf_ ? textOnEntry_ : QString::fromStdString(params.ParamText(n)));
    }
    value = float(edit->Number());
    if (value > max) {
        session_.Desktop().Beep();
        value = max;
    } else if (value < p->Min) {
        session_.Desktop().Beep();
        value = p->Min;
    }
    edit->ShowNumber(value, params.ParamDecimals(n));
    edit->update();
    return true;
}

// The unit a system or a file brings is no choice of the person's: no range check, no override.
void SystemStep::ShowIncentiveUnit(int unit) {
    const QSignalBlocker quiet(incentiveUnit_);
    SelectItemData(incentiveUnit_, unit);
}

void SystemStep::IncentiveUnitChange() {
    float value = 0;
    if (CheckParameterRange(edits_.ParamEdit(kIncentive), value) && value != costOnEntry_)
        catalogOverrideFlag_ = true;
}

// ---- Estimates ----------------------------------------------------------------------------------

double SystemStep::PowerInHp() const {
    const double power = session_.Params.EditValue(kPower, 0);
    return session_.Project.MetricPower() ? UnitConversion::KwToHp(UnitConversion::kRatingFactorCode, power)
                                          : power;
}

void SystemStep::EstimateMotorEfficiencyFromPower() {
    if (ParameterEdit* edit = edits_.ParamEdit(kEfficiency))
        edit->ShowNumber(EstimateMotorEfficiency(PowerInHp()), session_.Params.ParamDecimals(kEfficiency));
}

double SystemStep::VoltsAt(int index) const {
    bool ok = false;
    const double volts = voltageClass_->itemText(index).toDouble(&ok);
    return ok ? volts : 0;
}

bool SystemStep::EstimateMotorCurrentFromPower() {
    const std::optional<double> amps =
        EstimateFullLoadCurrent(PowerInHp(), VoltsAt(voltageClass_->currentIndex()));
    ParameterEdit* edit = edits_.ParamEdit(kFla);
    if (!amps || !edit) return false;
    edit->ShowNumber(*amps, session_.Params.ParamDecimals(kFla));
    return true;
}

// The current follows the voltage while it is an estimate; a current the person typed stays.
void SystemStep::VoltageClassChange() {
    if (flaTyped_ || !EstimateMotorCurrentFromPower()) return;
    flaOnEntry_ = float(session_.Params.EditValue(kFla, 0));
}

// ---- Duty cycle ---------------------------------------------------------------------------------

bool SystemStep::CheckDutyCycle(bool silent) {
    return duty_->CheckDutyCycle(silent);
}

void SystemStep::RestoreDutyCycle() {
    duty_->RestoreDefaults(SelectedItemData(appType_, 0) + 1);
}

// ---- Application ----------------------------------------------------------------------------------

void SystemStep::ClearDutyCycleVerdict() {
    duty_->ClearVerdict();
}

void SystemStep::ApplyApplicationLayout() {
    switch (SelectedItemData(appType_, 0)) {
    case atPump:
        ShowApplicationLayout(3);
        break;
    case atCoolingTower:
        ShowApplicationLayout(4);
        break;
    default:
        ShowApplicationLayout(2);
        break;
    }
}

void SystemStep::Set_Application_Type(int appType) {
    const int index = IndexOfItemData(appType_, appType);
    if (index < 0) return;
    appType_->setCurrentIndex(index);
    ApplyApplicationLayout();
}

void SystemStep::PrepareNewProject() {
    autoSearch_->setChecked(false);
    bypassOption_->setChecked(false);
    incentiveOneTime_->setChecked(true);
    Set_Application_Type(session_.NewProjectApplication);
    RestoreDutyCycle();
    if (EstimateMotorCurrentFromPower()) flaTyped_ = false;
    shownSystem_ = 0;
}

// ---- Form and system ----------------------------------------------------------------------------

void SystemStep::Update_Record_System(int k) {
    SystemAnalysis* target = session_.Project.System(k);
    if (!target) return;
    edits_.Set_Fields(1);
    const Parameters::ParameterRegistry& p = session_.Params;
    const ProjectDataModel& d = session_.ProjectData;
    ProjectAnalysis& project = session_.Project;
    project.SetRebateOneTime(d.RebateYearly ? 0 : 1);
    project.SetProjectRebate(p.ParamValue(7));

    EnergySystem& s = session_.ScratchSystems[0];
    const int app = SelectedItemData(appType_, 0);
    s.SetAppType(app);
    s.SetSystemName(systemIndentification_->text().toStdString());
    s.SetCatalogOverride(catalogOverrideFlag_);
    s.SetAutoCatalog(autoSearch_->isChecked());
    s.SetBypassRequired(bypassOption_->isChecked() ? 1 : 0);
    s.SetCatalogNumber(catNumber_->text().toStdString());
    s.SetDaysPerWeek(Whole(p.ParamValue(2)));
    s.SetHoursPerDay(Whole(p.ParamValue(1)));
    s.SetWeeksPerYear(Whole(p.ParamValue(3)));
    s.SetHoursPerYear(Whole(p.ParamValue(37)));
    s.SetDriveCost(Rounded(p.ParamValue(12)));
    s.SetInstallCost(Rounded(p.ParamValue(14)));
    s.SetQuantity(Whole(p.ParamValue(15)));
    s.SetAltRate(p.ParamValue(5));
    s.SetDemandCharge(p.ParamValue(6));
    s.SetDemandRebate(p.ParamValue(13));
    s.SetDriveMotorEfficiency(p.ParamValue(kDriveEfficiency));
    s.SetMinHead(p.ParamValue(36));
    s.SetDetailed(detailedInputs_->Inputs());
    s.SetMotorEfficiency(p.ParamValue(kEfficiency));
    s.SetIncentive(p.ParamValue(kIncentive));
    s.SetUtilityRate(p.ParamValue(4));
    s.SetMotorFla(p.ParamValue(kFla));
    s.SetMotorPower(p.ParamValue(kPower), project.MetricPower());
    int flowControl = fcNone;
    if (app == atFan) flowControl = SelectedItemData(fanFlowControl_, 0);
    if (app == atPump) flowControl = SelectedItemData(pumpFlowControl_, 0);
    // A cooling tower offers no choice of flow control: the tower shown keeps the one it has.
    if (app == atCoolingTower && k == shownSystem_ && target->AppType() == atCoolingTower)
        flowControl = target->FlowControl();
    s.SetFlowControl(flowControl);
    s.SetAcrossTheLine(flowControl == fcNone);
    for (int i = 1; i <= kDutyRows; ++i) {
        s.SetFlowPercent(i, Whole(p.ParamValue(kFirstFlow + i - 1)));
        s.SetTimePercent(i, Whole(p.ParamValue(kFirstTime + i - 1)));
        s.SetPointLabel(i, duty_->PointLabel(i).toStdString());
        s.SetUseAltRate(i, duty_->UseAltRate(i));
    }
    s.SetHoursMode(yearSelect2_->isChecked() ? 1 : 0);
    s.SetDemandUnit(d.DemandUnit);
    s.SetIncentiveOneTime(incentiveOneTime_->isChecked() ? 1 : 0);
    s.SetIncentiveUnit(SelectedItemData(incentiveUnit_, 0));
    s.SetUtilityName(d.UtilityName.toStdString());
    s.SetVoltageClass(std::max(voltageClass_->currentIndex(), 0));

    bool equal = false;
    if (s.Equals(*target, equal) && equal) return;
    target->Assign(s);
    session_.ProjectModified = true;
}

void SystemStep::Transfer_Record_To_System(int k) {
    ProjectAnalysis& project = session_.Project;
    if (!project.IsValidSystem(k)) return;
    SystemAnalysis& s = *project.System(k);
    edits_.Set_Fields(1);
    Set_Application_Type(s.AppType());
    autoSearch_->setChecked(s.AutoCatalog());
    bypassOption_->setChecked(s.BypassRequired() != 0);
    catNumber_->setText(QString::fromStdString(s.CatalogNumber()));
    // A cooling tower shows no flow control, and storing the form keeps the one it has.
    if (s.AppType() == atFan)
        SelectItemData(fanFlowControl_, s.FlowControl());
    else if (s.AppType() == atPump)
        SelectItemData(pumpFlowControl_, s.FlowControl());
    for (int i = 1; i <= kDutyRows; ++i) duty_->SetPointLabel(i, QString::fromStdString(s.PointLabel(i)));
    emit utilityChoicesLoaded(QString::fromStdString(s.UtilityName()), s.DemandUnit(),
                              project.RebateOneTime() != 0);
    incentiveOneTime_->setChecked(s.IncentiveOneTime() != 0);
    incentiveYearly_->setChecked(s.IncentiveOneTime() == 0);
    ShowIncentiveUnit(s.IncentiveUnit());
    for (int i = 1; i <= kDutyRows; ++i) duty_->SetUseAltRate(i, s.UseAltRate(i));
    systemIndentification_->setText(QString::fromStdString(s.SystemName()));
    voltageClass_->setCurrentIndex(s.VoltageClass());
    if (s.HoursMode() == 1) {
        yearSelect2_->setChecked(true);
        ShowHoursMode(2);
    } else {
        yearSelect1_->setChecked(true);
        ShowHoursMode(1);
    }

    Parameters::ParameterRegistry& p = session_.Params;
    p.SetParamValue(14, s.InstallCost());
    p.SetParamValue(12, s.DriveCost());
    p.SetParamValue(36, s.MinHead());
    detailedInputs_->Load(s.Detailed());
    for (int i = 1; i <= kDutyRows; ++i) {
        p.SetParamValue(kFirstFlow + i - 1, s.FlowPercent(i));
        p.SetParamValue(kFirstTime + i - 1, s.TimePercent(i));
    }
    p.SetParamValue(kDriveEfficiency, s.DriveMotorEfficiency());
    p.SetParamValue(kEfficiency, s.MotorEfficiency());
    p.SetParamValue(kFla, s.MotorFla());
    p.SetParamValue(kPower, project.MetricPower() ? s.MotorKw() : s.MotorHp());
    p.SetParamValue(15, s.Quantity());
    p.SetParamValue(2, s.DaysPerWeek());
    p.SetParamValue(1, s.HoursPerDay());
    p.SetParamValue(37, s.HoursPerYear());
    p.SetParamValue(3, s.WeeksPerYear());
    p.SetParamValue(5, s.AltRate());
    p.SetParamValue(6, s.DemandCharge());
    p.SetParamValue(13, s.DemandRebate());
    p.SetParamValue(7, project.ProjectRebate());
    p.SetParamValue(kIncentive, s.Incentive());
    p.SetParamValue(4, s.UtilityRate());
    catalogOverrideFlag_ = s.CatalogOverride();
    shownSystem_ = k;
    flaTyped_ = !IsEstimatedFullLoadCurrent(s.MotorFla(), s.MotorHp(), VoltsAt(s.VoltageClass()),
                                            p.ParamDecimals(kFla));
}

void SystemStep::Calculate_Single_System(int k, int) {
    if (session_.ProjectType == 1) {
        // Step 2's values apply to every system of the project; the demand rebate is edited here.
        edits_.Initialize_Edit_ByIndex(13, 1);
        ApplyProjectUtilityValues(session_, k);
    }
    emit systemCalculated(k);
}

void SystemStep::ShowApplicationLayout(int value) {
    showApplicationLayout_.Show(value);
    const int app = value == 3 ? atPump : value == 4 ? atCoolingTower : atFan;
    detailedInputs_->ShowFor(session_.Settings.Detailed.Enabled, app);
    // A screen reader reads a list's caption from the label that names it: the one list shown.
    flowCaption_->setBuddy(value == 3 ? pumpFlowControl_ : fanFlowControl_);
}
