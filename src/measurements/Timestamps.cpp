#include "measurements/Timestamps.h"

#include "measurements/LogTable.h"

// The date library's seconds reader leaves a value unset on paths where the parse has failed; GCC
// cannot see that and warns from inside the library, where the instantiation ends up.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <date/date.h>

#include <array>
#include <chrono>
#include <cmath>
#include <sstream>

namespace Measurements {

namespace {

constexpr std::int64_t kMsPerDay = 86400000;
// 1970-01-01 as a spreadsheet day number (day 0 is 1899-12-30).
constexpr double kSerialOfUnixEpoch = 25569.0;

struct Cursor {
    std::string_view s;
    std::size_t i = 0;
    bool End() const { return i >= s.size(); }
    char Peek() const { return End() ? '\0' : s[i]; }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++i;
        return true;
    }
    void SkipSpaces() {
        while (Peek() == ' ') ++i;
    }
    // Up to `maxDigits` digits; false when there is none.
    bool Number(int& value, int& digits, int maxDigits) {
        value = 0;
        digits = 0;
        while (!End() && digits < maxDigits && s[i] >= '0' && s[i] <= '9') {
            value = value * 10 + (s[i] - '0');
            ++digits;
            ++i;
        }
        return digits > 0;
    }
};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool CivilToMs(int y, int m, int d, int hh, int mm, int ss, int millis, std::int64_t& ms) {
    const date::year_month_day ymd{date::year(y), date::month(unsigned(m)), date::day(unsigned(d))};
    if (!ymd.ok() || hh > 23 || mm > 59 || ss > 60) return false;
    const std::int64_t days = date::sys_days(ymd).time_since_epoch().count();
    ms = days * kMsPerDay + ((std::int64_t(hh) * 60 + mm) * 60 + ss) * 1000 + millis;
    return true;
}

// The numeric forms: a date in the order given (a four-digit first part is always the year), an
// optional time with seconds, fraction, AM/PM and a UTC offset.
bool ParseNumeric(std::string_view text, TimeForm order, std::int64_t& ms) {
    Cursor c{Trim(text)};
    int a = 0, b = 0, y = 0, da = 0, db = 0, dy = 0;
    if (!c.Number(a, da, 4)) return false;
    const char sep = c.Peek();
    if (sep != '-' && sep != '/' && sep != '.') return false;
    ++c.i;
    if (!c.Number(b, db, 2) || !c.Take(sep) || !c.Number(y, dy, 4)) return false;
    int year = 0, month = 0, day = 0;
    if (da == 4) {
        year = a, month = b, day = y;
        if (dy > 2) return false;
    } else {
        if (dy != 2 && dy != 4) return false;
        year = dy == 2 ? 2000 + y : y;
        if (order == TimeForm::DayMonthYear)
            day = a, month = b;
        else if (order == TimeForm::MonthDayYear)
            month = a, day = b;
        else
            return false;
    }
    int hh = 0, mm = 0, ss = 0, millis = 0;
    std::int64_t offsetMinutes = 0;
    if (c.Peek() == 'T' || c.Peek() == ' ') {
        ++c.i;
        c.SkipSpaces();
        int dh = 0, dm = 0, ds = 0;
        if (!c.Number(hh, dh, 2) || !c.Take(':') || !c.Number(mm, dm, 2) || dm != 2) return false;
        if (c.Take(':')) {
            if (!c.Number(ss, ds, 2) || ds != 2) return false;
            if (c.Take('.') || c.Take(',')) {
                int scale = 100;
                while (!c.End() && c.Peek() >= '0' && c.Peek() <= '9') {
                    millis += (c.Peek() - '0') * scale;
                    scale /= 10;
                    ++c.i;
                }
            }
        }
        c.SkipSpaces();
        const char m0 = char(c.Peek() | 0x20);
        if ((m0 == 'a' || m0 == 'p') && c.i + 1 < c.s.size() && (c.s[c.i + 1] | 0x20) == 'm') {
            if (hh < 1 || hh > 12) return false;
            hh = hh % 12 + (m0 == 'p' ? 12 : 0);
            c.i += 2;
            c.SkipSpaces();
        }
        if (c.Take('Z')) {
        } else if (c.Peek() == '+' || c.Peek() == '-') {
            const int sign = c.Peek() == '-' ? -1 : 1;
            ++c.i;
            int oh = 0, om = 0, doh = 0, dom = 0;
            if (!c.Number(oh, doh, 2) || doh != 2) return false;
            c.Take(':');
            if (!c.End() && (!c.Number(om, dom, 2) || dom != 2)) return false;
            offsetMinutes = sign * (oh * 60 + om);
        }
    }
    if (!c.End()) return false;
    if (!CivilToMs(year, month, day, hh, mm, ss, millis, ms)) return false;
    ms -= offsetMinutes * 60000;
    return true;
}

bool ParseDecimal(std::string_view text, double& value) {
    return ParseLogNumber(Trim(text), '.', value) && std::isfinite(value);
}

bool ParseCustom(std::string_view text, const std::string& pattern, std::int64_t& ms) {
    std::istringstream in{std::string(Trim(text))};
    date::sys_time<std::chrono::milliseconds> tp;
    in >> date::parse(pattern, tp);
    if (in.fail()) return false;
    in >> std::ws;
    if (!in.eof()) return false;
    ms = tp.time_since_epoch().count();
    return true;
}

} // namespace

