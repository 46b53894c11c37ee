#include "engine/LifeCycleEconomics.h"

#include "engine/ProjectAnalysis.h"

#include <algorithm>
#include <cmath>

namespace Economics {

namespace {

// The present method's column: the savings the results pages show.
constexpr int kPresent = 3;

// Rates tried for a bracket of the internal rate: every 0.5 % from -99 % to 100 %, then 10 % more
// each step up to a million per cent (a tiny investment with large savings has a huge rate).
std::vector<double> RateGrid() {
    std::vector<double> grid;
    for (int k = -198; k <= 200; ++k) grid.push_back(k * 0.005);
    for (double r = 1.1; r < 1e4; r *= 1.1) grid.push_back(r);
    grid.push_back(1e4);
    return grid;
}

int Sign(double v) {
    return (v > 0) - (v < 0);
}

} // namespace

Settings Held(Settings s) {
    s.PeriodYears = std::clamp(s.PeriodYears, kMinPeriod, kMaxPeriod);
    const Settings defaults;
    if (!std::isfinite(s.DiscountRate) || s.DiscountRate <= -1) s.DiscountRate = defaults.DiscountRate;
    if (!std::isfinite(s.Escalation) || s.Escalation <= -1) s.Escalation = defaults.Escalation;
    if (!std::isfinite(s.MaintenanceChange)) s.MaintenanceChange = 0;
    return s;
}

CashFlowBasis& CashFlowBasis::operator+=(const CashFlowBasis& o) {
    Investment += o.Investment;
    OneTimeRebates += o.OneTimeRebates;
    EnergySavings += o.EnergySavings;
    DemandSavings += o.DemandSavings;
    FirstYearRebates += o.FirstYearRebates;
    YearlyRebates += o.YearlyRebates;
    Maintenance += o.Maintenance;
    return *this;
}

double PresentValue(const std::vector<double>& flows, double rate) {
    double value = 0;
    double factor = 1;
    for (double flow : flows) {
        value += flow * factor;
        factor /= 1 + rate;
    }
    return value;
}

std::optional<double> InternalRate(const std::vector<double>& flows) {
    bool positive = false, negative = false;
    for (double f : flows) {
        positive = positive || f > 0;
        negative = negative || f < 0;
    }
    if (!positive || !negative) return std::nullopt;

    const std::vector<double> grid = RateGrid();
    double lo = grid.front();
    double valueLo = PresentValue(flows, lo);
    for (size_t i = 1; i < grid.size(); ++i) {
        if (valueLo == 0) return lo;
        const double hi = grid[i];
        const double valueHi = PresentValue(flows, hi);
        if (Sign(valueLo) * Sign(valueHi) < 0) {
            double a = lo, b = hi;
            const int signA = Sign(valueLo);
            // Bisection: the bracket halves every step, so it ends within ~60 steps.
            for (int step = 0; step < 200 && b - a > 1e-14 * std::max(1.0, std::fabs(a)); ++step) {
                const double mid = a + (b - a) / 2;
                const double v = PresentValue(flows, mid);
                if (v == 0) return mid;
                if (Sign(v) == signA)
                    a = mid;
                else
                    b = mid;
            }
            return a + (b - a) / 2;
        }
        lo = hi;
        valueLo = valueHi;
    }
    if (valueLo == 0) return lo;
    return std::nullopt;
}

Figures Evaluate(const CashFlowBasis& basis, const Settings& settings) {
    Figures f;
    f.Used = Held(settings);
    const Settings& s = f.Used;
    f.NetInvestment = basis.Investment - basis.OneTimeRebates;

    YearRow base;
    base.Savings = base.EscalatedSavings = basis.OneTimeRebates;
    base.CashFlow = base.Discounted = base.CumulativeDiscounted = -f.NetInvestment;
    f.Years.push_back(base);

    std::vector<double> flows{base.CashFlow};
    double cumulative = base.CumulativeDiscounted;
    for (int t = 1; t <= s.PeriodYears; ++t) {
        const double escalation = std::pow(1 + s.Escalation, t);
        const double energy = basis.EnergySavings + (t == 1 ? basis.DemandSavings : 0);
        const double other = basis.YearlyRebates - basis.Maintenance + (t == 1 ? basis.FirstYearRebates : 0);
        YearRow row;
        row.Year = t;
        row.Savings = energy + other;
        row.EscalatedSavings = energy * escalation + other;
        row.CashFlow = row.EscalatedSavings;
        row.DiscountFactor = 1 / std::pow(1 + s.DiscountRate, t);
        row.Discounted = row.CashFlow * row.DiscountFactor;
        cumulative += row.Discounted;
        row.CumulativeDiscounted = cumulative;
        f.PresentSavings += row.Discounted;
        f.Years.push_back(row);
        flows.push_back(row.CashFlow);
    }
    f.NetPresentValue = f.PresentSavings - f.NetInvestment;
    f.InternalRate = InternalRate(flows);
    if (f.NetInvestment > 0) f.SavingsToInvestment = f.PresentSavings / f.NetInvestment;

    // Paid back from the last time the running balance turns from below 0 to 0 or more, so a
    // balance that dips below 0 again later in the period does not count as paid back.
    if (f.Years.back().CumulativeDiscounted >= 0) {
        double payback = 0;
        for (size_t t = 1; t < f.Years.size(); ++t) {
            const YearRow& before = f.Years[t - 1];
            const YearRow& row = f.Years[t];
            if (before.CumulativeDiscounted < 0 && row.CumulativeDiscounted >= 0)
                payback = double(t - 1) + (-before.CumulativeDiscounted) / row.Discounted;
        }
        f.DiscountedPayback = payback;
    }
    return f;
}

CashFlowBasis SystemBasis(SystemAnalysis& system, double maintenancePerDrive) {
    CashFlowBasis b;
    b.Investment = system.InvestmentByYearQty(kPresent, 1);
    b.OneTimeRebates = system.RebatesByYearQty(kPresent, 1);
    b.EnergySavings = system.EnergySavingsByYearQty(kPresent, 2);
    b.DemandSavings = system.DemandSavingsByYearQty(kPresent, 2);
    b.YearlyRebates = system.RebatesByYearQty(kPresent, 3);
    b.FirstYearRebates = system.RebatesByYearQty(kPresent, 2) - b.OneTimeRebates - b.YearlyRebates;
    b.Maintenance = maintenancePerDrive * system.Quantity();
    return b;
}

CashFlowBasis ProjectBasis(ProjectAnalysis& project, double maintenancePerDrive) {
    CashFlowBasis b;
    b.Investment = project.InvestmentByYear(kPresent, 1);
    b.OneTimeRebates = project.RebatesByYear(kPresent, 1);
    b.EnergySavings = project.EnergySavingsByYear(kPresent, 2);
    b.DemandSavings = project.DemandSavingsByYear(kPresent, 2);
    b.YearlyRebates = project.RebatesByYear(kPresent, 3);
    b.FirstYearRebates = project.RebatesByYear(kPresent, 2) - b.OneTimeRebates - b.YearlyRebates;
    double drives = 0;
    for (int k = 1; k <= project.SystemCount(); ++k) drives += project.System(k)->Quantity();
    b.Maintenance = maintenancePerDrive * drives;
    return b;
}

} // namespace Economics
