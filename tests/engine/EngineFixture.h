#pragma once

#include "engine/Default.h"
#include "engine/DefaultCurves.h"
#include "engine/KelEnergy.h"
#include "support/WorkedExample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

// A project at its start-up state with the factory curves loaded, as the program has it before
// any stored settings differ from the factory ones.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        KelEnergy::ApplyStartupDefaults(project);
        project.SetCo2FactorCoal(0.705);
        ASSERT_TRUE(params.InitParameters([](const std::string& m) { FAIL() << m; }));
        for (int type : Default::kLoadOrder)
            ASSERT_TRUE(Default::ApplyEfficiency(Curves(), type, Default::esFactory));
    }

    Default::TEfficiencyContext Curves() { return {&project, &params, nullptr, nullptr, {}}; }

    // The 20 HP fan with an outlet damper of the worked example, as system k.
    TKelEnergySystemAnalysis& AddWorkedExampleFan(int k = 1) {
        if (project.SystemCount() < k) project.SetSystemCount(k);
        TKelEnergySystemAnalysis& s = *project.System(k);
        MakeWorkedExampleFan(s);
        project.ReloadSystem(k);
        return s;
    }

    static double Cents(double v) { return std::round(v * 100.0) / 100.0; }

    TKelEnergyProjectAnalysis project;
    Default::TDefaultParameters params;
};
