#include "engine/EnergyModel.h"
#include "engine/UnitConversion.h"

using namespace Energy;

namespace Energy {

bool ClearsResults(int code) {
    switch (code) {
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 12:
    case 14:
    case 16:
    case 17:
    case 19:
    case 20:
    case 37:
        return true;
    default:
        return code >= 22 && code <= 35;
    }
}

} // namespace Energy

namespace {

bool ValidPoint(int j) {
    return j >= 1 && j <= kPoints;
}

} // namespace

EnergySystem::EnergySystem() {
    state_ = kStateLoading;
    listeners_.reserve(4);
    state_ = kStateReady;
}

EnergySystem::~EnergySystem() = default;

bool EnergySystem::AddListener(ListenerProc callback, void* data) {
    if (!Ready() || !callback) return false;
    for (const auto& l : listeners_)
        if (l.callback == callback && l.data == data) return true;
    listeners_.push_back({callback, data});
    return true;
}

void EnergySystem::Notify(int code) {
    // A listener may add listeners; iterate by index over a stable count.
    const size_t n = listeners_.size();
    for (size_t i = 0; i < n; ++i) listeners_[i].callback(listeners_[i].data, this, code);
}

template <typename T> void EnergySystem::SetNotified(T& field, T value, int code) {
    if (!Ready() || field == value) return;
    field = value;
    Notify(code);
}

void EnergySystem::SetFloat(float& field, float value, int code) {
    if (value >= 0) SetNotified(field, value, code);
}

// ---- notified fields ------------------------------------------------------------------------

bool EnergySystem::AcrossTheLine() const {
    return Ready() && acrossTheLine_;
}
void EnergySystem::SetAcrossTheLine(bool v) {
    SetNotified(acrossTheLine_, v, ccAcrossTheLine);
}

bool EnergySystem::UseAltRate(int j) const {
    return Ready() && ValidPoint(j) && useAltRate_[j - 1];
}
void EnergySystem::SetUseAltRate(int j, bool v) {
    if (ValidPoint(j)) SetNotified(useAltRate_[j - 1], v, ccUseAltRate);
}

int32_t EnergySystem::AppType() const {
    return Ready() ? appType_ : 0;
}
void EnergySystem::SetAppType(int32_t v) {
    SetNotified(appType_, v, ccAppType);
}

int32_t EnergySystem::FlowControl() const {
    return Ready() ? flowControl_ : 0;
}
void EnergySystem::SetFlowControl(int32_t v) {
    SetNotified(flowControl_, v, ccFlowControl);
}

int32_t EnergySystem::DemandUnit() const {
    return Ready() ? demandUnit_ : 0;
}
void EnergySystem::SetDemandUnit(int32_t v) {
    SetNotified(demandUnit_, v, ccDemandUnit);
}

int32_t EnergySystem::IncentiveUnit() const {
    return Ready() ? incentiveUnit_ : 0;
}
void EnergySystem::SetIncentiveUnit(int32_t v) {
    SetNotified(incentiveUnit_, v, ccIncentiveUnit);
}

float EnergySystem::InstallCost() const {
    return Ready() ? installCost_ : 0.0f;
}
void EnergySystem::SetInstallCost(float v) {
    SetFloat(installCost_, v, ccInstallCost);
}

float EnergySystem::DriveMotorEfficiency() const {
    return Ready() ? driveMotorEfficiency_ : 0.0f;
}
void EnergySystem::SetDriveMotorEfficiency(float v) {
    SetFloat(driveMotorEfficiency_, v, ccDriveMotorEfficiency);
}

float EnergySystem::DriveCost() const {
    return Ready() ? driveCost_ : 0.0f;
}
void EnergySystem::SetDriveCost(float v) {
    SetFloat(driveCost_, v, ccDriveCost);
}

float EnergySystem::MotorEfficiency() const {
    return Ready() ? motorEfficiency_ : 0.0f;
}
void EnergySystem::SetMotorEfficiency(float v) {
    SetFloat(motorEfficiency_, v, ccMotorEfficiency);
}

