/*
 * Keeps a fixed array of SystemAnalysis objects and gives each one a ParameterBlock built from the
 * project settings and its application's row of the efficiency table, so that each system computes
 * its own results. Setters that change something the systems read call ReloadAllSystems. Settings
 * that only the totals read just clear the aggregate cache. Project totals are lazy: each accessor
 * calls Ensure, which computes one group over the first SystemCount systems, weighted by quantity,
 * and sets that group's bit in aggregateCache_. Any cleared system result also clears that cache,
 * and app-type or flow-control changes reload the affected system.
 */
#include "engine/EnergyModel.h"
#include "engine/ParameterRegistry.h"

using namespace Energy;

namespace {

bool ValidColumn(int c) {
    return c >= 1 && c <= kColumns;
}
bool ValidYear(int y) {
    return y >= 1 && y <= kYears;
}

using ColumnRow = std::array<double, kColumns>;
using YearTable = std::array<std::array<double, kYears>, kColumns>;

void AddScaled(ColumnRow& sum, const ColumnRow& term, double q) {
    for (int c = 0; c < kColumns; ++c) sum[c] += term[c] * q;
}
void AddScaled(YearTable& sum, const YearTable& term, double q) {
    for (int c = 0; c < kColumns; ++c) AddScaled(sum[c], term[c], q);
}

} // namespace

// The state stays kStateLoading while the slots are filled. If a system is not ready or refuses
// the listener, construction stops at kStateFailed and the later slots stay null, so the
// Ready-guarded methods then do nothing.
ProjectAnalysis::ProjectAnalysis() {
    state_ = kStateLoading;
    for (auto& slot : systems_) {
        slot = std::make_unique<SystemAnalysis>();
        if (slot->AnalysisState() != kStateReady || !slot->AddListener(&SystemListener, this)) {
            state_ = kStateFailed;
            return;
        }
        // Any cleared result in a system reaches SystemChanged, which drops the project totals.
        slot->SetOnChange(&SystemChanged, this);
    }
    state_ = kStateReady;
}

// Slots left null by a failed constructor are skipped.
ProjectAnalysis::~ProjectAnalysis() {
    // The systems must not call back into a project that is going away.
    for (auto& slot : systems_)
        if (slot) slot->SetOnChange(nullptr, nullptr);
}

SystemAnalysis* ProjectAnalysis::System(int k) {
    return k >= 1 && k <= kMaxSystems ? systems_[k - 1].get() : nullptr;
}

const SystemAnalysis* ProjectAnalysis::System(int k) const {
    return k >= 1 && k <= kMaxSystems ? systems_[k - 1].get() : nullptr;
}

bool ProjectAnalysis::IsValidSystem(int k) const {
    return k >= 1 && k <= kMaxSystems && k <= systemCount_;
}

// Not guarded by Ready. Counts outside 0..kMaxSystems, and the current count, are ignored. A new
// count only invalidates the totals and reloads no system, so systems brought into use keep the
// parameters they last received.
void ProjectAnalysis::SetSystemCount(int count) {
    if (count < 0 || count > kMaxSystems || count == systemCount_) return;
    systemCount_ = count;
    ClearAggregates();
}

// Indices are 1-based; a bad index or a project that is not ready gives 0.
double ProjectAnalysis::Efficiency(int application, int column, int point) const {
    if (!Ready() || application < 1 || application > kApplications || !ValidColumn(column) || point < 1 ||
        point > kPoints)
        return 0;
    return efficiencyTable_[application - 1][column - 1][point - 1];
}

// Column 2 is refused because LoadParameters overwrites every no-flow-control column with 1.0 in
// each system. Writing an equal value triggers no reload; any real change reloads every system in
// use.
void ProjectAnalysis::SetEfficiency(int application, int column, double value, int point) {
    if (!Ready() || application < 1 || application > kApplications || column < 1 || column == 2 ||
        column > kColumns || point < 1 || point > kPoints)
        return;
    double& cell = efficiencyTable_[application - 1][column - 1][point - 1];
    if (cell == value) return;
    cell = value;
    ReloadAllSystems();
}

// Copies point by point through SetEfficiency, so each point that differs causes its own full
// reload of all systems. A copy onto itself, or a copy of column 2 (refused per point), still
// returns true.
bool ProjectAnalysis::CopyEfficiencyColumn(int target, int column, int source) {
    if (!Ready() || target < 1 || target > kApplications || source < 1 || source > kApplications ||
        !ValidColumn(column))
        return false;
    if (target != source)
        for (int j = 1; j <= kPoints; ++j)
            SetEfficiency(target, column, efficiencyTable_[source - 1][column - 1][j - 1], j);
    return true;
}

