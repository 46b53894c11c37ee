#include "files/ProjectFileKeys.h"

#include "engine/EnergyModel.h"
#include "engine/ParameterRegistry.h"
#include "files/ProjectFileChecks.h"
#include "settings/Session.h"

namespace ProjectFile {

namespace {

enum class Form {
    Text,      // any text, also empty
    AnyDigit,  // digit-led with any first digit, below a limit
    ZeroOrOne, // digit-led with "0" or "1", at most 1
    Real,      // a real up to the maximum of a parameter
    Whole,     // a whole number within limits
    Flags,     // ten whole numbers, each at most 1
    Percents,  // ten whole numbers, each at most 100
    Duty,      // ten percentages summing to at most 100
    Labels,    // ten texts
};

struct Rule {
    Form form;
    int64_t min = 0, max = 0; // Whole and AnyDigit limits
    int param = 0;            // Real: the parameter whose maximum applies
    const char* error = nullptr;
};

Rule RuleOf(Key k) {
    switch (k) {
    case Key::APP:
    case Key::UNM:
    case Key::CAT:
        return {Form::Text};
    case Key::ATP:
        return {Form::AnyDigit, 0, 2, 0, "APPLICATION TYPE ERROR"};
    case Key::FLW:
        return {Form::AnyDigit, 0, 4, 0, "FLOW TYPE ERROR"};
    case Key::MVL:
        return {Form::AnyDigit, 0, 7, 0, "MOTOR VOLTAGE ERROR"};
    case Key::CHU:
        return {Form::ZeroOrOne, 0, 1, 0, "REBATE/CHARGE UNIT ERROR"};
    case Key::BYR:
        return {Form::ZeroOrOne, 0, 1, 0, "BYPASS REQUEST ERROR"};
    case Key::ASD:
        return {Form::ZeroOrOne, 0, 1, 0, "AUTO SEARCH DRIVE ERROR"};
    case Key::ASC:
        return {Form::ZeroOrOne, 0, 1, 0, "AUTO SEARCH CHANGED SELECTION ERROR"};
    case Key::MHP:
        return {Form::Real, 0, 0, 8, "MOTOR POWER ERROR"};
    case Key::MHR:
        return {Form::Real, 0, 0, 36, "MIN. HEAD REQUIREMENT ERROR"};
    case Key::MEF:
        return {Form::Real, 0, 0, 10, "MOTOR EFFICIENCY ERROR"};
    case Key::DME:
        return {Form::Real, 0, 0, 93, "DRIVE MOTOR EFFICIENCY ERROR"};
    case Key::MFL:
        return {Form::Real, 0, 0, 9, "MOTOR FLA ERROR"};
    case Key::URT:
        return {Form::Real, 0, 0, 4, "UTILITY RATE ERROR"};
    case Key::ART:
        return {Form::Real, 0, 0, 5, "ALTERNATIVE RATE ERROR"};
    case Key::DCH:
        return {Form::Real, 0, 0, 6, "DEMAND CHARGE ERROR"};
    case Key::DMR:
        return {Form::Real, 0, 0, 13, "UTILITY INCENTIVE ERROR"};
    case Key::SPR:
        return {Form::Real, 0, 0, 12, "DRIVE SELL PRICE ERROR"};
    case Key::INC:
        return {Form::Real, 0, 0, 14, "INSTALLATION COST ERROR"};
    case Key::URB:
        return {Form::Real, 0, 0, 7, "UTILITY REBATE ERROR"};
    case Key::UMR:
        return {Form::Real, 0, 0, 92, "UTILITY MOTOR POWER REBATE ERROR"};
    case Key::NSY:
        return {Form::Whole, 0, kMaxQuantity, 0, "NUMBER OF SYSTEMS ERROR"};
    case Key::HPD:
        return {Form::Whole, 1, 24, 0, "HOURS PER DAY ERROR"};
    case Key::DPW:
        return {Form::Whole, 1, 7, 0, "DAYS PER WEEK ERROR"};
    case Key::WPY:
        return {Form::Whole, 1, 52, 0, "WEEKS PER YEAR ERROR"};
    case Key::HPY:
        return {Form::Whole, 0, 8760, 0, "HOURS PER YEAR ERROR"};
    case Key::HSL:
        return {Form::Whole, 0, 1, 0, "HOURS SELECTION ERROR"};
    case Key::URI:
        return {Form::Whole, 0, 1, 0, "UTILITY REBATE INTERVAL ERROR"};
    case Key::UMI:
        return {Form::Whole, 0, 1, 0, "UTILITY MOTOR POWER REBATE INTERVAL ERROR"};
    case Key::URP:
        return {Form::Whole, 0, 1, 0, "UTILITY MOTOR POWER REBATE PER ERROR"};
    case Key::PRS:
        return {Form::Flags, 0, 1, 0, "PEAK SELECTION ERROR"};
    case Key::FTC:
        return {Form::Percents, 0, 100, 0, "FLOW RATE ERROR"};
    case Key::DTC:
        return {Form::Duty, 0, 100, 0, "DUTY CYCLE ERROR"};
    case Key::FPL:
        return {Form::Labels, 0, 0, 0, "FLOW PERCENT LABEL ERROR"};
    }
    return {Form::Text};
}

void ApplyText(Key k, QStringView text, EnergySystem& s, ProjectFileInfo& info) {
    switch (k) {
    case Key::APP:
        s.SetSystemName(text.left(kSystemNameLength).toString().toStdString());
        break;
    case Key::CAT:
        s.SetCatalogNumber(text.left(kCatalogNumberLength).toString().toStdString());
        break;
    case Key::UNM:
        info.UtilityName = text.left(kUtilityNameLength).toString();
        s.SetUtilityName(info.UtilityName.toStdString());
        break;
    default:
        break;
    }
}

void ApplyReal(Key k, float v, EnergySystem& s, ProjectFileInfo& info) {
    switch (k) {
    case Key::MHP:
        s.SetMotorHp(v);
        break;
    case Key::MHR:
        s.SetMinHead(v);
        break;
    case Key::MEF:
        s.SetMotorEfficiency(v);
        if (s.DriveMotorEfficiency() == 0) s.SetDriveMotorEfficiency(v);
        break;
    case Key::DME:
        s.SetDriveMotorEfficiency(v);
        break;
    case Key::MFL:
        s.SetMotorFla(v);
        break;
    case Key::URT:
        s.SetUtilityRate(v);
        info.UtilityRate = v;
        break;
    case Key::ART:
        s.SetAltRate(v);
        info.AltRate = v;
        break;
    case Key::DCH:
        s.SetDemandCharge(v);
        info.DemandCharge = v;
        break;
    case Key::DMR:
        s.SetDemandRebate(v);
        info.DemandRebate = v;
        break;
    case Key::SPR:
        s.SetDriveCost(v);
        break;
    case Key::INC:
        s.SetInstallCost(v);
        break;
    case Key::URB:
        info.ProjectRebate = v;
        break; // the system has no field of its own
    case Key::UMR:
        s.SetIncentive(v);
        info.Incentive = v;
        break;
    default:
        break;
    }
}

// v is within the key's limits, all of which are at least 0.
void ApplyWhole(Key k, int64_t v, EnergySystem& s, ProjectFileInfo& info) {
    const auto i = int32_t(v);
    const auto w = uint16_t(v);
    switch (k) {
    case Key::ATP:
        s.SetAppType(i);
        break;
    case Key::FLW:
        s.SetFlowControl(i);
        s.SetAcrossTheLine(i == 4);
        break;
    case Key::MVL:
        s.SetVoltageClass(i);
        break;
    case Key::CHU:
        s.SetDemandUnit(i);
        info.DemandUnit = i;
        break;
    case Key::BYR:
        s.SetBypassRequired(w);
        break;
    case Key::NSY:
        s.SetQuantity(w);
        break;
    case Key::HPD:
        s.SetHoursPerDay(w);
        break;
    case Key::DPW:
        s.SetDaysPerWeek(w);
        break;
    case Key::WPY:
        s.SetWeeksPerYear(w);
        break;
    case Key::HSL:
        s.SetHoursMode(w);
        break;
    case Key::HPY:
        s.SetHoursPerYear(w);
        break;
    case Key::URI:
        info.RebateOneTime = w;
        break; // the system has no field of its own
    case Key::UMI:
        s.SetIncentiveOneTime(w);
        info.IncentiveOneTime = w;
        break;
    case Key::URP:
        s.SetIncentiveUnit(i);
        info.IncentiveUnit = i;
        break;
    default:
        break;
    }
}

KeyVerdict Rejected(const Rule& r) {
    return {KeyOutcome::Rejected, r.error};
}

} // namespace

std::optional<Key> KeyOfLine(const QString& upper) {
    if (upper.size() < 4 || upper[3] != u'=') return std::nullopt;
    const QStringView name = QStringView(upper).left(3);
    for (size_t i = 0; i < kKeyNames.size(); ++i)
        if (name == QLatin1String(kKeyNames[i].data(), 3)) return static_cast<Key>(i);
    return std::nullopt;
}

KeyVerdict ApplyItemKey(Key key, QStringView value, EnergySystem& s, ProjectFileInfo& info,
                        const Parameters::ParameterRegistry& params, Minimum minimum) {
    const Rule r = RuleOf(key);
    switch (r.form) {
    case Form::Text:
        ApplyText(key, value, s, info);
        return {KeyOutcome::Counted};
    case Form::Flags:
    case Form::Percents:
    case Form::Duty: {
        std::array<int64_t, kListFields> f{};
        if (!ReadWholeList(value, r.max, f)) return Rejected(r);
        if (r.form == Form::Duty) {
            int64_t sum = 0;
            for (int64_t v : f) sum += v;
            if (sum > 100) return Rejected(r);
        }
        for (int j = 1; j <= kListFields; ++j) {
            const int64_t v = f[size_t(j - 1)];
            if (r.form == Form::Flags)
                s.SetUseAltRate(j, v >= 1);
            else if (r.form == Form::Percents)
                s.SetFlowPercent(j, uint16_t(v));
            else
                s.SetTimePercent(j, uint16_t(v));
        }
        return {KeyOutcome::Counted};
    }
    case Form::Labels: {
        std::array<QString, kListFields> labels;
        if (!ReadTextList(value, labels)) return Rejected(r);
        for (int j = 1; j <= kListFields; ++j)
            s.SetPointLabel(j, labels[size_t(j - 1)].left(kPointLabelLength).toStdString());
        return {KeyOutcome::Counted};
    }
    default:
        break;
    }

    if (value.isEmpty()) return {KeyOutcome::Ignored};
    if (r.form == Form::Real) {
        double v = 0;
        if (!ReadReal(value, v)) return Rejected(r);
        // Files written from a new system hold 0 where a parameter's minimum is higher: 0 is the
        // least a current file may hold; an older file's values had passed their edits.
        const bool within = minimum == Minimum::Parameter ? WithinParam(v, r.param, params)
                                                          : v >= 0 && v <= double(params.ParamMax(r.param));
        if (!within) return Rejected(r);
        ApplyReal(key, float(v), s, info);
        return {KeyOutcome::Counted};
    }
    int64_t v = 0;
    const bool ok = r.form == Form::AnyDigit    ? ReadDigitLed(value, '9', v)
                    : r.form == Form::ZeroOrOne ? ReadDigitLed(value, '1', v)
                                                : ReadWhole(value, v);
    if (!ok || v < r.min || v > r.max) return Rejected(r);
    if (key == Key::ASD || key == Key::ASC) return {KeyOutcome::NotCounted};
    ApplyWhole(key, v, s, info);
    return {KeyOutcome::Counted};
}

} // namespace ProjectFile
