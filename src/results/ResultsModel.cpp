#include "results/ResultsModel.h"

#include "results/ResultsFormat.h"
#include "results/SetupCaptions.h"
#include "results/SystemTexts.h"

#include "files/ProjectFileOpen.h"
#include "settings/ProgramSetupSettings.h"
#include "settings/Session.h"

namespace {

// Calculation columns and year indexes of the engine.
constexpr int kDrive = 1;
constexpr int kPresent = 3;
constexpr int kFirstYear = 2; // year 1
constexpr int kFiveYears = 7; // the five-year total
constexpr int kYearCount = 5;

const QString kNotAvailable = QStringLiteral("N/A");

int YearIndex(int year) {
    return kFirstYear + year - 1;
}

// An unknown source reads as coal; a user-defined source shows its title once it has one.
QString Co2SourceName(const Session& session) {
    const int source = session.Project.Co2Source();
    if (source == kUserDefinedCo2Source && !session.Setup.CfpDes.isEmpty()) return session.Setup.CfpDes;
    return kCo2Factors[source >= 0 && source < int(kCo2Factors.size()) ? size_t(source) : 0].Caption;
}

// Writes the labels of one fill; every text goes through here so names stay the form's names.
class ResultsWriter {
public:
    ResultsWriter(Session& session, int k, ResultsModel& model)
        : session_(session), project_(session.Project), system_(*session.Project.System(k)), k_(k),
          model_(model), separators_(session.Separators) {}

    void FillAll() {
        Panels();
        Co2Caption();
        SystemData();
        DutyCycleRows();
        Hours();
        // The charts read the engine themselves; the caller loads them after a fill.
        OperatingHours();
        SystemEnergy();
        ProjectEnergy();
        SystemCo2();
        ProjectCo2();
        Costs();
        CashFlow();
    }

private:
    void Set(const QString& name, const QString& text) { model_.Texts[name] = text; }
    void Set(std::initializer_list<QString> names, const QString& text) {
        for (const QString& name : names) Set(name, text);
    }
    void SetMoney(std::initializer_list<QString> names, double amount) {
        Set(names, CurrencyText(session_.Settings.CurrencySymbol, amount, separators_));
    }
    void Payback(const QString& name, double years) {
        const PaybackDisplay payback = PaybackText(years);
        Set(name, payback.Text);
        model_.Colours[name] = payback.Colour;
    }

    // In a project of one system the project's utility rebate is that system's: its rebates and net
    // cash flow are the project's, as the project payback chart shows them.
    bool CarriesProjectRebate() const { return project_.SystemCount() == 1 && k_ == 1; }
    double RebatesOfYear(int y) {
        return CarriesProjectRebate() ? project_.RebatesByYear(kPresent, y)
                                      : system_.RebatesByYearQty(kPresent, y);
    }
    double NetOfYear(int y) {
        return CarriesProjectRebate() ? project_.NetByYear(kPresent, y) : system_.NetByYearQty(kPresent, y);
    }

    void Panels() {
        const bool yearlyProjectRebate =
            CarriesProjectRebate() && project_.RebateOneTime() == 0 && project_.ProjectRebate() > 0;
        model_.Visible[kYearlyRebatePanel] = system_.IncentiveOneTime() == 0 || yearlyProjectRebate;
    }

    void Co2Caption() {
        Set(QStringLiteral("Co2LabelMain"), SetupCaptions::Co2Label + QLatin1Char(' ') +
                                                Co2SourceName(session_) + QStringLiteral(" at ") +
                                                FormatGroupedLocal(3, system_.Co2Factor(), separators_) +
                                                QStringLiteral(" of CO2/") + session_.Setup.WeightLabel);
        Set(QStringLiteral("WeightLabelMain"),
            QStringLiteral("Weight Units: ") +
                (session_.Settings.MetricUnits ? QStringLiteral("Metric") : QStringLiteral("English")));
    }

