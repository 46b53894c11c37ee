#include "results/ResultsModel.h"
#include "results/SystemTexts.h"
#include "support/WorkedExample.h"

#include "settings/ProgramSetupSettings.h"
#include "settings/Session.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <set>
#include <vector>

// Readable QString values in failure messages.
static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

QString Q(const char* text) {
    return QString::fromUtf8(text);
}

const QString kCo2Caption = Q("Calculate Carbon Dioxide (CO2) savings based on electricity produced from:");

// A session with the factory settings and curves, "." and "," as the user's separators, and
// system 1 of a single-system project as the 20 HP fan with an outlet damper of the worked example.
class ResultsFill : public ::testing::Test {
protected:
    ResultsFill() : session_(std::make_unique<MemorySettingsStore>(), &messages_) {
        Load_OPT2(session_);
        session_.Separators = Parameters::NumberSeparators{};
        session_.ProjectType = 0;
        session_.Project.SetSystemCount(1);
        MakeWorkedExampleFan(Fan());
    }

    SystemAnalysis& Fan() { return *session_.Project.System(1); }

    // Fills and returns the text of one label.
    QString FilledText(const char* name) {
        EXPECT_TRUE(Fill_System_Results(session_, 1, model_));
        return model_.Text(Q(name));
    }

    ScriptedMessageService messages_;
    Session session_;
    ResultsModel model_;
};

TEST_F(ResultsFill, WorkedExampleTexts) {
    ASSERT_TRUE(Fill_System_Results(session_, 1, model_));
    const std::vector<std::pair<const char*, const char*>> expected = {
        {"SystemIdLabel", "<No Name>: 001"},
        {"lblStp3_ProjMgmt_SystIden_Valu", "<No Name>: 001"},
        {"SystemType", "Fan System"},
        {"FlowType", "Outlet Damper"},
        {"FlowControlLabel2", "Flow Control:"},
        {"CmLabel", "Cumulative (Zero-crossing indicates breakeven point)"},
        {"Co2LabelMain", "Calculate Carbon Dioxide (CO2) savings based on electricity produced from: Coal at "
                         "0.705 of CO2/Lbs"},
        {"WeightLabelMain", "Weight Units: English"},
        {"lblStp3_ProjMgmt_MotrPowr_Valu", "20 HP"},
        {"lblStp3_ProjMgmt_MotrVltg_Valu", "208 V"},
        {"lblStp3_ProjMgmt_MotrEffc_Valu", "95 %"},
        {"lblStp3_ProjMgmt_NumbOfSyst_Valu", "1"},
        {"lblStp3_ProjMgmt_CataNumb_Valu", "N/A"},
        {"lblStp3_ProjMgmt_UtilMotrPowrRebt_Valu", "$ 0 per HP; One-time"},
        {"lblStp3_ProjMgmt_HorsPerDayOrYear", "Hours per Day:"},
        {"lblStp3_ProjMgmt_HorsPerDayOrYear_Valu", "24 hours"},
        {"lblStp3_ProjMgmt_DaysPerWeek_Valu", "7 days"},
        {"lblStp3_ProjMgmt_WeekPerYear_Valu", "52 weeks"},
        {"Opr_Hours", "8,760 Hrs"},
        {"Present_Kw", "100,052 kWh"},
        {"Kw_System", "30,316 kWh"},
        {"Kw_Saved", "69,736 kWh"},
        {"Tot_Present_Kw3", "100,052 kWh"},
        {"Present_Co2", "35.27 Ton(s)"},
        {"Co2_System", "10.69 Ton(s)"},
        {"Co2_Saved", "24.58 Ton(s)"},
        {"Energy_Saved", "$ 6,976"},
        {"Tot_Multi", "$ 6,976"},
        {"Equipment_Cost", "$ 3,000"},
        {"lblStp3_ProjMgmt_DrivPric_Valu", "$ 3,000"},
        {"PaybackLabel02", "0.430 Years"},
        {"PaybackLabel023", "0.430 Years"},
        // Cumulative payback: each year adds the savings to the year before.
        {"Net_Cash_Flow_Year1", "$ 3,976"},
        {"Net_Cash_Flow_Year2", "$ 10,953"},
        {"Net_Cash_Flow_Total_5Year", "$ 31,882"},
        {"Tot_Energy_Saved_After_5Years", "$ 34,882"},
        {"Tot_Equipment_Cost", "$ 3,000"},
        {"Tot_Equipment_Cost_5Years", "$ 3,000"},
        {"lblStp5_PaybPerYear_ExpnTotl_FlowCtrl_5YearSum_Proj", "$ 3,000"},
        {"lblStp3_ProjMgmt_FlowPerc2_Valu", "90"},
        {"lblStp3_ProjMgmt_FlowTime5_Valu", "24"},
        {"lblStp3_ProjMgmt_UtilAltrRate10_Valu", "Normal"},
    };
    for (const auto& [name, text] : expected) EXPECT_EQ(model_.Text(Q(name)), Q(text)) << name;
    EXPECT_EQ(model_.Colour(Q("PaybackLabel02")), QColor(Qt::blue));
    EXPECT_EQ(model_.Colour(Q("PaybackLabel023")), QColor(Qt::blue));
    EXPECT_EQ(model_.IsVisible(kYearlyRebatePanel), false);
}

