// Engine speed: a full project of 250 systems computed from a cold cache, and one cached query.
#include "engine/DetailedEstimate.h"
#include "engine/EnergyModel.h"
#include "engine/FlowControlCurves.h"
#include "engine/ParameterRegistry.h"

#include <benchmark/benchmark.h>

namespace {

struct Project250 {
    ProjectAnalysis project;
    Parameters::ParameterRegistry params;

    Project250() {
        Energy::ApplyStartupDefaults(project);
        params.InitParameters({});
        const Parameters::EfficiencyContext ctx{&project, &params, nullptr, nullptr, {}};
        for (int type : Parameters::kLoadOrder)
            Parameters::ApplyEfficiency(ctx, type, Parameters::CurveApply::FromFactory);
        project.SetSystemCount(Energy::kMaxSystems);
        for (int k = 1; k <= Energy::kMaxSystems; ++k) {
            SystemAnalysis& s = *project.System(k);
            s.SetAppType(k % 3);
            s.SetFlowControl(k % 3 == 2 ? 4 : k % 2);
            s.SetAcrossTheLine(s.FlowControl() == 4);
            s.SetMotorHp(float(5 + k % 200));
            s.SetMotorEfficiency(93);
            s.SetHoursPerDay(16);
            s.SetDaysPerWeek(6);
            s.SetWeeksPerYear(50);
            s.SetUtilityRate(0.12f);
            s.SetAltRate(0.07f);
            s.SetUseAltRate(k % 10 + 1, true);
            s.SetDemandCharge(8);
            s.SetDemandRebate(1);
            s.SetIncentive(20);
            s.SetIncentiveOneTime(uint16_t(k % 4 != 0));
            s.SetDriveCost(float(1000 + 30 * k));
            s.SetInstallCost(400);
            s.SetQuantity(uint16_t(1 + k % 3));
        }
        project.ReloadAllSystems();
    }
};

// Reads every result of a system, so each quantity is computed and every value fetched.
double ReadAll(SystemAnalysis& s) {
    double sum = s.AnnualHours() + s.Co2Factor() + s.IncentiveAmount();
    for (int c = 1; c <= Energy::kColumns; ++c) {
        for (int j = 1; j <= Energy::kPoints; ++j)
            sum += s.FlowAt(c, j) + s.TimeAt(c, j) + s.HoursAt(c, j) + s.ShaftHp(c, j) + s.InputKw(c, j) +
                   s.CostPerHour(c, j) + s.EnergyAt(c, j) + s.CostAt(c, j) + s.Co2At(c, j) +
                   s.EnergySavingAt(c, j);
        sum += s.AnnualEnergy(c) + s.AnnualCost(c) + s.Co2(c) + s.EnergySavings(c) + s.CostSavings(c) +
               s.Co2Savings(c) + s.DemandKwReduction(c) + s.DemandSavings(c) + s.DemandRebateAmount(c) +
               s.TotalSavings(c);
        for (int y = 1; y <= Energy::kYears; ++y)
            sum += s.DriveCostByYear(c, y) + s.InstallCostByYear(c, y) + s.InvestmentByYear(c, y) +
                   s.EnergySavingsByYear(c, y) + s.DemandSavingsByYear(c, y) + s.RebatesByYear(c, y) +
                   s.TotalSavingsByYear(c, y) + s.NetByYear(c, y);
    }
    return sum;
}

double ReadAggregates(ProjectAnalysis& p) {
    double sum = 0;
    for (int c = 1; c <= Energy::kColumns; ++c) {
        sum += p.Co2(c) + p.AnnualEnergy(c) + p.CostSavings(c) + p.EnergySavings(c) + p.Co2Savings(c) +
               p.TotalSavings(c);
        for (int y = 1; y <= Energy::kYears; ++y)
            sum += p.DriveCostByYear(c, y) + p.InstallCostByYear(c, y) + p.InvestmentByYear(c, y) +
                   p.EnergySavingsByYear(c, y) + p.DemandSavingsByYear(c, y) + p.RebatesByYear(c, y) +
                   p.NetByYear(c, y);
    }
    for (int c = 2; c <= Energy::kColumns; ++c) sum += p.Payback(c) < 1e300 ? p.Payback(c) : 0;
    return sum;
}

void BM_Engine250Cold(benchmark::State& state) {
    Project250 p;
    for (auto _ : state) {
        for (int k = 1; k <= Energy::kMaxSystems; ++k) p.project.System(k)->ClearResults();
        double sum = 0;
        for (int k = 1; k <= Energy::kMaxSystems; ++k) sum += ReadAll(*p.project.System(k));
        sum += ReadAggregates(p.project);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_Engine250Cold)->Unit(benchmark::kMicrosecond);

// The same with the detailed estimate of every system and the project beside it, every system with
// a static head and a minimum speed, part-load efficiency on.
void BM_Engine250ColdDetailed(benchmark::State& state) {
    Project250 p;
    for (int k = 1; k <= Energy::kMaxSystems; ++k) {
        SystemAnalysis& s = *p.project.System(k);
        s.SetMinHead(30);
        s.SetDetailed({100, 1.5f, 4, float(k % 40)});
    }
    const Energy::Detailed::Options options{true, true};
    for (auto _ : state) {
        for (int k = 1; k <= Energy::kMaxSystems; ++k) p.project.System(k)->ClearResults();
        double sum = 0;
        for (int k = 1; k <= Energy::kMaxSystems; ++k) {
            SystemAnalysis& s = *p.project.System(k);
            sum += ReadAll(s);
            sum += Energy::Detailed::EstimateSystem(s, options).AnnualEnergy;
        }
        sum += ReadAggregates(p.project);
        sum += Energy::Detailed::EstimateProject(p.project, options).EnergySavings;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_Engine250ColdDetailed)->Unit(benchmark::kMicrosecond);

void BM_EngineCachedQuery(benchmark::State& state) {
    Project250 p;
    SystemAnalysis& s = *p.project.System(125);
    benchmark::DoNotOptimize(s.NetByYear(3, 4));
    for (auto _ : state) benchmark::DoNotOptimize(s.NetByYear(3, 4));
}
BENCHMARK(BM_EngineCachedQuery);

} // namespace
