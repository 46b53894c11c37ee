#pragma once

// The engineering formulas of the two calculator dialogs. English units are the base; every metric
// function converts its inputs with the factors below, applies the English function and converts back.
// A calculation that divides by zero or leaves the finite numbers fails and returns no value.

#include <optional>
#include <string>
#include <string_view>

namespace Formulas {

using Result = std::optional<double>;

// Metric to English, each applied by multiplication.
namespace Metric {
inline constexpr double kCfmPerCubicMetrePerMinute = 35.314666721;
inline constexpr double kUsGpmPerCubicMetrePerMinute = 264.179434502;
inline constexpr double kInchesWgPerCmWg = 0.393700787;
inline constexpr double kInchesWgPerPascal = 0.004014736;
inline constexpr double kInchesWgPerKilopascal = 4.014735773;
inline constexpr double kInchesWgPerMillibar = 0.401473577;
inline constexpr double kFeetOfWaterPerCmWg = 0.032808399;
inline constexpr double kFeetOfWaterPerPascal = 0.000334561;
inline constexpr double kFeetOfWaterPerKilopascal = kFeetOfWaterPerPascal * 1000.0;
inline constexpr double kFeetOfWaterPerMillibar = 0.033456131;
inline constexpr double kLbFtPerNewtonMetre = 0.737562149;
inline constexpr double kPoundsPerNewton = 0.224808943;
inline constexpr double kFeetPerMetre = 3.280839895;
// English results back to metric.
inline constexpr double kKilowattsPerHorsepower = 0.7457;
inline constexpr double kNewtonMetresPerLbFt = 1.355817948;
} // namespace Metric

// The orders of the dialogs' pressure-unit lists.
enum class FanPressureUnit { PoundsPerSquareFoot, PoundsPerSquareInch, InchesWaterGauge };
enum class PumpPressureUnit { FeetOfWater, PoundsPerSquareInch };
enum class MetricPressureUnit { CentimetresWaterGauge, Pascal, Kilopascal, Millibar };

// English.
Result FanHorsepower(double flowCfm, double pressure, FanPressureUnit unit, double fanEfficiency);
// The specific gravity weighs a head in feet of the fluid; a pressure already holds the fluid's density.
Result PumpHorsepower(double flowUsGpm, double pressure, PumpPressureUnit unit, double specificGravity,
                      double pumpEfficiency);
// Whether the pump's specific gravity enters its power.
bool PumpUsesSpecificGravity(PumpPressureUnit unit);
double RotatingHorsepower(double torqueLbFt, double speedRpm);
double LinearMotionHorsepower(double forceLb, double velocityFeetPerMinute);
Result TorqueLbFtFromHorsepower(double horsepower, double speedRpm);
Result TorqueLbFtFromForce(double forceLb, double radiusFeet);
// Unit-free: the three torques and the result share one unit (ft.lb or N m).
Result AverageAccelerationTorque(double fullLoadTorque, double breakdownTorque, double lockedRotorTorque);

// A pole count not above 1 becomes 2; an odd count (rounded half to even) becomes the next even one,
// 98 at the most; anything else is kept as entered.
double NormalizedPoles(double poles);
Result SynchronousSpeedRpm(double frequencyHz, double poles);

struct SlipResult {
    Result percent;
    bool fullLoadAboveSynchronous = false; // asks for the warning box
};
SlipResult SlipPercent(double synchronousRpm, double fullLoadRpm);

Result ResistanceOhms(double volts, double amps);
Result CurrentAmps(double volts, double ohms);
Result VoltageVolts(double amps, double ohms);

// Three-phase: one quantity from the others. The power given is in kW; the formulas take it as HP.
enum class ThreePhaseQuantity { Amperes, Efficiency, PowerFactor, Horsepower, Kilowatts, KiloVoltAmperes };
struct ThreePhaseInputs {
    double volts = 0;
    double amps = 0;
    double kilowatts = 0;
    double powerFactor = 0;
    double efficiency = 0;
};
Result ThreePhase(ThreePhaseQuantity quantity, const ThreePhaseInputs& in);

// Which inputs a three-phase quantity reads; the volts are always read.
struct ThreePhaseNeeds {
    bool amps, kilowatts, powerFactor, efficiency;
};
ThreePhaseNeeds ThreePhaseInputsNeeded(ThreePhaseQuantity quantity);

// Metric, through the English functions.
Result FanKilowatts(double flowCubicMetresPerMinute, double pressure, MetricPressureUnit unit,
                    double fanEfficiency);
// Every metric unit is a pressure: no specific gravity.
Result PumpKilowatts(double flowCubicMetresPerMinute, double pressure, MetricPressureUnit unit,
                     double pumpEfficiency);
double RotatingKilowatts(double torqueNewtonMetres, double speedRpm);
double LinearMotionKilowatts(double forceNewtons, double velocityMetresPerMinute);
Result TorqueNewtonMetresFromKilowatts(double kilowatts, double speedRpm);
Result TorqueNewtonMetresFromForce(double forceNewtons, double radiusMetres);

// A result as shown: rounded to single precision, two decimals after `decimalMark`, digit groups of
// three separated by `thousandsSeparator`, then `unit` (which brings its own leading space).
// None for a value beyond single precision: such a calculation fails.
std::optional<std::string> ResultText(double value, std::string_view decimalMark,
                                      std::string_view thousandsSeparator, std::string_view unit);

} // namespace Formulas
