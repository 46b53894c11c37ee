#pragma once

// A duty cycle counted from a trend log: every row stands for the time to the next one; an interval
// longer than the gap limit is missing time, a value at or below the off threshold is not running,
// and each running interval goes to the nearest of the ten flow points. The shares are whole percents
// that add up to 100 by the largest remainders.

#include "measurements/LogTable.h"
#include "measurements/Timestamps.h"

#include <array>
#include <functional>

namespace Measurements {

inline constexpr int kDutyPoints = 10;
using DutyPoints = std::array<double, kDutyPoints>;
inline constexpr DutyPoints kStandardPoints{100, 90, 80, 70, 60, 50, 40, 30, 20, 10};
// Refused rows listed by line; the rest are only counted.
inline constexpr int kMaxRefusedListed = 100;

enum class ValueKind {
    FlowPercent,  // the value is the flow in %
    SpeedPercent, // the value is the speed in %
    Value,        // a flow in any unit; FullValue is 100 %
};

struct DutyImportOptions {
    QString TimeColumn; // a header text (any case) or a column number from 1
    QString ValueColumn;
    TimeFormat Time; // Auto: found from the first rows
    ValueKind Kind = ValueKind::FlowPercent;
    double FullValue = 100;
    double OffThreshold = 0;    // in the log's own values
    double GapLimitSeconds = 0; // 0: five times the median interval
    DutyPoints Points = kStandardPoints;
    // Speed % to flow %; without it flow follows speed (the affinity law).
    std::function<double(double)> FlowFromSpeed;
};

struct DutySample {
    std::int64_t Ms = 0;
    double Value = 0;
    std::int64_t Line = 0;
};

struct RefusedRow {
    std::int64_t Line = 0;
    QString Reason;
};

struct DutySummary {
    std::int64_t RowsRead = 0; // rows with a time and a value
    std::int64_t RowsRefused = 0;
    std::vector<RefusedRow> Refused; // the first kMaxRefusedListed
    std::int64_t FirstMs = 0, LastMs = 0;
    double RunningHours = 0, OffHours = 0, MissingHours = 0;
    std::int64_t Gaps = 0;
    std::int64_t Unsorted = 0; // rows earlier than the row read before them
    std::int64_t Repeated = 0; // rows at a time already read: the last one read counts
    double MedianIntervalSeconds = 0, GapLimitSeconds = 0;
    double Minimum = 0, Maximum = 0; // values as read
    TimeFormat Time;                 // the form the times were read in

    double SpanHours() const { return double(LastMs - FirstMs) / 3.6e6; }
    // Running hours over the hours with data, as hours of a year.
    int HoursPerYear() const;
};

struct DutyCycleResult {
    DutyPoints Points{};
    std::array<int, kDutyPoints> Shares{}; // whole percents adding up to 100
    std::array<double, kDutyPoints> Hours{};
    DutySummary Summary;
};

// Whole percents of the weights adding up to 100 (largest remainder, ties to the earlier one); all
// zero when the weights add up to nothing.
std::array<int, kDutyPoints> WholePercents(const std::array<std::int64_t, kDutyPoints>& weights);

// The column named by `column` (header text, any case, or a number from 1); -1 when there is none.
int FindColumn(const LogPreview& preview, const QString& column);

// Counts samples in any order; false with an error naming `fileName` when nothing ran.
bool CountDutyCycle(std::vector<DutySample> samples, const DutyImportOptions& options,
                    const QString& fileName, DutyCycleResult& result, LogError& error);

// Reads the log of a preview and counts it. A cancel returns false with `cancelled` and no error.
bool ImportDutyCycle(const QString& path, const LogPreview& preview, const DutyImportOptions& options,
                     const ReadProgress& progress, DutyCycleResult& result, bool& cancelled, LogError& error);

} // namespace Measurements
