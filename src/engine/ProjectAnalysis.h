#pragma once

// The project of up to 250 systems: the efficiency table and project parameters it pushes into
// each system, and the totals it sums over them.

#include "engine/SystemAnalysis.h"

#include <array>
#include <cstdint>
#include <memory>

class ProjectAnalysis {
public:
    ProjectAnalysis();
    ~ProjectAnalysis();
    ProjectAnalysis(const ProjectAnalysis&) = delete;
    ProjectAnalysis& operator=(const ProjectAnalysis&) = delete;

    uint8_t State() const { return state_; }
    bool Ready() const { return state_ == Energy::kStateReady; }

    // Systems 1..250, whatever SystemCount says; null outside.
    SystemAnalysis* System(int k);
    const SystemAnalysis* System(int k) const;
    bool IsValidSystem(int k) const;
    int SystemCount() const { return systemCount_; }
    void SetSystemCount(int count);

    double Efficiency(int application, int column, int point) const;
    void SetEfficiency(int application, int column, double value, int point);
    bool CopyEfficiencyColumn(int targetApplication, int column, int sourceApplication);

    uint8_t CalcMode() const { return calcMode_; }
    void SetCalcMode(uint8_t v);
    int32_t Co2Source() const { return co2Source_; }
    void SetCo2Source(int32_t v);
    // The factor of CO2 source 0..3; 0 for any other.
    double Co2Factor(int source) const;
    void SetCo2Factor(int source, double v);
    double Co2FactorCoal() const { return co2Factors_[0]; }
    void SetCo2FactorCoal(double v) { SetCo2Factor(0, v); }
    double Co2FactorGas() const { return co2Factors_[1]; }
    void SetCo2FactorGas(double v) { SetCo2Factor(1, v); }
    double Co2FactorOil() const { return co2Factors_[2]; }
    void SetCo2FactorOil(double v) { SetCo2Factor(2, v); }
    double Co2FactorUser() const { return co2Factors_[3]; }
    void SetCo2FactorUser(double v) { SetCo2Factor(3, v); }
    double PowerFactor() const { return powerFactor_; }
    void SetPowerFactor(double v);
    bool CumulativePayback() const { return cumulativePayback_; }
    void SetCumulativePayback(bool v);
    bool MetricPower() const { return metricPower_; }
    void SetMetricPower(bool v);
    float ProjectRebate() const { return projectRebate_; }
    void SetProjectRebate(float v);
    int16_t RebateOneTime() const { return rebateOneTime_; }
    void SetRebateOneTime(int16_t v);

    void ClearAggregates();
    bool ReloadSystem(int k);
    bool ReloadAllSystems();

    double Co2(int c);
    double AnnualEnergy(int c);
    double CostSavings(int c);
    double EnergySavings(int c);
    double Co2Savings(int c);
    double TotalSavings(int c);
    double DriveCostByYear(int c, int y);
    double InstallCostByYear(int c, int y);
    double InvestmentByYear(int c, int y);
    double EnergySavingsByYear(int c, int y);
    double DemandSavingsByYear(int c, int y);
    double RebatesByYear(int c, int y);
    double NetByYear(int c, int y);
    double Payback(int c);

    // The project rebate's own amount in year index y (no systems).
    double ProjectRebateAt(int y) const;

private:
    using ColumnRow = std::array<double, Energy::kColumns>;
    using YearTable = std::array<std::array<double, Energy::kYears>, Energy::kColumns>;
    enum Aggregate : int { aSums, aRebates, aNet, aPayback, aCount };
    static_assert(aCount <= 16, "one cache flag per aggregate");

    static void SystemListener(void* data, EnergySystem* system, int code);
    static void SystemChanged(void* data);
    // Calls f(system, quantity) for each system in use whose results could be computed.
    template <typename F> void ForEachCalculatedSystem(F f);
    bool Cached(Aggregate a) const { return (aggregateCache_ >> a) & 1u; }
    void Ensure(Aggregate a);
    void ComputeSums();
    void ComputeRebates();
    void ComputeNet();
    void ComputePayback();
    double ColumnValue(Aggregate a, const ColumnRow& row, int c);
    double YearValue(Aggregate a, const YearTable& table, int c, int y);
    bool SetIfChanged(double& field, double v);

    double efficiencyTable_[Energy::kApplications][Energy::kColumns][Energy::kPoints]{};
    uint8_t calcMode_ = 0;
    uint8_t state_ = Energy::kStateFailed;
    bool cumulativePayback_ = false;
    bool metricPower_ = false;
    std::array<std::unique_ptr<SystemAnalysis>, Energy::kMaxSystems> systems_;
    int32_t co2Source_ = 0;
    uint16_t aggregateCache_ = 0;
    std::array<double, Energy::kCo2Sources> co2Factors_{}; // by CO2 source
    double powerFactor_ = 0;
    float projectRebate_ = 0;
    int16_t rebateOneTime_ = 0;
    int systemCount_ = 0;

    ColumnRow co2_{}, annualEnergy_{}, costSavings_{}, energySavings_{}, co2Savings_{}, totalSavings_{},
        payback_{};
    YearTable driveCostByYear_{}, installCostByYear_{}, investmentByYear_{}, energySavingsByYear_{},
        demandSavingsByYear_{}, rebatesByYear_{}, netByYear_{};
};

namespace Energy {

// Start-up state of the project: every system gets the new-system defaults, then the project
// settings take their start values (before the stored settings are loaded).
void ApplyStartupDefaults(ProjectAnalysis& project);

} // namespace Energy
