#pragma once

// Timestamps of trend logs as milliseconds since 1970-01-01 00:00. A time with a UTC offset ("Z",
// "+02:00") is taken to UTC, so a daylight-saving change in such a log keeps true intervals; a time
// without one is counted as it stands.

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Measurements {

enum class TimeForm {
    Auto,         // found from the first values
    YearMonthDay, // 2024-03-31 14:05:00, 2024/03/31 14:05, 2024-03-31T14:05:00+02:00
    DayMonthYear, // 31.03.2024 14:05, 31/03/2024 2:05 PM
    MonthDayYear, // 03/31/2024 14:05
    SerialDays,   // spreadsheet day numbers: 45382.5
    UnixSeconds,  // 1711893900
    Custom,       // a strftime-like pattern read by the date library: "%d-%b-%Y %H:%M"
};

struct TimeFormat {
    TimeForm Form = TimeForm::Auto;
    std::string Pattern; // Custom only
};

// Parses one value under a decided form; false when it does not read as a time.
bool ParseTimestamp(std::string_view text, const TimeFormat& format, std::int64_t& ms);

// The form that reads every non-empty sample (day/month order from any value above 12, month first
// when nothing tells); Form stays Auto when no form reads them all.
TimeFormat DetectTimeFormat(const std::vector<std::string_view>& samples);

// True when the text reads as a time in any of the automatic forms (numbers excluded).
bool LooksLikeTimestamp(std::string_view text);

QString TimeFormName(TimeForm form);
// "2024-03-31 14:05:00"
QString TimestampText(std::int64_t ms);

} // namespace Measurements