float EnergySystem::MotorHp() const {
    return Ready() ? motorHp_ : 0.0f;
}
void EnergySystem::SetMotorHp(float v) {
    if (!Ready() || v < 0 || v == motorHp_) return;
    motorHp_ = v;
    motorKw_ = static_cast<float>(UnitConversion::HpToKw(UnitConversion::kRatingFactorCode, v));
    Notify(ccMotorHp);
}

float EnergySystem::MotorKw() const {
    return Ready() ? motorKw_ : 0.0f;
}
void EnergySystem::SetMotorKw(float v) {
    if (!Ready() || v < 0 || v == motorKw_) return;
    motorKw_ = v;
    motorHp_ = static_cast<float>(UnitConversion::KwToHp(UnitConversion::kRatingFactorCode, v));
    Notify(ccMotorKw);
}

void EnergySystem::SetMotorPower(float value, bool metricPower) {
    if (metricPower)
        SetMotorKw(value);
    else
        SetMotorHp(value);
}

float EnergySystem::AltRate() const {
    return Ready() ? altRate_ : 0.0f;
}
void EnergySystem::SetAltRate(float v) {
    SetFloat(altRate_, v, ccAltRate);
}

float EnergySystem::DemandCharge() const {
    return Ready() ? demandCharge_ : 0.0f;
}
void EnergySystem::SetDemandCharge(float v) {
    SetFloat(demandCharge_, v, ccDemandCharge);
}

float EnergySystem::DemandRebate() const {
    return Ready() ? demandRebate_ : 0.0f;
}
void EnergySystem::SetDemandRebate(float v) {
    SetFloat(demandRebate_, v, ccDemandRebate);
}

float EnergySystem::Incentive() const {
    return Ready() ? incentive_ : 0.0f;
}
void EnergySystem::SetIncentive(float v) {
    SetFloat(incentive_, v, ccIncentive);
}

float EnergySystem::UtilityRate() const {
    return Ready() ? utilityRate_ : 0.0f;
}
void EnergySystem::SetUtilityRate(float v) {
    SetFloat(utilityRate_, v, ccUtilityRate);
}

std::string EnergySystem::PointLabel(int j) const {
    return Ready() && ValidPoint(j) ? pointLabel_[j - 1] : std::string{};
}
void EnergySystem::SetPointLabel(int j, const std::string& v) {
    if (ValidPoint(j)) SetNotified(pointLabel_[j - 1], v, ccPointLabel);
}

uint16_t EnergySystem::FlowPercent(int j) const {
    return Ready() && ValidPoint(j) ? flowPercent_[j - 1] : 0;
}
void EnergySystem::SetFlowPercent(int j, uint16_t v) {
    if (ValidPoint(j)) SetNotified(flowPercent_[j - 1], v, ccFlowPercent);
}

uint16_t EnergySystem::TimePercent(int j) const {
    return Ready() && ValidPoint(j) ? timePercent_[j - 1] : 0;
}
void EnergySystem::SetTimePercent(int j, uint16_t v) {
    if (ValidPoint(j)) SetNotified(timePercent_[j - 1], v, ccTimePercent);
}

uint16_t EnergySystem::Quantity() const {
    return Ready() ? quantity_ : 0;
}
void EnergySystem::SetQuantity(uint16_t v) {
    SetNotified(quantity_, v, ccQuantity);
}

uint16_t EnergySystem::IncentiveOneTime() const {
    return Ready() ? incentiveOneTime_ : 0;
}
void EnergySystem::SetIncentiveOneTime(uint16_t v) {
    SetNotified(incentiveOneTime_, v, ccIncentiveOneTime);
}

uint16_t EnergySystem::DaysPerWeek() const {
    return Ready() ? daysPerWeek_ : 0;
}
void EnergySystem::SetDaysPerWeek(uint16_t v) {
    SetNotified(daysPerWeek_, v, ccDaysPerWeek);
}

uint16_t EnergySystem::HoursPerDay() const {
    return Ready() ? hoursPerDay_ : 0;
}
void EnergySystem::SetHoursPerDay(uint16_t v) {
    SetNotified(hoursPerDay_, v, ccHoursPerDay);
}

uint16_t EnergySystem::HoursPerYear() const {
    return Ready() ? hoursPerYear_ : 0;
}
void EnergySystem::SetHoursPerYear(uint16_t v) {
    SetNotified(hoursPerYear_, v, ccHoursPerYear);
}

