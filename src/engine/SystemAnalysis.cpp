/*
 * Computes one system's energy, cost, CO2, demand, payback and year tables, comparing each column
 * with column 1. It uses the system's own settings and the ParameterBlock the project loads.
 * Results form a dependency graph: each Compute step first computes any input that is not yet
 * cached, fills its own table, and is then marked cached in resultCache_. ClearResults wipes all
 * cached bits and notifies the owner through the change callback; the listener calls it for codes
 * that ClearsResults accepts, and LoadParameters calls it when the block differs. Columns without
 * flow control get 100 % flow and a curve of 1.0.
 */
#include "engine/EnergyModel.h"
#include "engine/UnitConversion.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Energy;

namespace {

constexpr double kPercent = 100.0;
constexpr double kBillingMonths = 12.0;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

double RoundCents(double v) {
    return std::round(v * 100.0) / 100.0;
} // halves away from zero
// std::nearbyint follows the current rounding mode. In the default mode 2.5 gives 2 and 3.5 gives
// 4, unlike RoundCents.
double RoundHalfEven(double v) {
    return std::nearbyint(v);
} // default rounding mode: to even

} // namespace

// 64 bits: three 16-bit factors can exceed 32 bits.
int64_t Energy::ScheduledYearlyHours(uint16_t hoursPerDay, uint16_t daysPerWeek, uint16_t weeksPerYear) {
    // A schedule of 24 hours, 7 days and 52 weeks gives 8736, which is taken as the full 8760-hour
    // year. Any other product is used as it is, for example 8 × 5 × 50 = 2000.
    constexpr int64_t kHoursFullWeeks = 24 * 7 * 52;
    constexpr int64_t kHoursFullYear = 8760;
    const int64_t product = int64_t{hoursPerDay} * int64_t{daysPerWeek} * int64_t{weeksPerYear};
    return product == kHoursFullWeeks ? kHoursFullYear : product;
}

// With a recurring incentive the investment is divided by rebates plus savings: 1000 / (200 + 400)
// = 1.67. With a one-time incentive the rebate first reduces the investment: (1000 − 200) / 400 =
// 2, and a rebate covering the whole investment gives 0. Non-positive savings (one-time), or
// non-positive rebates plus savings (recurring), give infinity.
double Energy::SimplePayback(double investment, double rebates, double savings, bool oneTimeRebate) {
    if (!oneTimeRebate) return rebates + savings <= 0 ? kInfinity : investment / (rebates + savings);
    if (savings <= 0) return kInfinity;
    return investment - rebates <= 0 ? 0.0 : (investment - rebates) / savings;
}

// Point 1 is the 100 % label and point 10 the 10 % label. For example, 64 % rounds to 60 (point 5)
// and 65 % rounds to 70 (point 4). 0 % clamps to 10 (point 10), and anything above 100 % gives
// point 1.
int Energy::CurvePointOfFlow(uint16_t flowPercent) {
    // Labels lie 10 % apart, so the nearest one is the flow rounded to tens, halves upwards.
    const int label = std::clamp((int{flowPercent} + 5) / 10 * 10, 10, 100);
    return (110 - label) / 10;
}

// The state depends only on the listener; LoadParameters later sets kStateReady whether or not
// this succeeded.
SystemAnalysis::SystemAnalysis() {
    analysisState_ = kStateLoading;
    analysisState_ = AddListener(&CacheListener, this) ? kStateReady : kStateFailed;
}

void SystemAnalysis::CacheListener(void* data, EnergySystem*, int code) {
    if (ClearsResults(code)) static_cast<SystemAnalysis*>(data)->ClearResults();
}

void SystemAnalysis::SetOnChange(ChangeProc callback, void* data) {
    onChange_ = callback;
    onChangeData_ = data;
}

// The callback lets the project drop its totals whenever any result of this system goes stale.
void SystemAnalysis::ClearResults() {
    resultCache_ = 0;
    if (onChange_) onChange_(onChangeData_);
}

