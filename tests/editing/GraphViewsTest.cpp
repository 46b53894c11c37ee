// The options under the form's charts, and the report's charts drawn with them.
#include "ProjectFormFixture.h"

#include "report/ChartPictures.h"
#include "report/ReportContent.h"
#include "report/ReportOptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

namespace {

const char* const kValueLists[] = {"DutyCycleValue",     "PaybackValues",       "PowerRequiredValues",
                                   "AnnualEnergyValues", "EnergySavingsValues", "AnnualCo2Values",
                                   "PaybackVal2"};

// The names of the series whose value marks a chart shows.
std::vector<std::string> MarkedSeries(const ChartData& chart) {
    std::vector<std::string> names;
    for (const ChartSeries& s : chart.Series)
        if (s.ShowValues) names.push_back(s.Name.toStdString());
    return names;
}

const ChartSeries& SeriesNamed(const ChartData& chart, const char* name) {
    const auto it = std::find_if(chart.Series.begin(), chart.Series.end(),
                                 [name](const ChartSeries& s) { return s.Name == QLatin1String(name); });
    static const ChartSeries kNone;
    EXPECT_NE(it, chart.Series.end()) << name;
    return it == chart.Series.end() ? kNone : *it;
}

QString ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class GraphViewsTest : public ProjectFormTest {
protected:
    // A multi-system project with one fan, added as a person adds it, on Step 4.
    void OneFanProject() {
        StartMultiProject();
        Click("Add");
        Choose("AppType", 0);
        Enter("SystemIndentification", QStringLiteral("Supply fan"));
        Enter("A108", QStringLiteral("20"));
        Click("bibAddSystem");
        ASSERT_EQ(session->SystemCount(), 1);
        ClickTab(4);
        ASSERT_EQ(Page(), "Step4");
    }

    // Picks an item with the keyboard, as a person does.
    void Pick(const char* list, int item) {
        auto* box = Find<QComboBox>(list);
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < item; ++i) QTest::keyClick(box, Qt::Key_Down);
        ASSERT_EQ(box->currentIndex(), item) << list;
    }

    void ShowGraphTab(const char* page) {
        auto* tabs = Find<QTabWidget>("GraphControl");
        const int index = tabs->indexOf(Find(page));
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
        ASSERT_EQ(tabs->currentIndex(), index);
    }

    // The report's charts of the first record and the project's payback.
    SystemCharts ReportCharts() {
        ReportSource source(*session, ReportOptions::Full());
        SystemCharts charts = source.Load_Report_System(0).Charts;
        charts.ProjectPayback = source.ProjectPayback();
        return charts;
    }
};

TEST_F(GraphViewsTest, ShowValuesBoxesStartWithNoItemChosen) {
    OneFanProject();
    for (const char* list : kValueLists) {
        EXPECT_EQ(Find<QComboBox>(list)->currentIndex(), -1) << list;
        EXPECT_EQ(Text(list), "") << list;
    }
    EXPECT_EQ(Text("YearsCombo"), "5 Years");
    EXPECT_EQ(Text("YearsCombo2"), "5 Years");

    // Nothing chosen: the report's charts show no value marks and the full five years.
    const SystemCharts charts = ReportCharts();
    for (int graph = kFirstGraph; graph <= kLastGraph; ++graph)
        EXPECT_TRUE(MarkedSeries(*ChartOfGraph(charts, graph)).empty()) << graph;
    EXPECT_EQ(charts.Payback.BottomAxis.Maximum, 5);
    EXPECT_EQ(charts.ProjectPayback.BottomAxis.Maximum, 5);
}

TEST_F(GraphViewsTest, TheReportDrawsItsChartsAsTheFormShowsThem) {
    OneFanProject();
    Click("BitBtn14");
    ASSERT_TRUE(Shown("GraphPanel2"));
    Pick("YearsCombo2", 1); // "2 Years"
    Pick("PaybackVal2", 1);
    Click("BitBtn1");
    Click("BitBtn12");
    Click("BitBtn8");
    ASSERT_TRUE(Shown("GraphPanel"));
    Pick("YearsCombo", 2); // "3 Years"
    Pick("PaybackValues", 1);
    ShowGraphTab("tasGrph_Syst_PowrRequ");
    Pick("PowerRequiredValues", 1); // the drive
    ShowGraphTab("tasGrph_Syst_AnnuCo2Emis");
    Pick("AnnualCo2Values", 2); // the present control
    ShowGraphTab("tasGrph_Syst_DutyCycl");
    Pick("DutyCycleValue", 0); // "None", chosen
    Click("BitBtn5");

    // Shown again, the years boxes read "5 Years" while the charts keep the years chosen.
    Reenter();
    EXPECT_EQ(Text("YearsCombo"), "5 Years");
    EXPECT_EQ(Text("YearsCombo2"), "5 Years");

    const SystemCharts charts = ReportCharts();
    struct Case {
        int graph;
        std::vector<std::string> marked;
    };
    const Case cases[] = {{1, {"PaybackChart"}},
                          {2, {}},
                          {3, {"PowerRequired_Drive"}},
                          {4, {}},
                          {5, {"Co2_Required_Anu_Compare"}},
                          {6, {}},
                          {7, {"PaybackChart2Total"}}};
    for (const Case& c : cases) EXPECT_EQ(MarkedSeries(*ChartOfGraph(charts, c.graph)), c.marked) << c.graph;
    EXPECT_EQ(charts.Payback.BottomAxis.Maximum, 3);
    EXPECT_EQ(charts.ProjectPayback.BottomAxis.Maximum, 2);

    // The pictures: the payback's marks for years 0 to 3 and none beyond the axis.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    session->Project.ReloadSystem(1);
    ASSERT_TRUE(Save_Chart_Pictures(*session, 1, folder.path()));
    const QString payback = ReadAll(QDir(folder.path()).filePath(ChartPictureName(1)));
    const ChartData& chart = charts.Payback;
    const ChartSeries& savings = SeriesNamed(chart, "PaybackChart");
    ASSERT_EQ(savings.Points.size(), 6u);
    for (const ChartPoint& p : savings.Points) {
        const QString mark = FormatChartValue(savings.ValueFormat, p.Y, chart.Separators).toHtmlEscaped();
        EXPECT_EQ(payback.contains(QLatin1Char('>') + mark + QLatin1Char('<')), p.X <= 3)
            << p.X << ": " << mark.toStdString();
    }
    const QString power = ReadAll(QDir(folder.path()).filePath(ChartPictureName(3)));
    const ChartSeries& drive = SeriesNamed(charts.Power, "PowerRequired_Drive");
    ASSERT_FALSE(drive.Points.empty());
    for (const ChartPoint& p : drive.Points) {
        const QString mark = FormatChartValue(drive.ValueFormat, p.Y, charts.Power.Separators);
        EXPECT_TRUE(power.contains(QLatin1Char('>') + mark + QLatin1Char('<'))) << mark.toStdString();
    }
}

} // namespace