    void SystemData() {
        const QString flowControl = GetSystemFlowControl(session_, k_);
        Set({QStringLiteral("SystemIdLabel"), QStringLiteral("lblStp3_ProjMgmt_SystIden_Valu")},
            SystemDisplayName(session_, k_));
        Set({QStringLiteral("SystemType"), QStringLiteral("lblStp3_ProjMgmt_ApplType_Valu")},
            GetSystemType(session_, k_));
        Set({QStringLiteral("FlowType"), QStringLiteral("lblStp3_ProjMgmt_FlowType_Valu")}, flowControl);
        Set(QStringLiteral("FlowControlLabel2"),
            flowControl.isEmpty() ? QString() : QStringLiteral("Flow Control:"));
        Set({QStringLiteral("CmLabel"), QStringLiteral("CmLabel2")},
            project_.CumulativePayback()
                ? QStringLiteral("Cumulative (Zero-crossing indicates breakeven point)")
                : QStringLiteral("Non-Cumulative (Red Circle indicates breakeven point)"));
        Payback(QStringLiteral("PaybackLabel02"), system_.Payback(kPresent));
        Payback(QStringLiteral("PaybackLabel023"), project_.Payback(kPresent));

        const QString powerUnit = GetPowerUnits(session_);
        const double power = project_.MetricPower() ? system_.MotorKw() : system_.MotorHp();
        Set(QStringLiteral("lblStp3_ProjMgmt_FlowMiniHead_Valu"),
            PlainNumber(system_.MinHead(), {}, GetPressureUnits(session_)));
        Set(QStringLiteral("lblStp3_ProjMgmt_MotrPowr_Valu"), PlainNumber(power, {}, powerUnit));
        Set(QStringLiteral("lblStp3_ProjMgmt_MotrVltg_Valu"),
            PlainNumber(GetSystemVoltageValue(session_, k_), {}, QStringLiteral("V")));
        Set(QStringLiteral("lblStp3_ProjMgmt_MotrFla_Valu"),
            PlainNumber(system_.MotorFla(), {}, QStringLiteral("A.")));
        Set(QStringLiteral("lblStp3_ProjMgmt_MotrEffc_Valu"),
            PlainNumber(system_.MotorEfficiency(), {}, QStringLiteral("%")));
        Set(QStringLiteral("lblStp3_ProjMgmt_DrivMotrEffc_Valu"),
            PlainNumber(system_.DriveMotorEfficiency(), {}, QStringLiteral("%")));
        Set(QStringLiteral("lblStp3_ProjMgmt_NumbOfSyst_Valu"), PlainNumber(system_.Quantity()));
        Set(QStringLiteral("lblStp3_ProjMgmt_CataNumb_Valu"), GetSystemCatalogNumber(session_, k_));

        const QString per = system_.IncentiveUnit() == 0 ? powerUnit : QStringLiteral("system");
        const QString interval =
            system_.IncentiveOneTime() == 0 ? QStringLiteral("Yearly") : QStringLiteral("One-time");
        Set(QStringLiteral("lblStp3_ProjMgmt_UtilMotrPowrRebt_Valu"),
            PlainNumber(system_.Incentive(), session_.Settings.CurrencySymbol,
                        QStringLiteral("per ") + per + QStringLiteral("; ") + interval));
    }

    void DutyCycleRows() {
        for (int n = 1; n <= Energy::kPoints; ++n) {
            Set(DutyRateLabel(n),
                system_.UseAltRate(n) ? QStringLiteral("Off-Peak/Alternate") : QStringLiteral("Normal"));
            Set(DutyFlowLabel(n), QString::number(system_.FlowPercent(n)));
            Set(DutyPointNameLabel(n), QString::fromStdString(system_.PointLabel(n)));
            Set(DutyTimeLabel(n), QString::number(system_.TimePercent(n)));
        }
    }

