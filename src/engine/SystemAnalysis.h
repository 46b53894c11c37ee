#pragma once

// One system's calculation: every result of its inputs, computed on first use and kept until an
// input or a project parameter changes.

#include "engine/EnergySystem.h"

#include <array>
#include <cstdint>

namespace Energy {

// The yearly hours of a weekly schedule. Every hour of 52 weeks (8,736) counts as a whole year,
// 8,760 hours, or a system that never stops would lose a day.
int64_t ScheduledYearlyHours(uint16_t hoursPerDay, uint16_t daysPerWeek, uint16_t weeksPerYear);

// Simple payback in years of an investment with yearly savings and the first year's rebates. A
// one-time rebate lowers the investment; a yearly one adds to the savings. Never paid back: infinity.
double SimplePayback(double investment, double rebates, double savings, bool oneTimeRebate);

// The curve point (1..10, labelled 100, 90 ... 10 %) that serves a duty row of the given flow: the
// nearest label, a tie going to the higher flow; flows under 10 % take the 10 % point.
int CurvePointOfFlow(uint16_t flowPercent);

} // namespace Energy

// What the project pushes into each system before it calculates.
struct ParameterBlock {
    int32_t Co2Source = 0;
    std::array<double, Energy::kCo2Sources> Co2Factors{}; // by CO2 source
    uint8_t CalcMode = 0;
    double PowerFactor = 0;
    bool CumulativePayback = false;
    bool MetricPower = false;
    // Curve[c-1][p-1]: the curve value of column c at curve point p (flow label 110 - 10 p %). A duty
    // row reads the point of its own flow (CurvePointOfFlow), whatever its place in the duty cycle.
    std::array<std::array<double, Energy::kPoints>, Energy::kColumns> Curve{};
};

class SystemAnalysis : public EnergySystem {
    friend class ProjectAnalysis; // sums the result tables directly

public:
    using PointTable = std::array<std::array<double, Energy::kPoints>, Energy::kColumns>;
    using ColumnRow = std::array<double, Energy::kColumns>;
    using YearTable = std::array<std::array<double, Energy::kYears>, Energy::kColumns>;

    using ChangeProc = void (*)(void* data);

    SystemAnalysis();

    uint8_t AnalysisState() const { return analysisState_; }
    void SetOnChange(ChangeProc callback, void* data);
    bool LoadParameters(const ParameterBlock& p);
    const ParameterBlock& Parameters() const { return params_; }

    // Discards every cached result and tells OnChange.
    void ClearResults();
    bool IsNoFlowControlColumn(int c) const;