bool ProjectAnalysis::SetIfChanged(double& field, double v) {
    if (!Ready() || field == v) return false;
    field = v;
    return true;
}

// Only stored: there is no reload and no cache clear, so systems get the new mode at their next
// reload.
void ProjectAnalysis::SetCalcMode(uint8_t v) {
    if (Ready() && calcMode_ != v) calcMode_ = v;
}

void ProjectAnalysis::SetCo2Source(int32_t v) {
    if (!Ready() || co2Source_ == v) return;
    co2Source_ = v;
    ReloadAllSystems();
}

// Reads the stored factor even when the project is not ready.
double ProjectAnalysis::Co2Factor(int source) const {
    return source >= 0 && source < kCo2Sources ? co2Factors_[size_t(source)] : 0.0;
}

void ProjectAnalysis::SetCo2Factor(int source, double v) {
    if (source >= 0 && source < kCo2Sources && SetIfChanged(co2Factors_[size_t(source)], v))
        ReloadAllSystems();
}

// Zero and negative factors are refused; systems in kVA demand mode divide by this factor.
void ProjectAnalysis::SetPowerFactor(double v) {
    if (v > 0 && SetIfChanged(powerFactor_, v)) ReloadAllSystems();
}

void ProjectAnalysis::SetCumulativePayback(bool v) {
    if (!Ready() || cumulativePayback_ == v) return;
    cumulativePayback_ = v;
    ReloadAllSystems();
}

void ProjectAnalysis::SetMetricPower(bool v) {
    if (!Ready() || metricPower_ == v) return;
    metricPower_ = v;
    ReloadAllSystems();
}

// The project rebate is added by the project itself in ComputeRebates and ComputeNet, so only the
// totals need clearing, not the systems.
void ProjectAnalysis::SetProjectRebate(float v) {
    if (!Ready() || v < 0 || projectRebate_ == v) return;
    projectRebate_ = v;
    ClearAggregates();
}

// Selects the year pattern of ProjectRebateAt: 1 means one-time, any other value means recurring.
void ProjectAnalysis::SetRebateOneTime(int16_t v) {
    if (!Ready() || rebateOneTime_ == v) return;
    rebateOneTime_ = v;
    ClearAggregates();
}

// ---- recalculation --------------------------------------------------------------------------

void ProjectAnalysis::ClearAggregates() {
    aggregateCache_ = 0;
}

void ProjectAnalysis::SystemChanged(void* data) {
    static_cast<ProjectAnalysis*>(data)->ClearAggregates();
}

// Only app-type and flow-control changes matter here, because they choose the efficiency row and
// the present-control column that ReloadSystem copies. A system outside the first systemCount_ is
// not reloaded, though the totals are still cleared.
void ProjectAnalysis::SystemListener(void* data, EnergySystem* system, int code) {
    auto* project = static_cast<ProjectAnalysis*>(data);
    if ((code != ccAppType && code != ccFlowControl) || project->systemCount_ <= 0) return;
    project->ClearAggregates();
    for (int k = 1; k <= project->systemCount_; ++k) {
        if (project->systems_[k - 1].get() == system) {
            project->ReloadSystem(k);
            return;
        }
    }
}

// AppType is 0-based, and FlowControl maps to column FlowControl+3. For example, a pump (AppType
// 1) with FlowControl 0 reads application 2, column 3. Curve rows 0 and 1 take columns 1 and 2 of
// that application, and row 2 takes the present-control column. An out-of-range type or control
// returns false without loading.
bool ProjectAnalysis::ReloadSystem(int k) {
    if (!Ready() || !IsValidSystem(k)) return false;
    SystemAnalysis& s = *systems_[k - 1];
    const int app = s.AppType() + 1;
    const int present = s.FlowControl() + 3;
    if (app < 1 || app > kApplications || present < 3 || present > kColumns) return false;

    ParameterBlock p;
    p.Co2Source = co2Source_;
    p.Co2Factors = co2Factors_;
    p.CalcMode = calcMode_;
    p.PowerFactor = powerFactor_;
    p.CumulativePayback = cumulativePayback_;
    p.MetricPower = metricPower_;
    for (int j = 0; j < kPoints; ++j) {
        p.Curve[0][j] = efficiencyTable_[app - 1][0][j];
        p.Curve[1][j] = efficiencyTable_[app - 1][1][j];
        p.Curve[2][j] = efficiencyTable_[app - 1][present - 1][j];
    }
    return s.LoadParameters(p);
}