    void Hours() {
        const bool yearly = system_.HoursMode() == 1;
        Set(QStringLiteral("lblStp3_ProjMgmt_HorsPerDayOrYear"),
            yearly ? QStringLiteral("Hours per Year:") : QStringLiteral("Hours per Day:"));
        Set(QStringLiteral("lblStp3_ProjMgmt_HorsPerDayOrYear_Valu"),
            PlainNumber(yearly ? system_.HoursPerYear() : system_.HoursPerDay(), {},
                        QStringLiteral("hours")));
        Set(QStringLiteral("lblStp3_ProjMgmt_DaysPerWeek_Valu"),
            PlainNumber(system_.DaysPerWeek(), {}, QStringLiteral("days")));
        Set(QStringLiteral("lblStp3_ProjMgmt_WeekPerYear_Valu"),
            PlainNumber(system_.WeeksPerYear(), {}, QStringLiteral("weeks")));
    }

    void OperatingHours() {
        Set(QStringLiteral("Opr_Hours"), HoursText(system_.AnnualHours(), separators_));
        Set(QStringLiteral("Tot_Opr_Hours"), HoursText(system_.AnnualHoursQty(), separators_));
    }

    void Energy(const QString& name, double kwh, const UnitScale& scale) {
        Set(name, EnergyText(kwh, scale, separators_));
    }

    // One unit's present energy decides the unit of all six system labels.
    void SystemEnergy() {
        const UnitScale scale = EnergyScale(system_.AnnualEnergy(kPresent), session_.Settings.AutoPowerUnit);
        Energy(QStringLiteral("Present_Kw"), system_.AnnualEnergy(kPresent), scale);
        Energy(QStringLiteral("Kw_System"), system_.AnnualEnergy(kDrive), scale);
        Energy(QStringLiteral("Kw_Saved"), system_.EnergySavings(kPresent), scale);
        Energy(QStringLiteral("Tot_Present_Kw"), system_.AnnualEnergyQty(kPresent), scale);
        Energy(QStringLiteral("Tot_Kw_System"), system_.AnnualEnergyQty(kDrive), scale);
        Energy(QStringLiteral("Tot_Kw_Saved"), system_.EnergySavingsQty(kPresent), scale);
    }

    void ProjectEnergy() {
        const UnitScale scale = EnergyScale(project_.AnnualEnergy(kPresent), session_.Settings.AutoPowerUnit);
        Energy(QStringLiteral("Tot_Present_Kw3"), project_.AnnualEnergy(kPresent), scale);
        Energy(QStringLiteral("Tot_Kw_System3"), project_.AnnualEnergy(kDrive), scale);
        Energy(QStringLiteral("Tot_Kw_Saved3"), project_.EnergySavings(kPresent), scale);
    }

    UnitScale Co2Scale(double decidingWeight) const {
        return WeightScale(decidingWeight, session_.Settings.MetricUnits, session_.Setup.WeightLabel,
                           SetupCaptions::WeightLabelTons);
    }
    void Co2(const QString& name, double weight, const UnitScale& scale) {
        Set(name, WeightText(weight, scale, separators_));
    }

    void SystemCo2() {
        const UnitScale scale = Co2Scale(system_.Co2(kPresent));
        Co2(QStringLiteral("Present_Co2"), system_.Co2(kPresent), scale);
        Co2(QStringLiteral("Co2_System"), system_.Co2(kDrive), scale);
        Co2(QStringLiteral("Co2_Saved"), system_.Co2Savings(kPresent), scale);
        Co2(QStringLiteral("Tot_Present_Co2"), system_.Co2Qty(kPresent), scale);
        Co2(QStringLiteral("Tot_Co2_System"), system_.Co2Qty(kDrive), scale);
        Co2(QStringLiteral("Tot_Co2_Saved"), system_.Co2SavingsQty(kPresent), scale);
    }

    void ProjectCo2() {
        const UnitScale scale = Co2Scale(project_.Co2(kPresent));
        Co2(QStringLiteral("Tot_Present_Co23"), project_.Co2(kPresent), scale);
        Co2(QStringLiteral("Tot_Co2_System3"), project_.Co2(kDrive), scale);
        Co2(QStringLiteral("Tot_Co2_Saved3"), project_.Co2Savings(kPresent), scale);
    }

