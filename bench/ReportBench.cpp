// The full energy report (every section and every graph) in every format: a project of 250
// systems, the most a project holds, and to PDF a project of one system. Each reports the bytes
// written (all files of a format that writes one picture per page).

#include "report/ReportContent.h"
#include "report/ReportExport.h"
#include "settings/ProgramSetupSettings.h"
#include "settings/Session.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Fans with outlet dampers or inlet vanes, pumps with throttling valves, cooling towers; every
// system with its own motor, duty cycle and hours, so that every chart differs.
std::unique_ptr<Session> Project(MessageService& messages, int systems) {
    auto session = std::make_unique<Session>(std::make_unique<MemorySettingsStore>(), &messages);
    Load_OPT2(*session);
    session->ProjectActive = true;
    session->ProjectType = systems > 1 ? 1 : 0;
    session->Project.SetSystemCount(systems);
    static const int kTimes[3][10] = {{1, 2, 9, 17, 24, 17, 13, 11, 6, 0},
                                      {5, 10, 15, 20, 20, 10, 10, 5, 5, 0},
                                      {0, 10, 20, 30, 20, 10, 5, 5, 0, 0}};
    for (int k = 1; k <= systems; ++k) {
        EnergySystem& s = *session->Project.System(k);
        s.SetSystemName("System " + std::to_string(k));
        s.SetAppType(k % 3);
        s.SetFlowControl(k % 2);
        s.SetMotorHp(float(5 * (k % 60 + 1)));
        s.SetMotorEfficiency(94.5f);
        s.SetDriveCost(float(1500 + 40 * (k % 60)));
        s.SetInstallCost(800);
        s.SetQuantity(uint16_t(1 + k % 3));
        s.SetIncentive(20);
        s.SetIncentiveOneTime(uint16_t(k % 2));
        s.SetHoursMode(uint16_t(k % 4 == 0 ? 1 : 0));
        s.SetHoursPerDay(16);
        s.SetDaysPerWeek(5);
        s.SetWeeksPerYear(50);
        s.SetHoursPerYear(6000);
        for (int j = 1; j <= 10; ++j) {
            s.SetFlowPercent(j, uint16_t(110 - 10 * j));
            s.SetTimePercent(j, uint16_t(kTimes[k % 3][j - 1]));
            s.SetUseAltRate(j, j > 7);
        }
    }
    session->ProjectData.ProjectName = QStringLiteral("Benchmark Plant");
    session->ProjectData.Contact = QStringLiteral("J. Smith");
    session->ProjectData.City = QStringLiteral("Springfield");
    session->ProjectData.UtilityName = QStringLiteral("City Power");
    session->ProjectData.UtilityRateText = QStringLiteral("0.12");
    session->ProjectData.AltRateText = QStringLiteral("0.08");
    session->ProjectData.DemandChargeText = QStringLiteral("9.50");
    return session;
}

void ReportTo(benchmark::State& state, int systems, ExportFormat format, const char* name) {
    ScriptedMessageService messages;
    auto session = Project(messages, systems);
    QTemporaryDir dir;
    int pages = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        ReportSource source(*session, ReportOptions::Full());
        ExportRequest request;
        request.Format = format;
        request.Path = dir.filePath(QString::fromLatin1(name));
        request.AskBeforeOverwrite = false;
        request.Progress = [&pages](int done, int) {
            pages = done;
            return true;
        };
        const ExportResult result = ExportReport(source, request, messages);
        if (!result.Ok()) state.SkipWithError("the report was not written");
        state.PauseTiming();
        bytes = 0;
        for (const QString& file : result.Files) bytes += QFileInfo(file).size();
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
    state.counters["bytes"] = double(bytes);
}

void BM_Report250Pdf(benchmark::State& state) {
    ReportTo(state, 250, ExportFormat::Pdf, "report.pdf");
}
BENCHMARK(BM_Report250Pdf)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void BM_Report1Pdf(benchmark::State& state) {
    ReportTo(state, 1, ExportFormat::Pdf, "report.pdf");
}
BENCHMARK(BM_Report1Pdf)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Report250Html(benchmark::State& state) {
    ReportTo(state, 250, ExportFormat::Html, "report.html");
}
BENCHMARK(BM_Report250Html)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void BM_Report250Rtf(benchmark::State& state) {
    ReportTo(state, 250, ExportFormat::Rtf, "report.rtf");
}
BENCHMARK(BM_Report250Rtf)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void BM_Report250Tiff(benchmark::State& state) {
    ReportTo(state, 250, ExportFormat::Tiff, "report.tif");
}
BENCHMARK(BM_Report250Tiff)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void BM_Report250Gif(benchmark::State& state) {
    ReportTo(state, 250, ExportFormat::Gif, "report.gif");
}
BENCHMARK(BM_Report250Gif)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void BM_Report250Jpeg(benchmark::State& state) {
    ReportTo(state, 250, ExportFormat::Jpeg, "report.jpg");
}
BENCHMARK(BM_Report250Jpeg)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void BM_Report250Bmp(benchmark::State& state) {
    ReportTo(state, 250, ExportFormat::Bmp, "report.bmp");
}
BENCHMARK(BM_Report250Bmp)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

} // namespace