    // Per system.
    int64_t AnnualHours() { return SystemValue(qAnnualHours, annualHours_); }
    double Co2Factor() { return SystemValue(qCo2Factor, co2Factor_); }
    double IncentiveAmount() { return SystemValue(qIncentiveAmount, incentiveAmount_); }
    // Per column c and duty point j.
    double FlowAt(int c, int j) { return PointValue(qFlowAt, flowAt_, c, j); }
    double TimeAt(int c, int j) { return PointValue(qTimeAt, timeAt_, c, j); }
    double HoursAt(int c, int j) { return PointValue(qHoursAt, hoursAt_, c, j); }
    double ShaftHp(int c, int j) { return PointValue(qShaftHp, shaftHp_, c, j); }
    double InputKw(int c, int j) { return PointValue(qInputKw, inputKw_, c, j); }
    double CostPerHour(int c, int j) { return PointValue(qCostPerHour, costPerHour_, c, j); }
    double EnergyAt(int c, int j) { return PointValue(qEnergyAt, energyAt_, c, j); }
    double CostAt(int c, int j) { return PointValue(qCostAt, costAt_, c, j); }
    double Co2At(int c, int j) { return PointValue(qCo2At, co2At_, c, j); }
    double EnergySavingAt(int c, int j) { return PointValue(qEnergySavingAt, energySavingAt_, c, j); }
    // Per column.
    double AnnualEnergy(int c) { return ColumnValue(qAnnualEnergy, annualEnergy_, c); }
    double AnnualCost(int c) { return ColumnValue(qAnnualCost, annualCost_, c); }
    double Co2(int c) { return ColumnValue(qCo2, co2_, c); }
    double EnergySavings(int c) { return ColumnValue(qEnergySavings, energySavings_, c); }
    double CostSavings(int c) { return ColumnValue(qCostSavings, costSavings_, c); }
    double Co2Savings(int c) { return ColumnValue(qCo2Savings, co2Savings_, c); }
    double DemandKwReduction(int c) { return ColumnValue(qDemandKwReduction, demandKwReduction_, c); }
    double DemandSavings(int c) { return ColumnValue(qDemandSavings, demandSavings_, c); }
    double DemandRebateAmount(int c) { return ColumnValue(qDemandRebateAmount, demandRebateAmount_, c); }
    double TotalSavings(int c) { return ColumnValue(qTotalSavings, totalSavings_, c); }
    double Payback(int c) { return ColumnValue(qPayback, payback_, c); }
    // Per column and year index.
    double DriveCostByYear(int c, int y) { return YearValue(driveCostByYear_, c, y); }
    double InstallCostByYear(int c, int y) { return YearValue(installCostByYear_, c, y); }
    double InvestmentByYear(int c, int y) { return YearValue(investmentByYear_, c, y); }
    double EnergySavingsByYear(int c, int y) { return YearValue(energySavingsByYear_, c, y); }
    double DemandSavingsByYear(int c, int y) { return YearValue(demandSavingsByYear_, c, y); }
    double RebatesByYear(int c, int y) { return YearValue(rebatesByYear_, c, y); }
    double TotalSavingsByYear(int c, int y) { return YearValue(totalSavingsByYear_, c, y); }
    double NetByYear(int c, int y) { return YearValue(netByYear_, c, y); }

    // The same values multiplied by Quantity.
    double AnnualHoursQty() { return AnnualHours() * Qty(); }
    double InputKwQty(int c, int j) { return InputKw(c, j) * Qty(); }
    double EnergyAtQty(int c, int j) { return EnergyAt(c, j) * Qty(); }
    double Co2AtQty(int c, int j) { return Co2At(c, j) * Qty(); }
    double EnergySavingAtQty(int c, int j) { return EnergySavingAt(c, j) * Qty(); }
    double AnnualEnergyQty(int c) { return AnnualEnergy(c) * Qty(); }
    double Co2Qty(int c) { return Co2(c) * Qty(); }
    double EnergySavingsQty(int c) { return EnergySavings(c) * Qty(); }
    double CostSavingsQty(int c) { return CostSavings(c) * Qty(); }
    double Co2SavingsQty(int c) { return Co2Savings(c) * Qty(); }
    double DemandSavingsQty(int c) { return DemandSavings(c) * Qty(); }
    double TotalSavingsQty(int c) { return TotalSavings(c) * Qty(); }
    double DriveCostByYearQty(int c, int y) { return DriveCostByYear(c, y) * Qty(); }
    double InstallCostByYearQty(int c, int y) { return InstallCostByYear(c, y) * Qty(); }
    double InvestmentByYearQty(int c, int y) { return InvestmentByYear(c, y) * Qty(); }
    double EnergySavingsByYearQty(int c, int y) { return EnergySavingsByYear(c, y) * Qty(); }
    double DemandSavingsByYearQty(int c, int y) { return DemandSavingsByYear(c, y) * Qty(); }
    double RebatesByYearQty(int c, int y) { return RebatesByYear(c, y) * Qty(); }
    double NetByYearQty(int c, int y) { return NetByYear(c, y) * Qty(); }

private:
    enum Result : int {
        qAnnualHours,
        qCo2Factor,
        qIncentiveAmount,
        qFlowAt,
        qTimeAt,
        qHoursAt,
        qShaftHp,
        qInputKw,
        qCostPerHour,
        qEnergyAt,
        qCostAt,
        qCo2At,
        qEnergySavingAt,
        qAnnualEnergy,
        qAnnualCost,
        qCo2,
        qEnergySavings,
        qCostSavings,
        qCo2Savings,
        qDemandKwReduction,
        qDemandSavings,
        qDemandRebateAmount,
        qTotalSavings,
        qPayback,
        qYearTables,
        qCount
    };
    static_assert(qCount <= 40, "one cache flag per quantity");

