#include "engine/DetailedEstimate.h"

#include "engine/ProjectAnalysis.h"
#include "engine/SystemAnalysis.h"
#include "engine/UnitConversion.h"

#include <algorithm>
#include <cmath>

namespace Energy::Detailed {

namespace {

constexpr double kPercent = 100.0;
constexpr double kBillingMonths = 12.0;
constexpr int kPresent = 3;              // the standard's present-method column
constexpr double kDriveFixedShare = 0.4; // drive losses that do not follow the current

// Halves away from zero, as the standard's cost per hour.
double RoundCents(double v) {
    return std::round(v * 100.0) / 100.0;
}

double Clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

} // namespace

double StaticShare(const EnergySystem& system) {
    const DetailedInputs& d = system.Detailed();
    double fixed = 0, design = 0;
    if (system.AppType() == 1) {
        fixed = system.MinHead();
        design = d.DesignHead;
    } else if (system.AppType() == 0) {
        fixed = d.FanMinPressure;
        design = d.FanDesignPressure;
    }
    if (design <= 0) return 0;
    return Clamp01(fixed / design);
}

double SpeedForFlow(double s, double q) {
    return std::sqrt(s + (1 - s) * q * q);
}

double FlowForSpeed(double s, double n) {
    if (s >= 1) return n >= 1 ? 1 : 0;
    return std::sqrt(std::max(0.0, n * n - s) / (1 - s));
}

double DeliveredFlow(double s, double q, double minSpeed) {
    // Below sqrt(s) the minimum speed never binds; at s = 1 the drive never slows down.
    if (minSpeed <= 0 || s >= 1 || SpeedForFlow(s, q) >= minSpeed) return q;
    return std::sqrt((minSpeed * minSpeed - s) / (1 - s));
}

double ShaftLoad(double s, double q) {
    // With s = 0 this is q·(q·q), the standard's cube to the last bit.
    return q * (s + (1 - s) * q * q);
}

double MotorFixedLossShare(double hp) {
    if (hp <= 10) return 0.40;
    if (hp <= 100) return 0.35;
    return 0.30;
}

double MotorInputShare(double load, double eff, double hp) {
    const double k = MotorFixedLossShare(hp);
    return load + (1 / eff - 1) * (k + (1 - k) * load * load);
}

double DriveLossShare(double load, double eff) {
    return (1 / eff - 1) * (kDriveFixedShare + (1 - kDriveFixedShare) * load);
}

bool FlatDriveCurve(const std::array<double, kPoints>& curve) {
    return std::all_of(curve.begin(), curve.end(), [&](double v) { return v == curve.front(); });
}

SystemResult EstimateSystem(SystemAnalysis& sys, const Options& options) {
    SystemResult r;
    if (sys.AnalysisState() != kStateReady || !sys.Ready()) return r;
    r.Valid = true;

    const double s = StaticShare(sys);
    const double minSpeed = Clamp01(sys.Detailed().MinSpeed / kPercent);
    const double hp = sys.MotorHp();
    const double motorEff =
        (sys.DriveMotorEfficiency() != 0 ? sys.DriveMotorEfficiency() : sys.MotorEfficiency()) / kPercent;
    const auto& driveCurve = sys.Parameters().Curve[0];
    const bool modelDrive = options.PartLoad && FlatDriveCurve(driveCurve);
    const double ratedKw = hp * UnitConversion::kKwPerHpEnergy;

    for (int j = 1; j <= kPoints; ++j) {
        const size_t i = size_t(j - 1);
        const double q = sys.FlowAt(1, j) / kPercent;
        const double delivered = DeliveredFlow(s, q, minSpeed);
        const double load = ShaftLoad(s, delivered);
        const double driveEff = driveCurve[size_t(CurvePointOfFlow(sys.FlowPercent(j)) - 1)] / kPercent;
        r.Speed[i] = std::max(SpeedForFlow(s, q), delivered != q ? minSpeed : 0.0) * kPercent;
        r.DeliveredFlow[i] = delivered * kPercent;
        r.ShaftHp[i] = hp * load;

        double kw = 0;
        if (motorEff == 0 || driveEff == 0 || load == 0) {
            kw = 0; // not computed, or a stopped system
        } else if (!options.PartLoad) {
            kw = r.ShaftHp[i] * UnitConversion::kKwPerHpEnergy / (motorEff * driveEff);
        } else {
            const double motorIn = ratedKw * MotorInputShare(load, motorEff, hp);
            kw = modelDrive ? motorIn + ratedKw / motorEff * DriveLossShare(load, driveEff)
                            : motorIn / driveEff;
        }
        r.InputKw[i] = kw;
        const double rate = sys.UseAltRate(j) ? sys.AltRate() : sys.UtilityRate();
        r.CostPerHour[i] = RoundCents(rate * kw);
        const double hours = sys.HoursAt(1, j);
        r.EnergyAt[i] = hours * kw;
        r.CostAt[i] = hours * r.CostPerHour[i];
        r.AnnualEnergy += r.EnergyAt[i];
        r.AnnualCost += r.CostAt[i];
    }
    const int c = kPresent;
    r.Co2 = r.AnnualEnergy * sys.Co2Factor();
    r.EnergySavings = sys.AnnualEnergy(c) - r.AnnualEnergy;
    r.CostSavings = sys.AnnualCost(c) - r.AnnualCost;
    r.Co2Savings = sys.Co2(c) - r.Co2;

    bool found = false;
    for (int j = 1; j <= kPoints; ++j) {
        if (sys.TimeAt(c, j) < 1) continue;
        const double d = sys.InputKw(c, j) - r.InputKw[size_t(j - 1)];
        if (d >= 0 && (!found || d < r.DemandKwReduction)) {
            r.DemandKwReduction = d;
            found = true;
        }
    }
    const double demand = sys.DemandUnit() == 1
                              ? UnitConversion::SafeDivide(r.DemandKwReduction, sys.Parameters().PowerFactor)
                              : r.DemandKwReduction;
    r.DemandSavings = demand * sys.DemandCharge() * kBillingMonths;
    r.DemandRebateAmount = demand * sys.DemandRebate();
    r.TotalSavings = std::nearbyint(r.CostSavings) + std::nearbyint(r.DemandSavings);
    r.Rebates = sys.RebatesByYear(c, 2) - sys.DemandRebateAmount(c) + r.DemandRebateAmount;
    r.Payback =
        SimplePayback(sys.InvestmentByYear(c, 2), r.Rebates, r.CostSavings, sys.IncentiveOneTime() == 1);
    return r;
}

ProjectResult EstimateProject(ProjectAnalysis& project, const Options& options) {
    ProjectResult p;
    const int c = kPresent;
    double rebates = project.RebatesByYear(c, 2);
    bool allOneTime = true;
    for (int k = 1; k <= project.SystemCount(); ++k) {
        SystemAnalysis& sys = *project.System(k);
        if (sys.IncentiveOneTime() != 1) allOneTime = false;
        const SystemResult r = EstimateSystem(sys, options);
        if (!r.Valid) continue;
        const double q = sys.Quantity();
        p.AnnualEnergy += r.AnnualEnergy * q;
        p.Co2 += r.Co2 * q;
        p.EnergySavings += r.EnergySavings * q;
        p.CostSavings += r.CostSavings * q;
        p.Co2Savings += r.Co2Savings * q;
        p.DemandSavings += r.DemandSavings * q;
        p.TotalSavings += r.TotalSavings * q;
        rebates += (r.DemandRebateAmount - sys.DemandRebateAmount(c)) * q;
    }
    p.StandardEnergySavings = project.EnergySavings(c);
    p.Payback = SimplePayback(project.InvestmentByYear(c, 2), rebates, p.CostSavings, allOneTime);
    return p;
}

double PercentBelowStandard(double detailedSavings, double standardSavings) {
    if (standardSavings <= 0) return 0;
    return (standardSavings - detailedSavings) / standardSavings * kPercent;
}

} // namespace Energy::Detailed
