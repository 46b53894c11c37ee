#include "formulas/FormulaTexts.h"

namespace Formulas {
namespace {

struct Row {
    std::string_view key;
    std::string_view english;
    std::string_view german;
};

constexpr Row kShared[] = {
    {TextKey::kSpeedUnit, " RPM", " U/Min."},
    {TextKey::kOhms, " Ohm(s)", " Ohm"},
    {TextKey::kAmps, " Amp(s)", " Ampere"},
    {TextKey::kVolts, " Volt(s)", " Volt"},
    {TextKey::kAcAmps, " A.", " A."},
    {TextKey::kAcHorsepower, " HP", " PS"},
    {TextKey::kAcKilowatts, " kW", " kW"},
    {TextKey::kKiloVoltAmperes, " KVA", " KVA"},
    {TextKey::kErrorMark, "Error!", "Fehler!"},
    {TextKey::kError, "Error", "Fehler"},
    {TextKey::kSlipWarning, "Synchronous Speed must to be greater or equal to Full Load RPM!",
     "Drehfelddrehzahl muss größer oder gleich der Volllastdrehzahl (U/Min.) sein!"},
    {TextKey::kPercent, " %", " %"},
};

constexpr Row kEnglishOnly[] = {
    {TextKey::kPowerUnit, " HP", " PS"},
    {TextKey::kTorqueUnit, " LbFt", " LbFt"},
};

constexpr Row kMetricOnly[] = {
    {TextKey::kPowerUnit, " kW", " kW"},
    {TextKey::kTorqueUnit, " Nm", " Nm"},
};

template <std::size_t N> const Row* Find(const Row (&rows)[N], std::string_view key) {
    for (const Row& row : rows)
        if (row.key == key) return &row;
    return nullptr;
}

} // namespace

std::string_view FormulaText(UnitSystem units, std::string_view key, TextLanguage language) {
    const Row* row = units == UnitSystem::English ? Find(kEnglishOnly, key) : Find(kMetricOnly, key);
    if (!row) row = Find(kShared, key);
    if (!row) return {};
    return language == TextLanguage::English ? row->english : row->german;
}

} // namespace Formulas
