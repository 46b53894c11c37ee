#pragma once

// The rules behind the system definition's automatic values and its duty-cycle check, free of any
// control so that each can be checked on its own.

#include <array>
#include <optional>
#include <vector>

// Motor efficiency in percent of a motor of `hp` horsepower.
double EstimateMotorEfficiency(double hp);

// Full-load current of a three-phase motor of `hp` horsepower at `volts`, from the 460 V column of
// NEC Table 430.250 scaled to the voltage; none from 500 HP on (the table ends there).
std::optional<double> EstimateFullLoadCurrent(double hp, double volts);

// Whether `amps`, shown with `decimals`, is what EstimateFullLoadCurrent gives at `volts`.
bool IsEstimatedFullLoadCurrent(double amps, double hp, double volts, int decimals);

// The factor that scales a 460 V current to `volts`; 1 for a voltage without a factor.
double VoltageCurrentFactor(double volts);

inline constexpr int kDutyRows = 10;

struct DutyRow {
    int Flow = 0;
    int Time = 0;
    bool AltRate = false;
};

struct DutyBar {
    double Flow = 0;
    double Time = 0;
};

struct DutyCycleVerdict {
    int DuplicateRow = 0; // 1..10: the first row that has a duplicate; 0 none
    int Total = 0;        // sum of the ten times
    bool Valid() const { return DuplicateRow == 0 && Total == 100; }
    bool TotalFailed() const { return Total != 100; }
    std::vector<DutyBar> Bars; // one per flow of the rows whose flow and time are above 0, in row order
    int BarWidthPercent() const { return (int(Bars.size()) + 1) * 6; }
};

// Rows are taken in order; a row with a flow above 0 has a duplicate in any other row with the same
// flow and the same alternate-rate choice.
DutyCycleVerdict EvaluateDutyCycle(const std::array<DutyRow, kDutyRows>& rows);
