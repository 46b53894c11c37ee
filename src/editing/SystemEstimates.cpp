/*
 * Works out the values the system definition fills in by itself and checks a duty cycle, with no
 * controls involved. Motor efficiency comes from horsepower bands. Full-load current is
 * interpolated on the 460 V table and then scaled by a per-voltage factor.
 * IsEstimatedFullLoadCurrent tells whether a shown value still equals that estimate.
 * EvaluateDutyCycle finds the first duplicated row, totals the times and merges rows into one bar
 * per flow.
 */
#include "editing/SystemEstimates.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

struct CurrentRow {
    double Hp;
    double Amps; // at 460 V
};

// NEC Table 430.250, full-load current of three-phase induction motors, 460 V column.
constexpr CurrentRow kFullLoadCurrent[] = {
    {0.5, 1.1}, {0.75, 1.6}, {1, 2.1},   {1.5, 3.0}, {2, 3.4},   {3, 4.8},   {5, 7.6},
    {7.5, 11},  {10, 14},    {15, 21},   {20, 27},   {25, 34},   {30, 40},   {40, 52},
    {50, 65},   {60, 77},    {75, 96},   {100, 124}, {125, 156}, {150, 180}, {200, 240},
    {250, 302}, {300, 361},  {350, 414}, {400, 477}, {450, 515}, {500, 590},
};
constexpr int kCurrentRows = int(std::size(kFullLoadCurrent));

struct VoltageFactor {
    double Volts;
    double Factor;
};
// Looked up by exact voltage; any voltage not listed, such as 470, gets 1.0.
constexpr VoltageFactor kVoltageFactors[] = {
    {208, 2.2},    {230, 2.0}, {240, 1.92}, {380, 1.21052}, {400, 1.15},
    {415, 1.1057}, {460, 1.0}, {480, 0.96}, {575, 0.8},
};

// Straight-line interpolation; rows must have distinct Hp or this divides by zero. For 4 HP
// between {3, 4.8} and {5, 7.6} it gives 4.8 + 1 × 2.8 / 2 = 6.2 A.
double Interpolate(const CurrentRow& a, const CurrentRow& b, double hp) {
    return a.Amps + (hp - a.Hp) * (b.Amps - a.Amps) / (b.Hp - a.Hp);
}

} // namespace

double EstimateMotorEfficiency(double hp) {
    // Each bound is inclusive: 5 HP gives 87.9, and 5.5 HP gives 91.5.
    if (hp <= 5) return 87.9;
    if (hp <= 15) return 91.5;
    if (hp <= 40) return 93.6;
    if (hp <= 100) return 94.5;
    if (hp <= 200) return 95.2;
    return 95.8;
}

double VoltageCurrentFactor(double volts) {
    for (const VoltageFactor& v : kVoltageFactors)
        if (v.Volts == volts) return v.Factor;
    return 1.0;
}

std::optional<double> EstimateFullLoadCurrent(double hp, double volts) {
    // From 500 HP up there is no row above to interpolate towards.
    if (hp >= kFullLoadCurrent[kCurrentRows - 1].Hp) return std::nullopt;
    // Below the first row the line through the first two rows is extended.
    int row = 0;
    // row ends as the last row with Hp ≤ hp, capped below the final row so row+1 exists. For 0.25
    // HP row stays 0: 1.1 + (−0.25) × 0.5 / 0.25 = 0.6 A.
    for (int i = 0; i < kCurrentRows - 1; ++i)
        if (kFullLoadCurrent[i].Hp <= hp) row = i;
    const double amps = Interpolate(kFullLoadCurrent[row], kFullLoadCurrent[row + 1], hp);
    // For 10 HP at 230 V this gives 14 × 2.0 = 28 A.
    return amps * VoltageCurrentFactor(volts);
}

bool IsEstimatedFullLoadCurrent(double amps, double hp, double volts, int decimals) {
    const std::optional<double> estimate = EstimateFullLoadCurrent(hp, volts);
    // Both values are rounded at the shown precision: 27.96 against 28.0 with one decimal gives
    // 280 on each side, so it counts as the estimate.
    const double scale = std::pow(10.0, decimals);
    return estimate && std::round(*estimate * scale) == std::round(amps * scale);
}

DutyCycleVerdict EvaluateDutyCycle(const std::array<DutyRow, kDutyRows>& rows) {
    DutyCycleVerdict verdict;
    // The search stops at the first row that has a duplicate. A row with flow 0 or below is never
    // reported.
    for (int i = 0; i < kDutyRows && verdict.DuplicateRow == 0; ++i) {
        if (rows[size_t(i)].Flow <= 0) continue;
        for (int j = 0; j < kDutyRows; ++j)
            if (j != i && rows[size_t(j)].Flow == rows[size_t(i)].Flow &&
                rows[size_t(j)].AltRate == rows[size_t(i)].AltRate) {
                verdict.DuplicateRow = i + 1;
                break;
            }
    }
    for (const DutyRow& row : rows) {
        // Every row adds to the total, including those that give no bar.
        verdict.Total += row.Time;
        if (row.Flow <= 0 || row.Time <= 0) continue;
        // An alternate-rate row adds its time to the bar of its flow instead of hiding behind it.
        const auto same = std::find_if(verdict.Bars.begin(), verdict.Bars.end(),
                                       [&](const DutyBar& bar) { return bar.Flow == row.Flow; });
        // Bars are matched on flow alone, so the time of an alternate-rate row merges into the bar
        // of the same flow.
        if (same == verdict.Bars.end())
            verdict.Bars.push_back({double(row.Flow), double(row.Time)});
        else
            same->Time += row.Time;
    }
    return verdict;
}
