// Start-up of the desktop program up to the main window on screen (offscreen platform).
#include "settings/Session.h"
#include "shell/MainWindow.h"
#include "shell/SplashScreen.h"
#include "shell/Startup.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_Startup(benchmark::State& state) {
    for (auto _ : state) {
        ScriptedMessageService messages;
        auto store = std::make_unique<MemorySettingsStore>();
        store->Write(QStringLiteral("PROGRAM"), QStringLiteral("KRVLVNT_32_1"), QStringLiteral("0"));
        Session session(std::move(store), &messages);
        session.Settings.ProgramFolder = QCoreApplication::applicationDirPath();
        auto* splash = new SplashScreen;
        splash->show();
        ShellForms forms(session);
        forms.Form1().SetSplash(splash);
        forms.Form1().show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(forms.Form1().isVisible());
        delete splash;
    }
}
BENCHMARK(BM_Startup)->Unit(benchmark::kMillisecond);

} // namespace
