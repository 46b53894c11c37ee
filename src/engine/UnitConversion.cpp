#include "engine/UnitConversion.h"

#include <limits>

namespace UnitConversion {

double KwPerHp(int code) {
    return code == kEnergyFactorCode ? kKwPerHpEnergy : kKwPerHpRating;
}

double HpToKw(int code, double hp) {
    return hp * KwPerHp(code);
}

double KwToHp(int code, double kw) {
    return kw / KwPerHp(code);
}

double SafeDivide(double dividend, double divisor) {
    if (divisor == 0.0) return std::numeric_limits<double>::quiet_NaN();
    return dividend / divisor;
}

} // namespace UnitConversion
