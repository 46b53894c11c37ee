#include "measurements/DutyCycleImport.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Measurements {

namespace {

QString Quoted(std::string_view text) {
    QString s = QString::fromUtf8(text.data(), qsizetype(std::min<std::size_t>(text.size(), 40)));
    if (text.size() > 40) s += QStringLiteral("...");
    return QStringLiteral("\"%1\"").arg(s);
}

QString NumberText(double v) {
    return QString::number(v, 'g', 6);
}

} // namespace

int DutySummary::HoursPerYear() const {
    const double covered = RunningHours + OffHours;
    return covered > 0 ? int(std::lround(RunningHours / covered * 8760.0)) : 0;
}

std::array<int, kDutyPoints> WholePercents(const std::array<std::int64_t, kDutyPoints>& weights) {
    std::array<int, kDutyPoints> shares{};
    std::int64_t total = 0;
    for (std::int64_t w : weights) total += std::max<std::int64_t>(w, 0);
    if (total <= 0) return shares;
    // In whole numbers, so that equal remainders are equal and the earlier point takes the tie.
    std::array<std::int64_t, kDutyPoints> remainder{};
    int sum = 0;
    for (std::size_t i = 0; i < kDutyPoints; ++i) {
        const std::int64_t scaled = std::max<std::int64_t>(weights[i], 0) * 100; // ms of centuries fit
        shares[i] = int(scaled / total);
        remainder[i] = std::int64_t(scaled % total);
        sum += shares[i];
    }
    std::array<int, kDutyPoints> order{};
    for (int i = 0; i < kDutyPoints; ++i) order[std::size_t(i)] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return remainder[std::size_t(a)] > remainder[std::size_t(b)]; });
    for (int k = 0; sum < 100 && k < kDutyPoints; ++k, ++sum) ++shares[std::size_t(order[std::size_t(k)])];
    return shares;
}

int FindColumn(const LogPreview& preview, const QString& column) {
    const QString wanted = column.trimmed();
    if (wanted.isEmpty()) return -1;
    for (std::size_t c = 0; c < preview.Columns.size(); ++c) {
        if (preview.Columns[c].compare(wanted, Qt::CaseInsensitive) == 0) return int(c);
    }
    bool ok = false;
    const int number = wanted.toInt(&ok);
    return ok && number >= 1 && number <= int(preview.Columns.size()) ? number - 1 : -1;
}

bool CountDutyCycle(std::vector<DutySample> samples, const DutyImportOptions& options,
                    const QString& fileName, DutyCycleResult& result, LogError& error) {
    DutySummary& s = result.Summary;
    result.Points = options.Points;
    result.Hours = {};
    result.Shares = {};
    s.RowsRead = std::int64_t(samples.size());
    if (samples.size() < 2) {
        error = {QStringLiteral("%1: at least two rows with a time and a value are needed.").arg(fileName),
                 samples.empty() ? 0 : samples.front().Line};
        return false;
    }
    bool anyPoint = false;
    for (double p : options.Points) anyPoint = anyPoint || p > 0;
    if (!anyPoint || (options.Kind == ValueKind::Value && !(options.FullValue > 0))) {
        error = {QStringLiteral("%1: the flow points or the full value are not set.").arg(fileName), 0};
        return false;
    }

    s.Unsorted = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (samples[i].Ms < samples[i - 1].Ms) ++s.Unsorted;
    }
    // Stable, so that of rows at the same time the one read last stands for the time after it.
    if (s.Unsorted)
        std::stable_sort(samples.begin(), samples.end(),
                         [](const DutySample& a, const DutySample& b) { return a.Ms < b.Ms; });
    s.FirstMs = samples.front().Ms;
    s.LastMs = samples.back().Ms;
    s.Minimum = std::numeric_limits<double>::infinity();
    s.Maximum = -s.Minimum;
    std::vector<std::int64_t> intervals;
    intervals.reserve(samples.size());
    s.Repeated = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        s.Minimum = std::min(s.Minimum, samples[i].Value);
        s.Maximum = std::max(s.Maximum, samples[i].Value);
        if (i + 1 == samples.size()) break;
        const std::int64_t d = samples[i + 1].Ms - samples[i].Ms;
        if (d == 0)
            ++s.Repeated;
        else
            intervals.push_back(d);
    }
    if (intervals.empty()) {
        error = {QStringLiteral("%1: every row has the same time.").arg(fileName), samples.front().Line};
        return false;
    }
    auto middle = intervals.begin() + std::ptrdiff_t(intervals.size() / 2);
    std::nth_element(intervals.begin(), middle, intervals.end());
    s.MedianIntervalSeconds = double(*middle) / 1000.0;
    std::vector<std::int64_t>().swap(intervals);
    s.GapLimitSeconds = options.GapLimitSeconds > 0 ? options.GapLimitSeconds : 5.0 * s.MedianIntervalSeconds;
    const double limitMs = s.GapLimitSeconds * 1000.0;

    std::array<std::int64_t, kDutyPoints> ms{};
    std::int64_t running = 0, off = 0, missing = 0;
    s.Gaps = 0;
    for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
        const std::int64_t d = samples[i + 1].Ms - samples[i].Ms;
        if (d <= 0) continue;
        if (double(d) > limitMs) {
            ++s.Gaps;
            missing += d;
            continue;
        }
        const double v = samples[i].Value;
        if (v <= options.OffThreshold) {
            off += d;
            continue;
        }
        double flow = v;
        if (options.Kind == ValueKind::SpeedPercent && options.FlowFromSpeed)
            flow = options.FlowFromSpeed(v);
        else if (options.Kind == ValueKind::Value)
            flow = v / options.FullValue * 100.0;
        int nearest = -1;
        double best = std::numeric_limits<double>::infinity();
        for (int p = 0; p < kDutyPoints; ++p) {
            const double point = options.Points[std::size_t(p)];
            if (point > 0 && std::abs(flow - point) < best) best = std::abs(flow - point), nearest = p;
        }
        ms[std::size_t(nearest)] += d;
        running += d;
    }
    s.RunningHours = double(running) / 3.6e6;
    s.OffHours = double(off) / 3.6e6;
    s.MissingHours = double(missing) / 3.6e6;
    for (int p = 0; p < kDutyPoints; ++p) result.Hours[std::size_t(p)] = double(ms[std::size_t(p)]) / 3.6e6;
    if (running <= 0) {
        error = {QStringLiteral(
                     "%1: the log has no running time: from line %2 to line %3 every value is at or below "
                     "the off threshold %4 or lies in a gap.")
                     .arg(fileName)
                     .arg(samples.front().Line)
                     .arg(samples.back().Line)
                     .arg(NumberText(options.OffThreshold)),
                 samples.front().Line};
        return false;
    }
    result.Shares = WholePercents(ms);
    return true;
}

