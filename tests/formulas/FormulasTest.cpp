/*
 * Checks the engineering formulas against hand calculations, and checks the text helpers that
 * format and label their results. A formula returns an empty Result where the tests give it a zero
 * it would divide by. The tests feed both ordinary inputs and degenerate ones, such as a zero
 * efficiency or an all-zero input struct. The three-phase tests also work each quantity back to
 * the inputs that produced it. They use ThreePhaseInputsNeeded to check that a quantity reads only
 * the fields it declares. ResultText is checked for rounding through single precision, user-chosen
 * separators and failure beyond float range.
 */
#include "formulas/Formulas.h"
#include "formulas/FormulaTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

using namespace Formulas;

// Fails the named case when the formula gave no value; otherwise compares with a tolerance
// relative to the expected value plus a tiny absolute floor. For 4.84 that allows about 4.84e-9,
// and for an expected 0 it still allows 1e-12 rather than demanding an exact zero.
void ExpectValue(const Result& actual, double expected, const std::string& what) {
    ASSERT_TRUE(actual.has_value()) << what;
    EXPECT_NEAR(*actual, expected, std::fabs(expected) * 1e-9 + 1e-12) << what;
}

// Each case is computed while the array is built, so a failing formula is reported under its case
// name by ExpectValue. The first two fan cases expect flow times pressure (10000 * 2 = 20000) over
// efficiency times a per-unit divisor; the in. wg. case and the last pump case are precomputed
// values.
TEST(FanAndPump, EveryEnglishPressureUnitAgainstAHandCalculation) {
    struct Case {
        const char* name;
        Result actual;
        double expected;
    };
    const Case cases[] = {
        // 10000 CFM at 2 (unit) with a fan efficiency of 0.65.
        {"fan PSFt", FanHorsepower(10000, 2, FanPressureUnit::PoundsPerSquareFoot, 0.65),
         20000 / (0.65 * 33000)},
        {"fan PSI", FanHorsepower(10000, 2, FanPressureUnit::PoundsPerSquareInch, 0.65),
         20000 / (0.65 * 229)},
        {"fan in. wg.", FanHorsepower(10000, 2, FanPressureUnit::InchesWaterGauge, 0.65), 4.840974003969598},
        // 100 GPM at 50 (unit), specific gravity 1.2, pump efficiency 0.5: both divide by the efficiency;
        // the specific gravity weighs the head in feet of the fluid, a pressure holds it already.
        {"pump head in feet", PumpHorsepower(100, 50, PumpPressureUnit::FeetOfWater, 1.2, 0.5),
         6000 / (0.5 * 3960)},
        {"pump PSI", PumpHorsepower(100, 50, PumpPressureUnit::PoundsPerSquareInch, 1.2, 0.5),
         5000 / (0.5 * 1713)},
        {"pump 500 GPM at 40 PSI, SG 1.1",
         PumpHorsepower(500, 40, PumpPressureUnit::PoundsPerSquareInch, 1.1, 0.7), 16.679176048703194},
    };
    for (const Case& c : cases) ExpectValue(c.actual, c.expected, c.name);
    // ResultText keeps two decimals, so 4.8409... is shown as 4.84, with the unit text appended as
    // given.
    EXPECT_EQ(ResultText(*FanHorsepower(10000, 2, FanPressureUnit::InchesWaterGauge, 0.65), ".", ",", " HP"),
              "4.84 HP");
    // Only head in feet is weighed by the specific gravity: the feet case expects 100 * 50 * 1.2 =
    // 6000 as its numerator, the PSI case only 100 * 50 = 5000.
    EXPECT_TRUE(PumpUsesSpecificGravity(PumpPressureUnit::FeetOfWater));
    EXPECT_FALSE(PumpUsesSpecificGravity(PumpPressureUnit::PoundsPerSquareInch));
}