TEST_F(ResultsFill, QuantityMultipliesTheTotalsAndTheProjectDecidesItsOwnUnit) {
    session_.Settings.AutoPowerUnit = true;
    Fan().SetQuantity(3);
    ASSERT_TRUE(Fill_System_Results(session_, 1, model_));
    // One unit's 100,052 kWh puts all six system labels in MWh.
    EXPECT_EQ(model_.Text(Q("Present_Kw")), Q("100 MWh"));
    EXPECT_EQ(model_.Text(Q("Kw_System")), Q("30 MWh"));
    EXPECT_EQ(model_.Text(Q("Tot_Present_Kw")), Q("300 MWh"));
    EXPECT_EQ(model_.Text(Q("Tot_Kw_Saved")), Q("209 MWh"));
    EXPECT_EQ(model_.Text(Q("Tot_Present_Kw3")), Q("300 MWh"));
    EXPECT_EQ(model_.Text(Q("Tot_Opr_Hours")), Q("26,280 Hrs"));
    EXPECT_EQ(model_.Text(Q("Tot_Present_Co2")), Q("105.80 Ton(s)"));
    // The yearly savings are whole dollars before they are multiplied.
    EXPECT_EQ(model_.Text(Q("Tot_Multi")), Q("$ 20,928"));
    EXPECT_EQ(model_.Text(Q("lblStp5_PaybPerYear_Expn_FlowCtrl_Year1")), Q("$ 3,000"));
    EXPECT_EQ(model_.Text(Q("lblStp5_PaybPerYear_ExpnTotl_FlowCtrl_Year1")), Q("$ 9,000"));
    EXPECT_EQ(model_.Text(Q("Tot_Equipment_Cost3")), Q("$ 9,000"));
}

// One unit decides the unit of the system labels, the project's own energy that of the project's.
TEST_F(ResultsFill, SystemAndProjectEnergyUnitsAreDecidedApart) {
    session_.Settings.AutoPowerUnit = true;
    Fan().SetHoursMode(1);
    Fan().SetHoursPerYear(8);
    Fan().SetQuantity(20);
    ASSERT_TRUE(Fill_System_Results(session_, 1, model_));
    EXPECT_EQ(model_.Text(Q("Present_Kw")), Q("91 kWh"));
    EXPECT_EQ(model_.Text(Q("Tot_Present_Kw")), Q("1,827 kWh"));
    EXPECT_EQ(model_.Text(Q("Tot_Present_Kw3")), Q("2 MWh"));
    EXPECT_EQ(model_.Text(Q("Tot_Kw_System3")), Q("1 MWh"));
}

TEST_F(ResultsFill, MetricUnits) {
    session_.Settings.MetricUnits = true;
    session_.Setup.WeightLabel = Q("Kg");
    session_.Project.SetMetricPower(true);
    Fan().SetMotorKw(15);
    Fan().SetMinHead(12.5f);
    ASSERT_TRUE(Fill_System_Results(session_, 1, model_));
    EXPECT_EQ(model_.Text(Q("WeightLabelMain")), Q("Weight Units: Metric"));
    EXPECT_EQ(model_.Text(Q("lblStp3_ProjMgmt_FlowMiniHead_Valu")), Q("12.5 kPa"));
    EXPECT_EQ(model_.Text(Q("lblStp3_ProjMgmt_MotrPowr_Valu")), Q("15 kW"));
    EXPECT_EQ(model_.Text(Q("lblStp3_ProjMgmt_UtilMotrPowrRebt_Valu")), Q("$ 0 per kW; One-time"));
    EXPECT_TRUE(model_.Text(Q("Co2LabelMain")).endsWith(Q(" of CO2/Kg")));
    EXPECT_TRUE(model_.Text(Q("Present_Co2")).endsWith(Q(" Ton(s)")));
}

