#include "EngineFixture.h"

#include "engine/DetailedEstimate.h"

#include <vector>

namespace {

using namespace Energy::Detailed;

class DetailedEstimate : public EngineFixture {
protected:
    // A pump (or fan) that runs one duty row of `flow` % for 1000 hours a year.
    SystemAnalysis& OneRowSystem(int app, float hp, float motorEff, uint16_t flow,
                                 const Energy::DetailedInputs& d, float minHead = 0) {
        project.SetSystemCount(1);
        SystemAnalysis& s = *project.System(1);
        s.SetAppType(app);
        s.SetFlowControl(app == 1 ? 0 : 1);
        s.SetMotorHp(hp);
        s.SetMotorEfficiency(motorEff);
        s.SetHoursMode(1);
        s.SetHoursPerYear(1000);
        s.SetUtilityRate(0.1f);
        for (int j = 1; j <= Energy::kPoints; ++j) s.SetTimePercent(j, j == 1 ? 100 : 0);
        s.SetFlowPercent(1, flow);
        s.SetMinHead(minHead);
        s.SetDetailed(d);
        project.ReloadSystem(1);
        return s;
    }
};

struct Case {
    const char* name;
    int app;
    float hp, motorEff;
    uint16_t flow;
    float minHead, designHead, minSpeed;
    bool partLoad;
    double speed, delivered, kw; // speed and delivered flow in %, drive input
};

// Every figure worked by hand (docs/ESTIMATE-MODEL.md); drive curve flat at 97 %, P = HP x 0.7457.
const Case kCases[] = {
    // No static head, part-load off: the cube law, 20 x 0.5^3 x 0.7457 / (0.95 x 0.97) = 2.02306 kW.
    {"no static head", 1, 20, 95, 50, 0, 100, 0, false, 50, 50, 2.0230602},
    // s = 0.4: n = sqrt(0.4 + 0.6 x 0.25) = 74.162 %; L = 0.5 x 0.55 = 0.275;
    // 20 x 0.275 x 0.7457 / 0.9215 = 4.45073 kW (2.2 times the cube law).
    {"40 % static head at 50 % flow", 1, 20, 95, 50, 40, 100, 0, false, 74.161985, 50, 4.4507325},
    // Same point, part-load on: k_m 0.35, r_m = 1/0.95 - 1 = 0.0526316;
    // motor 14.914 x (0.275 + 0.0526316 x (0.35 + 0.65 x 0.075625)) = 4.41467 kW;
    // drive 15.698947 x 0.0309278 x (0.4 + 0.6 x 0.275) = 0.27433 kW; 4.68899 kW.
    {"40 % static head, part load", 1, 20, 95, 50, 40, 100, 0, true, 74.161985, 50, 4.6889936},
    // Minimum speed 50 % binds at 30 % flow (s = 0): held at 50 % flow, the 50 % point's 2.02306 kW
    // instead of 20 x 0.027 x 0.7457 / 0.9215 = 0.43698 kW.
    {"minimum speed binds", 1, 20, 95, 30, 0, 100, 50, false, 50, 50, 2.0230602},
    // Minimum speed 40 % does not bind at 50 % flow.
    {"minimum speed does not bind", 1, 20, 95, 50, 0, 100, 40, false, 50, 50, 2.0230602},
    // s = 0.4, minimum 80 % > 74.16 %: q = sqrt((0.64 - 0.4) / 0.6) = 0.632456;
    // L = 0.632456 x 0.64 = 0.404772; 20 x 0.404772 x 0.7457 / 0.9215 = 6.55102 kW.
    {"static head and minimum speed", 1, 20, 95, 50, 40, 100, 80, false, 80, 63.245553, 6.5510176},
    // A 10 HP motor at 25 % load (s = 1/3 at 50 % flow: n = sqrt(1/3 + 2/3 x 0.25) = 70.711 %,
    // L = 0.5 x 0.5 = 0.25),
    // part-load on: k_m 0.40, r_m 0.111111: i = 0.25 + 0.111111 x (0.4 + 0.6 x 0.0625) = 0.298611,
    // efficiency 0.25 / 0.298611 = 83.7 % (90 % at full load); motor 7.457 x 0.298611 = 2.226743 kW;
    // drive 8.285556 x 0.0309278 x 0.55 = 0.140940 kW; 2.367683 kW.
    {"motor at 25 % load", 1, 10, 90, 50, 10, 30, 0, true, 70.710678, 50, 2.3676829},
    // Same, part-load off: 10 x 0.25 x 0.7457 / (0.9 x 0.97) = 2.135452 kW.
    {"25 % load, part load off", 1, 10, 90, 50, 10, 30, 0, false, 70.710678, 50, 2.1354525},
    // A fan held at a set-point pressure: 2 of 5 in.wg. is the pump's s = 0.4 case.
    {"fan at a set-point pressure", 0, 20, 95, 50, 2, 5, 0, false, 74.161985, 50, 4.4507325},
    // A cooling tower has no static share: minimum speed only.
    {"cooling tower", 2, 20, 95, 30, 40, 100, 50, false, 50, 50, 2.0230602},
    // 0 % flow, nothing held: a stopped system, 0 kW even with part-load losses.
    {"stopped", 1, 20, 95, 0, 0, 100, 0, true, 0, 0, 0},
};

TEST_F(DetailedEstimate, HandWorkedCases) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Energy::DetailedInputs d;
        if (c.app == 0) {
            d.FanMinPressure = c.minHead;
            d.FanDesignPressure = c.designHead;
        } else {
            d.DesignHead = c.designHead;
        }
        d.MinSpeed = c.minSpeed;
        SystemAnalysis& s = OneRowSystem(c.app, c.hp, c.motorEff, c.flow, d, c.app == 1 ? c.minHead : 0);
        const SystemResult r = EstimateSystem(s, Options{true, c.partLoad});
        ASSERT_TRUE(r.Valid);
        EXPECT_NEAR(r.Speed[0], c.speed, 1e-5);
        EXPECT_NEAR(r.DeliveredFlow[0], c.delivered, 1e-5);
        EXPECT_NEAR(r.InputKw[0], c.kw, 1e-6);
        EXPECT_NEAR(r.AnnualEnergy, c.kw * 1000, 1e-3);
        EXPECT_NEAR(r.EnergySavings, s.AnnualEnergy(3) - c.kw * 1000, 1e-3);
    }
}

