// Filling Step 4 of the project form for one system: the calculation, every results label and the
// chart data, as a step change or a selected system asks for it.

#include "editing/ProjectForm.h"
#include "settings/ProgramSetupSettings.h"
#include "settings/Session.h"

#include <QApplication>
#include <QTabWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// With `shown`, the form is on screen on Step 4, so the fill also draws the overview's payback chart.
void FillStep4(benchmark::State& state, bool shown) {
    ScriptedMessageService messages;
    Session session(std::make_unique<MemorySettingsStore>(), &messages);
    Load_OPT2(session);
    session.ProjectActive = true;
    session.ProjectType = 0;
    ProjectForm form(session);
    // A 40 HP pump with a throttling valve on the pump's duty cycle, the form's defaults otherwise.
    form.System().Set_Application_Type(1);
    session.Params.SetParamValue(8, 40);
    form.Edits().Set_Fields(0);
    form.CommitProjectData();
    if (shown) {
        form.RunModal = [](QDialog& d) {
            d.show();
            return 0;
        };
        form.ShowModal();
        form.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(3);
    }
    SystemAnalysis& system = *session.Project.System(1);
    for (auto _ : state) {
        // A changed input makes the calculation start from nothing again.
        system.SetMotorEfficiency(system.MotorEfficiency() == 94.5f ? 94.6f : 94.5f);
        form.System().Calculate_Single_System(1, 0);
        benchmark::DoNotOptimize(form.Estimation().Results().Texts.size());
    }
    session.ProjectModified = false;
}

void BM_FillStep4(benchmark::State& state) {
    FillStep4(state, false);
}
BENCHMARK(BM_FillStep4)->Unit(benchmark::kMillisecond);

void BM_FillStep4Shown(benchmark::State& state) {
    FillStep4(state, true);
}
BENCHMARK(BM_FillStep4Shown)->Unit(benchmark::kMillisecond);

} // namespace
