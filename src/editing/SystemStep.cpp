// The system definition at work: field exits with their range checks and estimates, the duty-cycle
// check, and the transfers between the form and a system.
#include "editing/ProjectForm.h"

#include "editing/FormHelpers.h"
#include "engine/UnitConversion.h"
#include "results/ChartDraw.h"
#include "results/ListItems.h"
#include "results/SystemTexts.h"
#include "settings/Session.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPower = 8, kFla = 9, kEfficiency = 10, kDriveCost = 12, kIncentive = 92, kDriveEfficiency = 93;
constexpr int kFirstTime = 16, kFirstFlow = 26, kLastDuty = 35;
constexpr float kIncentivePerPowerUnitMax = 250;

const QColor kTotalWrong(255, 0, 0);
const QColor kTotalRight(0, 0, 0);
const QColor kDutyBars(21, 180, 255);

// A duty edit's value as a whole number; 0 when the text is none.
int WholeNumber(const QLineEdit* edit) {
    bool ok = false;
    const int v = edit ? edit->text().trimmed().toInt(&ok) : 0;
    return ok ? v : 0;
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

void SetTextColour(QLabel* label, const QColor& colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

} // namespace

// ---- Field entry and exit -----------------------------------------------------------------------

bool ProjectForm::eventFilter(QObject* watched, QEvent* event) {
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
    return QDialog::eventFilter(watched, event);
}

void ProjectForm::LeaveFocusedEdit() {
    if (enteredEdit_) ParamEditLeft(enteredEdit_);
}

void ProjectForm::ParamEditEntered(ParameterEdit* edit) {
    enteredEdit_ = edit;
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

void ProjectForm::ParamEditLeft(ParameterEdit* edit) {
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
            EstimateMotorCurrentFromPower();
            flaOnEntry_ = float(params.EditValue(kFla, 0));
        }
        break;
    case kFla:
        if (value != flaOnEntry_) {
            catalogOverrideFlag_ = false;
            powerOnEntry_ = float(params.EditValue(kPower, 0));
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

bool ProjectForm::CheckParameterRange(ParameterEdit* edit, float& value) {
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

    double typed = 0;
    if (!Parameters::ParsePlainNumber(edit->text().toStdString(), typed)) typed = 0;
    value = float(typed);
    if (value > max) {
        session_.Desktop().Beep();
        value = max;
    } else if (value < p->Min) {
        session_.Desktop().Beep();
        value = p->Min;
    }
    edit->setText(QString::fromStdString(Parameters::FormatFixed(value, params.ParamDecimals(n), 7)));
    edit->update();
    return true;
}

void ProjectForm::IncentiveUnitChange() {
    float value = 0;
    if (CheckParameterRange(ParamEdit(kIncentive), value) && value != costOnEntry_)
        catalogOverrideFlag_ = true;
}

// ---- Estimates ----------------------------------------------------------------------------------

double ProjectForm::PowerInHp() const {
    const double power = session_.Params.EditValue(kPower, 0);
    return session_.Project.MetricPower() ? UnitConversion::KwToHp(UnitConversion::kRatingFactorCode, power)
                                          : power;
}

void ProjectForm::EstimateMotorEfficiencyFromPower() {
    if (ParameterEdit* edit = ParamEdit(kEfficiency))
        edit->setText(QString::fromStdString(Parameters::FormatFixed(
            EstimateMotorEfficiency(PowerInHp()), session_.Params.ParamDecimals(kEfficiency), 7)));
}

void ProjectForm::EstimateMotorCurrentFromPower() {
    bool ok = false;
    const double volts = voltageClass_->currentText().toDouble(&ok);
    const std::optional<double> amps = EstimateFullLoadCurrent(PowerInHp(), ok ? volts : 0);
    if (!amps) return;
    if (ParameterEdit* edit = ParamEdit(kFla))
        edit->setText(
            QString::fromStdString(Parameters::FormatFixed(*amps, session_.Params.ParamDecimals(kFla), 7)));
}

// ---- Duty cycle ---------------------------------------------------------------------------------

bool ProjectForm::CheckDutyCycle(bool silent) {
    std::array<DutyRow, kDutyRows> rows{};
    for (int i = 1; i <= kDutyRows; ++i) {
        rows[size_t(i - 1)] = {WholeNumber(ParamEdit(kFirstFlow + i - 1)),
                               WholeNumber(ParamEdit(kFirstTime + i - 1)),
                               AltRateChecks[size_t(i - 1)]->isChecked()};
    }
    const DutyCycleVerdict verdict = EvaluateDutyCycle(rows);
    const bool duplicate = verdict.DuplicateRow != 0;
    if (duplicate) {
        if (!silent)
            session_.Messages().Show(
                MessageKind::Error, QStringLiteral("Duplicate Flow Percentage entered!\rPlease re-enter Flow "
                                                   "Percentages or click Restore button."));
        duplicateLabel_->setText(QStringLiteral("Duplicate"));
    } else {
        duplicateLabel_->clear();
    }

    const QString total = QString::number(verdict.Total) + QLatin1Char('%');
    totalDutyCycle_->setText(total);
    if (verdict.TotalFailed()) {
        if (!silent && !duplicate)
            session_.Messages().Show(
                MessageKind::Error,
                QStringLiteral("Total Duty Cycle Percentages should equal 100%\rPercentages "
                               "entered currently equal: ") +
                    total);
        SetTextColour(totalDutyCycle_, kTotalWrong);
    } else {
        SetTextColour(totalDutyCycle_, kTotalRight);
    }
    DrawDutyChart(verdict, verdict.TotalFailed());
    return verdict.Valid();
}

void ProjectForm::DrawDutyChart(const DutyCycleVerdict& verdict, bool totalFailed) {
    ChartData chart;
    chart.Name = QStringLiteral("DutyChart");
    chart.Separators = session_.Separators;
    chart.BottomAxis.Title = QStringLiteral("Flow (%)");
    chart.BottomAxis.Minimum = 0;
    chart.BottomAxis.Maximum = 100;
    chart.BottomAxis.FixedMinimum = chart.BottomAxis.FixedMaximum = true;
    chart.BottomAxis.Increment = 20;
    double highest = 0;
    for (const DutyBar& bar : verdict.Bars) highest = std::max(highest, bar.Time);
    const double step = highest > 50 ? 20 : highest > 20 ? 10 : 5;
    chart.LeftAxis.Title = QStringLiteral("Time (%)");
    chart.LeftAxis.Minimum = 0;
    chart.LeftAxis.Maximum = std::max(step, std::ceil((highest + 1) / step) * step);
    chart.LeftAxis.FixedMinimum = chart.LeftAxis.FixedMaximum = true;
    chart.LeftAxis.Increment = step;
    chart.LeftAxis.LabelFormat = QStringLiteral("#,##0");
    chart.BarWidthPercent = verdict.BarWidthPercent();
    chart.PlottedPoints = int(verdict.Bars.size());
    ChartSeries series;
    series.Name = QStringLiteral("DutySeries");
    series.Kind = ChartSeriesKind::Bars;
    series.Colour = totalFailed ? SeriesColour::Red : SeriesColour::Drive;
    for (const DutyBar& bar : verdict.Bars) series.Points.push_back({bar.Flow, bar.Time});
    chart.Series.push_back(series);

    std::unique_ptr<QChart> drawn = MakeChart(chart);
    drawn->setMargins(QMargins(2, 2, 8, 2));
    QChart* old = dutyChart_->chart();
    dutyChart_->setChart(drawn.release());
    delete old;
}

void ProjectForm::RestoreDutyCycle() {
    const int row = SelectedItemData(appType_, 0) + 1;
    for (int n = kFirstTime; n <= kLastDuty; ++n) session_.Params.ShowDutyDefault(n, row);
    CheckDutyCycle(true);
}

// ---- Application ----------------------------------------------------------------------------------

void ProjectForm::ApplyApplicationLayout() {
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

void ProjectForm::Set_Application_Type(int appType) {
    const int index = IndexOfItemData(appType_, appType);
    if (index < 0) return;
    appType_->setCurrentIndex(index);
    ApplyApplicationLayout();
}

QString ProjectForm::GetSystemType(int k) const {
    return ::GetSystemType(session_, k);
}

QString ProjectForm::GetSystemFlowControl(int k) const {
    return ::GetSystemFlowControl(session_, k);
}

void ProjectForm::PrepareNewProject() {
    autoSearch_->setChecked(false);
    bypassOption_->setChecked(false);
    incentive01_->setChecked(true);
    incentiveOneTime_->setChecked(true);
    Set_Application_Type(session_.NewProjectApplication);
    RestoreDutyCycle();
    EstimateMotorCurrentFromPower();
}

// ---- Form and system ----------------------------------------------------------------------------

void ProjectForm::Update_Record_System(int k) {
    SystemAnalysis* target = session_.Project.System(k);
    if (!target) return;
    Set_Fields(1);
    const Parameters::ParameterRegistry& p = session_.Params;
    ProjectAnalysis& project = session_.Project;
    project.SetRebateOneTime(incentive01_->isChecked() ? 1 : 0);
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
    s.SetMotorEfficiency(p.ParamValue(kEfficiency));
    s.SetIncentive(p.ParamValue(kIncentive));
    s.SetUtilityRate(p.ParamValue(4));
    s.SetMotorFla(p.ParamValue(kFla));
    s.SetMotorPower(p.ParamValue(kPower), project.MetricPower());
    int flowControl = fcNone;
    if (app == atFan) flowControl = SelectedItemData(fanFlowControl_, 0);
    if (app == atPump) flowControl = SelectedItemData(pumpFlowControl_, 0);
    s.SetFlowControl(flowControl);
    s.SetAcrossTheLine(flowControl == fcNone);
    for (int i = 1; i <= kDutyRows; ++i) {
        s.SetFlowPercent(i, Whole(p.ParamValue(kFirstFlow + i - 1)));
        s.SetTimePercent(i, Whole(p.ParamValue(kFirstTime + i - 1)));
        s.SetPointLabel(i, PointLabelCombos[size_t(i - 1)]->currentText().toStdString());
        s.SetUseAltRate(i, AltRateChecks[size_t(i - 1)]->isChecked());
    }
    s.SetHoursMode(yearSelect2_->isChecked() ? 1 : 0);
    s.SetDemandUnit(std::max(kvaKw_->currentIndex(), 0));
    s.SetIncentiveOneTime(incentiveOneTime_->isChecked() ? 1 : 0);
    s.SetIncentiveUnit(SelectedItemData(incentiveUnit_, 0));
    s.SetUtilityName(utilityName_->text().toStdString());
    s.SetVoltageClass(std::max(voltageClass_->currentIndex(), 0));

    bool equal = false;
    if (s.Equals(*target, equal) && equal) return;
    target->Assign(s);
    session_.ProjectModified = true;
}

void ProjectForm::Transfer_Record_To_System(int k) {
    ProjectAnalysis& project = session_.Project;
    if (!project.IsValidSystem(k)) return;
    SystemAnalysis& s = *project.System(k);
    Set_Fields(1);
    Set_Application_Type(s.AppType());
    autoSearch_->setChecked(s.AutoCatalog());
    bypassOption_->setChecked(s.BypassRequired() != 0);
    catNumber_->setText(QString::fromStdString(s.CatalogNumber()));
    if (s.AppType() == atFan)
        SelectItemData(fanFlowControl_, s.FlowControl());
    else if (s.AppType() == atPump)
        SelectItemData(pumpFlowControl_, s.FlowControl());
    else
        s.SetFlowControl(fcNone);
    for (int i = 1; i <= kDutyRows; ++i)
        PointLabelCombos[size_t(i - 1)]->setEditText(QString::fromStdString(s.PointLabel(i)));
    incentive01_->setChecked(project.RebateOneTime() != 0);
    incentive02_->setChecked(project.RebateOneTime() == 0);
    incentiveOneTime_->setChecked(s.IncentiveOneTime() != 0);
    incentiveYearly_->setChecked(s.IncentiveOneTime() == 0);
    SelectItemData(incentiveUnit_, s.IncentiveUnit());
    for (int i = 1; i <= kDutyRows; ++i) AltRateChecks[size_t(i - 1)]->setChecked(s.UseAltRate(i));
    kvaKw_->setCurrentIndex(s.DemandUnit());
    systemIndentification_->setText(QString::fromStdString(s.SystemName()));
    utilityName_->setText(QString::fromStdString(s.UtilityName()));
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
}

void ProjectForm::Calculate_Single_System(int k, int) {
    ProjectAnalysis& project = session_.Project;
    if (session_.ProjectType == 1) {
        for (int n : {5, 6, 13, 7, 4}) Initialize_Edit_ByIndex(n, 1);
        const Parameters::ParameterRegistry& p = session_.Params;
        project.SetRebateOneTime(incentive01_->isChecked() ? 1 : 0);
        project.SetProjectRebate(p.ParamValue(7));
        if (project.IsValidSystem(k)) {
            SystemAnalysis& s = *project.System(k);
            s.SetAltRate(p.ParamValue(5));
            s.SetDemandCharge(p.ParamValue(6));
            s.SetDemandRebate(p.ParamValue(13));
            s.SetDemandUnit(std::max(kvaKw_->currentIndex(), 0));
            s.SetUtilityRate(p.ParamValue(4));
        }
    }
    if (!Fill_System_Results(session_, k, results_)) return;
    ShowResults();
    charts_ = Load_System_Charts(session_, k);
    std::fill(chartShown_.begin(), chartShown_.end(), false);
    projectChartCurrent_ = overviewChartCurrent_ = false;
    RefreshVisibleCharts();
}
