#include "settings/EconomicsSettings.h"

#include "settings/Session.h"

#include <cmath>

namespace EconomicsSettings {

namespace {

using namespace EconomicsLimits;

const QString kPeriod = QStringLiteral("PERIOD");
const QString kDiscount = QStringLiteral("DISCOUNT");
const QString kEscalation = QStringLiteral("ESCALATION");
const QString kMaintenance = QStringLiteral("MAINTENANCE");
const QString kNominal = QStringLiteral("NOMINAL");
const QString kPage = QStringLiteral("PAGE");

// A plain number: optional sign, digits, "." and decimals; no exponent, no separators.
std::optional<double> PlainNumber(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok); // the C locale: "." only
    if (!ok || !std::isfinite(v) || t.contains(QLatin1Char('e'), Qt::CaseInsensitive)) return std::nullopt;
    return v;
}

QString Trimmed(double v, int decimals) {
    QString s = QString::number(v, 'f', decimals);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

} // namespace

QString PercentText(double fraction) {
    return Trimmed(fraction * 100, 4);
}

std::optional<double> ParsePercent(const QString& text, double minPercent, double maxPercent) {
    const auto v = PlainNumber(text);
    if (!v || *v < minPercent || *v > maxPercent) return std::nullopt;
    return *v / 100;
}

QString AmountText(double amount) {
    return Trimmed(amount, 2);
}

std::optional<double> ParseAmount(const QString& text) {
    const auto v = PlainNumber(text);
    if (!v || std::fabs(*v) > kMaxMaintenance) return std::nullopt;
    return *v;
}

std::optional<int> ParsePeriod(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < Economics::kMinPeriod || v > Economics::kMaxPeriod) return std::nullopt;
    return v;
}

QString BasisText(Economics::RateBasis basis) {
    return basis == Economics::RateBasis::Nominal ? QStringLiteral("nominal") : QStringLiteral("real");
}

void Load(Session& session) {
    SettingsRegistry& reg = session.Regist;
    EconomicsState& e = session.Economics;
    const Economics::Settings defaults;
    auto read = [&](const QString& name) { return reg.ReadString(kGroup, name, QString()); };
    Economics::Settings s;
    s.PeriodYears = ParsePeriod(read(kPeriod)).value_or(defaults.PeriodYears);
    s.DiscountRate =
        ParsePercent(read(kDiscount), kMinDiscountPercent, kMaxRatePercent).value_or(defaults.DiscountRate);
    s.Escalation =
        ParsePercent(read(kEscalation), kMinEscalationPercent, kMaxRatePercent).value_or(defaults.Escalation);
    s.MaintenanceChange = ParseAmount(read(kMaintenance)).value_or(defaults.MaintenanceChange);
    s.Basis =
        reg.ReadBool(kGroup, kNominal, false) ? Economics::RateBasis::Nominal : Economics::RateBasis::Real;
    e.Program = s;
    e.ReportPage = reg.ReadBool(kGroup, kPage, false);
}

void Save(Session& session, const EconomicsState* shown) {
    SettingsRegistry& reg = session.Regist;
    const EconomicsState& e = session.Economics;
    const Economics::Settings& s = e.Program;
    const Economics::Settings* was = shown ? &shown->Program : nullptr;
    if (!was || was->PeriodYears != s.PeriodYears) reg.WriteInteger(kGroup, kPeriod, s.PeriodYears);
    if (!was || was->DiscountRate != s.DiscountRate)
        reg.WriteString(kGroup, kDiscount, PercentText(s.DiscountRate));
    if (!was || was->Escalation != s.Escalation)
        reg.WriteString(kGroup, kEscalation, PercentText(s.Escalation));
    if (!was || was->MaintenanceChange != s.MaintenanceChange)
        reg.WriteString(kGroup, kMaintenance, AmountText(s.MaintenanceChange));
    if (!was || was->Basis != s.Basis)
        reg.WriteBool(kGroup, kNominal, s.Basis == Economics::RateBasis::Nominal);
    if (!shown || shown->ReportPage != e.ReportPage) reg.WriteBool(kGroup, kPage, e.ReportPage);
}

} // namespace EconomicsSettings