// The same flow and pressure number is fed under every unit, so the Pascal results come out close
// to a thousandth of the Kilopascal ones, apart from the rounding of the per-unit factors.
TEST(FanAndPump, EveryMetricPressureUnitAgainstAHandCalculation) {
    struct Case {
        MetricPressureUnit unit;
        double fanKw;  // 10 m^3/min at 50 (unit), efficiency 0.7
        double pumpKw; // 2 m^3/min at 300 (unit), efficiency 0.6: a pressure, whatever the fluid
    };
    const Case cases[] = {
        {MetricPressureUnit::CentimetresWaterGauge, 1.1651279318280023, 1.6321234375213691},
        {MetricPressureUnit::Pascal, 0.011881309885508118, 0.016643446983822245},
        {MetricPressureUnit::Kilopascal, 11.881309213718657, 16.643446983822244},
        {MetricPressureUnit::Millibar, 1.1881309204840382, 1.664346240543016},
    };
    for (const Case& c : cases) {
        // The unit enters the failure message as its enum number, since no name text for it is
        // used here.
        const std::string unit = std::to_string(static_cast<int>(c.unit));
        ExpectValue(FanKilowatts(10, 50, c.unit, 0.7), c.fanKw, "fan unit " + unit);
        ExpectValue(PumpKilowatts(2, 300, c.unit, 0.6), c.pumpKw, "pump unit " + unit);
    }
}

// A zero efficiency empties the result even when flow and pressure are non-zero, for all four
// power formulas.
TEST(FanAndPump, ZeroEfficiencyOrAllZeroInputsFail) {
    EXPECT_FALSE(FanHorsepower(0, 0, FanPressureUnit::PoundsPerSquareFoot, 0));
    EXPECT_FALSE(FanHorsepower(100, 2, FanPressureUnit::InchesWaterGauge, 0));
    EXPECT_FALSE(PumpHorsepower(0, 0, PumpPressureUnit::FeetOfWater, 0, 0));
    EXPECT_FALSE(PumpHorsepower(100, 50, PumpPressureUnit::PoundsPerSquareInch, 1, 0));
    EXPECT_FALSE(FanKilowatts(10, 50, MetricPressureUnit::Pascal, 0));
    EXPECT_FALSE(PumpKilowatts(10, 50, MetricPressureUnit::Millibar, 0));
}

TEST(MetricConversions, AgreeWithTheSiDefinitions) {
    // The factors are rounded and 6356 is an approximation, so these hold to a fraction of a percent.
    EXPECT_NEAR(RotatingKilowatts(1000, 9549.3), 1000, 1.0);    // P = T * omega
    EXPECT_NEAR(LinearMotionKilowatts(1000, 60), 1.0, 1e-3);    // 1000 N at 1 m/s
    EXPECT_NEAR(*TorqueNewtonMetresFromForce(10, 1), 10, 1e-6); // 10 N at 1 m
    // 1 kW at 1000 RPM gives about 9.549 N·m, the inverse of the first line.
    EXPECT_NEAR(*TorqueNewtonMetresFromKilowatts(1, 1000), 9.5493, 0.01);
    EXPECT_NEAR(*FanKilowatts(60, 1000, MetricPressureUnit::Pascal, 1.0), 1.0, 5e-3); // 1 m^3/s at 1 kPa
    EXPECT_NEAR(*PumpKilowatts(60, 1000, MetricPressureUnit::Pascal, 1.0), 1.0, 5e-3);
}

TEST(MetricConversions, TorqueAndPowerAreInversesOfEachOther) {
    // Every torque and speed pair goes out to kilowatts and back. The first check expects the
    // torque scaled by the product of two conversion factors. The second shows that product stays
    // within 1e-8 of the torque itself, so the round trip loses nothing beyond the factors'
    // rounding.
    for (double torqueNm : {1.0, 37.5, 2500.0}) {
        for (double rpm : {50.0, 1480.0, 3600.0}) {
            const double kw = RotatingKilowatts(torqueNm, rpm);
            ExpectValue(TorqueNewtonMetresFromKilowatts(kw, rpm), torqueNm * 0.737562149 * 1.355817948,
                        "torque back from power");
            EXPECT_NEAR(*TorqueNewtonMetresFromKilowatts(kw, rpm), torqueNm, torqueNm * 1e-8);
        }
    }
    // The English pair: power of a rotating object and the torque that power makes at that speed.
    EXPECT_NEAR(*TorqueLbFtFromHorsepower(RotatingHorsepower(120, 1750), 1750), 120, 1e-9);
    // Metric linear motion is the English formula on converted inputs.
    EXPECT_NEAR(LinearMotionKilowatts(500, 30),
                LinearMotionHorsepower(500 * 0.224808943, 30 * 3.280839895) * 0.7457, 1e-12);
}