TEST(DetailedModel, MotorEfficiencyFallsAtLowLoadAndMoreForSmallMotors) {
    // i(1) = 1 + r: full-load efficiency exactly.
    EXPECT_DOUBLE_EQ(1 / MotorInputShare(1, 0.9, 10), 0.9);
    // 10 HP, 90 %: 83.7 % at 25 % load (worked above); at 50 %: 0.5 / (0.5 + 0.111111 x 0.55)
    // = 89.1 %; peak near 82 % load (sqrt(0.4 / 0.6)).
    EXPECT_NEAR(0.25 / MotorInputShare(0.25, 0.9, 10), 0.8372093, 1e-6);
    EXPECT_NEAR(0.5 / MotorInputShare(0.5, 0.9, 10), 0.8910891, 1e-6);
    EXPECT_GT(0.8 / MotorInputShare(0.8, 0.9, 10), 0.9);
    // A 200 HP motor of the same full-load efficiency keeps more at 25 %: k 0.30,
    // 0.25 / (0.25 + 0.111111 x 0.34375) = 0.25 / 0.2881944 = 86.75 %.
    EXPECT_NEAR(0.25 / MotorInputShare(0.25, 0.9, 200), 0.8674699, 1e-6);
    // Drive: full-load losses at L = 1, 40 % of them at no load.
    EXPECT_DOUBLE_EQ(DriveLossShare(1, 0.97), 1 / 0.97 - 1);
    EXPECT_DOUBLE_EQ(DriveLossShare(0, 0.97), 0.4 * (1 / 0.97 - 1));
}

TEST(DetailedModel, StaticShareAndDeliveredFlow) {
    EXPECT_DOUBLE_EQ(SpeedForFlow(0, 0.3), 0.3);
    EXPECT_DOUBLE_EQ(SpeedForFlow(1, 0.3), 1.0);
    // A minimum speed under sqrt(s) never binds; at s = 1 nothing slows down.
    EXPECT_DOUBLE_EQ(DeliveredFlow(0.49, 0.1, 0.7), 0.1);
    EXPECT_DOUBLE_EQ(DeliveredFlow(1, 0.1, 0.9), 0.1);
    EXPECT_DOUBLE_EQ(ShaftLoad(1, 0.3), 0.3);
    // Speed back to flow: the inverse of SpeedForFlow; below sqrt(s) the pump delivers nothing.
    EXPECT_DOUBLE_EQ(FlowForSpeed(0, 0.3), 0.3);
    EXPECT_NEAR(FlowForSpeed(0.4, std::sqrt(0.55)), 0.5, 1e-12); // 0.4 + 0.6 * 0.25 = 0.55
    EXPECT_DOUBLE_EQ(FlowForSpeed(0.4, 0.6), 0.0);
    EXPECT_DOUBLE_EQ(FlowForSpeed(1, 0.9), 0.0);
    EXPECT_DOUBLE_EQ(FlowForSpeed(1, 1), 1.0);
    // Static head above the design head counts as all static.
    EnergySystem s;
    s.SetAppType(1);
    s.SetMinHead(150);
    s.SetDetailed({100, 0, 0, 0});
    EXPECT_DOUBLE_EQ(StaticShare(s), 1.0);
    s.SetDetailed({});
    EXPECT_DOUBLE_EQ(StaticShare(s), 0.0); // no design head: the cube law
    EXPECT_DOUBLE_EQ(PercentBelowStandard(70, 100), 30.0);
    EXPECT_DOUBLE_EQ(PercentBelowStandard(70, 0), 0.0);
}

