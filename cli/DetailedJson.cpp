#include "DetailedJson.h"

#include "JsonWriter.h"

#include "engine/DetailedEstimate.h"
#include "results/DetailedResults.h"
#include "settings/Session.h"

#include <vector>

using namespace Energy::Detailed;

void WriteDetailedSystem(JsonWriter& w, Session& session, SystemAnalysis& system) {
    const Energy::DetailedInputs& in = system.Detailed();
    const SystemResult r = EstimateSystem(system, session.Settings.Detailed);
    const auto row = [](const std::array<double, Energy::kPoints>& a) {
        return std::vector<double>(a.begin(), a.end());
    };
    w.BeginObject("detailed");
    w.BeginObject("inputs");
    w.Number("DesignHead", in.DesignHead);
    w.Number("FanMinPressure", in.FanMinPressure);
    w.Number("FanDesignPressure", in.FanDesignPressure);
    w.Number("MinSpeed", in.MinSpeed);
    w.EndObject();
    w.Bool("partLoad", session.Settings.Detailed.PartLoad);
    w.Number("staticShare", StaticShare(system));
    w.Numbers("speed", row(r.Speed));
    w.Numbers("deliveredFlow", row(r.DeliveredFlow));
    w.Numbers("shaftHp", row(r.ShaftHp));
    w.Numbers("inputKw", row(r.InputKw));
    w.Numbers("costPerHour", row(r.CostPerHour));
    w.Numbers("energy", row(r.EnergyAt));
    w.Numbers("cost", row(r.CostAt));
    w.Number("annualEnergy", r.AnnualEnergy);
    w.Number("annualCost", r.AnnualCost);
    w.Number("co2", r.Co2);
    w.Number("energySavings", r.EnergySavings);
    w.Number("costSavings", r.CostSavings);
    w.Number("co2Savings", r.Co2Savings);
    w.Number("demandKwReduction", r.DemandKwReduction);
    w.Number("demandSavings", r.DemandSavings);
    w.Number("demandRebateAmount", r.DemandRebateAmount);
    w.Number("totalSavings", r.TotalSavings);
    w.Number("payback", r.Payback);
    w.EndObject();
}

void WriteDetailedProject(JsonWriter& w, Session& session) {
    const ProjectResult p = EstimateProject(session.Project, session.Settings.Detailed);
    w.BeginObject("detailed");
    w.Bool("partLoad", session.Settings.Detailed.PartLoad);
    w.Number("annualEnergy", p.AnnualEnergy);
    w.Number("co2", p.Co2);
    w.Number("energySavings", p.EnergySavings);
    w.Number("costSavings", p.CostSavings);
    w.Number("co2Savings", p.Co2Savings);
    w.Number("demandSavings", p.DemandSavings);
    w.Number("totalSavings", p.TotalSavings);
    w.Number("payback", p.Payback);
    w.Number("percentBelowStandard", PercentBelowStandard(p.EnergySavings, p.StandardEnergySavings));
    w.String("summary", DetailedSummaryLine(session));
    w.EndObject();
}
