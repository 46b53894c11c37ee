// Filling Step 4 of the project form for one system: the calculation, every results label and the
// chart data, as a step change or a selected system asks for it. And the system list of a project of
// 250 systems: loading its tree, adding the 250th system, removing the first.

#include "editing/ProjectForm.h"
#include "editing/ProjectOverview.h"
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

// A multi-system project of `count` systems (fans, pumps and cooling towers in turn) in the form,
// shown on Step 3.
class BigProject {
public:
    explicit BigProject(int count) : session(std::make_unique<MemorySettingsStore>(), &messages) {
        Load_OPT2(session);
        session.ProjectActive = true;
        session.ProjectType = 1;
        session.ProjectReopened = true;
        session.Project.SetSystemCount(count);
        for (int k = 1; k <= count; ++k) {
            SystemAnalysis& s = *session.Project.System(k);
            Energy::ApplyNewSystemDefaults(s);
            s.SetAppType(k % 3);
            s.SetMotorPower(float(5 + k % 40), false);
        }
        form = std::make_unique<ProjectForm>(session);
        form->RunModal = [](QDialog& d) {
            d.show();
            return 0;
        };
        form->ShowModal();
        form->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(2);
    }
    ~BigProject() { session.ProjectModified = false; }

    ScriptedMessageService messages; // answers every question with its first button: Yes
    Session session;
    std::unique_ptr<ProjectForm> form;
};

void BM_TreeLoad250(benchmark::State& state) {
    BigProject p(250);
    for (auto _ : state) {
        p.form->Overview().LoadSystemTree();
        benchmark::DoNotOptimize(p.session.CurrentSystem);
    }
}
BENCHMARK(BM_TreeLoad250)->Unit(benchmark::kMillisecond);

void BM_AddSystem250(benchmark::State& state) {
    BigProject p(249);
    for (auto _ : state) {
        if (!p.form->AddSystem()) state.SkipWithError("the 250th system was refused");
        benchmark::DoNotOptimize(p.session.CurrentSystem);
        state.PauseTiming();
        p.session.Project.SetSystemCount(249);
        p.form->Overview().LoadSystemTree();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddSystem250)->Unit(benchmark::kMillisecond);

void BM_RemoveFirstOf250(benchmark::State& state) {
    BigProject p(250);
    for (auto _ : state) {
        state.PauseTiming();
        p.session.Project.SetSystemCount(250);
        p.form->Overview().LoadSystemTree();
        p.form->Overview().SelectSystemNode(1);
        state.ResumeTiming();
        p.form->RemoveSystem();
        if (p.session.SystemCount() != 249) state.SkipWithError("system 1 was not removed");
    }
}
BENCHMARK(BM_RemoveFirstOf250)->Unit(benchmark::kMillisecond);

} // namespace