uint16_t EnergySystem::HoursMode() const {
    return Ready() ? hoursMode_ : 0;
}
void EnergySystem::SetHoursMode(uint16_t v) {
    SetNotified(hoursMode_, v, ccHoursMode);
}

uint16_t EnergySystem::WeeksPerYear() const {
    return Ready() ? weeksPerYear_ : 0;
}
void EnergySystem::SetWeeksPerYear(uint16_t v) {
    SetNotified(weeksPerYear_, v, ccWeeksPerYear);
}

// ---- plain fields ---------------------------------------------------------------------------

bool EnergySystem::CatalogOverride() const {
    return Ready() && catalogOverride_;
}
void EnergySystem::SetCatalogOverride(bool v) {
    if (Ready()) catalogOverride_ = v;
}

bool EnergySystem::AutoCatalog() const {
    return Ready() && autoCatalog_;
}
void EnergySystem::SetAutoCatalog(bool v) {
    if (Ready()) autoCatalog_ = v;
}

int32_t EnergySystem::VoltageClass() const {
    return Ready() ? voltageClass_ : 0;
}
void EnergySystem::SetVoltageClass(int32_t v) {
    if (Ready()) voltageClass_ = v;
}

float EnergySystem::MinHead() const {
    return Ready() ? minHead_ : 0.0f;
}
void EnergySystem::SetMinHead(float v) {
    if (Ready()) minHead_ = v;
}

float EnergySystem::MotorFla() const {
    return Ready() ? motorFla_ : 0.0f;
}
void EnergySystem::SetMotorFla(float v) {
    if (Ready()) motorFla_ = v;
}

std::string EnergySystem::SystemName() const {
    return Ready() ? systemName_ : std::string{};
}
void EnergySystem::SetSystemName(const std::string& v) {
    if (Ready()) systemName_ = v;
}

std::string EnergySystem::CatalogNumber() const {
    return Ready() ? catalogNumber_ : std::string{};
}
void EnergySystem::SetCatalogNumber(const std::string& v) {
    if (Ready()) catalogNumber_ = v;
}

std::string EnergySystem::UtilityName() const {
    return Ready() ? utilityName_ : std::string{};
}
void EnergySystem::SetUtilityName(const std::string& v) {
    if (Ready()) utilityName_ = v;
}

uint16_t EnergySystem::BypassRequired() const {
    return Ready() ? bypassRequired_ : 0;
}
void EnergySystem::SetBypassRequired(uint16_t v) {
    if (Ready()) bypassRequired_ = v;
}

// ---- whole-record operations ----------------------------------------------------------------

bool EnergySystem::Clear() {
    if (!Ready()) return false;
    SetAcrossTheLine(false);
    for (int j = 1; j <= kPoints; ++j) SetUseAltRate(j, false);
    catalogOverride_ = false;
    autoCatalog_ = false;
    SetAppType(0);
    SetFlowControl(0);
    SetDemandUnit(0);
    voltageClass_ = 0;
    SetIncentiveUnit(0);
    SetInstallCost(0);
    SetDriveMotorEfficiency(0);
    SetDriveCost(0);
    minHead_ = 0;
    SetMotorEfficiency(0);
    motorFla_ = 0;
    SetMotorHp(0);
    SetMotorKw(0);
    SetAltRate(0);
    SetDemandCharge(0);
    SetDemandRebate(0);
    SetIncentive(0);
    SetUtilityRate(0);
    systemName_.clear();
    catalogNumber_.clear();
    for (int j = 1; j <= kPoints; ++j) SetPointLabel(j, {});
    utilityName_.clear();
    bypassRequired_ = 0;
    for (int j = 1; j <= kPoints; ++j) SetFlowPercent(j, 0);
    for (int j = 1; j <= kPoints; ++j) SetTimePercent(j, 0);
    SetQuantity(0);
    SetIncentiveOneTime(0);
    SetDaysPerWeek(0);
    SetHoursPerDay(0);
    SetHoursPerYear(0);
    SetHoursMode(0);
    SetWeeksPerYear(0);
    detailed_ = {};
    return true;
}

