// Step 4's "Life-Cycle Economics": the worked example fan's life-cycle figures on the estimation
// overview and its system calculation, with the chart of the project's discounted cash flow.
#include "ProjectFormFixture.h"

#include "editing/FormHelpers.h"
#include "results/ListItems.h"
#include "results/ResultsFormat.h"
#include "settings/ProgramSetupSettings.h"

#include <QChart>
#include <QChartView>

#include <cmath>

namespace {

class LifeCycleGroupTest : public ProjectFormTest {
protected:
    void OnStep4() {
        StartProject(atFan);
        Click("Continue");
        Click("Continue");
        Choose("FanFlowControl",
               IndexOfItemData(FanFlowControlItems(CustomMethodNames(*session)), fcOutletDamper));
        Click("Continue");
        ASSERT_EQ(Page(), "Step4");
    }
};

TEST_F(LifeCycleGroupTest, TheOverviewAndTheSystemShowTheFigures) {
    session->Economics.Project = Economics::Settings{}; // 15 years, 5 %, 2 %
    OnStep4();
    // The fan saves its cost savings every year from a drive of 3,000: NPV = S UPV*(15, 5 %, 2 %) - 3,000.
    const double savings = session->Project.System(1)->CostSavings(3);
    const double npv = savings * 11.988886794551572 - 3000;
    const std::string npvText = CurrencyText(QStringLiteral("$"), npv, session->Separators).toStdString();
    EXPECT_EQ(Text("LifeCycleNpv3"), npvText);
    // Paid back within year 1: 3,000 of its discounted 6,776.
    const double payback = 3000 / (savings * 1.02 / 1.05);
    EXPECT_EQ(Text("LifeCyclePayback3"), QStringLiteral("%1 Years").arg(payback, 0, 'f', 2).toStdString());
    EXPECT_EQ(Text("LifeCycleSir3"), QStringLiteral("%1").arg((npv + 3000) / 3000, 0, 'f', 2).toStdString());
    EXPECT_TRUE(QString::fromStdString(Text("LifeCycleIrr3")).endsWith(QStringLiteral(" %")));
    EXPECT_EQ(Text("LifeCycleRates3"),
              "15 years at 5 % discount, 2 % energy price escalation a year (real rates)");

    // The chart: the balance, the 0 line and the payback marked.
    QChart* chart = Find<QChartView>("chtLifeCycle")->chart();
    ASSERT_NE(chart, nullptr);
    QStringList names;
    for (QAbstractSeries* s : chart->series()) names << s->name();
    EXPECT_TRUE(names.contains(QStringLiteral("Discounted payback: %1 Years").arg(payback, 0, 'f', 2)))
        << names.join(QLatin1Char('|')).toStdString();

    // One system of quantity 1: the system calculation shows the same figures.
    Click("BitBtn12");
    EXPECT_EQ(Text("LifeCycleNpv"), npvText);
    EXPECT_EQ(Text("LifeCyclePayback"), Text("LifeCyclePayback3"));
    EXPECT_EQ(Text("LifeCycleIrr"), Text("LifeCycleIrr3"));
}

TEST_F(LifeCycleGroupTest, AProjectThatNeverPaysBackSaysSo) {
    Economics::Settings s;
    s.PeriodYears = 1;
    s.MaintenanceChange = 1e6; // upkeep far beyond the savings
    session->Economics.Project = s;
    OnStep4();
    EXPECT_EQ(Text("LifeCyclePayback3"), "beyond the period");
    EXPECT_EQ(Text("LifeCycleIrr3"), "none");
    QStringList names;
    for (QAbstractSeries* series : Find<QChartView>("chtLifeCycle")->chart()->series())
        names << series->name();
    EXPECT_FALSE(names.join(QLatin1Char('|')).contains(QStringLiteral("Discounted payback")));
}

} // namespace
