#include "DutyCycleCommand.h"

#include "JsonWriter.h"

#include "measurements/DutyCycleImport.h"

#include <cmath>
#include <cstdio>

using namespace Measurements;

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

const char* const kDutyUsage =
    "Usage: vantoro-cli duty-cycle LOG --time COLUMN --value COLUMN --kind flow|speed|value\n"
    "                  [--full VALUE] [--points 100,90,...] [--off VALUE] [--gap SECONDS]\n"
    "                  [--time-format auto|ymd|dmy|mdy|serial|unix|PATTERN] [--json]\n";

void PrintLine(FILE* stream, const QString& text) {
    std::fprintf(stream, "%s\n", text.toLocal8Bit().constData());
}

int Usage(const QString& problem) {
    PrintLine(stderr, QStringLiteral("vantoro-cli: ") + problem);
    std::fputs(kDutyUsage, stderr);
    return kExitUsage;
}

bool ReadNumber(const QString& text, double& value) {
    bool ok = false;
    value = text.toDouble(&ok);
    return ok && std::isfinite(value);
}

bool ReadTimeFormat(const QString& text, TimeFormat& format) {
    static const std::pair<const char*, TimeForm> kForms[] = {
        {"auto", TimeForm::Auto},        {"ymd", TimeForm::YearMonthDay},  {"dmy", TimeForm::DayMonthYear},
        {"mdy", TimeForm::MonthDayYear}, {"serial", TimeForm::SerialDays}, {"unix", TimeForm::UnixSeconds}};
    for (const auto& [name, form] : kForms) {
        if (text == QLatin1String(name)) {
            format = TimeFormat{form, {}};
            return true;
        }
    }
    if (!text.contains(u'%')) return false;
    format = TimeFormat{TimeForm::Custom, text.toStdString()};
    return true;
}

QString Hours(double h) {
    return QString::number(h, 'f', 2);
}

void PrintText(const QString& file, const DutyCycleResult& r) {
    const DutySummary& s = r.Summary;
    PrintLine(stdout, file);
    PrintLine(stdout, QStringLiteral("Flow %  Time %     Hours"));
    for (int p = 0; p < kDutyPoints; ++p) {
        PrintLine(stdout, QStringLiteral("%1  %2  %3")
                              .arg(QString::number(r.Points[std::size_t(p)], 'g', 6), 6)
                              .arg(r.Shares[std::size_t(p)], 6)
                              .arg(Hours(r.Hours[std::size_t(p)]), 8));
    }
    PrintLine(stdout, QStringLiteral("Rows read: %1, refused: %2").arg(s.RowsRead).arg(s.RowsRefused));
    for (const RefusedRow& row : s.Refused)
        PrintLine(stdout, QStringLiteral("  line %1: %2").arg(row.Line).arg(row.Reason));
    if (s.RowsRefused > std::int64_t(s.Refused.size()))
        PrintLine(stdout,
                  QStringLiteral("  ... and %1 more").arg(s.RowsRefused - std::int64_t(s.Refused.size())));
    PrintLine(stdout, QStringLiteral("Times read as: %1").arg(TimeFormName(s.Time.Form)));
    PrintLine(stdout, QStringLiteral("Span: %1 to %2 (%3 hours)")
                          .arg(TimestampText(s.FirstMs), TimestampText(s.LastMs), Hours(s.SpanHours())));
    PrintLine(
        stdout,
        QStringLiteral("Running hours: %1, off hours: %2").arg(Hours(s.RunningHours), Hours(s.OffHours)));
    PrintLine(stdout, QStringLiteral("Gaps: %1 (%2 hours missing; limit %3 s, median interval %4 s)")
                          .arg(s.Gaps)
                          .arg(Hours(s.MissingHours))
                          .arg(s.GapLimitSeconds)
                          .arg(s.MedianIntervalSeconds));
    PrintLine(stdout,
              QStringLiteral("Unsorted rows: %1, repeated times: %2").arg(s.Unsorted).arg(s.Repeated));
    PrintLine(stdout, QStringLiteral("Minimum: %1, maximum: %2")
                          .arg(QString::number(s.Minimum, 'g', 10), QString::number(s.Maximum, 'g', 10)));
    PrintLine(stdout, QStringLiteral("Hours per year: %1").arg(s.HoursPerYear()));
}