bool EnergySystem::Assign(const EnergySystem& s) {
    if (!Ready() || !s.Ready()) return false;
    if (&s == this) return true;
    SetAltRate(s.altRate_);
    systemName_ = s.systemName_;
    SetAppType(s.appType_);
    catalogOverride_ = s.catalogOverride_;
    autoCatalog_ = s.autoCatalog_;
    bypassRequired_ = s.bypassRequired_;
    catalogNumber_ = s.catalogNumber_;
    SetDaysPerWeek(s.daysPerWeek_);
    SetDemandCharge(s.demandCharge_);
    SetDemandRebate(s.demandRebate_);
    SetDriveMotorEfficiency(s.driveMotorEfficiency_);
    SetDriveCost(s.driveCost_);
    motorFla_ = s.motorFla_;
    SetFlowControl(s.flowControl_);
    SetAcrossTheLine(s.acrossTheLine_);
    minHead_ = s.minHead_;
    SetHoursPerDay(s.hoursPerDay_);
    SetHoursPerYear(s.hoursPerYear_);
    SetHoursMode(s.hoursMode_);
    SetInstallCost(s.installCost_);
    SetDemandUnit(s.demandUnit_);
    SetMotorEfficiency(s.motorEfficiency_);
    SetMotorHp(s.motorHp_);
    SetMotorKw(s.motorKw_);
    SetQuantity(s.quantity_);
    SetIncentive(s.incentive_);
    SetIncentiveOneTime(s.incentiveOneTime_);
    SetIncentiveUnit(s.incentiveUnit_);
    utilityName_ = s.utilityName_;
    SetUtilityRate(s.utilityRate_);
    voltageClass_ = s.voltageClass_;
    SetWeeksPerYear(s.weeksPerYear_);
    for (int j = 1; j <= kPoints; ++j) {
        SetFlowPercent(j, s.flowPercent_[j - 1]);
        SetPointLabel(j, s.pointLabel_[j - 1]);
        SetTimePercent(j, s.timePercent_[j - 1]);
        SetUseAltRate(j, s.useAltRate_[j - 1]);
    }
    detailed_ = s.detailed_;
    return true;
}

bool EnergySystem::Equals(const EnergySystem& o, bool& equal) const {
    equal = false;
    if (!Ready() || !o.Ready()) return false;
    equal = acrossTheLine_ == o.acrossTheLine_ && useAltRate_ == o.useAltRate_ &&
            catalogOverride_ == o.catalogOverride_ && autoCatalog_ == o.autoCatalog_ &&
            appType_ == o.appType_ && flowControl_ == o.flowControl_ && demandUnit_ == o.demandUnit_ &&
            voltageClass_ == o.voltageClass_ && incentiveUnit_ == o.incentiveUnit_ &&
            installCost_ == o.installCost_ && driveMotorEfficiency_ == o.driveMotorEfficiency_ &&
            driveCost_ == o.driveCost_ && minHead_ == o.minHead_ && motorEfficiency_ == o.motorEfficiency_ &&
            motorFla_ == o.motorFla_ && motorHp_ == o.motorHp_ && motorKw_ == o.motorKw_ &&
            altRate_ == o.altRate_ && demandCharge_ == o.demandCharge_ && demandRebate_ == o.demandRebate_ &&
            incentive_ == o.incentive_ && utilityRate_ == o.utilityRate_ && systemName_ == o.systemName_ &&
            catalogNumber_ == o.catalogNumber_ && pointLabel_ == o.pointLabel_ &&
            utilityName_ == o.utilityName_ && bypassRequired_ == o.bypassRequired_ &&
            flowPercent_ == o.flowPercent_ && timePercent_ == o.timePercent_ && quantity_ == o.quantity_ &&
            incentiveOneTime_ == o.incentiveOneTime_ && daysPerWeek_ == o.daysPerWeek_ &&
            hoursPerDay_ == o.hoursPerDay_ && hoursPerYear_ == o.hoursPerYear_ &&
            hoursMode_ == o.hoursMode_ && weeksPerYear_ == o.weeksPerYear_ && detailed_ == o.detailed_;
    return true;
}
