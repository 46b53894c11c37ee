#pragma once

// Motor power conversion between HP and kW, and a guarded division.
namespace UnitConversion {

// Factor code 4 selects the energy-calculation factor; any other code the rating factor.
inline constexpr int kEnergyFactorCode = 4;
inline constexpr int kRatingFactorCode = 3;
inline constexpr double kKwPerHpEnergy = 0.7457;
inline constexpr double kKwPerHpRating = 0.746;

double KwPerHp(int code);
double HpToKw(int code, double hp);
double KwToHp(int code, double kw);
// NaN when the divisor is exactly 0.
double SafeDivide(double dividend, double divisor);

} // namespace UnitConversion