// Stops at the first system that fails to reload, leaving later systems on their old parameters.
// With no systems it returns false and does not clear the totals.
bool ProjectAnalysis::ReloadAllSystems() {
    if (!Ready() || systemCount_ == 0) return false;
    ClearAggregates();
    for (int k = 1; k <= systemCount_; ++k)
        if (!ReloadSystem(k)) return false;
    return true;
}

// ---- aggregates -----------------------------------------------------------------------------

double ProjectAnalysis::ProjectRebateAt(int y) const {
    const double r = projectRebate_;
    if (!ValidYear(y)) return 0;
    if (rebateOneTime_ == 1) return (y == 1 || y == 2 || y == 7) ? r : 0.0;
    if (y == 1) return 0;
    return y == 7 ? 5 * r : r;
}

// aCount names no group and sets no bit. Compute functions may call Ensure for the groups they
// depend on, as ComputePayback does.
void ProjectAnalysis::Ensure(Aggregate a) {
    if (Cached(a)) return;
    switch (a) {
    case aSums:
        ComputeSums();
        break;
    case aRebates:
        ComputeRebates();
        break;
    case aNet:
        ComputeNet();
        break;
    case aPayback:
        ComputePayback();
        break;
    case aCount:
        return;
    }
    aggregateCache_ |= uint16_t(1u << a);
}

// Systems whose EnsureProjectResults fails are left out of every total, but ComputePayback still
// counts them when checking incentive types.
template <typename F> void ProjectAnalysis::ForEachCalculatedSystem(F f) {
    for (int k = 1; k <= systemCount_; ++k) {
        SystemAnalysis& s = *systems_[k - 1];
        if (s.EnsureProjectResults()) f(s, s.Qty());
    }
}

// Each total is zeroed and then rebuilt with every system weighted by its quantity. For example,
// quantities 3 and 1 with cost savings 100 and 50 give 350.
void ProjectAnalysis::ComputeSums() {
    for (auto* row : {&co2_, &annualEnergy_, &costSavings_, &energySavings_, &co2Savings_, &totalSavings_})
        row->fill(0.0);
    for (auto* t : {&driveCostByYear_, &installCostByYear_, &investmentByYear_, &energySavingsByYear_,
                    &demandSavingsByYear_})
        for (auto& r : *t) r.fill(0.0);
    ForEachCalculatedSystem([this](const SystemAnalysis& s, double q) {
        AddScaled(co2_, s.co2_, q);
        AddScaled(annualEnergy_, s.annualEnergy_, q);
        AddScaled(costSavings_, s.costSavings_, q);
        AddScaled(energySavings_, s.energySavings_, q);
        AddScaled(co2Savings_, s.co2Savings_, q);
        AddScaled(totalSavings_, s.totalSavings_, q);
        AddScaled(driveCostByYear_, s.driveCostByYear_, q);
        AddScaled(installCostByYear_, s.installCostByYear_, q);
        AddScaled(investmentByYear_, s.investmentByYear_, q);
        AddScaled(energySavingsByYear_, s.energySavingsByYear_, q);
        AddScaled(demandSavingsByYear_, s.demandSavingsByYear_, q);
    });
}

// The project's own rebate is added once per year index to every column, column 1 included.
void ProjectAnalysis::ComputeRebates() {
    for (auto& r : rebatesByYear_) r.fill(0.0);
    ForEachCalculatedSystem(
        [this](const SystemAnalysis& s, double q) { AddScaled(rebatesByYear_, s.rebatesByYear_, q); });
    for (int c = 0; c < kColumns; ++c)
        for (int y = 1; y <= kYears; ++y) rebatesByYear_[c][y - 1] += ProjectRebateAt(y);
}

void ProjectAnalysis::ComputeNet() {
    for (auto& r : netByYear_) r.fill(0.0);
    ForEachCalculatedSystem(
        [this](const SystemAnalysis& s, double q) { AddScaled(netByYear_, s.netByYear_, q); });
    // Each system's net already holds its own rebates; only the project rebate is added here.
    for (int c = 0; c < kColumns; ++c) {
        double earlierProjectRebates = 0; // project rebate amounts of years 2 .. y-1
        for (int y = 1; y <= kYears; ++y) {
            netByYear_[c][y - 1] += ProjectRebateAt(y);
            // With cumulative payback the systems' nets are running sums over indices 3..6, so the
            // earlier project rebates are carried into those years too. With r = 100 recurring:
            // index 2 gets 100, index 3 gets 200, and so on up to index 6 with 500; index 7 gets
            // 500 with no carry. One-time gives 100 at every index from 1 to 7.
            if (cumulativePayback_ && y >= 3 && y <= 6) netByYear_[c][y - 1] += earlierProjectRebates;
            if (y >= 2 && y <= 6) earlierProjectRebates += ProjectRebateAt(y);
        }
    }
}

