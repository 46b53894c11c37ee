// Writing and reading a project file of 250 systems, the most a project holds.

#include "files/ProjectFile.h"
#include "files/RecoveryCopy.h"
#include "settings/Session.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

class SilentMessages : public MessageService {
public:
    MessageResult Show(MessageKind, const QString&, MessageButtons buttons) override {
        return FirstButton(buttons);
    }
};

std::unique_ptr<Session> FullProject(MessageService& messages) {
    auto session = std::make_unique<Session>(std::make_unique<MemorySettingsStore>(), &messages);
    session->ProjectType = 1;
    session->Project.SetSystemCount(250);
    for (int k = 1; k <= 250; ++k) {
        EnergySystem& s = *session->Project.System(k);
        s.SetSystemName("Supply fan " + std::to_string(k));
        s.SetAppType(k % 3);
        s.SetFlowControl(k % 2);
        s.SetMotorHp(float(5 * (k % 60 + 1)));
        s.SetMotorEfficiency(94.5f);
        s.SetCatalogNumber("VFD-" + std::to_string(k));
        s.SetDriveCost(4200);
        s.SetHoursPerDay(16);
        s.SetDaysPerWeek(5);
        s.SetWeeksPerYear(50);
        s.SetHoursPerYear(8760);
        for (int j = 1; j <= 10; ++j) s.SetPointLabel(j, "P" + std::to_string(j));
    }
    session->ProjectData.UtilityName = QStringLiteral("City Power");
    session->ProjectData.UtilityRateText = QStringLiteral("0.12");
    return session;
}

void BM_FileWrite250(benchmark::State& state) {
    SilentMessages messages;
    auto session = FullProject(messages);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.KRVLEProj"));
    for (auto _ : state)
        if (!WriteProjectFile(*session, path)) state.SkipWithError("write failed");
}
BENCHMARK(BM_FileWrite250)->Unit(benchmark::kMillisecond);

void BM_FileRead250(benchmark::State& state) {
    SilentMessages messages;
    auto session = FullProject(messages);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.KRVLEProj"));
    if (!WriteProjectFile(*session, path)) state.SkipWithError("write failed");
    auto reader = std::make_unique<Session>(std::make_unique<MemorySettingsStore>(), &messages);
    for (auto _ : state) {
        const ReadResult r = ReadProjectFile(*reader, path, ReadMode::Load);
        if (!r.ok) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(r.items);
    }
}
BENCHMARK(BM_FileRead250)->Unit(benchmark::kMillisecond);

// The recovery copy written while the person works: a change each time, so every pass writes.
void BM_RecoveryCopy250(benchmark::State& state) {
    SilentMessages messages;
    auto session = FullProject(messages);
    QTemporaryDir dir;
    Recovery::OwnCopy copy(dir.filePath(QStringLiteral("recovery")));
    float hp = 10;
    for (auto _ : state) {
        session->Project.System(1)->SetMotorHp(hp = hp == 10 ? 20 : 10);
        if (!copy.Write(*session)) state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_RecoveryCopy250)->Unit(benchmark::kMillisecond);

} // namespace
