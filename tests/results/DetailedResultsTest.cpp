// The detailed estimate in the results sheets: added after the standard columns and rows, the
// standard ones untouched, the figures those of the engine.
#include "results/DetailedResults.h"
#include "results/ChartData.h"
#include "results/ResultsWorkbook.h"

#include "engine/DetailedEstimate.h"
#include "files/ProjectFileOpen.h"
#include "settings/ProgramSetupSettings.h"
#include "settings/Session.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

class DetailedSheets : public ::testing::Test {
protected:
    DetailedSheets() : session(std::make_unique<MemorySettingsStore>(), &messages) {
        Load_OPT2(session);
        const QString file =
            QDir(QStringLiteral(VANTORO_TEST_DATA_DIR)).filePath(QStringLiteral("three_systems.KRVLEProj"));
        EXPECT_TRUE(OpenProject(session, file).ok);
    }

    static bool SameCells(const std::vector<SheetCell>& a, const std::vector<SheetCell>& b, size_t count) {
        if (a.size() < count || b.size() < count) return false;
        for (size_t i = 0; i < count; ++i)
            if (a[i].IsNumber != b[i].IsNumber || a[i].Number != b[i].Number || a[i].Text != b[i].Text)
                return false;
        return true;
    }

    ScriptedMessageService messages;
    Session session;
};

TEST_F(DetailedSheets, AddedAfterTheStandardOnesWhichStayAsTheyAre) {
    const ResultsSheets off = BuildResultsSheets(session);
    session.Settings.Detailed = {true, true};
    const ResultsSheets on = BuildResultsSheets(session);

    for (const auto& [standard, detailed, added] : {std::tuple{&off.Systems, &on.Systems, size_t(8)},
                                                    std::tuple{&off.DutyPoints, &on.DutyPoints, size_t(4)}}) {
        ASSERT_EQ(standard->Rows.size(), detailed->Rows.size());
        for (size_t r = 0; r < standard->Rows.size(); ++r) {
            EXPECT_EQ(detailed->Rows[r].size(), standard->Rows[r].size() + added) << r;
            EXPECT_TRUE(SameCells(standard->Rows[r], detailed->Rows[r], standard->Rows[r].size())) << r;
        }
    }
    // The project sheet: every standard row, then a blank row and the detailed block.
    ASSERT_GT(on.Project.Rows.size(), off.Project.Rows.size());
    for (size_t r = 0; r < off.Project.Rows.size(); ++r)
        EXPECT_TRUE(SameCells(off.Project.Rows[r], on.Project.Rows[r], off.Project.Rows[r].size())) << r;
    EXPECT_EQ(on.Project.Rows[off.Project.Rows.size() + 1][0].Text, QStringLiteral("Detailed estimate"));

    // The first system in tree order: its detailed energy saved is the engine's.
    const int first = session.SystemDisplayOrder.front();
    const Energy::Detailed::SystemResult r =
        Energy::Detailed::EstimateSystem(*session.Project.System(first), session.Settings.Detailed);
    const size_t column = off.Systems.Rows[0].size() + 1; // after "Detailed drive energy"
    EXPECT_EQ(on.Systems.Rows[0][column].Text, QStringLiteral("Detailed energy saved (kWh/year)"));
    EXPECT_EQ(on.Systems.Rows[1][column].Number, r.EnergySavings);
    // Duty points: the first point's detailed input power.
    const size_t kw = off.DutyPoints.Rows[0].size() + 2;
    EXPECT_EQ(on.DutyPoints.Rows[1][kw].Number, r.InputKw[0]);
}

TEST_F(DetailedSheets, TheSummaryLineNamesTheSavingsAndHowFarBelow) {
    session.Settings.Detailed = {true, false};
    session.Separators = Parameters::NumberSeparators{",", "."};
    const QString line = DetailedSummaryLine(session);
    EXPECT_TRUE(line.startsWith(QStringLiteral("Detailed estimate: "))) << line.toStdString();
    EXPECT_TRUE(line.endsWith(QStringLiteral(" % below the standard estimate"))) << line.toStdString();
    // With the user's decimal comma.
    EXPECT_TRUE(line.contains(QLatin1Char(','))) << line.toStdString();
}

// The power and energy charts gain a line of the detailed drive over the standard bars; off, they
// are as they were.
TEST_F(DetailedSheets, ChartsGainTheDetailedDriveLine) {
    const int k = session.SystemDisplayOrder.empty() ? 1 : session.SystemDisplayOrder.front();
    const SystemCharts off = Load_System_Charts(session, k);
    session.Settings.Detailed = {true, true};
    const SystemCharts on = Load_System_Charts(session, k);
    SystemAnalysis& s = *session.Project.System(k);
    const Energy::Detailed::SystemResult r = Energy::Detailed::EstimateSystem(s, session.Settings.Detailed);
    for (const auto& [standard, detailed] :
         {std::pair{&off.Power, &on.Power}, std::pair{&off.Energy, &on.Energy}}) {
        ASSERT_EQ(standard->Series.size(), 2u);
        ASSERT_EQ(detailed->Series.size(), 3u);
        EXPECT_EQ(detailed->Series[2].Title, QStringLiteral("Drive (detailed)"));
        EXPECT_EQ(detailed->Series[2].Points.size(), detailed->Series[1].Points.size());
        for (size_t i = 0; i < 2; ++i)
            EXPECT_EQ(detailed->Series[i].Points.size(), standard->Series[i].Points.size());
    }
    // The first bar's power: the detailed kW of the first row of that flow, all units.
    const ChartPoint first = on.Power.Series[2].Points.front();
    int row = 1;
    while (s.FlowPercent(row) != first.X) ++row;
    EXPECT_DOUBLE_EQ(first.Y * on.Power.Divisor, r.InputKw[size_t(row - 1)] * s.Quantity());
    EXPECT_GE(on.Power.LeftAxis.Maximum, first.Y);
    EXPECT_EQ(off.Savings.Series.size(), on.Savings.Series.size());
}

} // namespace