bool ParseTimestamp(std::string_view text, const TimeFormat& format, std::int64_t& ms) {
    switch (format.Form) {
    case TimeForm::YearMonthDay:
    case TimeForm::DayMonthYear:
    case TimeForm::MonthDayYear:
        return ParseNumeric(text, format.Form, ms);
    case TimeForm::SerialDays: {
        double days = 0;
        // Up to the year 9999.
        if (!ParseDecimal(text, days) || days < 1 || days > 2958466) return false;
        ms = std::llround((days - kSerialOfUnixEpoch) * double(kMsPerDay));
        return true;
    }
    case TimeForm::UnixSeconds: {
        double seconds = 0;
        // From 1975 on, so that spreadsheet day numbers are never taken for seconds.
        if (!ParseDecimal(text, seconds) || seconds < 1.6e8 || seconds > 253402300799.0) return false;
        ms = std::llround(seconds * 1000.0);
        return true;
    }
    case TimeForm::Custom:
        return !format.Pattern.empty() && ParseCustom(text, format.Pattern, ms);
    case TimeForm::Auto:
        break;
    }
    return false;
}

bool LooksLikeTimestamp(std::string_view text) {
    std::int64_t ms = 0;
    return ParseNumeric(text, TimeForm::DayMonthYear, ms) || ParseNumeric(text, TimeForm::MonthDayYear, ms);
}

TimeFormat DetectTimeFormat(const std::vector<std::string_view>& samples) {
    // The form that reads the most samples wins, when it reads at least half of them: a stray
    // garbage row among the first ones must not hide the form of the rest.
    std::size_t present = 0;
    for (std::string_view s : samples) present += !Trim(s).empty();
    auto reads = [&](const TimeFormat& f) {
        std::size_t n = 0;
        std::int64_t ms = 0;
        for (std::string_view s : samples) n += !Trim(s).empty() && ParseTimestamp(s, f, ms);
        return n;
    };
    // When nothing tells the order: dotted dates are day first, slashed ones month first.
    std::size_t dotted = 0, slashed = 0;
    for (std::string_view s : samples) {
        const std::size_t sep = Trim(s).find_first_of("/.");
        if (sep == std::string_view::npos) continue;
        ++(Trim(s)[sep] == '.' ? dotted : slashed);
    }
    const std::array<TimeForm, 5> order =
        dotted > slashed ? std::array{TimeForm::YearMonthDay, TimeForm::DayMonthYear, TimeForm::MonthDayYear,
                                      TimeForm::UnixSeconds, TimeForm::SerialDays}
                         : std::array{TimeForm::YearMonthDay, TimeForm::MonthDayYear, TimeForm::DayMonthYear,
                                      TimeForm::UnixSeconds, TimeForm::SerialDays};
    TimeFormat best;
    std::size_t bestReads = 0;
    for (TimeForm form : order) {
        const std::size_t n = reads(TimeFormat{form, {}});
        if (n > bestReads) best = TimeFormat{form, {}}, bestReads = n;
    }
    return bestReads > 0 && bestReads * 2 >= present ? best : TimeFormat{};
}

QString TimeFormName(TimeForm form) {
    switch (form) {
    case TimeForm::Auto:
        return QStringLiteral("Automatic");
    case TimeForm::YearMonthDay:
        return QStringLiteral("Year-month-day");
    case TimeForm::DayMonthYear:
        return QStringLiteral("Day.month.year");
    case TimeForm::MonthDayYear:
        return QStringLiteral("Month/day/year");
    case TimeForm::SerialDays:
        return QStringLiteral("Spreadsheet day number");
    case TimeForm::UnixSeconds:
        return QStringLiteral("Seconds since 1970");
    case TimeForm::Custom:
        return QStringLiteral("Pattern");
    }
    return {};
}

QString TimestampText(std::int64_t ms) {
    const auto tp = date::sys_time<std::chrono::milliseconds>(std::chrono::milliseconds(ms));
    const auto day = date::floor<date::days>(tp);
    const date::year_month_day ymd(day);
    const date::hh_mm_ss<std::chrono::milliseconds> time(tp - day);
    return QString::asprintf("%04d-%02u-%02u %02d:%02d:%02d", int(ymd.year()), unsigned(ymd.month()),
                             unsigned(ymd.day()), int(time.hours().count()), int(time.minutes().count()),
                             int(time.seconds().count()));
}

} // namespace Measurements
