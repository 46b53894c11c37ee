#pragma once

// The calculation engine's data model: one system's inputs (EnergySystem), its calculation
// (SystemAnalysis) and the project of up to 250 systems (ProjectAnalysis).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Energy {

inline constexpr int kPoints = 10; // duty points j = 1..10
inline constexpr int kColumns = 7; // calculation columns c = 1..7
inline constexpr int kYears = 7;   // year index y = 1..7 (1 one-time, 2..6 years 1..5, 7 total)
inline constexpr int kApplications = 3;
inline constexpr int kMaxSystems = 250;

inline constexpr uint8_t kStateFailed = 0;
inline constexpr uint8_t kStateLoading = 1;
inline constexpr uint8_t kStateReady = 2;

// Change-notification codes sent by the setters.
enum ChangeCode : int {
    ccAppType = 1,
    ccInstallCost = 6,
    ccDriveMotorEfficiency = 7,
    ccDriveCost = 8,
    ccAcrossTheLine = 9,
    ccUseAltRate = 10,
    ccFlowPercent = 12,
    ccPointLabel = 13,
    ccTimePercent = 14,
    ccFlowControl = 15,
    ccDemandUnit = 16,
    ccMotorEfficiency = 17,
    ccMotorHp = 19,
    ccMotorKw = 20,
    ccQuantity = 22,
    ccDaysPerWeek = 23,
    ccHoursPerDay = 24,
    ccHoursPerYear = 25,
    ccHoursMode = 26,
    ccWeeksPerYear = 27,
    ccAltRate = 28,
    ccDemandCharge = 29,
    ccDemandRebate = 30,
    ccIncentive = 33,
    ccIncentiveOneTime = 34,
    ccIncentiveUnit = 35,
    ccUtilityRate = 37,
};

// True for the codes after which a system's cached results are stale.
bool ClearsResults(int code);

// The yearly hours of a weekly schedule. Every hour of 52 weeks (8,736) counts as a whole year,
// 8,760 hours, or a system that never stops would lose a day.
int32_t ScheduledYearlyHours(uint16_t hoursPerDay, uint16_t daysPerWeek, uint16_t weeksPerYear);

// Simple payback in years of an investment with yearly savings and the first year's rebates. A
// one-time rebate lowers the investment; a yearly one adds to the savings. Never paid back: infinity.
double SimplePayback(double investment, double rebates, double savings, bool oneTimeRebate);

} // namespace Energy

class EnergySystem {
public:
    using ListenerProc = void (*)(void* data, EnergySystem* system, int code);

    EnergySystem();
    virtual ~EnergySystem();
    EnergySystem(const EnergySystem&) = delete;
    EnergySystem& operator=(const EnergySystem&) = delete;

    uint8_t State() const { return state_; }
    bool Ready() const { return state_ == Energy::kStateReady; }

    bool AddListener(ListenerProc callback, void* data);
    bool Clear();
    bool Assign(const EnergySystem& source);
    bool Equals(const EnergySystem& other, bool& equal) const;

    // Stores MotorKw in metric power mode, MotorHp otherwise.
    void SetMotorPower(float value, bool metricPower);

    // Notified fields.
    bool AcrossTheLine() const;
    void SetAcrossTheLine(bool v);
    bool UseAltRate(int point) const;
    void SetUseAltRate(int point, bool v);
    int32_t AppType() const;
    void SetAppType(int32_t v);
    int32_t FlowControl() const;
    void SetFlowControl(int32_t v);
    int32_t DemandUnit() const;
    void SetDemandUnit(int32_t v);
    int32_t IncentiveUnit() const;
    void SetIncentiveUnit(int32_t v);
    float InstallCost() const;
    void SetInstallCost(float v);
    float DriveMotorEfficiency() const;
    void SetDriveMotorEfficiency(float v);
    float DriveCost() const;
    void SetDriveCost(float v);
    float MotorEfficiency() const;
    void SetMotorEfficiency(float v);
    float MotorHp() const;
    void SetMotorHp(float v);
    float MotorKw() const;
    void SetMotorKw(float v);
    float AltRate() const;
    void SetAltRate(float v);
    float DemandCharge() const;
    void SetDemandCharge(float v);
    float DemandRebate() const;
    void SetDemandRebate(float v);
    float Incentive() const;
    void SetIncentive(float v);
    float UtilityRate() const;
    void SetUtilityRate(float v);
    std::string PointLabel(int point) const;
    void SetPointLabel(int point, const std::string& v);
    uint16_t FlowPercent(int point) const;
    void SetFlowPercent(int point, uint16_t v);
    uint16_t TimePercent(int point) const;
    void SetTimePercent(int point, uint16_t v);
    uint16_t Quantity() const;
    void SetQuantity(uint16_t v);
    uint16_t IncentiveOneTime() const;
    void SetIncentiveOneTime(uint16_t v);
    uint16_t DaysPerWeek() const;
    void SetDaysPerWeek(uint16_t v);
    uint16_t HoursPerDay() const;
    void SetHoursPerDay(uint16_t v);
    uint16_t HoursPerYear() const;
    void SetHoursPerYear(uint16_t v);
    uint16_t HoursMode() const;
    void SetHoursMode(uint16_t v);
    uint16_t WeeksPerYear() const;
    void SetWeeksPerYear(uint16_t v);

