#pragma once

// Every result the engine answers for the systems in use and for the project totals, one call of
// `onValue(name, value)` each. A payback may be infinite by design: it never pays back.

#include "engine/ProjectAnalysis.h"
#include "engine/SystemAnalysis.h"

#include <cmath>
#include <string_view>
#include <utility>

template <typename OnValue> void ForEveryResult(ProjectAnalysis& project, OnValue onValue) {
    using Point = double (SystemAnalysis::*)(int, int);
    using Column = double (SystemAnalysis::*)(int);
    static constexpr std::pair<const char*, Point> kPoint[] = {
        {"FlowAt", &SystemAnalysis::FlowAt},     {"TimeAt", &SystemAnalysis::TimeAt},
        {"HoursAt", &SystemAnalysis::HoursAt},   {"ShaftHp", &SystemAnalysis::ShaftHp},
        {"InputKw", &SystemAnalysis::InputKw},   {"CostPerHour", &SystemAnalysis::CostPerHour},
        {"EnergyAt", &SystemAnalysis::EnergyAt}, {"CostAt", &SystemAnalysis::CostAt},
        {"Co2At", &SystemAnalysis::Co2At},       {"EnergySavingAt", &SystemAnalysis::EnergySavingAt},
    };
    static constexpr std::pair<const char*, Column> kColumn[] = {
        {"AnnualEnergy", &SystemAnalysis::AnnualEnergy},
        {"AnnualCost", &SystemAnalysis::AnnualCost},
        {"Co2", &SystemAnalysis::Co2},
        {"EnergySavings", &SystemAnalysis::EnergySavings},
        {"CostSavings", &SystemAnalysis::CostSavings},
        {"Co2Savings", &SystemAnalysis::Co2Savings},
        {"DemandKwReduction", &SystemAnalysis::DemandKwReduction},
        {"DemandSavings", &SystemAnalysis::DemandSavings},
        {"DemandRebateAmount", &SystemAnalysis::DemandRebateAmount},
        {"TotalSavings", &SystemAnalysis::TotalSavings},
    };
    static constexpr std::pair<const char*, Point> kYear[] = {
        {"DriveCostByYear", &SystemAnalysis::DriveCostByYear},
        {"InstallCostByYear", &SystemAnalysis::InstallCostByYear},
        {"InvestmentByYear", &SystemAnalysis::InvestmentByYear},
        {"EnergySavingsByYear", &SystemAnalysis::EnergySavingsByYear},
        {"DemandSavingsByYear", &SystemAnalysis::DemandSavingsByYear},
        {"RebatesByYear", &SystemAnalysis::RebatesByYear},
        {"TotalSavingsByYear", &SystemAnalysis::TotalSavingsByYear},
        {"NetByYear", &SystemAnalysis::NetByYear},
    };
    for (int k = 1; k <= project.SystemCount(); ++k) {
        SystemAnalysis* s = project.System(k);
        if (!s) continue;
        onValue("AnnualHours", double(s->AnnualHours()));
        onValue("Co2Factor", s->Co2Factor());
        onValue("IncentiveAmount", s->IncentiveAmount());
        for (int c = 1; c <= Energy::kColumns; ++c) {
            for (const auto& [name, query] : kPoint)
                for (int j = 1; j <= Energy::kPoints; ++j) onValue(name, (s->*query)(c, j));
            for (const auto& [name, query] : kColumn) onValue(name, (s->*query)(c));
            for (const auto& [name, query] : kYear)
                for (int y = 1; y <= Energy::kYears; ++y) onValue(name, (s->*query)(c, y));
            onValue("Payback", s->Payback(c));
        }
    }
    using TotalColumn = double (ProjectAnalysis::*)(int);
    using TotalYear = double (ProjectAnalysis::*)(int, int);
    static constexpr std::pair<const char*, TotalColumn> kTotalColumn[] = {
        {"Project Co2", &ProjectAnalysis::Co2},
        {"Project AnnualEnergy", &ProjectAnalysis::AnnualEnergy},
        {"Project CostSavings", &ProjectAnalysis::CostSavings},
        {"Project EnergySavings", &ProjectAnalysis::EnergySavings},
        {"Project Co2Savings", &ProjectAnalysis::Co2Savings},
        {"Project TotalSavings", &ProjectAnalysis::TotalSavings},
    };
    static constexpr std::pair<const char*, TotalYear> kTotalYear[] = {
        {"Project DriveCostByYear", &ProjectAnalysis::DriveCostByYear},
        {"Project InstallCostByYear", &ProjectAnalysis::InstallCostByYear},
        {"Project InvestmentByYear", &ProjectAnalysis::InvestmentByYear},
        {"Project EnergySavingsByYear", &ProjectAnalysis::EnergySavingsByYear},
        {"Project DemandSavingsByYear", &ProjectAnalysis::DemandSavingsByYear},
        {"Project RebatesByYear", &ProjectAnalysis::RebatesByYear},
        {"Project NetByYear", &ProjectAnalysis::NetByYear},
    };
    for (int c = 1; c <= Energy::kColumns; ++c) {
        for (const auto& [name, query] : kTotalColumn) onValue(name, (project.*query)(c));
        for (const auto& [name, query] : kTotalYear)
            for (int y = 1; y <= Energy::kYears; ++y) onValue(name, (project.*query)(c, y));
        onValue("Project Payback", project.Payback(c));
    }
    for (int y = 1; y <= Energy::kYears; ++y) onValue("Project ProjectRebateAt", project.ProjectRebateAt(y));
}

// A result as a report may show it: a number, or an infinite payback.
inline bool SaneResult(const char* name, double value) {
    const std::string_view n(name);
    return std::isfinite(value) || (value > 0 && n.size() >= 7 && n.substr(n.size() - 7) == "Payback");
}