// Payback uses year index 2 (the first year) of investment and rebates, against the annual cost
// savings. allOneTime covers every system in use, calculated or not, and is true when there are no
// systems. The systems' flags, not rebateOneTime_, choose the formula.
void ProjectAnalysis::ComputePayback() {
    Ensure(aSums);
    Ensure(aRebates);
    bool allOneTime = true;
    for (int k = 1; k <= systemCount_; ++k)
        if (systems_[k - 1]->IncentiveOneTime() != 1) allOneTime = false;
    for (int c = 0; c < kColumns; ++c)
        payback_[c] =
            SimplePayback(investmentByYear_[c][1], rebatesByYear_[c][1], costSavings_[c], allOneTime);
}

// Non-const because reading may compute and cache the group; a bad index or an unready project
// gives 0 without computing.
double ProjectAnalysis::ColumnValue(Aggregate a, const ColumnRow& row, int c) {
    if (!Ready() || !ValidColumn(c)) return 0;
    Ensure(a);
    return row[c - 1];
}

double ProjectAnalysis::YearValue(Aggregate a, const YearTable& table, int c, int y) {
    if (!Ready() || !ValidColumn(c) || !ValidYear(y)) return 0;
    Ensure(a);
    return table[c - 1][y - 1];
}

double ProjectAnalysis::Co2(int c) {
    return ColumnValue(aSums, co2_, c);
}
double ProjectAnalysis::AnnualEnergy(int c) {
    return ColumnValue(aSums, annualEnergy_, c);
}
double ProjectAnalysis::CostSavings(int c) {
    return ColumnValue(aSums, costSavings_, c);
}
double ProjectAnalysis::EnergySavings(int c) {
    return ColumnValue(aSums, energySavings_, c);
}
double ProjectAnalysis::Co2Savings(int c) {
    return ColumnValue(aSums, co2Savings_, c);
}
double ProjectAnalysis::TotalSavings(int c) {
    return ColumnValue(aSums, totalSavings_, c);
}
double ProjectAnalysis::Payback(int c) {
    return ColumnValue(aPayback, payback_, c);
}
double ProjectAnalysis::DriveCostByYear(int c, int y) {
    return YearValue(aSums, driveCostByYear_, c, y);
}
double ProjectAnalysis::InstallCostByYear(int c, int y) {
    return YearValue(aSums, installCostByYear_, c, y);
}
double ProjectAnalysis::InvestmentByYear(int c, int y) {
    return YearValue(aSums, investmentByYear_, c, y);
}
double ProjectAnalysis::EnergySavingsByYear(int c, int y) {
    return YearValue(aSums, energySavingsByYear_, c, y);
}
double ProjectAnalysis::DemandSavingsByYear(int c, int y) {
    return YearValue(aSums, demandSavingsByYear_, c, y);
}
double ProjectAnalysis::RebatesByYear(int c, int y) {
    return YearValue(aRebates, rebatesByYear_, c, y);
}
double ProjectAnalysis::NetByYear(int c, int y) {
    return YearValue(aNet, netByYear_, c, y);
}

// ---- start-up -------------------------------------------------------------------------------

namespace Energy {

// Each system starts from the duty-cycle defaults of row 1, with quantity 1, a one-time incentive,
// bypass set to 0 and auto catalog off.
void ApplyNewSystemDefaults(EnergySystem& s) {
    s.Clear();
    s.SetAutoCatalog(false);
    s.SetBypassRequired(0);
    s.SetQuantity(1);
    s.SetIncentiveOneTime(1);
    for (int j = 1; j <= kPoints; ++j) {
        s.SetFlowPercent(j, Parameters::DefaultDutyFlow(1, j));
        s.SetTimePercent(j, Parameters::DefaultDutyTime(1, j));
    }
}

// Dereferences every slot, so it needs a successfully constructed project. While SystemCount is 0
// the reloading setters only store their values. Column 7 of every application's curve is set to
// 1.0, and the project rebate amount is left unchanged.
void ApplyStartupDefaults(ProjectAnalysis& project) {
    for (int k = 1; k <= kMaxSystems; ++k) ApplyNewSystemDefaults(*project.System(k));
    project.SetCo2Source(0);
    project.SetCo2FactorUser(1.0);
    project.SetCalcMode(0);
    for (int app = 1; app <= kApplications; ++app)
        for (int j = 1; j <= kPoints; ++j) project.SetEfficiency(app, 7, 1.0, j);
    project.SetPowerFactor(0.98);
    project.SetCumulativePayback(true);
    project.SetMetricPower(false);
    project.SetRebateOneTime(1);
}

} // namespace Energy