// Column 1 never counts. Column 2 always does, and every column from 3 on does when the system
// runs across the line.
bool SystemAnalysis::IsNoFlowControlColumn(int c) const {
    if (c == 2) return true;
    return c >= 3 && c <= kColumns && AcrossTheLine();
}

// A block equal to the loaded one keeps the cached results. The comparison ignores the curves of
// no-flow-control columns (overwritten with 1.0 anyway) and CalcMode. Otherwise the results are
// cleared before the copy. The state is kStateLoading meanwhile and ends as kStateReady on both
// paths, and the result is always true.
bool SystemAnalysis::LoadParameters(const ParameterBlock& p) {
    const uint8_t previous = analysisState_;
    analysisState_ = kStateLoading;
    if (previous == kStateReady) {
        bool same = p.Co2Source == params_.Co2Source && p.Co2Factors == params_.Co2Factors &&
                    p.PowerFactor == params_.PowerFactor &&
                    p.CumulativePayback == params_.CumulativePayback && p.MetricPower == params_.MetricPower;
        for (int c = 1; same && c <= kColumns; ++c) {
            if (IsNoFlowControlColumn(c)) continue;
            same = p.Curve[c - 1] == params_.Curve[c - 1];
        }
        if (same) {
            analysisState_ = previous;
            return true;
        }
    }
    ClearResults();
    params_ = p;
    for (int c = 1; c <= kColumns; ++c)
        if (IsNoFlowControlColumn(c)) params_.Curve[c - 1].fill(1.0);
    analysisState_ = kStateReady;
    return true;
}

// Any other result falls back to energySavingAt_; the only caller passes qEnergyAt or qCostAt.
SystemAnalysis::PointTable& SystemAnalysis::PointTableOf(Result q) {
    switch (q) {
    case qFlowAt:
        return flowAt_;
    case qTimeAt:
        return timeAt_;
    case qHoursAt:
        return hoursAt_;
    case qShaftHp:
        return shaftHp_;
    case qInputKw:
        return inputKw_;
    case qCostPerHour:
        return costPerHour_;
    case qEnergyAt:
        return energyAt_;
    case qCostAt:
        return costAt_;
    case qCo2At:
        return co2At_;
    default:
        return energySavingAt_;
    }
}

// Any other result falls back to payback_.
SystemAnalysis::ColumnRow& SystemAnalysis::ColumnRowOf(Result q) {
    switch (q) {
    case qAnnualEnergy:
        return annualEnergy_;
    case qAnnualCost:
        return annualCost_;
    case qCo2:
        return co2_;
    case qEnergySavings:
        return energySavings_;
    case qCostSavings:
        return costSavings_;
    case qCo2Savings:
        return co2Savings_;
    case qDemandKwReduction:
        return demandKwReduction_;
    case qDemandSavings:
        return demandSavings_;
    case qDemandRebateAmount:
        return demandRebateAmount_;
    case qTotalSavings:
        return totalSavings_;
    default:
        return payback_;
    }
}

// ---- computation ----------------------------------------------------------------------------

void SystemAnalysis::Compute(Result q) {
    // Grouped results share one routine that fills only the table of q. Every call recomputes even
    // when q is already cached, so callers test Cached first. qCount computes nothing and marks
    // nothing.
    switch (q) {
    case qAnnualHours:
        ComputeAnnualHours();
        break;
    case qCo2Factor:
        ComputeCo2Factor();
        break;
    case qIncentiveAmount:
        ComputeIncentiveAmount();
        break;
    case qFlowAt:
        ComputeFlowAt();
        break;
    case qTimeAt:
        ComputeTimeAt();
        break;
    case qHoursAt:
        ComputeHoursAt();
        break;
    case qShaftHp:
        ComputeShaftHp();
        break;
    case qInputKw:
        ComputeInputKw();
        break;
    case qCostPerHour:
        ComputeCostPerHour();
        break;
    case qEnergyAt:
    case qCostAt:
    case qCo2At:
        ComputePointProducts(q);
        break;
    case qEnergySavingAt:
        ComputeEnergySavingAt();
        break;
    case qAnnualEnergy:
    case qAnnualCost:
    case qCo2:
        ComputeColumnSums(q);
        break;
    case qEnergySavings:
    case qCostSavings:
    case qCo2Savings:
        ComputeSavings(q);
        break;
    case qDemandKwReduction:
        ComputeDemandKwReduction();
        break;
    case qDemandSavings:
    case qDemandRebateAmount:
        ComputeDemandAmounts(q);
        break;
    case qTotalSavings:
        ComputeTotalSavings();
        break;
    case qPayback:
        ComputePayback();
        break;
    case qYearTables:
        ComputeYearTables();
        break;
    case qCount:
        return;
    }
    MarkCached(q);
}

