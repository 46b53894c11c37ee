#pragma once

// The detailed estimate of the drive column, beside the standard one: the system curve with a
// static head, a minimum speed, and the motor's and drive's efficiency at part load. The relations
// and their sources are in docs/ESTIMATE-MODEL.md. Nothing here changes a standard result.

#include "engine/EnergySystem.h"

#include <array>

class SystemAnalysis;
class ProjectAnalysis;

namespace Energy::Detailed {

struct Options {
    bool Enabled = false; // the detailed estimate is shown beside the standard one
    bool PartLoad = true; // motor and drive efficiency follow the load
};

// Static share s = Hs / Hd of the system's curve, 0..1; 0 when no design head or pressure is given.
double StaticShare(const EnergySystem& system);
// Speed (fraction) that delivers flow q (fraction) on the curve H = Hs + (Hd - Hs) q².
double SpeedForFlow(double s, double q);
// Flow (fraction) that speed n (fraction) delivers on that curve: none below the static head's speed.
double FlowForSpeed(double s, double n);
// The flow delivered at a duty point of flow q when the drive may not run below minSpeed
// (fraction): q itself, or the flow of the minimum speed when that binds.
double DeliveredFlow(double s, double q, double minSpeed);
// Shaft power at flow q relative to design: q (s + (1 - s) q²).
double ShaftLoad(double s, double q);
// The fixed (load-independent) share of a motor's full-load losses, by its rated power in HP.
double MotorFixedLossShare(double hp);
// A motor's input relative to its rated output at shaft load `load`, full-load efficiency `eff`
// (fraction); load / this is its efficiency there.
double MotorInputShare(double load, double eff, double hp);
// A drive's losses at load `load`, relative to its output at full load, full-load efficiency `eff`.
double DriveLossShare(double load, double eff);
// True when the drive curve (percent by curve point) is the same at every point: not entered.
bool FlatDriveCurve(const std::array<double, kPoints>& curve);

struct SystemResult {
    bool Valid = false;
    std::array<double, kPoints> Speed{};         // % of full speed at each duty row
    std::array<double, kPoints> DeliveredFlow{}; // % delivered (above the row's flow when held)
    std::array<double, kPoints> ShaftHp{};
    std::array<double, kPoints> InputKw{};
    std::array<double, kPoints> CostPerHour{};
    std::array<double, kPoints> EnergyAt{};
    std::array<double, kPoints> CostAt{};
    double AnnualEnergy = 0, AnnualCost = 0, Co2 = 0;
    // Against the present method (the standard column 3).
    double EnergySavings = 0, CostSavings = 0, Co2Savings = 0;
    double DemandKwReduction = 0, DemandSavings = 0, DemandRebateAmount = 0, TotalSavings = 0;
    double Rebates = 0; // year 1: demand rebate + incentives, as the standard's RebatesByYear(c, 2)
    double Payback = 0;
};

// The detailed drive column of one system (per system, not multiplied by Quantity).
SystemResult EstimateSystem(SystemAnalysis& system, const Options& options);

struct ProjectResult {
    double AnnualEnergy = 0, Co2 = 0; // the drive, over every system × quantity
    double EnergySavings = 0, CostSavings = 0, Co2Savings = 0, DemandSavings = 0, TotalSavings = 0;
    double Payback = 0;
    double StandardEnergySavings = 0; // the standard estimate's, for "Y % below"
};

ProjectResult EstimateProject(ProjectAnalysis& project, const Options& options);

// How far the detailed energy savings are below the standard ones, in %; 0 when the standard
// saves nothing.
double PercentBelowStandard(double detailedSavings, double standardSavings);

} // namespace Energy::Detailed