void PrintJson(const QString& file, const DutyCycleResult& r) {
    const DutySummary& s = r.Summary;
    JsonWriter json;
    json.BeginObject();
    json.String("file", file);
    json.Numbers("points", std::vector<double>(r.Points.begin(), r.Points.end()));
    json.Numbers("shares", std::vector<double>(r.Shares.begin(), r.Shares.end()));
    json.Numbers("hours", std::vector<double>(r.Hours.begin(), r.Hours.end()));
    json.BeginObject("summary");
    json.Int("rowsRead", s.RowsRead);
    json.Int("rowsRefused", s.RowsRefused);
    json.BeginArray("refused");
    for (const RefusedRow& row : s.Refused) {
        json.BeginObject();
        json.Int("line", row.Line);
        json.String("reason", row.Reason);
        json.EndObject();
    }
    json.EndArray();
    json.String("timeForm", TimeFormName(s.Time.Form));
    json.String("first", TimestampText(s.FirstMs));
    json.String("last", TimestampText(s.LastMs));
    json.Number("spanHours", s.SpanHours());
    json.Number("runningHours", s.RunningHours);
    json.Number("offHours", s.OffHours);
    json.Number("missingHours", s.MissingHours);
    json.Int("gaps", s.Gaps);
    json.Number("gapLimitSeconds", s.GapLimitSeconds);
    json.Number("medianIntervalSeconds", s.MedianIntervalSeconds);
    json.Int("unsorted", s.Unsorted);
    json.Int("repeated", s.Repeated);
    json.Number("minimum", s.Minimum);
    json.Number("maximum", s.Maximum);
    json.Int("hoursPerYear", s.HoursPerYear());
    json.EndObject();
    json.EndObject();
    std::fwrite(json.Text().data(), 1, json.Text().size(), stdout);
}

} // namespace

int RunDutyCycle(const QStringList& args) {
    QString log, kind;
    DutyImportOptions o;
    bool json = false, hasFull = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--json")) {
            json = true;
            continue;
        }
        if (!a.startsWith(QLatin1String("--"))) {
            if (!log.isEmpty()) return Usage(QStringLiteral("only one log file can be read"));
            log = a;
            continue;
        }
        if (i + 1 >= args.size()) return Usage(QStringLiteral("%1 needs a value").arg(a));
        const QString v = args[++i];
        double number = 0;
        if (a == QLatin1String("--time")) {
            o.TimeColumn = v;
        } else if (a == QLatin1String("--value")) {
            o.ValueColumn = v;
        } else if (a == QLatin1String("--kind")) {
            kind = v;
        } else if (a == QLatin1String("--full")) {
            if (!ReadNumber(v, o.FullValue) || o.FullValue <= 0)
                return Usage(QStringLiteral("--full needs a number above 0, not \"%1\"").arg(v));
            hasFull = true;
        } else if (a == QLatin1String("--off")) {
            if (!ReadNumber(v, o.OffThreshold))
                return Usage(QStringLiteral("--off needs a number, not \"%1\"").arg(v));
        } else if (a == QLatin1String("--gap")) {
            if (!ReadNumber(v, number) || number <= 0)
                return Usage(QStringLiteral("--gap needs seconds above 0, not \"%1\"").arg(v));
            o.GapLimitSeconds = number;
        } else if (a == QLatin1String("--time-format")) {
            if (!ReadTimeFormat(v, o.Time)) return Usage(QStringLiteral("unknown time format \"%1\"").arg(v));
        } else if (a == QLatin1String("--points")) {
            const QStringList parts = v.split(u',');
            if (parts.size() > kDutyPoints) return Usage(QStringLiteral("--points takes at most ten flows"));
            o.Points = {};
            for (qsizetype p = 0; p < parts.size(); ++p) {
                if (!ReadNumber(parts[p].trimmed(), o.Points[std::size_t(p)]) || o.Points[std::size_t(p)] < 0)
                    return Usage(QStringLiteral("--points needs flows in %, not \"%1\"").arg(parts[p]));
            }
        } else {
            return Usage(QStringLiteral("unknown option \"%1\"").arg(a));
        }
    }
    if (log.isEmpty()) return Usage(QStringLiteral("the log file is missing"));
    if (o.TimeColumn.isEmpty() || o.ValueColumn.isEmpty())
        return Usage(QStringLiteral("--time and --value are needed"));
    if (kind == QLatin1String("flow"))
        o.Kind = ValueKind::FlowPercent;
    else if (kind == QLatin1String("speed"))
        o.Kind = ValueKind::SpeedPercent;
    else if (kind == QLatin1String("value"))
        o.Kind = ValueKind::Value;
    else
        return Usage(QStringLiteral("--kind must be flow, speed or value"));
    if (o.Kind == ValueKind::Value && !hasFull) return Usage(QStringLiteral("--kind value needs --full"));

    LogPreview preview;
    LogError error;
    DutyCycleResult result;
    bool cancelled = false;
    if (!PreviewLog(log, {}, preview, error) ||
        !ImportDutyCycle(log, preview, o, {}, result, cancelled, error)) {
        PrintLine(stderr, QStringLiteral("vantoro-cli: ") + error.Message);
        return kExitFailed;
    }
    if (json)
        PrintJson(log, result);
    else
        PrintText(log, result);
    return kExitOk;
}