// Hours mode 1 takes the entered yearly hours; any other mode multiplies out the weekly schedule.
void SystemAnalysis::ComputeAnnualHours() {
    if (HoursMode() == 1) {
        annualHours_ = HoursPerYear();
        return;
    }
    annualHours_ = ScheduledYearlyHours(HoursPerDay(), DaysPerWeek(), WeeksPerYear());
}

// An out-of-range source gives factor 0, which makes every CO2 result 0.
void SystemAnalysis::ComputeCo2Factor() {
    const int32_t source = params_.Co2Source;
    co2Factor_ = source >= 0 && source < kCo2Sources ? params_.Co2Factors[size_t(source)] : 0.0;
}

// Incentive unit 0 is an amount per unit of motor power, in kW or hp as MetricPower selects. For
// example, 10 per hp on a 50 hp motor gives 500. Other units use the entered amount as it is.
void SystemAnalysis::ComputeIncentiveAmount() {
    double amount = Incentive();
    if (IncentiveUnit() == 0) amount *= params_.MetricPower ? MotorKw() : MotorHp();
    incentiveAmount_ = amount;
}

// No-flow-control columns run at 100 % flow at every duty point; the other columns follow the
// duty-cycle flows.
void SystemAnalysis::ComputeFlowAt() {
    for (int c = 1; c <= kColumns; ++c) {
        const bool noFlow = IsNoFlowControlColumn(c);
        for (int j = 1; j <= kPoints; ++j) flowAt_[c - 1][j - 1] = noFlow ? kPercent : FlowPercent(j);
    }
}

// Column 2 puts all running time at point 1, where its flow is 100 %. Other columns,
// across-the-line ones included, keep the duty-cycle times.
void SystemAnalysis::ComputeTimeAt() {
    for (int c = 1; c <= kColumns; ++c)
        for (int j = 1; j <= kPoints; ++j)
            timeAt_[c - 1][j - 1] = c == 2 ? (j == 1 ? kPercent : 0.0) : TimePercent(j);
}

// Each point's share of the annual hours; for example, 20 % of 8760 hours gives 1752 hours.
void SystemAnalysis::ComputeHoursAt() {
    if (!Cached(qTimeAt)) Compute(qTimeAt);
    const double hours = AnnualHours();
    for (int c = 0; c < kColumns; ++c)
        for (int j = 0; j < kPoints; ++j) hoursAt_[c][j] = timeAt_[c][j] / kPercent * hours;
}

// Shaft power is the motor hp divided by the curve factor of the point nearest the duty flow,
// times the cube of the flow fraction. Column 1 and no-flow-control columns use factor 1. For
// example, 100 hp at 80 % flow with factor 0.9 gives 100 / 0.9 × 0.512 = 56.9 hp. A zero factor
// gives 0.
void SystemAnalysis::ComputeShaftHp() {
    if (!Cached(qFlowAt)) Compute(qFlowAt);
    const double hp = MotorHp();
    for (int c = 1; c <= kColumns; ++c) {
        const bool noFlow = IsNoFlowControlColumn(c);
        for (int j = 1; j <= kPoints; ++j) {
            const size_t point = size_t(CurvePointOfFlow(FlowPercent(j)) - 1);
            const double f = (c == 1 || noFlow) ? 1.0 : params_.Curve[c - 1][point];
            const double flow = flowAt_[c - 1][j - 1] / kPercent;
            shaftHp_[c - 1][j - 1] = f == 0 ? 0.0 : hp / f * (flow * flow * flow);
        }
    }
}

