/*
 * Tests of ProjectAnalysis over EngineFixture: the start-up defaults of systems and project, how a
 * project rebate enters rebates and net cash by year, sums over systems weighted by quantity,
 * payback with one-time and yearly incentives, setters that refuse bad input, and the reloading of
 * curves when a system's method changes. Most tests add the worked-example fan as system 1 or 2
 * and compare project totals against that system's own results, so they check how the project
 * combines systems rather than each system's own arithmetic.
 */
#include "EngineFixture.h"

#include <limits>

namespace {

// With no savings a payback reads as infinity.
constexpr double kInf = std::numeric_limits<double>::infinity();

class Project : public EngineFixture {};

TEST(ProjectStartup, DefaultsOfSystemsAndProject) {
    ProjectAnalysis project;
    // A new project reports the ready state before any defaults are applied.
    ASSERT_EQ(project.State(), Energy::kStateReady);
    Energy::ApplyStartupDefaults(project);
    // The first, a middle and the last system get the same defaults, while 0 and 251 lie outside
    // and give null.
    for (int k : {1, 125, 250}) {
        const SystemAnalysis& s = *project.System(k);
        EXPECT_EQ(s.Quantity(), 1);
        EXPECT_EQ(s.IncentiveOneTime(), 1);
        EXPECT_FALSE(s.AutoCatalog());
        EXPECT_EQ(s.FlowPercent(1), 100);
        EXPECT_EQ(s.FlowPercent(10), 10);
        EXPECT_EQ(s.TimePercent(5), 24);
        EXPECT_EQ(s.TimePercent(10), 0);
        EXPECT_EQ(s.MotorHp(), 0.0f);
    }
    EXPECT_EQ(project.System(0), nullptr);
    EXPECT_EQ(project.System(251), nullptr);
    EXPECT_EQ(project.PowerFactor(), 0.98);
    EXPECT_TRUE(project.CumulativePayback());
    EXPECT_FALSE(project.MetricPower());
    EXPECT_EQ(project.RebateOneTime(), 1);
    EXPECT_EQ(project.Co2FactorUser(), 1.0);
    for (int app = 1; app <= 3; ++app)
        for (int j = 1; j <= 10; ++j) EXPECT_EQ(project.Efficiency(app, 7, j), 1.0);
    // The defaults leave no system in use, so system 1 is not valid.
    EXPECT_EQ(project.SystemCount(), 0);
    EXPECT_FALSE(project.IsValidSystem(1));
}

TEST_F(Project, EmptyProjectStillCarriesTheProjectRebate) {
    project.SetProjectRebate(1000);
    for (int c = 1; c <= 7; ++c) {
        EXPECT_EQ(project.AnnualEnergy(c), 0.0);
        EXPECT_EQ(project.CostSavings(c), 0.0);
        EXPECT_EQ(project.InvestmentByYear(c, 2), 0.0);
        EXPECT_EQ(project.Payback(c), kInf);
    }
    // The rebate shows in year 1 and in the net of year 2 with no systems at all, while reloading
    // all systems fails with none in use.
    EXPECT_EQ(project.RebatesByYear(3, 1), 1000.0);
    EXPECT_EQ(project.NetByYear(3, 2), 1000.0);
    EXPECT_FALSE(project.ReloadAllSystems());
}

TEST_F(Project, ProjectRebateByYear) {
    SystemAnalysis& fan = AddWorkedExampleFan();
    fan.SetIncentiveUnit(1);
    fan.SetIncentive(400); // the system's own one-time incentive
    project.SetCumulativePayback(false);
    project.SetProjectRebate(1000);

    struct Case {
        int16_t oneTime;
        double projectAmount[7];
    };
    // With the one-time flag set, the project rebate appears at indices 1, 2 and 7; with it
    // cleared, indices 2 to 6 get 1000 each and index 7 holds their sum, 5000.
    const Case cases[] = {
        {1, {1000, 1000, 0, 0, 0, 0, 1000}},
        {0, {0, 1000, 1000, 1000, 1000, 1000, 5000}},
    };
    for (const Case& c : cases) {
        project.SetRebateOneTime(c.oneTime);
        for (int y = 1; y <= 7; ++y) {
            EXPECT_DOUBLE_EQ(project.RebatesByYear(3, y), fan.RebatesByYear(3, y) + c.projectAmount[y - 1])
                << "one-time " << c.oneTime << " y " << y;
            // each system's net already holds its own rebates: only the project rebate is added
            EXPECT_DOUBLE_EQ(project.NetByYear(3, y), fan.NetByYear(3, y) + c.projectAmount[y - 1])
                << "one-time " << c.oneTime << " y " << y;
        }
    }
}

TEST_F(Project, CumulativeNetCarriesTheProjectRebate) {
    SystemAnalysis& fan = AddWorkedExampleFan();
    project.SetProjectRebate(1000);
    project.SetRebateOneTime(0);
    ASSERT_TRUE(project.CumulativePayback());
    // yearly: years 1..5 get 1000 each; the running balance of years 2..5 carries the earlier ones
    const double carried[7] = {0, 1000, 2000, 3000, 4000, 5000, 5000};
    for (int y = 1; y <= 7; ++y)
        EXPECT_DOUBLE_EQ(project.NetByYear(3, y), fan.NetByYear(3, y) + carried[y - 1]) << y;

    project.SetRebateOneTime(1);
    // As a one-time amount the 1000 sits in every index, the running balance included.
    const double oneTime[7] = {1000, 1000, 1000, 1000, 1000, 1000, 1000};
    for (int y = 1; y <= 7; ++y)
        EXPECT_DOUBLE_EQ(project.NetByYear(3, y), fan.NetByYear(3, y) + oneTime[y - 1]) << y;
}

TEST_F(Project, SumsMultiplyByQuantity) {
    SystemAnalysis& a = AddWorkedExampleFan(1);
    SystemAnalysis& b = AddWorkedExampleFan(2);
    b.SetMotorHp(50);
    b.SetQuantity(3);
    for (int c = 1; c <= 7; ++c) {
        EXPECT_DOUBLE_EQ(project.AnnualEnergy(c), a.AnnualEnergy(c) + 3 * b.AnnualEnergy(c));
        EXPECT_DOUBLE_EQ(project.CostSavings(c), a.CostSavings(c) + 3 * b.CostSavings(c));
        EXPECT_DOUBLE_EQ(project.TotalSavings(c), a.TotalSavings(c) + 3 * b.TotalSavings(c));
        EXPECT_DOUBLE_EQ(project.Co2(c), a.Co2(c) + 3 * b.Co2(c));
        EXPECT_DOUBLE_EQ(project.InvestmentByYear(c, 2),
                         a.InvestmentByYear(c, 2) + 3 * b.InvestmentByYear(c, 2));
    }
    // Four fans at 3000 each (one in system 1 plus quantity 3 in system 2) make 12,000 of cost
    // over the combined savings.
    EXPECT_DOUBLE_EQ(project.Payback(3), 4 * 3000 / project.CostSavings(3));

    // A change of a system's input reaches the cached totals.
    const double before = project.AnnualEnergy(3);
    b.SetQuantity(1);
    // Lowering the quantity from 3 to 1 removes two copies of system 2's energy from the cached
    // total.
    EXPECT_DOUBLE_EQ(project.AnnualEnergy(3), before - 2 * b.AnnualEnergy(3));
    // So does a change of the number of systems in use.
    project.SetSystemCount(1);
    EXPECT_DOUBLE_EQ(project.AnnualEnergy(3), a.AnnualEnergy(3));
}

TEST_F(Project, PaybackWithAYearlyIncentive) {
    SystemAnalysis& a = AddWorkedExampleFan(1);
    SystemAnalysis& b = AddWorkedExampleFan(2);
    b.SetIncentiveUnit(1);
    b.SetIncentive(500);
    b.SetIncentiveOneTime(0);
    // One yearly incentive is enough: the rebate adds to the savings instead of lowering the cost.
    EXPECT_DOUBLE_EQ(project.Payback(3), 6000 / (500 + a.CostSavings(3) + b.CostSavings(3)));
    // 6,000 / (500 + 13,952.92) = 6,000 / 14,452.92 = 0.415, which rounds to 0.42.
    EXPECT_DOUBLE_EQ(Cents(project.Payback(3)), 0.42); // 6,000 / (500 + 2 x 6,976.46)

    b.SetIncentiveOneTime(1);
    // 5,500 / 13,952.92 = 0.394, which rounds to 0.39.
    EXPECT_DOUBLE_EQ(Cents(project.Payback(3)), 0.39); // (6,000 - 500) / (2 x 6,976.46)
}

TEST_F(Project, RefusedSetters) {
    // The efficiency at column 2 stays 0 after the write.
    project.SetEfficiency(1, 2, 0.5, 1);
    EXPECT_EQ(project.Efficiency(1, 2, 1), 0.0);
    // Application 4 and point 11 lie outside the table, so both writes are ignored.
    project.SetEfficiency(4, 3, 0.5, 1);
    project.SetEfficiency(1, 3, 0.5, 11);
    EXPECT_EQ(project.Efficiency(4, 3, 1), 0.0);
    // A zero or negative power factor keeps the start-up 0.98.
    project.SetPowerFactor(0);
    project.SetPowerFactor(-1);
    EXPECT_EQ(project.PowerFactor(), 0.98);
    project.SetProjectRebate(-5);
    EXPECT_EQ(project.ProjectRebate(), 0.0f);
    project.SetSystemCount(251);
    EXPECT_EQ(project.SystemCount(), 0);
    EXPECT_FALSE(project.CopyEfficiencyColumn(0, 3, 1));
}

TEST_F(Project, ReloadRefusesSystemsOutsideTheTables) {
    SystemAnalysis& fan = AddWorkedExampleFan();
    EXPECT_TRUE(project.ReloadSystem(1));
    // Flow control 5 and application type 3 lie outside the curve tables, so the reloads fail
    // until both return in range.
    fan.SetFlowControl(5);
    EXPECT_FALSE(project.ReloadSystem(1));
    EXPECT_FALSE(project.ReloadAllSystems());
    fan.SetFlowControl(1);
    fan.SetAppType(3);
    EXPECT_FALSE(project.ReloadSystem(1));
    EXPECT_FALSE(project.ReloadSystem(2)); // not in use
}

TEST_F(Project, ChangingTheMethodReloadsTheCurves) {
    SystemAnalysis& fan = AddWorkedExampleFan();
    // Index 5 is the sixth point, the one read through Efficiency as point 6.
    EXPECT_EQ(fan.Parameters().Curve[2][5], 0.1767);
    fan.SetFlowControl(0); // inlet vane
    EXPECT_EQ(fan.Parameters().Curve[2][5], 0.25);
    fan.SetAppType(1); // a pump with a throttling valve
    EXPECT_EQ(fan.Parameters().Curve[2][5], 0.1767);
    // A curve edit reaches every system in use.
    project.SetEfficiency(2, 3, 0.2, 6);
    EXPECT_EQ(fan.Parameters().Curve[2][5], 0.2);
    // 20 × 0.125 / 0.2 = 12.5, so the new efficiency of 0.2 divides the shaft power at point 6.
    EXPECT_NEAR(fan.ShaftHp(3, 6), 20 * 0.125 / 0.2, 1e-12);
}

} // namespace
