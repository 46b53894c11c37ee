#pragma once

#include "engine/EnergyModel.h"
#include "engine/FlowControlCurves.h"
#include "engine/ParameterRegistry.h"
#include "support/WorkedExample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

// A project at its start-up state with the factory curves loaded, as the program has it before
// any stored settings differ from the factory ones.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Energy::ApplyStartupDefaults(project);
        project.SetCo2FactorCoal(0.705);
        ASSERT_TRUE(params.InitParameters([](const std::string& m) { FAIL() << m; }));
        for (int type : Parameters::kLoadOrder)
            ASSERT_TRUE(Parameters::ApplyEfficiency(Curves(), type, Parameters::CurveApply::FromFactory));
    }

    Parameters::EfficiencyContext Curves() { return {&project, &params, nullptr, nullptr, {}}; }

    // The 20 HP fan with an outlet damper of the worked example, as system k.
    SystemAnalysis& AddWorkedExampleFan(int k = 1) {
        if (project.SystemCount() < k) project.SetSystemCount(k);
        SystemAnalysis& s = *project.System(k);
        MakeWorkedExampleFan(s);
        project.ReloadSystem(k);
        return s;
    }

    static double Cents(double v) { return std::round(v * 100.0) / 100.0; }

    ProjectAnalysis project;
    Parameters::ParameterRegistry params;
};