// Only column 1's efficiency includes a curve value: drive-motor efficiency times the row-0 curve
// value, both in percent, so 95 and 97 give 0.9215. Other columns use the motor efficiency alone.
// A drive-motor efficiency of 0 falls back to the motor efficiency, and a zero efficiency gives 0
// kW.
void SystemAnalysis::ComputeInputKw() {
    if (!Cached(qShaftHp)) Compute(qShaftHp);
    const double motorEff = MotorEfficiency();
    const double driveMotorEff = DriveMotorEfficiency() != 0 ? DriveMotorEfficiency() : motorEff;
    for (int c = 1; c <= kColumns; ++c) {
        for (int j = 1; j <= kPoints; ++j) {
            const size_t point = size_t(CurvePointOfFlow(FlowPercent(j)) - 1);
            const double e = c == 1 ? (driveMotorEff / kPercent) * (params_.Curve[0][point] / kPercent)
                                    : motorEff / kPercent;
            inputKw_[c - 1][j - 1] =
                e == 0 ? 0.0 : shaftHp_[c - 1][j - 1] * UnitConversion::kKwPerHpEnergy / e;
        }
    }
}

void SystemAnalysis::ComputeCostPerHour() {
    if (!Cached(qInputKw)) Compute(qInputKw);
    const double rate = UtilityRate();
    const double altRate = AltRate();
    for (int c = 1; c <= kColumns; ++c) {
        const bool noFlow = IsNoFlowControlColumn(c);
        for (int j = 1; j <= kPoints; ++j) {
            const double r = (UseAltRate(j) && !noFlow) ? altRate : rate;
            const double cost = r * inputKw_[c - 1][j - 1];
            costPerHour_[c - 1][j - 1] = c == 2 ? cost : RoundCents(cost);
        }
    }
}

// Energy is hours times kW, and cost is hours times hourly cost. CO2 is energy times the factor,
// so it depends on qEnergyAt.
void SystemAnalysis::ComputePointProducts(Result q) {
    if (!Cached(qHoursAt)) Compute(qHoursAt);
    if (q == qEnergyAt) {
        if (!Cached(qInputKw)) Compute(qInputKw);
        for (int c = 0; c < kColumns; ++c)
            for (int j = 0; j < kPoints; ++j) energyAt_[c][j] = hoursAt_[c][j] * inputKw_[c][j];
    } else if (q == qCostAt) {
        if (!Cached(qCostPerHour)) Compute(qCostPerHour);
        for (int c = 0; c < kColumns; ++c)
            for (int j = 0; j < kPoints; ++j) costAt_[c][j] = hoursAt_[c][j] * costPerHour_[c][j];
    } else {
        if (!Cached(qEnergyAt)) Compute(qEnergyAt);
        const double factor = Co2Factor();
        for (int c = 0; c < kColumns; ++c)
            for (int j = 0; j < kPoints; ++j) co2At_[c][j] = energyAt_[c][j] * factor;
    }
}

// Column c minus column 1 at each point; column 1 itself is zero.
void SystemAnalysis::ComputeEnergySavingAt() {
    if (!Cached(qEnergyAt)) Compute(qEnergyAt);
    energySavingAt_[0].fill(0.0);
    for (int c = 1; c < kColumns; ++c)
        for (int j = 0; j < kPoints; ++j) energySavingAt_[c][j] = energyAt_[c][j] - energyAt_[0][j];
}

