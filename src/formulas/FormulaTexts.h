#pragma once

// The calculator dialogs' text tables: keyed "IDS_" plus a number, one English and one German column
// per dialog. The English column is shown; the German one waits for a language setting.

#include <string_view>

namespace Formulas {

enum class UnitSystem { English, Metric };
enum class TextLanguage { English, German };

namespace TextKey {
inline constexpr std::string_view kPowerUnit = "IDS_1";
inline constexpr std::string_view kTorqueUnit = "IDS_2";
inline constexpr std::string_view kSpeedUnit = "IDS_3";
inline constexpr std::string_view kOhms = "IDS_4";
inline constexpr std::string_view kAmps = "IDS_5";
inline constexpr std::string_view kVolts = "IDS_6";
inline constexpr std::string_view kAcAmps = "IDS_7";
inline constexpr std::string_view kAcHorsepower = "IDS_8";
inline constexpr std::string_view kAcKilowatts = "IDS_9";
inline constexpr std::string_view kKiloVoltAmperes = "IDS_10";
inline constexpr std::string_view kErrorMark = "IDS_11"; // "Error!"
inline constexpr std::string_view kError = "IDS_12";     // "Error"
inline constexpr std::string_view kSlipWarning = "IDS_13";
inline constexpr std::string_view kPercent = "IDS_14";
} // namespace TextKey

// The text of `key`, or an empty view for a key the table lacks.
std::string_view FormulaText(UnitSystem units, std::string_view key,
                             TextLanguage language = TextLanguage::English);

} // namespace Formulas