    // Plain fields: written directly, nobody is notified.
    bool CatalogOverride() const;
    void SetCatalogOverride(bool v);
    bool AutoCatalog() const;
    void SetAutoCatalog(bool v);
    int32_t VoltageClass() const;
    void SetVoltageClass(int32_t v);
    float MinHead() const;
    void SetMinHead(float v);
    float MotorFla() const;
    void SetMotorFla(float v);
    std::string SystemName() const;
    void SetSystemName(const std::string& v);
    std::string CatalogNumber() const;
    void SetCatalogNumber(const std::string& v);
    std::string UtilityName() const;
    void SetUtilityName(const std::string& v);
    uint16_t BypassRequired() const;
    void SetBypassRequired(uint16_t v);

protected:
    void Notify(int code);

private:
    struct Listener {
        ListenerProc callback;
        void* data;
    };
    template <typename T> void SetNotified(T& field, T value, int code);
    void SetFloat(float& field, float value, int code);

    uint8_t state_ = Energy::kStateFailed;
    bool acrossTheLine_ = false;
    std::array<bool, Energy::kPoints> useAltRate_{};
    bool catalogOverride_ = false;
    bool autoCatalog_ = false;
    int32_t appType_ = 0;
    int32_t flowControl_ = 0;
    int32_t demandUnit_ = 0;
    int32_t voltageClass_ = 0;
    int32_t incentiveUnit_ = 0;
    std::vector<Listener> listeners_;
    float installCost_ = 0;
    float driveMotorEfficiency_ = 0;
    float driveCost_ = 0;
    float minHead_ = 0;
    float motorEfficiency_ = 0;
    float motorFla_ = 0;
    float motorHp_ = 0;
    float motorKw_ = 0;
    float altRate_ = 0;
    float demandCharge_ = 0;
    float demandRebate_ = 0;
    float incentive_ = 0;
    float utilityRate_ = 0;
    std::string systemName_;
    std::string catalogNumber_;
    std::array<std::string, Energy::kPoints> pointLabel_;
    std::string utilityName_;
    uint16_t bypassRequired_ = 0;
    std::array<uint16_t, Energy::kPoints> flowPercent_{};
    std::array<uint16_t, Energy::kPoints> timePercent_{};
    uint16_t quantity_ = 0;
    uint16_t incentiveOneTime_ = 0;
    uint16_t daysPerWeek_ = 0;
    uint16_t hoursPerDay_ = 0;
    uint16_t hoursPerYear_ = 0;
    uint16_t hoursMode_ = 0;
    uint16_t weeksPerYear_ = 0;
};

// What the project pushes into each system before it calculates.
struct ParameterBlock {
    int32_t Co2Source = 0;
    double Co2FactorCoal = 0;
    double Co2FactorGas = 0;
    double Co2FactorOil = 0;
    double Co2FactorUser = 0;
    uint8_t CalcMode = 0;
    double PowerFactor = 0;
    bool CumulativePayback = false;
    bool MetricPower = false;
    // Curve[c-1][j-1]: the curve value of column c at duty point j.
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
    int32_t AnnualHours() { return SystemValue(qAnnualHours, annualHours_); }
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

    int32_t annualHours_ = 0;
    double co2Factor_ = 0;
    double incentiveAmount_ = 0;
    PointTable flowAt_{}, timeAt_{}, hoursAt_{}, shaftHp_{}, inputKw_{}, costPerHour_{}, energyAt_{},
        costAt_{}, co2At_{}, energySavingAt_{};
    ColumnRow annualEnergy_{}, annualCost_{}, co2_{}, energySavings_{}, costSavings_{}, co2Savings_{},
        demandKwReduction_{}, demandSavings_{}, demandRebateAmount_{}, totalSavings_{}, payback_{};
    YearTable driveCostByYear_{}, installCostByYear_{}, investmentByYear_{}, energySavingsByYear_{},
        demandSavingsByYear_{}, rebatesByYear_{}, totalSavingsByYear_{}, netByYear_{};
};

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
    double Co2FactorCoal() const { return co2FactorCoal_; }
    void SetCo2FactorCoal(double v);
    double Co2FactorGas() const { return co2FactorGas_; }
    void SetCo2FactorGas(double v);
    double Co2FactorOil() const { return co2FactorOil_; }
    void SetCo2FactorOil(double v);
    double Co2FactorUser() const { return co2FactorUser_; }
    void SetCo2FactorUser(double v);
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
    double co2FactorCoal_ = 0, co2FactorUser_ = 0, co2FactorGas_ = 0, co2FactorOil_ = 0;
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

// New-system defaults: cleared, one unit, one-time incentive, duty cycle row 1.
void ApplyNewSystemDefaults(EnergySystem& system);

// Start-up state of the project: every system gets the new-system defaults, then the project
// settings take their start values (before the stored settings are loaded).
void ApplyStartupDefaults(ProjectAnalysis& project);

} // namespace Energy