bool ImportDutyCycle(const QString& path, const LogPreview& preview, const DutyImportOptions& options,
                     const ReadProgress& progress, DutyCycleResult& result, bool& cancelled,
                     LogError& error) {
    cancelled = false;
    result = DutyCycleResult{};
    const QString name = LogFileName(path);
    const int timeColumn = FindColumn(preview, options.TimeColumn);
    const int valueColumn = FindColumn(preview, options.ValueColumn);
    for (const auto& [column, given] :
         {std::pair{timeColumn, options.TimeColumn}, std::pair{valueColumn, options.ValueColumn}}) {
        if (column < 0) {
            QStringList names;
            for (const QString& c : preview.Columns) names << c;
            error = {QStringLiteral("%1: there is no column \"%2\" (the columns are: %3).")
                         .arg(name, given, names.join(QStringLiteral(", "))),
                     0};
            return false;
        }
    }
    TimeFormat time = options.Time;
    if (time.Form == TimeForm::Auto) {
        std::vector<std::string_view> firsts;
        for (const auto& row : preview.FirstRows) {
            if (std::size_t(timeColumn) < row.size()) firsts.push_back(row[std::size_t(timeColumn)]);
        }
        time = DetectTimeFormat(firsts);
        if (time.Form == TimeForm::Auto) {
            const std::int64_t line = preview.FirstLines.empty() ? 0 : preview.FirstLines.front();
            error = {QStringLiteral(
                         "%1: line %2: the column \"%3\" holds no times in a known form; choose its format.")
                         .arg(name)
                         .arg(line)
                         .arg(preview.Columns[std::size_t(timeColumn)]),
                     line};
            return false;
        }
    }
    result.Summary.Time = time;
    const char decimalMark = preview.Layout.DecimalMark ? preview.Layout.DecimalMark : '.';

    std::vector<DutySample> samples;
    std::int64_t rows = 0, timesRead = 0, valuesRead = 0, firstLine = 0;
    QString firstTimeRefused, firstValueRefused;
    DutySummary& summary = result.Summary;
    const RowSink take = [&](const LogRow& row) {
        ++rows;
        if (!firstLine) firstLine = row.Line;
        std::int64_t ms = 0;
        double value = 0;
        const std::string_view timeText = row.Field(timeColumn);
        const std::string_view valueText = row.Field(valueColumn);
        const bool timeOk = ParseTimestamp(timeText, time, ms);
        const bool valueOk = ParseLogNumber(valueText, decimalMark, value);
        timesRead += timeOk;
        valuesRead += valueOk;
        if (timeOk && valueOk) {
            samples.push_back(DutySample{ms, value, row.Line});
            return true;
        }
        ++summary.RowsRefused;
        QString reason = !timeOk ? QStringLiteral("the time %1 cannot be read").arg(Quoted(timeText))
                                 : QStringLiteral("the value %1 is not a number").arg(Quoted(valueText));
        if (!timeOk && firstTimeRefused.isEmpty())
            firstTimeRefused = QStringLiteral("line %1: %2").arg(row.Line).arg(Quoted(timeText));
        if (!valueOk && firstValueRefused.isEmpty())
            firstValueRefused = QStringLiteral("line %1: %2").arg(row.Line).arg(Quoted(valueText));
        if (int(summary.Refused.size()) < kMaxRefusedListed)
            summary.Refused.push_back(RefusedRow{row.Line, reason});
        return true;
    };
    if (!ReadLogRows(path, preview, take, progress, cancelled, error)) return false;
    if (cancelled) return false;
    if (rows > 0 && valuesRead == 0) {
        error = {QStringLiteral("%1: the column \"%2\" holds no numbers (%3).")
                     .arg(name, preview.Columns[std::size_t(valueColumn)], firstValueRefused),
                 firstLine};
        return false;
    }
    if (rows > 0 && timesRead == 0) {
        error = {QStringLiteral("%1: the column \"%2\" holds no times in the form %3 (%4).")
                     .arg(name, preview.Columns[std::size_t(timeColumn)], TimeFormName(time.Form),
                          firstTimeRefused),
                 firstLine};
        return false;
    }
    const std::int64_t refused = summary.RowsRefused;
    std::vector<RefusedRow> refusedRows = std::move(summary.Refused);
    const bool ok = CountDutyCycle(std::move(samples), options, name, result, error);
    result.Summary.RowsRefused = refused;
    result.Summary.Refused = std::move(refusedRows);
    result.Summary.Time = time;
    return ok;
}

} // namespace Measurements
