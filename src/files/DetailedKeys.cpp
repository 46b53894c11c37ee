#include "files/DetailedKeys.h"

#include "engine/EnergySystem.h"
#include "engine/ParameterRegistry.h"
#include "files/ProjectFileChecks.h"

namespace ProjectFile {

namespace {

using Field = float Energy::DetailedInputs::*;

struct DetailedKey {
    const char* name;
    Field field;
    double max;
};

// Heads and pressures take the minimum head's range; the minimum speed is a percentage.
constexpr DetailedKey kKeys[] = {
    {"DHD", &Energy::DetailedInputs::DesignHead, 1000},
    {"FMP", &Energy::DetailedInputs::FanMinPressure, 1000},
    {"FDP", &Energy::DetailedInputs::FanDesignPressure, 1000},
    {"MSP", &Energy::DetailedInputs::MinSpeed, 100},
};

} // namespace

DetailedKeyVerdict ApplyDetailedKey(const QString& upper, EnergySystem& system) {
    if (upper.size() < 4 || upper[3] != u'=') return {DetailedKeyOutcome::NotDetailed};
    for (const DetailedKey& k : kKeys) {
        if (QStringView(upper).left(3) != QLatin1String(k.name)) continue;
        const QStringView value = QStringView(upper).mid(4);
        if (value.isEmpty()) return {DetailedKeyOutcome::Applied};
        double v = 0;
        if (!ReadReal(value, v) || !(v >= 0 && v <= k.max))
            return {DetailedKeyOutcome::Rejected, "DETAILED ESTIMATE ERROR"};
        Energy::DetailedInputs d = system.Detailed();
        d.*k.field = static_cast<float>(v);
        system.SetDetailed(d);
        return {DetailedKeyOutcome::Applied};
    }
    return {DetailedKeyOutcome::NotDetailed};
}

QStringList DetailedKeyLines(const EnergySystem& system) {
    QStringList lines;
    const Energy::DetailedInputs& d = system.Detailed();
    if (d.Empty()) return lines;
    for (const DetailedKey& k : kKeys)
        lines << QLatin1String(k.name) + QLatin1Char('=') +
                     QString::fromStdString(Parameters::FormatFixed(d.*k.field, 1, 7));
    return lines;
}

} // namespace ProjectFile