// Annual CO2 comes from annual energy times the factor, not from summing co2At_. Annual energy and
// cost are sums over all points.
void SystemAnalysis::ComputeColumnSums(Result q) {
    if (q == qCo2) {
        if (!Cached(qAnnualEnergy)) Compute(qAnnualEnergy);
        const double factor = Co2Factor();
        for (int c = 0; c < kColumns; ++c) co2_[c] = annualEnergy_[c] * factor;
        return;
    }
    const Result source = q == qAnnualEnergy ? qEnergyAt : qCostAt;
    if (!Cached(source)) Compute(source);
    const PointTable& points = PointTableOf(source);
    ColumnRow& row = ColumnRowOf(q);
    for (int c = 0; c < kColumns; ++c) {
        double sum = 0;
        for (int j = 0; j < kPoints; ++j) sum += points[c][j];
        row[c] = sum;
    }
}

// Differences against column 1, so a positive value means the column uses more than column 1.
void SystemAnalysis::ComputeSavings(Result q) {
    const Result source = q == qEnergySavings ? qAnnualEnergy : q == qCostSavings ? qAnnualCost : qCo2;
    if (!Cached(source)) Compute(source);
    const ColumnRow& base = ColumnRowOf(source);
    ColumnRow& row = ColumnRowOf(q);
    row[0] = 0;
    for (int c = 1; c < kColumns; ++c) row[c] = base[c] - base[0];
}

void SystemAnalysis::ComputeDemandKwReduction() {
    if (!Cached(qInputKw)) Compute(qInputKw);
    if (!Cached(qTimeAt)) Compute(qTimeAt);
    demandKwReduction_[0] = 0;
    // The smallest non-negative kW difference over the points run at least 1 % of the time;
    // 0 when no point qualifies (no demand is saved then).
    for (int c = 1; c < kColumns; ++c) {
        bool found = false;
        double best = 0;
        for (int j = 0; j < kPoints; ++j) {
            // Column 2 has running time only at point 1, so only that point can qualify for it.
            if (timeAt_[c][j] < 1) continue;
            const double d = inputKw_[c][j] - inputKw_[0][j];
            if (d >= 0 && (!found || d < best)) {
                best = d;
                found = true;
            }
        }
        demandKwReduction_[c] = best;
    }
}

// In kVA mode the kW reduction is divided by the power factor. Savings use the demand charge over
// twelve billing months; the rebate is DemandRebate per unit. For example, 10 kW at power factor
// 0.98 is 10.2 kVA, and a charge of 5 gives 10.2 × 60 = 612.
void SystemAnalysis::ComputeDemandAmounts(Result q) {
    if (!Cached(qDemandKwReduction)) Compute(qDemandKwReduction);
    const bool kva = DemandUnit() == 1;
    const double factor = q == qDemandSavings ? DemandCharge() * kBillingMonths : DemandRebate();
    ColumnRow& row = ColumnRowOf(q);
    for (int c = 0; c < kColumns; ++c) {
        const double d = kva ? UnitConversion::SafeDivide(demandKwReduction_[c], params_.PowerFactor)
                             : demandKwReduction_[c];
        row[c] = d * factor;
    }
}

// Each part is rounded to whole units, halves to even, before adding: 1234.5 and 100.5 give 1234 +
// 100 = 1334.
void SystemAnalysis::ComputeTotalSavings() {
    if (!Cached(qCostSavings)) Compute(qCostSavings);
    if (!Cached(qDemandSavings)) Compute(qDemandSavings);
    for (int c = 0; c < kColumns; ++c)
        totalSavings_[c] = RoundHalfEven(costSavings_[c]) + RoundHalfEven(demandSavings_[c]);
}

