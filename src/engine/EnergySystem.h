#pragma once

// One system's inputs, with the codes its setters send to listeners.

#include "engine/DetailedInputs.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Energy {

inline constexpr int kPoints = 10; // duty points j = 1..10
inline constexpr int kColumns = 7; // calculation columns c = 1..7
inline constexpr int kYears = 7;   // year index y = 1..7 (1 one-time, 2..6 years 1..5, 7 total)
inline constexpr int kApplications = 3;
// Sources of electricity with a CO2 factor, as the project's CO2 source numbers them: 0 coal,
// 1 natural gas, 2 oil, 3 user defined.
inline constexpr int kCo2Sources = 4;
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
    // The detailed estimate's inputs; they do not touch the standard results.
    const Energy::DetailedInputs& Detailed() const { return detailed_; }
    void SetDetailed(const Energy::DetailedInputs& v) {
        if (Ready()) detailed_ = v;
    }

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
    Energy::DetailedInputs detailed_{};
};

namespace Energy {

// New-system defaults: cleared, one unit, one-time incentive, duty cycle row 1.
void ApplyNewSystemDefaults(EnergySystem& system);

} // namespace Energy
