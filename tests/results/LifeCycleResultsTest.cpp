// The life-cycle figures as the results show them: per system and for the project with the values
// in force, their texts, the chart with the payback marked, and their place in the workbook.
#include "results/LifeCycleResults.h"

#include "files/ProjectFileOpen.h"
#include "settings/ProgramSetupSettings.h"
#include "settings/Session.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

QString Q(const char* text) {
    return QString::fromUtf8(text);
}

class LifeCycle : public ::testing::Test {
protected:
    LifeCycle() : session_(std::make_unique<MemorySettingsStore>(), &messages_) {
        Load_OPT2(session_);
        const OpenResult opened =
            OpenProject(session_, QDir(Q(VANTORO_TEST_DATA_DIR)).filePath(Q("three_systems.KRVLEProj")));
        EXPECT_TRUE(opened.ok) << opened.message.toStdString();
        CalculateProjectResults(session_);
    }

    static int ColumnOf(const ResultsSheet& sheet, const QString& header) {
        for (size_t c = 0; c < sheet.Rows[0].size(); ++c)
            if (sheet.Rows[0][c].Text == header) return int(c);
        ADD_FAILURE() << "no column " << header.toStdString();
        return 0;
    }

    ScriptedMessageService messages_;
    Session session_;
};

// The project's cash flow is its systems' and its rebate: with nothing discounted the project's NPV
// over five years is the five-year table's net total.
TEST_F(LifeCycle, TheProjectsFiguresFollowTheValuesInForce) {
    session_.Project.SetCumulativePayback(false);
    Economics::Settings flat;
    flat.PeriodYears = 5;
    flat.DiscountRate = 0;
    flat.Escalation = 0;
    session_.Economics.Project = flat;
    EXPECT_NEAR(ProjectLifeCycle(session_).NetPresentValue, session_.Project.NetByYear(3, 7), 1e-6);
    LifeCycleResults r = CalculateLifeCycle(session_);
    EXPECT_TRUE(r.ProjectValues);
    EXPECT_EQ(r.Used, flat);
    ASSERT_EQ(r.Systems.size(), 3u);
    for (int k = 1; k <= 3; ++k)
        EXPECT_NEAR(r.Systems[size_t(k - 1)].NetPresentValue, session_.Project.System(k)->NetByYearQty(3, 7),
                    1e-6)
            << k;

    // Without values of its own the project follows Program Setup.
    session_.Economics.Project.reset();
    session_.Economics.Program.PeriodYears = 30;
    r = CalculateLifeCycle(session_);
    EXPECT_FALSE(r.ProjectValues);
    EXPECT_EQ(r.Used.PeriodYears, 30);
    EXPECT_EQ(r.Project.Years.size(), 31u);
}

TEST(LifeCycleTexts, FiguresAndTheWordsForNone) {
    const Parameters::NumberSeparators comma{",", "."};
    EXPECT_EQ(InternalRateText(0.123456, comma), Q("12,35 %"));
    EXPECT_EQ(InternalRateText(-0.034, Parameters::NumberSeparators{}), Q("-3.40 %"));
    EXPECT_EQ(InternalRateText(std::nullopt, comma), Q("none"));
    EXPECT_EQ(DiscountedPaybackText(5.3321, comma), Q("5,33 Years"));
    EXPECT_EQ(DiscountedPaybackText(std::nullopt, comma), Q("beyond the period"));
    EXPECT_EQ(SirText(2.4354, comma), Q("2,44"));
    EXPECT_EQ(SirText(std::nullopt, comma), Q("none"));
    Economics::Settings s;
    s.DiscountRate = 0.075;
    s.Basis = Economics::RateBasis::Nominal;
    EXPECT_EQ(RatesText(s, comma),
              Q("15 years at 7,5 % discount, 2 % energy price escalation a year (nominal rates)"));
}

