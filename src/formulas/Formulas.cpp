#include "formulas/Formulas.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Formulas {
namespace {

// Any division by zero fails, 0 / 0 included, as does a result out of the finite range.
Result Divide(double numerator, double denominator) {
    if (denominator == 0.0 || !std::isfinite(numerator) || !std::isfinite(denominator)) return std::nullopt;
    const double q = numerator / denominator;
    if (!std::isfinite(q)) return std::nullopt;
    return q;
}

Result Finite(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

Result Scaled(Result value, double factor) {
    if (!value) return std::nullopt;
    return Finite(*value * factor);
}

double FanConstant(FanPressureUnit unit) {
    switch (unit) {
    case FanPressureUnit::PoundsPerSquareFoot:
        return 33000.0;
    case FanPressureUnit::PoundsPerSquareInch:
        return 229.0;
    case FanPressureUnit::InchesWaterGauge:
        return 6356.0;
    }
    return 0.0;
}

double PumpConstant(PumpPressureUnit unit) {
    switch (unit) {
    case PumpPressureUnit::FeetOfWater:
        return 3960.0;
    case PumpPressureUnit::PoundsPerSquareInch:
        return 1713.0;
    }
    return 0.0;
}

double InchesWgPerUnit(MetricPressureUnit unit) {
    switch (unit) {
    case MetricPressureUnit::CentimetresWaterGauge:
        return Metric::kInchesWgPerCmWg;
    case MetricPressureUnit::Pascal:
        return Metric::kInchesWgPerPascal;
    case MetricPressureUnit::Kilopascal:
        return Metric::kInchesWgPerKilopascal;
    case MetricPressureUnit::Millibar:
        return Metric::kInchesWgPerMillibar;
    }
    return 0.0;
}

double FeetOfWaterPerUnit(MetricPressureUnit unit) {
    switch (unit) {
    case MetricPressureUnit::CentimetresWaterGauge:
        return Metric::kFeetOfWaterPerCmWg;
    case MetricPressureUnit::Pascal:
        return Metric::kFeetOfWaterPerPascal;
    case MetricPressureUnit::Kilopascal:
        return Metric::kFeetOfWaterPerKilopascal;
    case MetricPressureUnit::Millibar:
        return Metric::kFeetOfWaterPerMillibar;
    }
    return 0.0;
}

constexpr double kWattsPerHorsepower = 746.0;
constexpr double kRootThree = 1.732;

} // namespace

Result FanHorsepower(double flowCfm, double pressure, FanPressureUnit unit, double fanEfficiency) {
    return Divide(flowCfm * pressure, fanEfficiency * FanConstant(unit));
}

Result PumpHorsepower(double flowUsGpm, double pressure, PumpPressureUnit unit, double specificGravity,
                      double pumpEfficiency) {
    const double gravity = PumpUsesSpecificGravity(unit) ? specificGravity : 1.0;
    return Divide(flowUsGpm * pressure * gravity, pumpEfficiency * PumpConstant(unit));
}

bool PumpUsesSpecificGravity(PumpPressureUnit unit) {
    return unit == PumpPressureUnit::FeetOfWater;
}

double RotatingHorsepower(double torqueLbFt, double speedRpm) {
    return torqueLbFt * speedRpm / 5252.0;
}

double LinearMotionHorsepower(double forceLb, double velocityFeetPerMinute) {
    return forceLb * velocityFeetPerMinute / 33000.0;
}

Result TorqueLbFtFromHorsepower(double horsepower, double speedRpm) {
    return Divide(horsepower * 5252.0, speedRpm);
}

Result TorqueLbFtFromForce(double forceLb, double radiusFeet) {
    return Finite(radiusFeet * forceLb);
}

Result AverageAccelerationTorque(double fullLoadTorque, double breakdownTorque, double lockedRotorTorque) {
    return Finite((breakdownTorque + (fullLoadTorque + breakdownTorque) / 2.0 + lockedRotorTorque) / 3.0);
}

double NormalizedPoles(double poles) {
    if (!(poles > 1.0)) return 2.0;
    const double whole = std::nearbyint(poles); // the default rounding: half to even
    if (std::fmod(whole, 2.0) != 0.0) return whole + 1.0 >= 100.0 ? 98.0 : whole + 1.0;
    return poles;
}

Result SynchronousSpeedRpm(double frequencyHz, double poles) {
    return Divide(frequencyHz * 120.0, poles);
}

SlipResult SlipPercent(double synchronousRpm, double fullLoadRpm) {
    if (synchronousRpm < fullLoadRpm) return {std::nullopt, true};
    return {Scaled(Divide(synchronousRpm - fullLoadRpm, synchronousRpm), 100.0), false};
}

Result ResistanceOhms(double volts, double amps) {
    return Divide(volts, amps);
}
Result CurrentAmps(double volts, double ohms) {
    return Divide(volts, ohms);
}
Result VoltageVolts(double amps, double ohms) {
    return Finite(amps * ohms);
}

Result ThreePhase(ThreePhaseQuantity quantity, const ThreePhaseInputs& in) {
    const double watts = in.kilowatts / Metric::kKilowattsPerHorsepower * kWattsPerHorsepower;
    switch (quantity) {
    case ThreePhaseQuantity::Amperes:
        return Divide(watts, in.powerFactor * (in.volts * kRootThree * in.efficiency));
    case ThreePhaseQuantity::Efficiency:
        return Divide(watts, in.volts * kRootThree * in.amps * in.powerFactor);
    case ThreePhaseQuantity::PowerFactor:
        return Divide(watts, in.volts * kRootThree * in.amps * in.efficiency);
    case ThreePhaseQuantity::Horsepower:
        return Divide(in.powerFactor * in.efficiency * in.volts * in.amps * kRootThree, kWattsPerHorsepower);
    case ThreePhaseQuantity::Kilowatts:
        return Divide(in.powerFactor * in.volts * in.amps * kRootThree, 1000.0);
    case ThreePhaseQuantity::KiloVoltAmperes:
        return Divide(in.volts * in.amps * kRootThree, 1000.0);
    }
    return std::nullopt;
}

ThreePhaseNeeds ThreePhaseInputsNeeded(ThreePhaseQuantity quantity) {
    switch (quantity) {
    case ThreePhaseQuantity::Amperes:
        return {false, true, true, true};
    case ThreePhaseQuantity::Efficiency:
        return {true, true, true, false};
    case ThreePhaseQuantity::PowerFactor:
        return {true, true, false, true};
    case ThreePhaseQuantity::Horsepower:
        return {true, false, true, true};
    case ThreePhaseQuantity::Kilowatts:
        return {true, false, true, false};
    case ThreePhaseQuantity::KiloVoltAmperes:
        return {true, false, false, false};
    }
    return {true, true, true, true};
}

Result FanKilowatts(double flowCubicMetresPerMinute, double pressure, MetricPressureUnit unit,
                    double fanEfficiency) {
    return Scaled(FanHorsepower(flowCubicMetresPerMinute * Metric::kCfmPerCubicMetrePerMinute,
                                pressure * InchesWgPerUnit(unit), FanPressureUnit::InchesWaterGauge,
                                fanEfficiency),
                  Metric::kKilowattsPerHorsepower);
}

Result PumpKilowatts(double flowCubicMetresPerMinute, double pressure, MetricPressureUnit unit,
                     double pumpEfficiency) {
    // Feet of water, not of the fluid: the pressure already holds its density.
    return Scaled(PumpHorsepower(flowCubicMetresPerMinute * Metric::kUsGpmPerCubicMetrePerMinute,
                                 pressure * FeetOfWaterPerUnit(unit), PumpPressureUnit::FeetOfWater, 1.0,
                                 pumpEfficiency),
                  Metric::kKilowattsPerHorsepower);
}

double RotatingKilowatts(double torqueNewtonMetres, double speedRpm) {
    return RotatingHorsepower(torqueNewtonMetres * Metric::kLbFtPerNewtonMetre, speedRpm) *
           Metric::kKilowattsPerHorsepower;
}

double LinearMotionKilowatts(double forceNewtons, double velocityMetresPerMinute) {
    return LinearMotionHorsepower(forceNewtons * Metric::kPoundsPerNewton,
                                  velocityMetresPerMinute * Metric::kFeetPerMetre) *
           Metric::kKilowattsPerHorsepower;
}

Result TorqueNewtonMetresFromKilowatts(double kilowatts, double speedRpm) {
    return Scaled(TorqueLbFtFromHorsepower(kilowatts * (1.0 / Metric::kKilowattsPerHorsepower), speedRpm),
                  Metric::kNewtonMetresPerLbFt);
}

Result TorqueNewtonMetresFromForce(double forceNewtons, double radiusMetres) {
    return Scaled(
        TorqueLbFtFromForce(forceNewtons * Metric::kPoundsPerNewton, radiusMetres * Metric::kFeetPerMetre),
        Metric::kNewtonMetresPerLbFt);
}

std::optional<std::string> ResultText(double value, std::string_view decimalMark,
                                      std::string_view thousandsSeparator, std::string_view unit) {
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) return std::nullopt;
    const double single = static_cast<double>(static_cast<float>(value));
    if (!std::isfinite(single)) return std::nullopt;
    // to_chars ignores the C locale, which the desktop program takes from the environment.
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(single), std::chars_format::fixed, 2);
    const std::string digits(buffer, written.ptr);
    const std::size_t point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string grouped;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) grouped += thousandsSeparator;
        grouped += whole[i];
    }
    std::string text;
    if (single < 0 && digits != "0.00") text += '-';
    text += grouped;
    text += decimalMark;
    text += digits.substr(point + 1);
    text += unit;
    return text;
}

} // namespace Formulas