TEST_F(ResultsFill, IncentiveTextAndTheYearlyRebateRow) {
    struct Case {
        uint16_t oneTime;
        int32_t unit;
        const char* text;
        bool rowShown;
    };
    const std::vector<Case> cases = {
        {0, 0, "$ 25 per HP; Yearly", true},
        {1, 0, "$ 25 per HP; One-time", false},
        {0, 1, "$ 25 per system; Yearly", true},
    };
    Fan().SetIncentive(25);
    for (const Case& c : cases) {
        Fan().SetIncentiveOneTime(c.oneTime);
        Fan().SetIncentiveUnit(c.unit);
        EXPECT_EQ(FilledText("lblStp3_ProjMgmt_UtilMotrPowrRebt_Valu"), Q(c.text));
        EXPECT_EQ(model_.IsVisible(kYearlyRebatePanel), c.rowShown) << c.text;
    }
    // A yearly incentive comes back every year: $25 per system, or $25/HP of a 20 HP fan.
    EXPECT_EQ(model_.Text(Q("Tot_Util_Rebate_Year3")), Q("$ 25"));
    Fan().SetIncentiveUnit(0);
    EXPECT_EQ(FilledText("Tot_Util_Rebate_Year3"), Q("$ 500"));
}

TEST_F(ResultsFill, Co2SourceNames) {
    struct Case {
        int source;
        const char* description;
        Parameters::NumberSeparators separators;
        const char* tail;
    };
    const std::vector<Case> cases = {
        {0, "", {".", ","}, "Coal at 0.705 of CO2/Lbs"},
        {0, "", {",", "."}, "Coal at 0,705 of CO2/Lbs"},
        {1, "", {".", ","}, "Natural Gas at 0.419 of CO2/Lbs"},
        {2, "", {".", ","}, "Oil at 0.550 of CO2/Lbs"},
        {3, "", {".", ","}, "User defined at 1.000 of CO2/Lbs"},
        {3, "Biogas", {".", ","}, "Biogas at 1.000 of CO2/Lbs"},
        {7, "Biogas", {".", ","}, "Coal at 0.000 of CO2/Lbs"}, // the engine knows no factor for it
    };
    for (const Case& c : cases) {
        session_.Project.SetCo2Source(c.source);
        session_.Setup.CfpDes = Q(c.description);
        session_.Separators = c.separators;
        EXPECT_EQ(FilledText("Co2LabelMain"), kCo2Caption + Q(" ") + Q(c.tail));
    }
}

TEST_F(ResultsFill, HoursPerYearAndANeverPayingSystem) {
    Fan().SetHoursMode(1);
    Fan().SetHoursPerYear(4000);
    Fan().SetUtilityRate(0);
    Fan().SetAltRate(0);
    ASSERT_TRUE(Fill_System_Results(session_, 1, model_));
    EXPECT_EQ(model_.Text(Q("lblStp3_ProjMgmt_HorsPerDayOrYear")), Q("Hours per Year:"));
    EXPECT_EQ(model_.Text(Q("lblStp3_ProjMgmt_HorsPerDayOrYear_Valu")), Q("4000 hours"));
    EXPECT_EQ(model_.Text(Q("Opr_Hours")), Q("4,000 Hrs"));
    EXPECT_EQ(model_.Text(Q("PaybackLabel02")), Q("Never"));
    EXPECT_EQ(model_.Colour(Q("PaybackLabel02")), QColor(Qt::red));
}

TEST_F(ResultsFill, FlowControlTexts) {
    struct Case {
        int32_t appType, flowControl;
        const char* flowType;
        const char* caption;
    };
    const std::vector<Case> cases = {
        {1, 0, "Throttling Valve", "Flow Control:"},
        {1, 1, "", ""}, // no pump item carries the outlet damper
        {2, 4, "Bypass", "Flow Control:"},
    };
    for (const Case& c : cases) {
        Fan().SetAppType(c.appType);
        Fan().SetFlowControl(c.flowControl);
        EXPECT_EQ(FilledText("FlowType"), Q(c.flowType));
        EXPECT_EQ(model_.Text(Q("lblStp3_ProjMgmt_FlowType_Valu")), Q(c.flowType));
        EXPECT_EQ(model_.Text(Q("FlowControlLabel2")), Q(c.caption)) << c.flowType;
    }
}