    void Costs() {
        SetMoney({QStringLiteral("Equipment_Cost"), QStringLiteral("lblStp3_ProjMgmt_DrivPric_Valu")},
                 system_.DriveCost());
        SetMoney({QStringLiteral("Install_Cost"), QStringLiteral("lblStp3_ProjMgmt_DrivInstCost_Valu")},
                 system_.InstallCost());
        SetMoney({QStringLiteral("Util_Rebate"), QStringLiteral("lblStp3_ProjMgmt_UtilDmndChrgRebt_Valu")},
                 project_.ProjectRebate());
        SetMoney({QStringLiteral("Energy_Saved")}, system_.CostSavings(kPresent));
        SetMoney({QStringLiteral("Tot_Energy_Saved")}, system_.CostSavingsQty(kPresent));
        SetMoney({QStringLiteral("Tot_Single")}, system_.TotalSavings(kPresent));
        SetMoney({QStringLiteral("Tot_Multi")}, system_.TotalSavingsQty(kPresent));
        SetMoney({QStringLiteral("Demand_Saved")}, system_.DemandSavings(kPresent));
        SetMoney({QStringLiteral("Tot_Demand_Saved")}, system_.DemandSavingsQty(kPresent));
    }

    void CashFlow() {
        for (int year = 1; year <= kYearCount; ++year) {
            const int y = YearIndex(year);
            SetMoney({NumberedName("Net_Cash_Flow_Year", year, "")}, NetOfYear(y));
            SetMoney({NumberedName("Tot_Energy_Saved_Year", year, "")},
                     system_.EnergySavingsByYearQty(kPresent, y));
            SetMoney({year == 1 ? QStringLiteral("Tot_Util_Rebate")
                                : NumberedName("Tot_Util_Rebate_Year", year, "")},
                     RebatesOfYear(y));
        }
        SetMoney({QStringLiteral("Net_Cash_Flow_Total_5Year")}, NetOfYear(kFiveYears));
        SetMoney({QStringLiteral("Tot_Energy_Saved_After_5Years")},
                 system_.EnergySavingsByYearQty(kPresent, kFiveYears));
        SetMoney({QStringLiteral("Tot_Util_Rebate_5Years")}, RebatesOfYear(kFiveYears));
        SetMoney({QStringLiteral("Tot_Install_Cost")}, system_.InstallCostByYearQty(kPresent, kFirstYear));
        SetMoney({QStringLiteral("Tot_Install_Cost_5Years")},
                 system_.InstallCostByYearQty(kPresent, kFiveYears));
        SetMoney({QStringLiteral("Tot_Equipment_Cost")}, system_.DriveCostByYearQty(kPresent, kFirstYear));
        SetMoney({QStringLiteral("Tot_Equipment_Cost_5Years")},
                 system_.DriveCostByYearQty(kPresent, kFiveYears));
        SetMoney({QStringLiteral("lblStp5_PaybPerYear_Expn_FlowCtrl_Year1")},
                 system_.InvestmentByYear(kPresent, kFirstYear));
        SetMoney({QStringLiteral("lblStp5_PaybPerYear_ExpnTotl_FlowCtrl_Year1")},
                 system_.InvestmentByYearQty(kPresent, kFirstYear));
        SetMoney({QStringLiteral("lblStp5_PaybPerYear_ExpnTotl_FlowCtrl_5YearSum")},
                 system_.InvestmentByYearQty(kPresent, kFiveYears));

        SetMoney({QStringLiteral("Tot_Equipment_Cost3")}, project_.DriveCostByYear(kPresent, kFiveYears));
        SetMoney({QStringLiteral("Tot_Install_Cost3")}, project_.InstallCostByYear(kPresent, kFiveYears));
        SetMoney({QStringLiteral("lblStp5_PaybPerYear_ExpnTotl_FlowCtrl_5YearSum_Proj")},
                 project_.InvestmentByYear(kPresent, kFiveYears));
        SetMoney({QStringLiteral("Tot_Util_Rebate3")}, project_.RebatesByYear(kPresent, kFiveYears));
        SetMoney({QStringLiteral("Tot_Energy_Saved3")}, project_.EnergySavingsByYear(kPresent, kFirstYear));
        SetMoney({QStringLiteral("Tot_Demand_Saved3")}, project_.DemandSavingsByYear(kPresent, kFirstYear));
        SetMoney({QStringLiteral("Tot_Multi3")}, project_.TotalSavings(kPresent));
    }

