#pragma once

// The life-cycle economics settings: Program Setup's values (the store's group ECON) and the open
// project's own values (its file's), with the texts both are kept in.

#include "engine/LifeCycleEconomics.h"

#include <QString>

#include <optional>

class Session;

// Ranges the dialog, the store and the project file hold the values to (rates in per cent).
namespace EconomicsLimits {
inline constexpr double kMinDiscountPercent = 0;
inline constexpr double kMinEscalationPercent = -99;
inline constexpr double kMaxRatePercent = 100;
inline constexpr double kMaxMaintenance = 1e9; // either way, per drive and year
} // namespace EconomicsLimits

struct EconomicsState {
    Economics::Settings Program;                // Program Setup's values; a new project starts with them
    std::optional<Economics::Settings> Project; // the open project's own, once it has any
    bool ReportPage = false;                    // the report's "Life-Cycle Economics" page

    // The values the figures use.
    Economics::Settings InForce() const { return Project.value_or(Program); }
};

namespace EconomicsSettings {

inline const QString kGroup = QStringLiteral("ECON");

// Program Setup's values and the report page choice from the store; a value that is missing, not a
// number or out of range gives its default.
void Load(Session& session);
// Stores them; with `shown`, only what differs from it.
void Save(Session& session, const EconomicsState* shown = nullptr);

// A rate as a per-cent text with "." and at most four decimals ("5", "2.5"), and back. None for a
// text that is no number or lies outside the rate's range.
QString PercentText(double fraction);
std::optional<double> ParsePercent(const QString& text, double minPercent, double maxPercent);
// The maintenance change: at most two decimals, "." as mark.
QString AmountText(double amount);
std::optional<double> ParseAmount(const QString& text);
std::optional<int> ParsePeriod(const QString& text);

// "real" or "nominal".
QString BasisText(Economics::RateBasis basis);

} // namespace EconomicsSettings