TEST_F(ResultsFill, DutyCycleRowsByPointNumber) {
    Fan().SetUseAltRate(3, true);
    Fan().SetPointLabel(10, "Night");
    ASSERT_TRUE(Fill_System_Results(session_, 1, model_));
    EXPECT_EQ(model_.Text(Q("lblStp3_ProjMgmt_UtilAltrRate3_Valu")), Q("Off-Peak/Alternate"));
    EXPECT_EQ(model_.Text(Q("lblStp3_ProjMgmt_UtilAltrRate4_Valu")), Q("Normal"));
    EXPECT_EQ(model_.Text(Q("lblStp3_ProjMgmt_FlowPercLabl10_Valu")), Q("Night"));
    EXPECT_EQ(model_.Text(Q("lblStp3_ProjMgmt_FlowPerc10_Valu")), Q("10"));
    EXPECT_EQ(model_.Text(Q("lblStp3_ProjMgmt_FlowTime10_Valu")), Q("0"));
}

// In a multi-system project the utility values of Step 2 apply to the system calculated.
TEST_F(ResultsFill, MultiSystemProjectTakesTheProjectsUtilityValues) {
    session_.ProjectType = 1;
    session_.ProjectData.UtilityRateText = Q("0.20");
    session_.ProjectData.AltRateText = Q("0.20");
    session_.ProjectData.ProjectRebateText = Q("150");
    ASSERT_TRUE(Fill_System_Results(session_, 1, model_));
    EXPECT_FLOAT_EQ(Fan().UtilityRate(), 0.2f);
    EXPECT_EQ(model_.Text(Q("Energy_Saved")), Q("$ 13,945"));
    EXPECT_EQ(model_.Text(Q("Util_Rebate")), Q("$ 150"));
    EXPECT_EQ(model_.Text(Q("lblStp3_ProjMgmt_UtilDmndChrgRebt_Valu")), Q("$ 150"));
}

TEST_F(ResultsFill, AFailedFillKeepsThePreviousTexts) {
    ASSERT_TRUE(Fill_System_Results(session_, 1, model_));
    const ResultsModel before = model_;
    EXPECT_FALSE(Fill_System_Results(session_, 0, model_));
    EXPECT_FALSE(Fill_System_Results(session_, 2, model_)); // not in use
    Fan().SetFlowControl(9);                                // no curve for it: the calculation fails
    EXPECT_FALSE(Fill_System_Results(session_, 1, model_));
    EXPECT_EQ(model_.Texts, before.Texts);
    EXPECT_EQ(model_.Colours, before.Colours);
    EXPECT_EQ(model_.Visible, before.Visible);
}

TEST_F(ResultsFill, ResetCoversEveryFilledLabelButTheDutyCycleRows) {
    Fan().SetUtilityRate(0);
    Fan().SetAltRate(0);
    ASSERT_TRUE(Fill_System_Results(session_, 1, model_));
    std::set<QString> expected = {Q("lblApplTypeAggr_NumbOfSyst_Valu"), Q("lblApplTypeAggr_TotlPowr_Valu")};
    std::set<QString> dutyRows;
    for (int n = 1; n <= 10; ++n)
        dutyRows.insert({DutyRateLabel(n), DutyFlowLabel(n), DutyPointNameLabel(n), DutyTimeLabel(n)});
    for (const auto& [name, text] : model_.Texts)
        if (!dutyRows.count(name)) expected.insert(name);
    const QStringList& names = ResultLabelNames();
    EXPECT_EQ(std::set<QString>(names.begin(), names.end()), expected);
    EXPECT_EQ(static_cast<size_t>(names.size()), expected.size()) << "a name is listed twice";

    Reset_Results(model_);
    for (const QString& name : names) EXPECT_EQ(model_.Text(name), Q("N/A")) << name.toStdString();
    EXPECT_EQ(model_.Text(DutyFlowLabel(1)), Q("100"));
    EXPECT_EQ(model_.Colour(Q("PaybackLabel02")), QColor(Qt::red));
    EXPECT_EQ(model_.IsVisible(kYearlyRebatePanel), false);
}