    Session& session_;
    ProjectAnalysis& project_;
    SystemAnalysis& system_;
    const int k_;
    ResultsModel& model_;
    const Parameters::NumberSeparators& separators_;
};

QStringList BuildResultLabelNames() {
    QStringList names = {
        // the carbon footprint captions
        QStringLiteral("Co2LabelMain"), QStringLiteral("WeightLabelMain"),
        // system data and their twins on the results page
        QStringLiteral("SystemIdLabel"), QStringLiteral("lblStp3_ProjMgmt_SystIden_Valu"),
        QStringLiteral("SystemType"), QStringLiteral("lblStp3_ProjMgmt_ApplType_Valu"),
        QStringLiteral("FlowType"), QStringLiteral("lblStp3_ProjMgmt_FlowType_Valu"),
        QStringLiteral("FlowControlLabel2"), QStringLiteral("CmLabel"), QStringLiteral("CmLabel2"),
        QStringLiteral("PaybackLabel02"), QStringLiteral("PaybackLabel023"),
        QStringLiteral("lblStp3_ProjMgmt_FlowMiniHead_Valu"),
        QStringLiteral("lblStp3_ProjMgmt_MotrPowr_Valu"), QStringLiteral("lblStp3_ProjMgmt_MotrVltg_Valu"),
        QStringLiteral("lblStp3_ProjMgmt_MotrFla_Valu"), QStringLiteral("lblStp3_ProjMgmt_MotrEffc_Valu"),
        QStringLiteral("lblStp3_ProjMgmt_DrivMotrEffc_Valu"),
        QStringLiteral("lblStp3_ProjMgmt_NumbOfSyst_Valu"), QStringLiteral("lblStp3_ProjMgmt_CataNumb_Valu"),
        QStringLiteral("lblStp3_ProjMgmt_UtilMotrPowrRebt_Valu"),
        // hours of operation
        QStringLiteral("lblStp3_ProjMgmt_HorsPerDayOrYear"),
        QStringLiteral("lblStp3_ProjMgmt_HorsPerDayOrYear_Valu"),
        QStringLiteral("lblStp3_ProjMgmt_DaysPerWeek_Valu"),
        QStringLiteral("lblStp3_ProjMgmt_WeekPerYear_Valu"), QStringLiteral("Opr_Hours"),
        QStringLiteral("Tot_Opr_Hours"),
        // energy and CO2
        QStringLiteral("Present_Kw"), QStringLiteral("Kw_System"), QStringLiteral("Kw_Saved"),
        QStringLiteral("Tot_Present_Kw"), QStringLiteral("Tot_Kw_System"), QStringLiteral("Tot_Kw_Saved"),
        QStringLiteral("Tot_Present_Kw3"), QStringLiteral("Tot_Kw_System3"), QStringLiteral("Tot_Kw_Saved3"),
        QStringLiteral("Present_Co2"), QStringLiteral("Co2_System"), QStringLiteral("Co2_Saved"),
        QStringLiteral("Tot_Present_Co2"), QStringLiteral("Tot_Co2_System"), QStringLiteral("Tot_Co2_Saved"),
        QStringLiteral("Tot_Present_Co23"), QStringLiteral("Tot_Co2_System3"),
        QStringLiteral("Tot_Co2_Saved3"),
        // money
        QStringLiteral("Equipment_Cost"), QStringLiteral("lblStp3_ProjMgmt_DrivPric_Valu"),
        QStringLiteral("Install_Cost"), QStringLiteral("lblStp3_ProjMgmt_DrivInstCost_Valu"),
        QStringLiteral("Util_Rebate"), QStringLiteral("lblStp3_ProjMgmt_UtilDmndChrgRebt_Valu"),
        QStringLiteral("Energy_Saved"), QStringLiteral("Tot_Energy_Saved"), QStringLiteral("Tot_Single"),
        QStringLiteral("Tot_Multi"), QStringLiteral("Demand_Saved"), QStringLiteral("Tot_Demand_Saved"),
        QStringLiteral("Net_Cash_Flow_Total_5Year"), QStringLiteral("Tot_Energy_Saved_After_5Years"),
        QStringLiteral("Tot_Util_Rebate"), QStringLiteral("Tot_Util_Rebate_5Years"),
        QStringLiteral("Tot_Install_Cost"), QStringLiteral("Tot_Install_Cost_5Years"),
        QStringLiteral("Tot_Equipment_Cost"), QStringLiteral("Tot_Equipment_Cost_5Years"),
        QStringLiteral("lblStp5_PaybPerYear_Expn_FlowCtrl_Year1"),
        QStringLiteral("lblStp5_PaybPerYear_ExpnTotl_FlowCtrl_Year1"),
        QStringLiteral("lblStp5_PaybPerYear_ExpnTotl_FlowCtrl_5YearSum"),
        QStringLiteral("Tot_Equipment_Cost3"), QStringLiteral("Tot_Install_Cost3"),
        QStringLiteral("lblStp5_PaybPerYear_ExpnTotl_FlowCtrl_5YearSum_Proj"),
        QStringLiteral("Tot_Util_Rebate3"), QStringLiteral("Tot_Energy_Saved3"),
        QStringLiteral("Tot_Demand_Saved3"), QStringLiteral("Tot_Multi3"),
        // the aggregates of the application tab
        QStringLiteral("lblApplTypeAggr_NumbOfSyst_Valu"), QStringLiteral("lblApplTypeAggr_TotlPowr_Valu")};
    for (int year = 1; year <= kYearCount; ++year) {
        names << NumberedName("Net_Cash_Flow_Year", year, "")
              << NumberedName("Tot_Energy_Saved_Year", year, "");
        if (year > 1) names << NumberedName("Tot_Util_Rebate_Year", year, "");
    }
    return names;
}

} // namespace

