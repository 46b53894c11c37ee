// A trend log of one million one-minute rows (nearly two years) counted into a duty cycle: the time
// a person waits after dropping such a file, and the peak memory the import leaves on the process.

#include "measurements/DutyCycleImport.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>

namespace {

constexpr int kRows = 1000000;

// "2024-01-01 00:00:00,55.3": a flow that wanders over the day, stopped for a few hours a week.
QString WriteLog(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("trend-1m.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    QByteArray text = "Timestamp,Flow\n";
    char line[64];
    int year = 2024, month = 1, day = 1;
    static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int i = 0; i < kRows; ++i) {
        const int minuteOfDay = i % 1440;
        if (i > 0 && minuteOfDay == 0 && ++day > kDays[month - 1] - (month == 2 && year % 4 != 0)) {
            day = 1;
            if (++month > 12) month = 1, ++year;
        }
        const int weekMinute = i % (7 * 1440);
        const double flow = weekMinute < 300 ? 0.0 : 35.0 + (minuteOfDay * 37 % 600) / 10.0;
        const int n = std::snprintf(line, sizeof line, "%04d-%02d-%02d %02d:%02d:00,%.1f\n", year, month, day,
                                    minuteOfDay / 60, minuteOfDay % 60, flow);
        text.append(line, n);
        if (text.size() > (1 << 20)) {
            file.write(text);
            text.clear();
        }
    }
    file.write(text);
    return path;
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

void BM_DutyCycleImport1M(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = WriteLog(dir);
    Measurements::DutyImportOptions options;
    options.TimeColumn = QStringLiteral("Timestamp");
    options.ValueColumn = QStringLiteral("Flow");
    const double before = PeakMegabytes();
    for (auto _ : state) {
        Measurements::LogPreview preview;
        Measurements::LogError error;
        Measurements::DutyCycleResult result;
        bool cancelled = false;
        if (!Measurements::PreviewLog(path, {}, preview, error) ||
            !Measurements::ImportDutyCycle(path, preview, options, {}, result, cancelled, error)) {
            state.SkipWithError(error.Message.toStdString().c_str());
            break;
        }
        if (result.Summary.RowsRead != kRows) state.SkipWithError("not every row was read");
        benchmark::DoNotOptimize(result.Shares);
    }
    state.counters["rows"] = kRows;
    state.counters["peak_MB"] = PeakMegabytes();
    state.counters["peak_before_MB"] = before;
}
BENCHMARK(BM_DutyCycleImport1M)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