TEST(ResultsReset, AFreshModelGetsNotAvailableOnly) {
    ResultsModel model;
    Reset_Results(model);
    EXPECT_EQ(model.Text(Q("Present_Kw")), Q("N/A"));
    EXPECT_EQ(model.Text(Q("lblStp3_ProjMgmt_HorsPerDayOrYear")), Q("N/A"));
    EXPECT_FALSE(model.HasText(DutyFlowLabel(1)));
    EXPECT_TRUE(model.Colours.empty());
    EXPECT_TRUE(model.Visible.empty());
}

// ---- system texts ----------------------------------------------------------------------------

class SystemTexts : public ResultsFill {};

TEST_F(SystemTexts, DisplayNames) {
    session_.Project.SetSystemCount(123);
    EXPECT_EQ(SystemDisplayName(session_, 7), Q("<No Name>: 007"));
    EXPECT_EQ(SystemDisplayName(session_, 123), Q("<No Name>: 123"));
    session_.Project.System(7)->SetSystemName("Supply fan");
    EXPECT_EQ(SystemDisplayName(session_, 7), Q("Supply fan"));
    session_.Project.SetSystemCount(6);
    EXPECT_EQ(SystemDisplayName(session_, 7), Q("<No Name>: 007")); // no longer in use

    EXPECT_EQ(ProjectDisplayName(session_), Q("Project: <No Name>"));
    session_.ProjectData.ProjectName = Q("Plant 4");
    EXPECT_EQ(ProjectDisplayName(session_), Q("Plant 4"));
}

TEST_F(SystemTexts, TypeAndFlowControl) {
    session_.Settings.Custom1Title = Q("Bypass damper");
    struct Case {
        int k;
        int32_t appType, flowControl;
        const char* type;
        const char* flow;
    };
    const std::vector<Case> cases = {
        {0, 0, 1, "N/A", "Bypass"},
        {2, 0, 1, "N/A", "Bypass"},
        {1, 0, 0, "Fan System", "Inlet Vane"},
        {1, 0, 2, "Fan System", "Bypass damper"},
        {1, 0, 3, "Fan System", "Custom 2"},
        {1, 1, 4, "Pump System", "None (Across-the-Line)"},
        {1, 1, 1, "Pump System", ""},
        {1, 2, 4, "Cooling Tower System", "Bypass"},
        {1, 5, 0, "N/A", ""},
    };
    for (const Case& c : cases) {
        Fan().SetAppType(c.appType);
        Fan().SetFlowControl(c.flowControl);
        EXPECT_EQ(GetSystemType(session_, c.k), Q(c.type)) << c.k << " " << c.appType;
        EXPECT_EQ(GetSystemFlowControl(session_, c.k), Q(c.flow)) << c.k << " " << c.appType;
    }
}

TEST_F(SystemTexts, CatalogVoltageIncentiveUnitAndUnits) {
    EXPECT_EQ(GetSystemCatalogNumber(session_, 1), Q("N/A"));
    Fan().SetCatalogNumber("KV-20-480");
    EXPECT_EQ(GetSystemCatalogNumber(session_, 1), Q("KV-20-480"));
    EXPECT_EQ(GetSystemCatalogNumber(session_, 2), Q("N/A"));

    Fan().SetVoltageClass(2);
    EXPECT_EQ(GetSystemVoltage(session_, 1), Q("480"));
    EXPECT_EQ(GetSystemVoltageValue(session_, 1), 480.0);
    Fan().SetVoltageClass(3);
    EXPECT_EQ(GetSystemVoltage(session_, 1), QString());
    EXPECT_EQ(GetSystemVoltageValue(session_, 1), 0.0);

    Fan().SetIncentiveUnit(1);
    EXPECT_EQ(GetSystemMotorPowerRebatePer(session_, 1), Q("$/system"));
    Fan().SetIncentiveUnit(0);
    EXPECT_EQ(GetSystemMotorPowerRebatePer(session_, 1), Q("$/HP"));
    EXPECT_EQ(GetPowerUnits(session_), Q("HP"));
    EXPECT_EQ(GetPressureUnits(session_), Q("ft.wg."));
    session_.Project.SetMetricPower(true);
    session_.Settings.MetricUnits = true;
    EXPECT_EQ(GetSystemMotorPowerRebatePer(session_, 1), Q("$/kW"));
    EXPECT_EQ(GetPowerUnits(session_), Q("kW"));
    EXPECT_EQ(GetPressureUnits(session_), Q("kPa"));
    Fan().SetIncentiveUnit(2);
    EXPECT_EQ(GetSystemMotorPowerRebatePer(session_, 1), QString());
}

} // namespace