QString ResultsModel::Text(const QString& name) const {
    const auto it = Texts.find(name);
    return it == Texts.end() ? QString() : it->second;
}

std::optional<QColor> ResultsModel::Colour(const QString& name) const {
    const auto it = Colours.find(name);
    if (it == Colours.end()) return std::nullopt;
    return it->second;
}

std::optional<bool> ResultsModel::IsVisible(const QString& name) const {
    const auto it = Visible.find(name);
    if (it == Visible.end()) return std::nullopt;
    return it->second;
}

QString DutyRateLabel(int n) {
    return NumberedName("lblStp3_ProjMgmt_UtilAltrRate", n, "_Valu");
}
QString DutyFlowLabel(int n) {
    return NumberedName("lblStp3_ProjMgmt_FlowPerc", n, "_Valu");
}
QString DutyPointNameLabel(int n) {
    return NumberedName("lblStp3_ProjMgmt_FlowPercLabl", n, "_Valu");
}
QString DutyTimeLabel(int n) {
    return NumberedName("lblStp3_ProjMgmt_FlowTime", n, "_Valu");
}

const QStringList& ResultLabelNames() {
    static const QStringList names = BuildResultLabelNames();
    return names;
}

bool Fill_System_Results(Session& session, int k, ResultsModel& model) {
    ProjectAnalysis& project = session.Project;
    if (!project.IsValidSystem(k) || !project.System(k)->Ready()) return false;
    // The desktop's calculation request: the utility values of Step 2 apply to the system shown.
    ApplyProjectUtilityValues(session, k);
    if (!project.ReloadSystem(k)) return false;
    ResultsWriter(session, k, model).FillAll();
    return true;
}

void Reset_Results(ResultsModel& model) {
    for (const QString& name : ResultLabelNames()) model.Texts[name] = kNotAvailable;
}

QString NumberedName(const char* stem, int n, const char* tail) {
    return QLatin1String(stem) + QString::number(n) + QLatin1String(tail);
}