TEST(Torque, FormulasAndFailures) {
    // 10 HP at 1750 RPM expects 52520 / 1750, about 30.01 lb-ft; a force of 40 at an arm of 1.5
    // gives 60.
    ExpectValue(TorqueLbFtFromHorsepower(10, 1750), 10 * 5252.0 / 1750, "from power");
    ExpectValue(TorqueLbFtFromForce(40, 1.5), 60, "from force");
    // The middle term is the mean of the first two values: (90 + 60 + 60) / 3 = 70.
    ExpectValue(AverageAccelerationTorque(30, 90, 60), (90 + (30 + 90) / 2.0 + 60) / 3, "acceleration");
    // A zero speed fails even when the power is also zero, instead of yielding zero.
    EXPECT_FALSE(TorqueLbFtFromHorsepower(10, 0));
    EXPECT_FALSE(TorqueLbFtFromHorsepower(0, 0));
    EXPECT_FALSE(TorqueNewtonMetresFromKilowatts(10, 0));
    // These pin the divisors exactly: 5252 at 1 RPM and 330 at 100 (that is, 33000) each give
    // exactly one horsepower.
    EXPECT_DOUBLE_EQ(RotatingHorsepower(5252, 1), 1.0);
    EXPECT_DOUBLE_EQ(LinearMotionHorsepower(330, 100), 1.0);
}

