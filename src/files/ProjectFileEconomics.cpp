#include "files/ProjectFileEconomics.h"

#include "settings/Session.h"

namespace ProjectFile {

namespace {

using namespace EconomicsLimits;

const QString kPeriod = QStringLiteral("LCP=");
const QString kDiscount = QStringLiteral("LCD=");
const QString kEscalation = QStringLiteral("LCE=");
const QString kMaintenance = QStringLiteral("LCM=");
const QString kBasis = QStringLiteral("LCB=");

} // namespace

EconomicsLine ReadEconomicsKey(const QString& upper, EconomicsKeys& keys) {
    const QString value = upper.mid(4);
    auto take = [](auto& field, const auto& read) {
        if (!read) return EconomicsLine::Rejected;
        field = *read;
        return EconomicsLine::Taken;
    };
    if (upper.startsWith(kPeriod)) return take(keys.Period, EconomicsSettings::ParsePeriod(value));
    if (upper.startsWith(kDiscount))
        return take(keys.Discount,
                    EconomicsSettings::ParsePercent(value, kMinDiscountPercent, kMaxRatePercent));
    if (upper.startsWith(kEscalation))
        return take(keys.Escalation,
                    EconomicsSettings::ParsePercent(value, kMinEscalationPercent, kMaxRatePercent));
    if (upper.startsWith(kMaintenance)) return take(keys.Maintenance, EconomicsSettings::ParseAmount(value));
    if (upper.startsWith(kBasis)) {
        const QString v = value.trimmed();
        if (v == QLatin1String("0")) return take(keys.Basis, std::optional{Economics::RateBasis::Real});
        if (v == QLatin1String("1")) return take(keys.Basis, std::optional{Economics::RateBasis::Nominal});
        return EconomicsLine::Rejected;
    }
    return EconomicsLine::NotOurs;
}

void ApplyEconomicsKeys(const EconomicsKeys& keys, Session& session) {
    EconomicsState& e = session.Economics;
    if (!keys.Period && !keys.Discount && !keys.Escalation && !keys.Maintenance && !keys.Basis) {
        e.Project.reset();
        return;
    }
    Economics::Settings s = e.Program;
    if (keys.Period) s.PeriodYears = *keys.Period;
    if (keys.Discount) s.DiscountRate = *keys.Discount;
    if (keys.Escalation) s.Escalation = *keys.Escalation;
    if (keys.Maintenance) s.MaintenanceChange = *keys.Maintenance;
    if (keys.Basis) s.Basis = *keys.Basis;
    e.Project = s;
}

QStringList EconomicsKeyLines(const Session& session) {
    const auto& own = session.Economics.Project;
    if (!own) return {};
    return {kPeriod + QString::number(own->PeriodYears),
            kDiscount + EconomicsSettings::PercentText(own->DiscountRate),
            kEscalation + EconomicsSettings::PercentText(own->Escalation),
            kMaintenance + EconomicsSettings::AmountText(own->MaintenanceChange),
            kBasis +
                (own->Basis == Economics::RateBasis::Nominal ? QStringLiteral("1") : QStringLiteral("0"))};
}

} // namespace ProjectFile
