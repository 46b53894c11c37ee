#include "results/ResultsFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kMaxSeparators = 3;
constexpr double kMegawattHour = 1000.0;
constexpr double kPoundsPerShortTon = 2000.0;
constexpr double kKilogramsPerTonne = 1000.0;
constexpr double kLongestPayback = 5.0; // years

// The digits of |x| in fixed point, rounded the program's way (halves away from zero).
QString MagnitudeDigits(double x, int decimals) {
    return QString::fromStdString(Parameters::FormatFixed(std::fabs(x), decimals));
}

// Inserts `count` separators into the whole part of `digits`, from the right, every third digit.
QString InsertSeparators(const QString& digits, int count, const QString& thousands) {
    const int point = digits.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? digits : digits.left(point);
    const QString rest = point < 0 ? QString() : digits.mid(point);
    for (int i = 1, pos = static_cast<int>(whole.size()) - 3; i <= count && pos > 0; ++i, pos -= 3)
        whole.insert(pos, thousands);
    return whole + rest;
}

// A value whose digits are all zero gets no sign: a label never shows "-0".
QString WithSign(double x, const QString& digits) {
    const bool zero = std::none_of(digits.begin(), digits.end(),
                                   [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); });
    return (x < 0 && !zero) ? QLatin1Char('-') + digits : digits;
}

// Separators over the rounded whole part: every full group of three gets one, up to three.
QString GroupRounded(double x, int decimals, const QString& thousands) {
    if (!std::isfinite(x)) return QString::fromStdString(Parameters::FormatFixed(x, decimals));
    const QString digits = MagnitudeDigits(x, decimals);
    const int point = digits.indexOf(QLatin1Char('.'));
    const int wholeLength = point < 0 ? static_cast<int>(digits.size()) : point;
    const int count = std::min(kMaxSeparators, (wholeLength - 1) / 3);
    return WithSign(x, InsertSeparators(digits, count, thousands));
}

QString Thousands(const Parameters::NumberSeparators& s) {
    return QString::fromStdString(s.Thousands);
}

} // namespace

QString FormatGrouped(int decimals, double x, const Parameters::NumberSeparators& separators) {
    if (!std::isfinite(x)) return QString::fromStdString(Parameters::FormatFixed(x, decimals));
    // The thresholds look at the value before rounding, not at the digits written.
    const double magnitude = std::fabs(x);
    const int count = magnitude >= 1e9 ? 3 : magnitude >= 1e6 ? 2 : magnitude >= 1e3 ? 1 : 0;
    return WithSign(x, InsertSeparators(MagnitudeDigits(x, decimals), count, Thousands(separators)));
}

QString FormatGroupedLocal(int decimals, double x, const Parameters::NumberSeparators& separators) {
    QString text = FormatGrouped(decimals, x, separators);
    if (decimals < 1) return text;
    const int point = text.lastIndexOf(QLatin1Char('.'));
    if (point >= 0) text.replace(point, 1, QString::fromStdString(separators.Decimal));
    return text;
}

QString FormatGroupedText(const QString& text, int decimals, const Parameters::NumberSeparators& separators) {
    double v = 0;
    if (!Parameters::ParseNumber(text.toStdString(), separators, v)) v = 0;
    return FormatGroupedLocal(decimals, v, separators);
}

QString FormatFixed(int width, int decimals, double x) {
    return QString::fromStdString(Parameters::FormatFixed(x, decimals))
        .rightJustified(width, QLatin1Char(' '));
}

QString GroupedInteger(double value, const Parameters::NumberSeparators& separators) {
    return GroupRounded(value, 0, Thousands(separators));
}

QString GroupedTwoDecimals(double value, const Parameters::NumberSeparators& separators) {
    return GroupRounded(static_cast<double>(static_cast<float>(value)), 2, Thousands(separators));
}

QString PlainNumber(double value, const QString& prefix, const QString& suffix) {
    const int decimals = std::isfinite(value) && value != std::trunc(value) ? 1 : 0;
    QString text = QString::fromStdString(Parameters::FormatFixed(value, decimals));
    if (!prefix.isEmpty()) text = prefix + QLatin1Char(' ') + text;
    if (!suffix.isEmpty()) text += QLatin1Char(' ') + suffix;
    return text;
}

PaybackDisplay PaybackText(double years) {
    if (years == std::numeric_limits<double>::infinity())
        return {QStringLiteral("Never"), kPaybackNeverColour};
    if (years > kLongestPayback) return {QStringLiteral("> 5 Years"), kPaybackColour};
    if (years == 0) return {QStringLiteral("Immediately"), kPaybackColour};
    return {QString::fromStdString(Parameters::FormatFixed(years, 3)) + QStringLiteral(" Years"),
            kPaybackColour};
}

UnitScale EnergyScale(double decidingKwh, bool autoPowerUnit) {
    if (autoPowerUnit && decidingKwh > kMegawattHour) return {kMegawattHour, QStringLiteral("MWh")};
    return {1, QStringLiteral("kWh")};
}

UnitScale WeightScale(double decidingWeight, bool metricUnits, const QString& weightLabel,
                      const QString& tonsLabel) {
    const double ton = metricUnits ? kKilogramsPerTonne : kPoundsPerShortTon;
    if (decidingWeight > ton) return {ton, tonsLabel};
    return {1, weightLabel};
}

QString EnergyText(double kwh, const UnitScale& scale, const Parameters::NumberSeparators& separators) {
    return GroupedInteger(kwh / scale.Divisor, separators) + QLatin1Char(' ') + scale.Unit;
}

QString WeightText(double weight, const UnitScale& scale, const Parameters::NumberSeparators& separators) {
    return GroupedTwoDecimals(weight / scale.Divisor, separators) + QLatin1Char(' ') + scale.Unit;
}

QString CurrencyText(const QString& symbol, double amount, const Parameters::NumberSeparators& separators) {
    return symbol + QLatin1Char(' ') + GroupedInteger(amount, separators);
}

QString HoursText(double hours, const Parameters::NumberSeparators& separators) {
    return GroupedInteger(hours, separators) + QStringLiteral(" Hrs");
}