TEST_F(LifeCycle, TheChartMarksThePaybackYear) {
    Economics::CashFlowBasis b;
    b.Investment = 13000;
    b.OneTimeRebates = 1000;
    b.EnergySavings = 2500;
    b.DemandSavings = 300;
    b.Maintenance = 100;
    const Economics::Figures paid = Economics::Evaluate(b, Economics::Settings{});
    const ChartData chart = LifeCycleChart(paid, Q("Plant"), session_);
    ASSERT_EQ(chart.Series.size(), 3u);
    ASSERT_EQ(chart.Series[0].Points.size(), 16u);
    for (size_t t = 0; t < 16; ++t)
        EXPECT_EQ(chart.Series[0].Points[t].Y, paid.Years[t].CumulativeDiscounted);
    const ChartSeries& mark = chart.Series[2];
    ASSERT_EQ(mark.Points.size(), 2u);
    EXPECT_NEAR(mark.Points[0].X, 5.3321341365, 1e-9);
    EXPECT_EQ(mark.Points[1].X, mark.Points[0].X);
    EXPECT_EQ(mark.Points[0].Y, chart.LeftAxis.Minimum);
    EXPECT_EQ(mark.Points[1].Y, chart.LeftAxis.Maximum);
    EXPECT_EQ(mark.Title, Q("Discounted payback: 5.33 Years"));
    // Every point inside the axis.
    EXPECT_LE(chart.LeftAxis.Minimum, -12000);
    EXPECT_GE(chart.LeftAxis.Maximum, 17225.68);
    EXPECT_EQ(chart.BottomAxis.Maximum, 15);

    b.EnergySavings = 100;
    const ChartData never =
        LifeCycleChart(Economics::Evaluate(b, Economics::Settings{}), Q("Plant"), session_);
    EXPECT_EQ(never.Series.size(), 2u); // nothing to mark
}

TEST_F(LifeCycle, TheWorkbookCarriesTheFigures) {
    const ResultsSheets sheets = BuildResultsSheets(session_);
    const ResultsSheet& systems = sheets.Systems;
    const int npv =
        ColumnOf(systems, Q("Life-cycle NPV ($)").replace(Q("$"), session_.Settings.CurrencySymbol));
    const int irr = ColumnOf(systems, Q("IRR (%)"));
    const int payback = ColumnOf(systems, Q("Discounted payback (years)"));
    const int sir = ColumnOf(systems, Q("SIR"));
    EXPECT_EQ(sir, int(systems.Rows[0].size()) - 1); // at the end: every earlier column where it was
    for (size_t row = 1; row < systems.Rows.size(); ++row) {
        const int k = session_.SystemDisplayOrder[row - 1];
        const Economics::Figures f = SystemLifeCycle(session_, k);
        const auto& cells = systems.Rows[row];
        EXPECT_EQ(cells[size_t(npv)].Number, f.NetPresentValue) << k;
        if (f.InternalRate) {
            EXPECT_EQ(cells[size_t(irr)].Number, *f.InternalRate * 100) << k;
        } else {
            EXPECT_EQ(cells[size_t(irr)].Text, Q("none")) << k;
        }
        if (f.DiscountedPayback) {
            EXPECT_EQ(cells[size_t(payback)].Number, *f.DiscountedPayback) << k;
        } else {
            EXPECT_EQ(cells[size_t(payback)].Text, Q("beyond the period")) << k;
        }
    }

    const ResultsSheet& economics = sheets.Economics;
    EXPECT_EQ(economics.Name, Q("Economics"));
    EXPECT_EQ(economics.Rows[0][1].Number, 15);
    EXPECT_EQ(economics.Rows[1][1].Number, 5);
    EXPECT_EQ(economics.Rows[2][1].Number, 2);
    EXPECT_EQ(economics.Rows[4][1].Text, Q("real"));
    EXPECT_EQ(economics.Rows[5][1].Text, Q("Program Setup"));
    const Economics::Figures project = ProjectLifeCycle(session_);
    bool found = false;
    for (const auto& row : economics.Rows)
        if (row.size() > 2 && row[1].Text == Q("Project")) {
            found = true;
            EXPECT_EQ(row[2].Number, project.NetPresentValue);
        }
    EXPECT_TRUE(found);
    // The yearly table closes the sheet: years 0..15, the last balance the NPV.
    EXPECT_EQ(economics.Rows.back()[0].Number, 15);
    EXPECT_EQ(economics.Rows.back()[6].Number, project.NetPresentValue);
}

} // namespace
