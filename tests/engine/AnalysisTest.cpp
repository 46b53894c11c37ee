/*
 * Checks SystemAnalysis figures on the fixture's worked-example fan: annual hours, power at each
 * duty point, energy, cost, demand, payback, the year tables, quantity scaling, CO2, and when the
 * result cache is kept or cleared. Most tests take the system from AddWorkedExampleFan, change
 * inputs through setters and read results by column (1 to 7) and point (1 to 10). Expected numbers
 * trace back to the example's 20 HP, 95 % motor, 97 % drive, 8760 hours and 0.10 rate. Column 1 is
 * the drive, 2 the full-flow reference and 3 the present method.
 */
#include "EngineFixture.h"

#include "engine/UnitConversion.h"

#include <limits>
#include <map>
#include <vector>

namespace {

// A payback with nothing to pay it back is infinite, and the tests compare it with this exactly.
constexpr double kInf = std::numeric_limits<double>::infinity();

class Analysis : public EngineFixture {};

// Every read returns the default it is given and every write is dropped, so loading from the store
// yields the defaults.
struct FakeStore : Parameters::IEfficiencyStore {
    std::string ReadEfficiency(const std::string&, const std::string& def) override { return def; }
    void WriteEfficiency(const std::string&, const std::string&) override {}
};

// Savings are column 3 minus column 1: 100051.91 - 30315.98 = 69735.93 kWh. The payback is the
// 3000 drive cost over the cost saving, 3000 / 6976.46 = 0.430.
TEST_F(Analysis, WorkedExampleToTheCent) {
    SystemAnalysis& fan = AddWorkedExampleFan();
    EXPECT_EQ(fan.AnnualHours(), 8760);
    EXPECT_DOUBLE_EQ(Cents(fan.AnnualEnergy(1)), 30315.98);
    EXPECT_DOUBLE_EQ(Cents(fan.AnnualCost(1)), 3028.33);
    EXPECT_DOUBLE_EQ(Cents(fan.AnnualEnergy(3)), 100051.91);
    EXPECT_DOUBLE_EQ(Cents(fan.AnnualCost(3)), 10004.80);
    EXPECT_DOUBLE_EQ(Cents(fan.EnergySavings(3)), 69735.93);
    EXPECT_DOUBLE_EQ(Cents(fan.CostSavings(3)), 6976.46);
    EXPECT_DOUBLE_EQ(Cents(fan.Payback(3)), 0.43);
    // TotalSavings is compared with a whole number, 6976.0, not with the cent figure.
    EXPECT_EQ(fan.TotalSavings(3), 6976.0);
    // The drive column has no saving against itself, so its payback is infinite.
    EXPECT_EQ(fan.Payback(1), kInf);
}

// The program loads curves through the float parameters (stored values, then parameters); the
// figures must not move by a cent.
TEST_F(Analysis, WorkedExampleWithCurvesLoadedThroughParameters) {
    // Every curve type in kLoadOrder is applied twice, first from the store and then from the
    // float parameters, as the program loads them.
    FakeStore store;
    Parameters::EfficiencyContext ctx{&project, &params, nullptr, &store, {}};
    for (int type : Parameters::kLoadOrder)
        ASSERT_TRUE(Parameters::ApplyEfficiency(ctx, type, Parameters::CurveApply::FromStore));
    for (int type : Parameters::kLoadOrder)
        ASSERT_TRUE(Parameters::ApplyEfficiency(ctx, type, Parameters::CurveApply::FromParameters));
    // double(0.7683f) is the float's widened value, not 0.7683, so this checks that the curve went
    // through float. The figures below must still match to the cent.
    EXPECT_EQ(project.Efficiency(1, 4, 2), double(0.7683f));
    SystemAnalysis& fan = AddWorkedExampleFan();
    EXPECT_DOUBLE_EQ(Cents(fan.AnnualEnergy(1)), 30315.98);
    EXPECT_DOUBLE_EQ(Cents(fan.AnnualCost(1)), 3028.33);
    EXPECT_DOUBLE_EQ(Cents(fan.AnnualEnergy(3)), 100051.91);
    EXPECT_DOUBLE_EQ(Cents(fan.AnnualCost(3)), 10004.80);
    EXPECT_DOUBLE_EQ(Cents(fan.CostSavings(3)), 6976.46);
}

// In mode 0 the hours are per day x days per week x weeks per year, except that 24 x 7 x 52 = 8736
// counts as a full 8760. Mode 1 takes the typed yearly hours. A day of 0 hours gives 0 even with
// yearly hours typed.
TEST_F(Analysis, AnnualHoursRule) {
    struct Case {
        uint16_t mode, perDay, perWeek, perYearWeeks, perYear;
        int64_t expected;
    };
    // 8 x 5 x 50 = 2000. The last case is about 2.8e14, which needs 64-bit arithmetic.
    const std::vector<Case> cases = {
        {0, 24, 7, 52, 0, 8760},    // a full year of weeks is a full year
        {0, 8, 5, 50, 0, 2000},     //
        {1, 24, 7, 52, 8736, 8736}, // typed yearly hours stay as typed
        {1, 24, 7, 52, 4000, 4000}, //
        {0, 0, 7, 52, 4000, 0},     //
        // Out of any edit's range, yet the product must not wrap.
        {0, 65535, 65535, 65535, 0, int64_t{65535} * 65535 * 65535},
    };
    // The same fan is reused for every case, with all five hour inputs set each time, so no case
    // inherits another's values.
    SystemAnalysis& s = AddWorkedExampleFan();
    for (const Case& c : cases) {
        s.SetHoursMode(c.mode);
        s.SetHoursPerDay(c.perDay);
        s.SetDaysPerWeek(c.perWeek);
        s.SetWeeksPerYear(c.perYearWeeks);
        s.SetHoursPerYear(c.perYear);
        EXPECT_EQ(s.AnnualHours(), c.expected) << c.perDay << "x" << c.perWeek << "x" << c.perYearWeeks;
        // Point 5 of the example has 24 % of the time, so its hours are 0.24 of the year in every
        // case.
        EXPECT_DOUBLE_EQ(s.HoursAt(3, 5), 0.24 * c.expected);
    }
}

TEST_F(Analysis, PointPowerFollowsTheCurveOfTheRowFlow) {
    SystemAnalysis& fan = AddWorkedExampleFan();
    // Outlet damper at 50 % flow: 0.125 / 0.1767 of the rated power.
    EXPECT_NEAR(fan.ShaftHp(3, 6), 20 * 0.125 / 0.1767, 1e-9);
    // 0.125 is 0.5 cubed: the shaft power is the flow cubed over the curve value, about 70.74 % of
    // the rated 20 HP.
    EXPECT_NEAR(fan.ShaftHp(3, 6) / 20, 0.7074, 1e-4);
    // The drive at 100 %: motor 95 %, drive 97 %.
    EXPECT_NEAR(fan.InputKw(1, 1), 20 * 0.7457 / (0.95 * 0.97), 1e-9);

    // With flow control 0 the power is linear in flow, so 50 % flow gives 10 HP.
    fan.SetFlowControl(0); // inlet vane: linear in flow at 50 %
    EXPECT_NEAR(fan.ShaftHp(3, 6), 10.0, 1e-9);

    // A pump whose first row runs at 85 % takes its curve's 90 % point.
    fan.SetAppType(1);
    // A pump row at 85 % flow reads the curve value of the 90 % point, but it is cubed with its
    // own 0.85.
    fan.SetFlowPercent(1, 85);
    EXPECT_EQ(project.Efficiency(2, 3, 2), 0.7683);
    EXPECT_NEAR(fan.ShaftHp(3, 1), 20 * 0.85 * 0.85 * 0.85 / 0.7683, 1e-9);
}

// A flow maps to the nearest label from 10 to 100 in steps of 10, and ties go to the higher flow
// (95 -> 100, 85 -> 90, 15 -> 20). Anything below 10 maps to 10, and anything above 100, up to
// 65535, maps to 100.
TEST(CurvePoint, NearestLabelWithTiesToTheHigherFlow) {
    const std::vector<std::pair<uint16_t, int>> cases = {
        {100, 100}, {96, 100}, {95, 100}, {94, 90}, {90, 90}, {85, 90}, {84, 80}, {55, 60},
        {54, 50},   {15, 20},  {14, 10},  {10, 10}, {5, 10},  {4, 10},  {0, 10},  {65535, 100},
    };
    // Each check maps the flow to a curve point and that point back to its label flow.
    for (auto [flow, label] : cases)
        EXPECT_EQ(Parameters::CurvePointFlow(Energy::CurvePointOfFlow(flow)), label) << flow << " %";
}

// A duty cycle as typed: rows of flow %, time % and the alternate-rate flag; missing rows are empty.
struct DutyRow {
    // Flow % and time % of one row. The alternate rate is off unless set.
    uint16_t flow, time;
    bool alternate = false;
};

// All kPoints rows are set. Rows beyond rows.size() get 0 flow, 0 time and the normal rate, so a
// shorter cycle clears what an earlier call left.
void TypeDutyCycle(EnergySystem& s, const std::vector<DutyRow>& rows) {
    for (int j = 1; j <= Energy::kPoints; ++j) {
        const DutyRow row = size_t(j) <= rows.size() ? rows[size_t(j - 1)] : DutyRow{0, 0};
        s.SetFlowPercent(j, row.flow);
        s.SetTimePercent(j, row.time);
        s.SetUseAltRate(j, row.alternate);
    }
}

// Flows from 100 down to 10 %, with times summing to 100. The 10 % row has no time.
const std::vector<DutyRow> kDefaultOrder = {{100, 1}, {90, 2},  {80, 9},  {70, 17}, {60, 24},
                                            {50, 17}, {40, 13}, {30, 11}, {20, 6},  {10, 0}};

// Every power of a row is its own flow's: the same cycle in any row order gives the same figures.
TEST_F(Analysis, SameDutyCycleInAnyRowOrderGivesTheSameResults) {
    // The third case drops the 10 % row, which had no time, so its totals must not change.
    struct Case {
        const char* name;
        std::vector<DutyRow> rows;
    };
    const std::vector<Case> cases = {
        {"ascending",
         {{10, 0}, {20, 6}, {30, 11}, {40, 13}, {50, 17}, {60, 24}, {70, 17}, {80, 9}, {90, 2}, {100, 1}}},
        {"shuffled",
         {{60, 24}, {10, 0}, {100, 1}, {40, 13}, {90, 2}, {20, 6}, {70, 17}, {30, 11}, {50, 17}, {80, 9}}},
        {"without the empty row",
         {{50, 17}, {60, 24}, {70, 17}, {40, 13}, {30, 11}, {80, 9}, {20, 6}, {90, 2}, {100, 1}}},
    };
    // 50 HP at 93.6 % with a demand charge makes the demand, total and payback figures worth
    // comparing.
    SystemAnalysis& fan = AddWorkedExampleFan();
    fan.SetMotorHp(50);
    fan.SetMotorEfficiency(93.6f);
    fan.SetDemandCharge(10);
    TypeDutyCycle(fan, kDefaultOrder);
    // 253871 kWh for the default order anchors every reordering.
    ASSERT_EQ(std::round(fan.AnnualEnergy(3)), 253871.0);
    // Each flow's kW in the present and drive columns is recorded from the default order, so each
    // reordered row can be matched to its flow.
    std::map<uint16_t, std::pair<double, double>> kwByFlow; // present, drive
    for (int j = 1; j <= 10; ++j) kwByFlow[fan.FlowPercent(j)] = {fan.InputKw(3, j), fan.InputKw(1, j)};
    const SystemAnalysis::ColumnRow energy{fan.AnnualEnergy(1), fan.AnnualEnergy(2), fan.AnnualEnergy(3)};
    const SystemAnalysis::ColumnRow cost{fan.AnnualCost(1), fan.AnnualCost(2), fan.AnnualCost(3)};
    const double demand = fan.DemandKwReduction(3);
    const double total = fan.TotalSavings(3);
    const double payback = fan.Payback(3);

    // Every row must give exactly the kW of its own flow, and the column totals, demand, total
    // savings and payback must match within rounding.
    for (const Case& c : cases) {
        TypeDutyCycle(fan, c.rows);
        for (int j = 1; j <= int(c.rows.size()); ++j) {
            EXPECT_EQ(fan.InputKw(3, j), kwByFlow[c.rows[size_t(j - 1)].flow].first)
                << c.name << " row " << j;
            EXPECT_EQ(fan.InputKw(1, j), kwByFlow[c.rows[size_t(j - 1)].flow].second)
                << c.name << " row " << j;
        }
        for (int col = 1; col <= 3; ++col) {
            EXPECT_NEAR(fan.AnnualEnergy(col), energy[size_t(col - 1)], 1e-6) << c.name << " column " << col;
            EXPECT_NEAR(fan.AnnualCost(col), cost[size_t(col - 1)], 1e-6) << c.name << " column " << col;
        }
        EXPECT_EQ(std::round(fan.AnnualEnergy(3)), 253871.0) << c.name;
        EXPECT_EQ(fan.DemandKwReduction(3), demand) << c.name;
        EXPECT_EQ(fan.TotalSavings(3), total) << c.name;
        EXPECT_NEAR(fan.Payback(3), payback, 1e-12) << c.name;
    }
}

// The rows of the default flows, and the rows halfway below them, keep the curve point of their
// place: the figures of a cycle typed that way do not move by a bit.
TEST_F(Analysis, DefaultFlowsAndHalfwayFlowsKeepThePointOfTheirPlace) {
    // Each point p gets a drive curve of 90 + 0.5p, so a row that reads a wrong point shows a
    // different kW.
    SystemAnalysis& fan = AddWorkedExampleFan();
    for (int p = 1; p <= 10; ++p) project.SetEfficiency(1, 1, 90.0 + 0.5 * p, p); // a drive curve per point
    // Offset 0 puts flows 100 to 10 in their places. Offset 5 gives 95 to 5, each half a step
    // below its place, and by the ties rule they still map to their own point (95 -> 100, 5 ->
    // 10).
    for (int offset : {0, 5}) {
        for (int j = 1; j <= 10; ++j) fan.SetFlowPercent(j, uint16_t(110 - 10 * j - offset));
        for (int j = 1; j <= 10; ++j) {
            const double flow = fan.FlowPercent(j) / 100.0;
            const double cube = flow * flow * flow;
            // EXPECT_EQ compares bit for bit, so the expected expression is written in one fixed
            // order: the rated power over the curve value, times the flow cubed.
            EXPECT_EQ(fan.ShaftHp(3, j), 20.0 / project.Efficiency(1, 4, j) * cube) << fan.FlowPercent(j);
            // The drive column's efficiency is the motor's 95 % times the drive curve at that
            // point.
            const double drive = (95.0 / 100) * (project.Efficiency(1, 1, j) / 100);
            EXPECT_EQ(fan.InputKw(1, j), 20.0 * cube * UnitConversion::kKwPerHpEnergy / drive)
                << fan.FlowPercent(j);
        }
    }
}

// Two alternate-rate rows beside the normal rows of the same flows: the motor draws no more than it
// could at full load, and the same energy as the cycle with the rows merged.
TEST_F(Analysis, AlternateRateRowsTakeTheCurvePointOfTheirFlow) {
    // Inlet vane at 25 HP and 93.6 %, 6000 yearly hours, and an alternate rate of 0.05. Rows 9 and
    // 10 repeat flows 60 and 40 at the alternate rate, and all ten times still sum to 100.
    SystemAnalysis& fan = AddWorkedExampleFan();
    fan.SetFlowControl(0); // inlet vane
    fan.SetMotorHp(25);
    fan.SetMotorEfficiency(93.6f);
    fan.SetHoursMode(1);
    fan.SetHoursPerYear(6000);
    fan.SetAltRate(0.05f);
    TypeDutyCycle(fan, {{100, 1},
                        {90, 2},
                        {80, 9},
                        {70, 17},
                        {60, 18},
                        {50, 17},
                        {40, 10},
                        {30, 11},
                        {60, 10, true},
                        {40, 5, true}});
    // Full load is the most the motor could draw all year: 25 HP in kW / 0.936 x 6000, about
    // 119503 kWh.
    const double fullLoad = 25 * UnitConversion::kKwPerHpEnergy / 0.936 * 6000;
    EXPECT_EQ(std::round(fullLoad), 119503.0);
    const double energy = fan.AnnualEnergy(3);
    EXPECT_LT(energy, fullLoad);
    // The alternate rows draw exactly what rows 5 and 7 of the same flows draw, and row 10 is
    // billed at 0.05 per kWh, rounded to cents.
    EXPECT_EQ(fan.InputKw(3, 9), fan.InputKw(3, 5));
    EXPECT_EQ(fan.InputKw(3, 10), fan.InputKw(3, 7));
    EXPECT_EQ(fan.CostPerHour(3, 10), Cents(double(0.05f) * fan.InputKw(3, 7)));

    // The merged cycle folds the alternate time into rows of the same flow (60: 18 + 10 = 28; 40:
    // 10 + 5 = 15), and its energy must match.
    TypeDutyCycle(fan, {{100, 1}, {90, 2}, {80, 9}, {70, 17}, {60, 28}, {50, 17}, {40, 15}, {30, 11}});
    EXPECT_NEAR(energy, fan.AnnualEnergy(3), 1e-6);
}

// A drive motor efficiency of 90 replaces the motor's 95 % in the drive column only, and the
// present column keeps its value. 0 falls back to the motor's 95 %.
TEST_F(Analysis, DriveMotorEfficiencyFallsBackForTheDriveColumnOnly) {
    SystemAnalysis& fan = AddWorkedExampleFan();
    const double presentBefore = fan.InputKw(3, 2);
    fan.SetDriveMotorEfficiency(90);
    EXPECT_NEAR(fan.InputKw(1, 1), 20 * 0.7457 / (0.90 * 0.97), 1e-9);
    EXPECT_EQ(fan.InputKw(3, 2), presentBefore);
    fan.SetDriveMotorEfficiency(0);
    EXPECT_NEAR(fan.InputKw(1, 1), 20 * 0.7457 / (0.95 * 0.97), 1e-9);
}

// Across the line with flow control 4 makes columns 3 to 7 no-flow-control columns.
TEST_F(Analysis, AcrossTheLineColumnsAndTheAlternateRate) {
    SystemAnalysis& fan = AddWorkedExampleFan();
    fan.SetAltRate(0.05f);
    fan.SetUseAltRate(5, true);
    fan.SetFlowControl(4);
    fan.SetAcrossTheLine(true);
    // Each of these columns runs at 100 % flow and the full 20 HP at point 6, and is billed at the
    // normal 0.10 even at point 5, which is set to the alternate rate.
    for (int c = 3; c <= 7; ++c) {
        EXPECT_TRUE(fan.IsNoFlowControlColumn(c));
        EXPECT_EQ(fan.FlowAt(c, 6), 100.0) << c;
        EXPECT_NEAR(fan.ShaftHp(c, 6), 20.0, 1e-12) << c;
        // never billed at the alternate rate
        EXPECT_EQ(fan.CostPerHour(c, 5), Cents(0.1f * fan.InputKw(c, 5))) << c;
    }
    // The drive column keeps its flow control and bills point 5 at 0.05 and point 4 at 0.10.
    EXPECT_FALSE(fan.IsNoFlowControlColumn(1));
    EXPECT_EQ(fan.CostPerHour(1, 5), Cents(double(0.05f) * fan.InputKw(1, 5)));
    EXPECT_EQ(fan.CostPerHour(1, 4), Cents(double(0.1f) * fan.InputKw(1, 4)));
}

// Column 2 puts all the time at point 1, so all 8760 hours run at full flow.
TEST_F(Analysis, FullFlowReferenceColumn) {
    SystemAnalysis& fan = AddWorkedExampleFan();
    EXPECT_EQ(fan.TimeAt(2, 1), 100.0);
    for (int j = 2; j <= 10; ++j) EXPECT_EQ(fan.TimeAt(2, j), 0.0);
    EXPECT_EQ(fan.HoursAt(2, 1), 8760.0);
    // not rounded to cents
    const double kw = 20 * 0.7457 / 0.95;
    // Its kW is 20 HP in kW over the motor's 95 %, with no drive loss.
    EXPECT_DOUBLE_EQ(fan.InputKw(2, 1), kw);
    EXPECT_DOUBLE_EQ(fan.CostPerHour(2, 1), double(0.1f) * kw);
    // Its cost per hour stays unrounded and differs from the cent-rounded value.
    EXPECT_NE(fan.CostPerHour(2, 1), Cents(fan.CostPerHour(2, 1)));
}

// Worked out by hand from the worked example: the present damper draws 14.8959 kW and the drive
// 11.7985 kW at 90 % flow, the smallest gap of the points that run. Full flow (the drive draws
// more) and 10 % flow (never run) do not count.
TEST_F(Analysis, DemandReduction) {
    // The drive column against itself reduces nothing.
    SystemAnalysis& fan = AddWorkedExampleFan();
    constexpr double kReductionKw = 3.09742923094296;
    EXPECT_NEAR(fan.DemandKwReduction(3), kReductionKw, 1e-9);
    EXPECT_EQ(fan.DemandKwReduction(1), 0.0);

    // 3.0974 kW x 10 x 12 months = 371.69. The rebate of 2 per kW gives 3.0974 x 2 = 6.19.
    fan.SetDemandCharge(10);
    fan.SetDemandRebate(2);
    EXPECT_DOUBLE_EQ(Cents(fan.DemandSavings(3)), 371.69); // 12 months at 10 per kW
    EXPECT_DOUBLE_EQ(Cents(fan.DemandRebateAmount(3)), 6.19);

    // Billed on kVA: divided by the power factor 0.98.
    fan.SetDemandUnit(1);
    // On kVA the saving is 371.69 / 0.98 = 379.28.
    EXPECT_DOUBLE_EQ(Cents(fan.DemandSavings(3)), 379.28);
}

// A drive that never draws less than the present method saves no demand (not 489 kW).
TEST_F(Analysis, NoDemandReductionWhenTheDriveNeverDrawsLess) {
    // A pump across the line at 100 % flow on every point, so the drive only adds its loss.
    SystemAnalysis& pump = AddWorkedExampleFan();
    pump.SetAppType(1);
    pump.SetFlowControl(4);
    pump.SetAcrossTheLine(true);
    for (int j = 1; j <= 10; ++j) pump.SetFlowPercent(j, 100);
    pump.SetDemandCharge(10);
    pump.SetDemandRebate(5);
    // Every gap is negative. The reduction comes out as 0, not the largest gap, and the savings
    // and rebate follow it to 0.
    for (int j = 1; j <= 10; ++j) ASSERT_LT(pump.InputKw(3, j) - pump.InputKw(1, j), 0);
    EXPECT_EQ(pump.DemandKwReduction(3), 0.0);
    EXPECT_EQ(pump.DemandSavings(3), 0.0);
    EXPECT_EQ(pump.DemandRebateAmount(3), 0.0);
}

// At 5000 HP the gap grows well past 489 kW and must be passed through as it is.
TEST_F(Analysis, LargeDemandReductionIsNotCapped) {
    SystemAnalysis& fan = AddWorkedExampleFan();
    fan.SetMotorHp(5000);
    EXPECT_GT(fan.DemandKwReduction(3), 489.0);
}

TEST_F(Analysis, DemandInKvaWithoutPowerFactorIsNaN) {
    // A bare system gets the new-system defaults and a ParameterBlock with only curves 0 and 2
    // filled. With demand in kVA, the test expects NaN rather than a number or zero.
    SystemAnalysis s;
    Energy::ApplyNewSystemDefaults(s);
    ParameterBlock p;
    p.Curve[0].fill(97);
    p.Curve[2].fill(0.5);
    s.SetMotorHp(10);
    s.SetMotorEfficiency(90);
    s.SetHoursMode(1);
    s.SetHoursPerYear(1000);
    s.SetDemandUnit(1);
    s.SetDemandCharge(5);
    // The parameters must load before demand can be computed.
    ASSERT_TRUE(s.LoadParameters(p));
    EXPECT_TRUE(std::isnan(s.DemandSavings(3)));
}

// A negative expected value marks a case that is worked out from the live cost saving below.
TEST_F(Analysis, PaybackRules) {
    struct Case {
        const char* name;
        uint16_t oneTime;
        float incentive, driveCost, utilityRate;
        double expected; // < 0: computed below
    };
    const std::vector<Case> cases = {
        {"incentive larger than the investment", 1, 5000, 3000, 0.1f, 0.0},
        {"no savings", 1, 0, 3000, 0.0f, kInf},
        {"one-time incentive", 1, 1000, 3000, 0.1f, -1},
        {"yearly incentive", 0, 1000, 3000, 0.1f, -2},
    };
    // The incentive is per system, so the incentive amount is the incentive itself.
    SystemAnalysis& fan = AddWorkedExampleFan();
    fan.SetIncentiveUnit(1); // per system
    for (const Case& c : cases) {
        fan.SetIncentiveOneTime(c.oneTime);
        fan.SetIncentive(c.incentive);
        fan.SetDriveCost(c.driveCost);
        fan.SetUtilityRate(c.utilityRate);
        fan.SetAltRate(c.utilityRate);
        const double s = fan.CostSavings(3);
        // One-time: (3000 - 1000) / saving. Yearly: 3000 / (1000 + saving). An incentive above the
        // cost gives 0, and no saving gives an infinite payback.
        double expected = c.expected;
        if (expected == -1) expected = (3000 - 1000) / s;
        if (expected == -2) expected = 3000 / (1000 + s);
        EXPECT_DOUBLE_EQ(fan.Payback(3), expected) << c.name;
    }
}

// The incentive is per HP: 10 x 20 HP = 200.
TEST_F(Analysis, YearTablesAndCumulativeNet) {
    SystemAnalysis& fan = AddWorkedExampleFan();
    fan.SetInstallCost(500);
    fan.SetIncentiveUnit(0); // per HP
    fan.SetIncentive(10);
    fan.SetDemandCharge(5);
    fan.SetDemandRebate(3);
    const double s = fan.CostSavings(3);
    const double ds = fan.DemandSavings(3);
    const double dr = fan.DemandRebateAmount(3);
    ASSERT_GT(dr, 0);
    // 10 x 20 HP = 200, the one-time amount that appears in the rebates of years 1, 2 and 7.
    EXPECT_EQ(fan.IncentiveAmount(), 200.0);

    // one-time incentive: shown in y = 1 and included in year 1
    const double rebates[7] = {200, dr + 200, 0, 0, 0, 0, dr + 200};
    // Year 1 and year 2 both show the 3000 + 500 investment, years 3 to 6 show none, and year 7
    // sums years 2 to 6. Year 1 has no energy or demand savings.
    const double investment[7] = {3500, 3500, 0, 0, 0, 0, 3500};
    double net[7];
    double running = 0;
    // Each year's total is its energy savings, demand savings and rebates, and its net is that
    // total less the investment.
    for (int y = 1; y <= 7; ++y) {
        EXPECT_EQ(fan.InvestmentByYear(3, y), investment[y - 1]) << y;
        EXPECT_DOUBLE_EQ(fan.RebatesByYear(3, y), rebates[y - 1]) << y;
        EXPECT_EQ(fan.DriveCostByYear(3, y), (y <= 2 || y == 7) ? 3000.0 : 0.0) << y;
        EXPECT_EQ(fan.InstallCostByYear(3, y), (y <= 2 || y == 7) ? 500.0 : 0.0) << y;
        EXPECT_DOUBLE_EQ(fan.EnergySavingsByYear(3, y), y == 1 ? 0 : y == 7 ? 5 * s : s) << y;
        EXPECT_DOUBLE_EQ(fan.DemandSavingsByYear(3, y), (y == 2 || y == 7) ? ds : 0) << y;
        const double total = fan.EnergySavingsByYear(3, y) + fan.DemandSavingsByYear(3, y) + rebates[y - 1];
        EXPECT_DOUBLE_EQ(fan.TotalSavingsByYear(3, y), total) << y;
        net[y - 1] = total - investment[y - 1];
    }
    // cumulative by default (start-up value): years 2..5 add the previous year
    EXPECT_DOUBLE_EQ(fan.NetByYear(3, 1), net[0]);
    // The running sum starts at year 2, so year 1 is never added into the cumulative net.
    for (int y = 2; y <= 6; ++y) {
        running += net[y - 1];
        EXPECT_NEAR(fan.NetByYear(3, y), running, 1e-6) << y;
    }
    // Year 7 is the five-year sum of years 2 to 6, whichever mode is used.
    EXPECT_NEAR(fan.NetByYear(3, 7), net[1] + net[2] + net[3] + net[4] + net[5], 1e-6);

    // With cumulative payback off, each year shows its own net.
    project.SetCumulativePayback(false);
    for (int y = 1; y <= 6; ++y) EXPECT_NEAR(fan.NetByYear(3, y), net[y - 1], 1e-6) << y;

    // yearly incentive: in each of the five years
    fan.SetIncentiveOneTime(0);
    // A yearly incentive puts nothing in year 1, 200 in each of years 2 to 6, with the demand
    // rebate in year 2 only, and 5 x 200 + dr in year 7.
    EXPECT_EQ(fan.RebatesByYear(3, 1), 0.0);
    EXPECT_DOUBLE_EQ(fan.RebatesByYear(3, 2), dr + 200);
    for (int y = 3; y <= 6; ++y) EXPECT_EQ(fan.RebatesByYear(3, y), 200.0);
    // dr + 1000 is the sum of years 2 to 6: dr + 200 + 4 x 200.
    EXPECT_DOUBLE_EQ(fan.RebatesByYear(3, 7), dr + 1000);
    // column 1 holds zeros
    for (int y = 1; y <= 7; ++y) EXPECT_EQ(fan.NetByYear(1, y), 0.0);
}

// Quantity scales only the Qty accessors, and the plain figures ignore it.
TEST_F(Analysis, QuantityMultipliesOnlyTheSecondForm) {
    SystemAnalysis& fan = AddWorkedExampleFan();
    const double energy = fan.AnnualEnergy(3);
    fan.SetQuantity(3);
    EXPECT_EQ(fan.AnnualEnergy(3), energy);
    EXPECT_DOUBLE_EQ(fan.AnnualEnergyQty(3), 3 * energy);
    EXPECT_DOUBLE_EQ(fan.NetByYearQty(3, 7), 3 * fan.NetByYear(3, 7));
    // A quantity of 0 zeroes every Qty figure listed, while AnnualEnergy keeps its value.
    fan.SetQuantity(0);
    EXPECT_EQ(fan.AnnualEnergy(3), energy);
    for (double v :
         {fan.AnnualHoursQty(), fan.InputKwQty(3, 2), fan.EnergyAtQty(3, 2), fan.Co2AtQty(3, 2),
          fan.EnergySavingAtQty(3, 2), fan.AnnualEnergyQty(3), fan.Co2Qty(3), fan.EnergySavingsQty(3),
          fan.CostSavingsQty(3), fan.Co2SavingsQty(3), fan.DemandSavingsQty(3), fan.TotalSavingsQty(3),
          fan.DriveCostByYearQty(3, 2), fan.InstallCostByYearQty(3, 2), fan.InvestmentByYearQty(3, 2),
          fan.EnergySavingsByYearQty(3, 2), fan.DemandSavingsByYearQty(3, 2), fan.RebatesByYearQty(3, 2),
          fan.NetByYearQty(3, 2)})
        EXPECT_EQ(v, 0.0);
}

// Source 0 uses 0.705, the factor the fixture leaves for it. The gas and oil factors are set here,
// and the last source uses 1.0.
TEST_F(Analysis, Co2FollowsTheSelectedSource) {
    SystemAnalysis& fan = AddWorkedExampleFan();
    project.SetCo2FactorGas(0.419);
    project.SetCo2FactorOil(0.55);
    const double energy = fan.AnnualEnergy(3);
    // The factors are indexed by source, 0 to 3.
    const double factors[4] = {0.705, 0.419, 0.55, 1.0};
    for (int source = 0; source < 4; ++source) {
        project.SetCo2Source(source);
        EXPECT_DOUBLE_EQ(fan.Co2(3), energy * factors[source]) << source;
        EXPECT_DOUBLE_EQ(fan.Co2Savings(3), fan.Co2(3) - fan.Co2(1));
    }
}

// Metric mode makes the incentive count per kW.
TEST_F(Analysis, MetricMotorPowerClearsTheCache) {
    SystemAnalysis& fan = AddWorkedExampleFan();
    project.SetMetricPower(true);
    fan.SetIncentive(10);
    const double before = fan.InputKw(3, 1);
    // Setting the power in metric stores 15 kW and derives about 20.107 HP, and the kW cached from
    // before must be recomputed.
    fan.SetMotorPower(15, project.MetricPower());
    EXPECT_EQ(fan.MotorKw(), 15.0f);
    EXPECT_NEAR(fan.MotorHp(), 20.107, 5e-4);
    EXPECT_NE(fan.InputKw(3, 1), before);
    // Column 2 x 0.95 takes the motor loss back out, giving shaft kW of about 14.994, from the
    // derived HP.
    EXPECT_NEAR(fan.InputKw(2, 1) * 0.95, 14.994, 5e-4);  // shaft power at full flow in kW
    EXPECT_DOUBLE_EQ(fan.IncentiveAmount(), 10.0 * 15.0); // per kW in metric mode
}

// The callback gets back the data pointer it was given and is called once for each change that
// affects the results.
TEST_F(Analysis, CacheInvalidationAndOnChange) {
    SystemAnalysis& fan = AddWorkedExampleFan();
    int changes = 0;
    // The counter shows how many times the cache was cleared by a change.
    fan.SetOnChange([](void* data) { ++*static_cast<int*>(data); }, &changes);
    const double cost = fan.AnnualCost(3);

    fan.SetPointLabel(1, "peak"); // a label does not change results
    EXPECT_EQ(changes, 0);
    // A rate is a result input, so this is the first change.
    fan.SetUtilityRate(0.2f);
    EXPECT_EQ(changes, 1);
    // Doubling the rate doubles the cost only to within 1 %.
    EXPECT_NEAR(fan.AnnualCost(3), 2 * cost, 0.01 * cost); // per-hour costs are rounded to cents

    // Loading the same parameters again keeps the cache; different ones clear it.
    const ParameterBlock same = fan.Parameters();
    // Loading equal parameters is no change, and the count stays at 1.
    EXPECT_TRUE(fan.LoadParameters(same));
    EXPECT_EQ(changes, 1);
    ParameterBlock other = same;
    // Curve 2 index 5 is point 6 of the outlet damper curve, so its shaft power becomes 20 x 0.125
    // / 0.5.
    other.Curve[2][5] = 0.5;
    EXPECT_TRUE(fan.LoadParameters(other));
    EXPECT_EQ(changes, 2);
    EXPECT_NEAR(fan.ShaftHp(3, 6), 20 * 0.125 / 0.5, 1e-12);
    // A curve of a no-flow-control column is not compared and is held at 1.0.
    ParameterBlock reference = other;
    // Curve 1 index 0 belongs to a no-flow-control column. The new value does not count as a
    // change and is stored back as 1.0.
    reference.Curve[1][0] = 0.3;
    EXPECT_TRUE(fan.LoadParameters(reference));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(fan.Parameters().Curve[1][0], 1.0);
}

// A column outside 1 to 7 or a point outside 1 to 10 gives 0.
TEST_F(Analysis, OutOfRangeIndexesGiveZero) {
    SystemAnalysis& fan = AddWorkedExampleFan();
    for (auto [c, j] : std::vector<std::pair<int, int>>{{0, 1}, {8, 1}, {3, 0}, {3, 11}}) {
        EXPECT_EQ(fan.InputKw(c, j), 0.0);
        EXPECT_EQ(fan.EnergyAt(c, j), 0.0);
    }
    EXPECT_EQ(fan.AnnualEnergy(0), 0.0);
    // An unknown column's payback and years 0 and 8 also give 0.
    EXPECT_EQ(fan.Payback(8), 0.0);
    EXPECT_EQ(fan.NetByYear(3, 0), 0.0);
    EXPECT_EQ(fan.NetByYear(3, 8), 0.0);
    // Columns without a curve compute nothing.
    EXPECT_EQ(fan.ShaftHp(4, 1), 0.0);
    // Column 4 has no curve in the example, so its shaft power is 0 and its payback infinite, not
    // 0.
    EXPECT_EQ(fan.Payback(4), kInf);
}

} // namespace