// With no static head, no minimum speed and part-load off the detailed estimate is the standard
// one to the last bit, over the default duty cycle, demand, rebates and payback.
TEST_F(DetailedEstimate, NothingSetIsTheStandardToTheBit) {
    SystemAnalysis& fan = AddWorkedExampleFan();
    fan.SetDemandCharge(10);
    fan.SetDemandRebate(5);
    fan.SetIncentive(100);
    fan.SetAltRate(0.07f);
    fan.SetUseAltRate(8, true);
    const SystemResult r = EstimateSystem(fan, Options{true, false});
    for (int j = 1; j <= Energy::kPoints; ++j) {
        EXPECT_EQ(r.InputKw[size_t(j - 1)], fan.InputKw(1, j)) << j;
        EXPECT_EQ(r.CostPerHour[size_t(j - 1)], fan.CostPerHour(1, j)) << j;
    }
    EXPECT_EQ(r.AnnualEnergy, fan.AnnualEnergy(1));
    EXPECT_EQ(r.AnnualCost, fan.AnnualCost(1));
    EXPECT_EQ(r.Co2, fan.Co2(1));
    EXPECT_EQ(r.EnergySavings, fan.EnergySavings(3));
    EXPECT_EQ(r.CostSavings, fan.CostSavings(3));
    EXPECT_EQ(r.Co2Savings, fan.Co2Savings(3));
    EXPECT_EQ(r.DemandKwReduction, fan.DemandKwReduction(3));
    EXPECT_EQ(r.DemandSavings, fan.DemandSavings(3));
    EXPECT_EQ(r.TotalSavings, fan.TotalSavings(3));
    EXPECT_EQ(r.Payback, fan.Payback(3));

    project.SetSystemCount(2);
    MakeWorkedExampleFan(*project.System(2));
    project.System(2)->SetQuantity(3);
    project.ReloadSystem(2);
    const ProjectResult p = EstimateProject(project, Options{true, false});
    EXPECT_DOUBLE_EQ(p.EnergySavings, project.EnergySavings(3));
    EXPECT_DOUBLE_EQ(p.CostSavings, project.CostSavings(3));
    EXPECT_DOUBLE_EQ(p.TotalSavings, project.TotalSavings(3));
    EXPECT_DOUBLE_EQ(p.Payback, project.Payback(3));
    EXPECT_EQ(p.StandardEnergySavings, project.EnergySavings(3));
}

// The detailed inputs never move a standard figure, and a static head lowers the savings.
TEST_F(DetailedEstimate, InputsLeaveTheStandardAloneAndLowerTheSavings) {
    SystemAnalysis& pump = AddWorkedExampleFan();
    pump.SetAppType(1);
    pump.SetFlowControl(0);
    project.ReloadSystem(1);
    const double before = pump.EnergySavings(3);
    const double driveBefore = pump.AnnualEnergy(1);
    pump.SetMinHead(40);
    pump.SetDetailed({100, 0, 0, 30});
    EXPECT_EQ(pump.EnergySavings(3), before);
    EXPECT_EQ(pump.AnnualEnergy(1), driveBefore);

    const ProjectResult p = EstimateProject(project, Options{true, true});
    EXPECT_LT(p.EnergySavings, before);
    EXPECT_GT(p.EnergySavings, 0);
    EXPECT_EQ(p.StandardEnergySavings, before);
    EXPECT_GT(PercentBelowStandard(p.EnergySavings, p.StandardEnergySavings), 0);
}

// A drive curve the person shaped is used as entered; only the motor follows the load.
TEST_F(DetailedEstimate, EnteredDriveCurveIsUsedAsItIs) {
    project.SetEfficiency(2, 1, 95, 6); // the 50 % point
    // 20 HP at 50 % flow, s = 0: L = 0.125, i = 0.125 + 0.0526316 x (0.35 + 0.65 x 0.015625)
    // = 0.1439556; 14.914 x 0.1439556 / 0.95 = 2.259951 kW.
    SystemAnalysis& s = OneRowSystem(1, 20, 95, 50, {});
    const SystemResult r = EstimateSystem(s, Options{true, true});
    EXPECT_NEAR(r.InputKw[0], 2.2599513, 1e-6);
}

TEST_F(DetailedEstimate, NotReadyGivesNothing) {
    project.SetSystemCount(1);
    SystemAnalysis& s = *project.System(1);
    EXPECT_TRUE(EstimateSystem(s, {}).Valid);
    const ProjectResult p = EstimateProject(project, {});
    EXPECT_EQ(p.AnnualEnergy, 0.0);
}

} // namespace