// Index 0 is the start, 1..5 are the years and 6 is the total; column 1 stays all zero. Investment
// appears at the start and again in year 1, but its total sums only years 1..5. Drive and install
// cost carry their single amount as the total.
void SystemAnalysis::ComputeYearTables() {
    if (!Cached(qCostSavings)) Compute(qCostSavings);
    if (!Cached(qDemandSavings)) Compute(qDemandSavings);
    if (!Cached(qDemandRebateAmount)) Compute(qDemandRebateAmount);
    const double drive = DriveCost();
    const double install = InstallCost();
    const double incentive = IncentiveAmount();
    const bool oneTime = IncentiveOneTime() == 1;
    const bool cumulative = params_.CumulativePayback;

    for (auto* t : {&driveCostByYear_, &installCostByYear_, &investmentByYear_, &energySavingsByYear_,
                    &demandSavingsByYear_, &rebatesByYear_, &totalSavingsByYear_, &netByYear_})
        t->front().fill(0.0);

    for (int c = 1; c < kColumns; ++c) {
        auto& dc = driveCostByYear_[c];
        auto& ic = installCostByYear_[c];
        auto& inv = investmentByYear_[c];
        auto& es = energySavingsByYear_[c];
        auto& ds = demandSavingsByYear_[c];
        auto& rb = rebatesByYear_[c];
        auto& ts = totalSavingsByYear_[c];
        auto& net = netByYear_[c];

        dc = {drive, drive, 0, 0, 0, 0, drive};
        ic = {install, install, 0, 0, 0, 0, install};
        inv[0] = drive + install;
        inv[1] = drive + install;
        for (int y = 2; y <= 5; ++y) inv[y] = 0;
        es[0] = 0;
        for (int y = 1; y <= 5; ++y) es[y] = costSavings_[c];
        ds = {0, demandSavings_[c], 0, 0, 0, 0, 0};
        // A one-time incentive appears at the start and again in year 1 with the demand rebate. A
        // recurring one appears in each of years 1..5.
        rb[0] = oneTime ? incentive : 0;
        rb[1] = demandRebateAmount_[c] + rb[0] + (oneTime ? 0 : incentive);
        for (int y = 2; y <= 5; ++y) rb[y] = oneTime ? 0 : incentive;

        inv[6] = es[6] = ds[6] = rb[6] = 0;
        for (int y = 1; y <= 5; ++y) {
            inv[6] += inv[y];
            es[6] += es[y];
            ds[6] += ds[y];
            rb[6] += rb[y];
        }
        // Totals are taken before the cumulative pass, so net[6] stays a plain sum. For example,
        // drive 1000, install 500, savings 400, a one-time incentive of 200 and demand savings of
        // 50 give net −1300 at the start, −850 in year 1 and 400 in each later year. Cumulative
        // years 1..5 then read −850, −450, −50, 350, 750.
        ts[6] = 0;
        net[6] = 0;
        for (int y = 0; y <= 5; ++y) {
            ts[y] = es[y] + ds[y] + rb[y];
            net[y] = ts[y] - inv[y];
            if (y >= 1) {
                ts[6] += ts[y];
                net[6] += net[y];
            }
        }
        if (cumulative)
            for (int y = 2; y <= 5; ++y) net[y] += net[y - 1];
    }
}

// Column 1 never pays back. Other columns compare year-1 investment and rebates with the annual
// cost savings.
void SystemAnalysis::ComputePayback() {
    if (!Cached(qCostSavings)) Compute(qCostSavings);
    if (!Cached(qYearTables)) Compute(qYearTables);
    const bool oneTime = IncentiveOneTime() == 1;
    payback_[0] = kInfinity;
    for (int c = 1; c < kColumns; ++c)
        payback_[c] = SimplePayback(investmentByYear_[c][1], rebatesByYear_[c][1], costSavings_[c], oneTime);
}

// Returns false without computing when ReadyFor(1) fails. Otherwise the listed results cover
// everything ProjectAnalysis sums, and qYearTables also fills the rebate and net tables.
bool SystemAnalysis::EnsureProjectResults() {
    if (!ReadyFor(1)) return false;
    for (Result q :
         {qCo2, qAnnualEnergy, qCostSavings, qEnergySavings, qCo2Savings, qTotalSavings, qYearTables})
        if (!Cached(q)) Compute(q);
    return true;
}
