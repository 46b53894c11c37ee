#pragma once

// Number texts of the results page and the report, and the unit rules that pick kWh or MWh and
// pounds, kilograms or tons. The user's separators are always passed in (Session::Separators),
// so that a test can set them and nothing reads the locale behind the caller's back.

#include "engine/ParameterRegistry.h"

#include <QColor>
#include <QString>

// ---- grouped numbers of the UI helpers --------------------------------------------------------

// Fixed-point with `decimals` decimals and "." as decimal mark; a thousands separator before the
// third, sixth and ninth digit left of the mark once the magnitude, before rounding, reaches
// 1,000, 1,000,000 and 1,000,000,000 (so 999.6 with no decimals reads 1000).
QString FormatGrouped(int decimals, double x, const Parameters::NumberSeparators& separators);
// FormatGrouped with the user's decimal separator when there are decimals.
QString FormatGroupedLocal(int decimals, double x, const Parameters::NumberSeparators& separators);
// The text read as a number in the user's separators (0 when it is none), then FormatGroupedLocal.
QString FormatGroupedText(const QString& text, int decimals, const Parameters::NumberSeparators& separators);
// Fixed-point with "." as decimal mark, padded with blanks on the left to `width` characters.
QString FormatFixed(int width, int decimals, double x);

// ---- results formats -------------------------------------------------------------------------

// Rounded to a whole number, halves away from zero; the rounded digits are grouped (at most three
// separators, so from 10^12 on the leftmost group grows). A value that rounds to 0 reads "0".
QString GroupedInteger(double value, const Parameters::NumberSeparators& separators);
// Reduced to single precision first, then two decimals with "." (never the user's decimal
// separator) and the user's thousands separator as in GroupedInteger.
QString GroupedTwoDecimals(double value, const Parameters::NumberSeparators& separators);
// No grouping; no decimals for a whole value, else one; "prefix value suffix" with single blanks,
// each blank only when its part is not empty.
QString PlainNumber(double value, const QString& prefix = {}, const QString& suffix = {});

// The payback labels' colours: red for a system that never pays back, blue for every other text.
inline const QColor kPaybackNeverColour = QColor(255, 0, 0);
inline const QColor kPaybackColour = QColor(0, 0, 255);

struct PaybackDisplay {
    QString Text;
    QColor Colour;
};
// +infinity "Never"; above 5 "> 5 Years"; 0 "Immediately"; otherwise three decimals and " Years".
PaybackDisplay PaybackText(double years);

// A group of values shown in one unit: each value is divided by Divisor and followed by a blank
// and Unit.
struct UnitScale {
    double Divisor = 1;
    QString Unit;
};

// kWh, or MWh when automatic power units are on and the deciding energy exceeds 1,000 kWh.
UnitScale EnergyScale(double decidingKwh, bool autoPowerUnit);
// Tons once the deciding weight exceeds 2,000 lb (English) or 1,000 kg (metric), otherwise the
// weight label's own unit ("Lbs" or "Kg").
UnitScale WeightScale(double decidingWeight, bool metricUnits, const QString& weightLabel,
                      const QString& tonsLabel);

// "1,234 kWh": GroupedInteger in the scale's unit.
QString EnergyText(double kwh, const UnitScale& scale, const Parameters::NumberSeparators& separators);
// "1.25 Ton(s)": GroupedTwoDecimals in the scale's unit.
QString WeightText(double weight, const UnitScale& scale, const Parameters::NumberSeparators& separators);
// "$ 1,234": the currency symbol, a blank and GroupedInteger.
QString CurrencyText(const QString& symbol, double amount, const Parameters::NumberSeparators& separators);
// "8,760 Hrs".
QString HoursText(double hours, const Parameters::NumberSeparators& separators);