// The table fixes the pole rule. Values below 2 become 2, and odd whole numbers go up to the next
// even number (3 to 4, 97 to 98), while 99 comes down to 98. A fraction whose rounding is even is
// used as entered (2.4, 2.5, 4.5), and 4.6 goes to 6.
TEST(AcMotor, PolesRule) {
    struct Case {
        double entered, used;
    };
    const Case cases[] = {{3, 4},
                          {99, 98},
                          {0, 2},
                          {1, 2},
                          {-4, 2},
                          {2.4, 2.4},
                          {4, 4},
                          {2.5, 2.5} /* rounds to 2 */,
                          {4.5, 4.5} /* rounds to 4, kept */,
                          {4.6, 6},
                          {97, 98}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(NormalizedPoles(c.entered), c.used) << "poles " << c.entered;
}

TEST(AcMotor, SynchronousSpeedAndSlip) {
    // The expectations follow 120 times frequency over poles: 120 * 60 / 4 = 1800, and 120 * 50 /
    // 2.4 = 2500 shows that the fractional pole count is not rounded; zero poles fail.
    ExpectValue(SynchronousSpeedRpm(60, 4), 1800, "60 Hz, 4 poles");
    ExpectValue(SynchronousSpeedRpm(50, 2.4), 2500, "poles used as entered");
    EXPECT_FALSE(SynchronousSpeedRpm(60, 0));

    // (1800 - 1750) / 1800 * 100, about 2.78 percent.
    const SlipResult slip = SlipPercent(1800, 1750);
    ExpectValue(slip.percent, 50.0 / 1800 * 100, "slip");
    EXPECT_FALSE(slip.fullLoadAboveSynchronous);

    // A full-load speed above the synchronous one sets the flag and leaves no percent, rather than
    // a negative slip.
    const SlipResult inverted = SlipPercent(1750, 1800);
    EXPECT_TRUE(inverted.fullLoadAboveSynchronous);
    EXPECT_FALSE(inverted.percent);

    // A zero synchronous speed cannot be divided by, yet it is not reported as inverted either.
    const SlipResult zero = SlipPercent(0, 0);
    EXPECT_FALSE(zero.fullLoadAboveSynchronous);
    EXPECT_FALSE(zero.percent);
    // Equal speeds give exactly zero slip, printed with two decimals.
    EXPECT_EQ(ResultText(*SlipPercent(1800, 1800).percent, ".", ",", " %"), "0.00 %");
}

TEST(OhmsLaw, EachPairIsConsistentAndDivisionsByZeroFail) {
    ExpectValue(ResistanceOhms(230, 10), 23, "resistance");
    ExpectValue(CurrentAmps(230, 23), 10, "current");
    ExpectValue(VoltageVolts(10, 23), 230, "voltage");
    EXPECT_FALSE(ResistanceOhms(230, 0));
    EXPECT_FALSE(ResistanceOhms(0, 0));
    EXPECT_FALSE(CurrentAmps(230, 0));
    // Voltage only multiplies, so zero inputs give 0 instead of failing.
    ExpectValue(VoltageVolts(0, 0), 0, "voltage cannot divide");
}

TEST(ThreePhase, EachInversePairGivesItsInputBack) {
    // The 50 HP motor is entered as 50 * 0.7457 kW with no amps yet.
    const ThreePhaseInputs motor{460, 0, 50 * 0.7457, 0.85, 0.93}; // 50 HP
    const double amps = *ThreePhase(ThreePhaseQuantity::Amperes, motor);
    // The expectation uses 50 * 746 watts, not 50 * 0.7457 * 1000 = 37285. So the kilowatts are
    // expected to go through 0.7457 to horsepower and then through 746 to watts; the 15 W
    // difference would break the 1e-9 bound.
    EXPECT_NEAR(amps, 50 * 746 / (0.85 * (460 * 1.732 * 0.93)), 1e-9);

    ThreePhaseInputs known = motor;
    known.amps = amps;
    // With the computed amps filled in, each inverse must return the value that produced them.
    ExpectValue(ThreePhase(ThreePhaseQuantity::Horsepower, known), 50, "power from the amperes");
    ExpectValue(ThreePhase(ThreePhaseQuantity::Efficiency, known), 0.93, "efficiency");
    ExpectValue(ThreePhase(ThreePhaseQuantity::PowerFactor, known), 0.85, "power factor");

    const double kw = *ThreePhase(ThreePhaseQuantity::Kilowatts, known);
    EXPECT_NEAR(kw, 50 * 0.746 / 0.93, 1e-9); // electrical input of a 50 HP shaft at 93 %
    const double kva = *ThreePhase(ThreePhaseQuantity::KiloVoltAmperes, known);
    // Kilovolt-amperes times the power factor must equal the kilowatts computed from the same
    // inputs.
    EXPECT_NEAR(kva * 0.85, kw, 1e-9);
}

// The power typed is in kW: 50 kW are 67.05 HP.
TEST(ThreePhase, ThePowerIsTakenInKilowatts) {
    struct Case {
        ThreePhaseInputs in;
        double amps;
    };
    const Case cases[] = {
        {{480, 0, 50, 0.85, 0.90}, 78.64916723252401},
        {{400, 0, 30, 0.85, 0.92}, 55.396369963777786},
        {{460, 0, 0.7457, 1.0, 1.0}, 746 / (460 * 1.732)}, // one HP
    };
    for (const Case& c : cases) {
        // The kilowatts value goes into the message, so a failing case is named by its power.
        ExpectValue(ThreePhase(ThreePhaseQuantity::Amperes, c.in), c.amps,
                    std::to_string(c.in.kilowatts) + " kW");
        ThreePhaseInputs known = c.in;
        known.amps = c.amps;
        ExpectValue(ThreePhase(ThreePhaseQuantity::Efficiency, known), c.in.efficiency, "efficiency back");
        ExpectValue(ThreePhase(ThreePhaseQuantity::PowerFactor, known), c.in.powerFactor,
                    "power factor back");
    }
}

// An all-zero struct fails only where an input is a divisor; horsepower multiplies and yields 0.
TEST(ThreePhase, AllZeroInputsFailWhereTheyDivide) {
    const ThreePhaseInputs zero{};
    EXPECT_FALSE(ThreePhase(ThreePhaseQuantity::Amperes, zero));
    EXPECT_FALSE(ThreePhase(ThreePhaseQuantity::Efficiency, zero));
    EXPECT_FALSE(ThreePhase(ThreePhaseQuantity::PowerFactor, zero));
    ExpectValue(ThreePhase(ThreePhaseQuantity::Horsepower, zero), 0, "no division");
}

// The table fixes which of the four inputs each quantity reads.
TEST(ThreePhase, InputsEachQuantityNeeds) {
    struct Case {
        ThreePhaseQuantity quantity;
        bool amps, kilowatts, powerFactor, efficiency;
    };
    const Case cases[] = {
        {ThreePhaseQuantity::Amperes, false, true, true, true},
        {ThreePhaseQuantity::Efficiency, true, true, true, false},
        {ThreePhaseQuantity::PowerFactor, true, true, false, true},
        {ThreePhaseQuantity::Horsepower, true, false, true, true},
        {ThreePhaseQuantity::Kilowatts, true, false, true, false},
        {ThreePhaseQuantity::KiloVoltAmperes, true, false, false, false},
    };
    for (const Case& c : cases) {
        const ThreePhaseNeeds n = ThreePhaseInputsNeeded(c.quantity);
        EXPECT_EQ(n.amps, c.amps);
        EXPECT_EQ(n.kilowatts, c.kilowatts);
        EXPECT_EQ(n.powerFactor, c.powerFactor);
        EXPECT_EQ(n.efficiency, c.efficiency);
    }
    // Each quantity reads only what it is said to need: the others may hold anything.
    for (const Case& c : cases) {
        const ThreePhaseNeeds n = ThreePhaseInputsNeeded(c.quantity);
        const ThreePhaseInputs base{400, 12, 7.5, 0.8, 0.9};
        ThreePhaseInputs noisy = base;
        // Fields the quantity does not need get 777, so any read of them would change the result.
        // Whole Results are compared, so an empty result must stay empty too.
        if (!n.amps) noisy.amps = 777;
        if (!n.kilowatts) noisy.kilowatts = 777;
        if (!n.powerFactor) noisy.powerFactor = 777;
        if (!n.efficiency) noisy.efficiency = 777;
        EXPECT_EQ(ThreePhase(c.quantity, base), ThreePhase(c.quantity, noisy))
            << static_cast<int>(c.quantity);
    }
}

TEST(ResultText, RoundsToSinglePrecisionAndUsesTheUserSeparators) {
    struct Case {
        double value;
        const char* decimal;
        const char* separator;
        const char* unit;
        const char* text;
    };
    const Case cases[] = {
        {4.840974, ".", ",", " HP", "4.84 HP"},
        {1234567.891, ".", ",", " RPM", "1,234,567.88 RPM"}, // single precision holds 1234567.875
        {1234.5, ",", ".", " HP", "1.234,50 HP"},
        {1234.5, ",", "\xC2\xA0", " kW",
         "1\xC2\xA0"
         "234,50 kW"},
        {-98765.4321, ".", ",", "", "-98,765.43"},
        {-98765.4321, ",", ".", "", "-98.765,43"},
        {999.999, ".", ",", " A.", "1,000.00 A."},
        {0.915, ",", ".", "", "0,92"},
        {-0.001, ",", ".", "", "0,00"},
        {0, ".", "", " %", "0.00 %"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResultText(c.value, c.decimal, c.separator, c.unit), c.text) << c.value;
    // Beyond single precision the calculation counts as failed.
    EXPECT_FALSE(ResultText(1e39, ".", ",", " HP"));
    EXPECT_FALSE(ResultText(-1e39, ".", ",", " HP"));
    EXPECT_TRUE(ResultText(3e38, ".", ",", " HP"));
}

// Texts are looked up by unit system and key, in English unless a language is given. The metric AC
// horsepower label stays " HP", and an unknown key yields an empty string rather than failing.
TEST(FormulaTexts, EachDialogShowsItsEnglishColumnAndKeepsTheGermanOne) {
    EXPECT_EQ(FormulaText(UnitSystem::English, TextKey::kPowerUnit), " HP");
    EXPECT_EQ(FormulaText(UnitSystem::Metric, TextKey::kPowerUnit), " kW");
    EXPECT_EQ(FormulaText(UnitSystem::English, TextKey::kTorqueUnit), " LbFt");
    EXPECT_EQ(FormulaText(UnitSystem::Metric, TextKey::kTorqueUnit), " Nm");
    EXPECT_EQ(FormulaText(UnitSystem::Metric, TextKey::kAcHorsepower), " HP");
    EXPECT_EQ(FormulaText(UnitSystem::English, TextKey::kErrorMark), "Error!");
    EXPECT_EQ(FormulaText(UnitSystem::English, TextKey::kError), "Error");
    EXPECT_EQ(FormulaText(UnitSystem::English, TextKey::kPowerUnit, TextLanguage::German), " PS");
    EXPECT_EQ(FormulaText(UnitSystem::Metric, TextKey::kSpeedUnit, TextLanguage::German), " U/Min.");
    EXPECT_EQ(FormulaText(UnitSystem::English, TextKey::kSlipWarning),
              "Synchronous Speed must to be greater or equal to Full Load RPM!");
    EXPECT_EQ(FormulaText(UnitSystem::English, "IDS_999"), "");
}

} // namespace
