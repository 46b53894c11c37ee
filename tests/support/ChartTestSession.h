#pragma once

#include "results/ChartData.h"
#include "support/WorkedExample.h"

#include "settings/ProgramSetupSettings.h"
#include "settings/Session.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>

// Readable QString values in failure messages.
static inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

inline QString Q(const char* text) {
    return QString::fromUtf8(text);
}

// A session with the factory settings and curves, "." and "," as the user's separators, and
// system 1 as a 20 HP fan with an outlet damper running all year on the fan's default duty cycle
// (whose last point, 10 % flow, has 0 % time).
class ChartSession : public ::testing::Test {
protected:
    ChartSession() : session_(std::make_unique<MemorySettingsStore>(), &messages_) {
        Load_OPT2(session_);
        session_.Separators = Parameters::NumberSeparators{};
        session_.Project.SetSystemCount(1);
        MakeWorkedExampleFan(Fan());
    }

    SystemAnalysis& Fan() { return *session_.Project.System(1); }

    // The ten duty points; a 0 in either row leaves the point out.
    void SetDutyCycle(const std::array<int, 10>& flows, const std::array<int, 10>& times) {
        for (int j = 1; j <= 10; ++j) {
            Fan().SetFlowPercent(j, uint16_t(flows[size_t(j - 1)]));
            Fan().SetTimePercent(j, uint16_t(times[size_t(j - 1)]));
        }
    }

    // The charts as the results page loads them: after the system was reloaded.
    SystemCharts Charts() {
        session_.Project.ReloadSystem(1);
        return Load_System_Charts(session_, 1);
    }

    ScriptedMessageService messages_;
    Session session_;
};