    static void CacheListener(void* data, EnergySystem* system, int code);
    // Computes what the project sums; false when the analysis is not ready.
    bool EnsureProjectResults();
    bool Cached(Result q) const { return (resultCache_ >> q) & 1u; }
    void MarkCached(Result q) { resultCache_ |= uint64_t{1} << q; }
    bool ReadyFor(int c) const {
        return analysisState_ == Energy::kStateReady && Ready() && c >= 1 && c <= Energy::kColumns;
    }
    bool ReadyFor(int c, int j) const { return ReadyFor(c) && j >= 1 && j <= Energy::kPoints; }
    double Qty() const { return static_cast<double>(Quantity()); }

    template <typename T> T SystemValue(Result q, const T& value) {
        if (!ReadyFor(1)) return 0;
        if (!Cached(q)) Compute(q);
        return value;
    }
    double PointValue(Result q, const PointTable& table, int c, int j) {
        if (!ReadyFor(c, j)) return 0;
        if (!Cached(q)) Compute(q);
        return table[c - 1][j - 1];
    }
    double ColumnValue(Result q, const ColumnRow& row, int c) {
        if (!ReadyFor(c)) return 0;
        if (!Cached(q)) Compute(q);
        return row[c - 1];
    }
    double YearValue(const YearTable& table, int c, int y) {
        if (!ReadyFor(c) || y < 1 || y > Energy::kYears) return 0;
        if (!Cached(qYearTables)) Compute(qYearTables);
        return table[c - 1][y - 1];
    }
    void Compute(Result q);
    void ComputeAnnualHours();
    void ComputeCo2Factor();
    void ComputeIncentiveAmount();
    void ComputeFlowAt();
    void ComputeTimeAt();
    void ComputeHoursAt();
    void ComputeShaftHp();
    void ComputeInputKw();
    void ComputeCostPerHour();
    void ComputePointProducts(Result q);
    void ComputeEnergySavingAt();
    void ComputeColumnSums(Result q);
    void ComputeSavings(Result q);
    void ComputeDemandKwReduction();
    void ComputeDemandAmounts(Result q);
    void ComputeTotalSavings();
    void ComputePayback();
    void ComputeYearTables();
    PointTable& PointTableOf(Result q);
    ColumnRow& ColumnRowOf(Result q);

    uint64_t resultCache_ = 0;
    uint8_t analysisState_ = Energy::kStateFailed;
    ParameterBlock params_;
    ChangeProc onChange_ = nullptr;
    void* onChangeData_ = nullptr;

    int64_t annualHours_ = 0;
    double co2Factor_ = 0;
    double incentiveAmount_ = 0;
    PointTable flowAt_{}, timeAt_{}, hoursAt_{}, shaftHp_{}, inputKw_{}, costPerHour_{}, energyAt_{},
        costAt_{}, co2At_{}, energySavingAt_{};
    ColumnRow annualEnergy_{}, annualCost_{}, co2_{}, energySavings_{}, costSavings_{}, co2Savings_{},
        demandKwReduction_{}, demandSavings_{}, demandRebateAmount_{}, totalSavings_{}, payback_{};
    YearTable driveCostByYear_{}, installCostByYear_{}, investmentByYear_{}, energySavingsByYear_{},
        demandSavingsByYear_{}, rebatesByYear_{}, totalSavingsByYear_{}, netByYear_{};
};
