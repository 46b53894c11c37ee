/*
 * Builds a fan system's charts through ChartSession and checks what SystemCharts holds: which duty
 * rows become bars and their widths, the unit and divisor each chart picks, how rows of one flow
 * merge, the CO2 and payback axes, titles, series options and value formatting. Each test first
 * changes the fan through Fan() or session_ settings and only then calls Charts(), which builds
 * the charts from the current state, so changes made after that call are not seen until Charts()
 * runs again. Series 0 of the power, energy and CO2 charts follows the present column and series 1
 * the drive column.
 */
#include "support/ChartTestSession.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

// Column indexes passed to the SystemAnalysis queries; series 1 of a bar chart is checked against
// kDrive and series 0 against kPresent.
constexpr int kDrive = 1;
constexpr int kPresent = 3;

// The six charts with one bar per plotted duty point; the payback charts are plotted by year and
// are left out of the X checks.
std::vector<ChartData*> BarCharts(SystemCharts& charts) {
    return {&charts.Duty, &charts.Power, &charts.Energy, &charts.Co2, &charts.Savings, &charts.OverviewDuty};
}

// Adds the two payback charts for checks that hold on every chart, such as the left axis range.
std::vector<ChartData*> AllCharts(SystemCharts& charts) {
    std::vector<ChartData*> all = BarCharts(charts);
    all.push_back(&charts.Payback);
    all.push_back(&charts.ProjectPayback);
    return all;
}

std::vector<double> Xs(const ChartSeries& series) {
    std::vector<double> xs;
    for (const ChartPoint& p : series.Points) xs.push_back(p.X);
    return xs;
}

std::vector<double> Ys(const ChartSeries& series) {
    std::vector<double> ys;
    for (const ChartPoint& p : series.Points) ys.push_back(p.Y);
    return ys;
}

// The drawn range holds every value, with labels that step through it.
void ExpectValuesInsideLeftAxis(const ChartData& chart) {
    SCOPED_TRACE(chart.Name.toStdString());
    const ChartAxis& axis = chart.LeftAxis;
    // A positive label step and a non-empty range; each point must then lie within the inclusive
    // bounds.
    EXPECT_GT(axis.Increment, 0);
    EXPECT_LT(axis.Minimum, axis.Maximum);
    for (const ChartSeries& series : chart.Series)
        for (const ChartPoint& p : series.Points) {
            EXPECT_GE(p.Y, axis.Minimum) << series.Name.toStdString();
            EXPECT_LE(p.Y, axis.Maximum) << series.Name.toStdString();
        }
}

// ---- plotted points and bar widths ----------------------------------------------------------------

struct DutyCase {
    const char* name;
    // Flow percent of the ten duty rows.
    std::array<int, 10> flows;
    // Time percent of the same rows.
    std::array<int, 10> times;
    // Expected X of each bar, in plotting order.
    std::vector<double> plottedFlows;
    // Expected duty Y of each bar, summed when rows share a flow.
    std::vector<double> plottedTimes;
    // Expected BarWidthPercent on every bar chart.
    int barWidth;
    // Rows, numbered from 1, switched to the alternate rate before the charts are built.
    std::vector<int> alternatePoints = {};
};

// Lets gtest print a failing case by its name.
void PrintTo(const DutyCase& c, std::ostream* os) {
    *os << c.name;
}

class ChartDutyPoints : public ChartSession, public ::testing::WithParamInterface<DutyCase> {};

TEST_P(ChartDutyPoints, EveryBarSeriesGetsOneBarPerPlottedPointAndTheBarWidthOfTheirNumber) {
    const DutyCase& c = GetParam();
    SetDutyCycle(c.flows, c.times);
    // Must happen before Charts() so the alternate rates are part of the build.
    for (int j : c.alternatePoints) Fan().SetUseAltRate(j, true);
    SystemCharts charts = Charts();

    for (ChartData* chart : BarCharts(charts)) {
        SCOPED_TRACE(chart->Name.toStdString());
        EXPECT_EQ(chart->BarWidthPercent, c.barWidth);
        // PlottedPoints must match the number of bars actually plotted.
        EXPECT_EQ(chart->PlottedPoints, int(c.plottedFlows.size()));
        for (const ChartSeries& series : chart->Series)
            EXPECT_EQ(Xs(series), c.plottedFlows) << series.Name.toStdString();
    }
    for (const ChartData* chart : AllCharts(charts)) ExpectValuesInsideLeftAxis(*chart);
    EXPECT_EQ(Ys(charts.Duty.Series.at(0)), c.plottedTimes);
    EXPECT_EQ(Ys(charts.OverviewDuty.Series.at(0)), c.plottedTimes);
    // The payback charts are years, not duty points.
    EXPECT_EQ(Xs(charts.Payback.Series.at(0)), (std::vector<double>{0, 1, 2, 3, 4, 5}));
}

// Rows with zero time or zero flow are dropped, and rows of an equal flow merge into one bar at
// their first row's place, their times added; each width is three times one more than the bar
// count, e.g. 4 bars give 15 and 10 give 33.
INSTANTIATE_TEST_SUITE_P(Charts, ChartDutyPoints,
                         ::testing::Values(DutyCase{"TenPoints",
                                                    {100, 90, 80, 70, 60, 50, 40, 30, 20, 10},
                                                    {10, 10, 10, 10, 10, 10, 10, 10, 10, 10},
                                                    {100, 90, 80, 70, 60, 50, 40, 30, 20, 10},
                                                    {10, 10, 10, 10, 10, 10, 10, 10, 10, 10},
                                                    33},
                                           DutyCase{"FourPoints",
                                                    {100, 75, 50, 25, 0, 0, 0, 0, 0, 0},
                                                    {10, 20, 30, 40, 0, 0, 0, 0, 0, 0},
                                                    {100, 75, 50, 25},
                                                    {10, 20, 30, 40},
                                                    15},
                                           DutyCase{"ZeroTimeAtTheLastPoint",
                                                    {100, 90, 80, 70, 60, 50, 40, 30, 20, 10},
                                                    {1, 2, 9, 17, 24, 17, 13, 11, 6, 0},
                                                    {100, 90, 80, 70, 60, 50, 40, 30, 20},
                                                    {1, 2, 9, 17, 24, 17, 13, 11, 6},
                                                    30},
                                           DutyCase{"ZeroTimeOrFlowBetweenPlottedPoints",
                                                    {100, 80, 60, 0, 40, 0, 0, 0, 0, 0},
                                                    {20, 0, 50, 10, 20, 0, 0, 0, 0, 0},
                                                    {100, 60, 40},
                                                    {20, 50, 20},
                                                    12},
                                           // one bar per flow, at the place of its first row
                                           DutyCase{"AlternateRateRowsBesideNormalOnes",
                                                    {100, 90, 80, 70, 60, 50, 40, 30, 60, 40},
                                                    {1, 2, 9, 17, 18, 17, 10, 11, 10, 5},
                                                    {100, 90, 80, 70, 60, 50, 40, 30},
                                                    {1, 2, 9, 17, 28, 17, 15, 11},
                                                    27,
                                                    {9, 10}},
                                           DutyCase{"SameFlowTwiceWithoutAnAlternateRate",
                                                    {40, 100, 40, 0, 0, 0, 0, 0, 0, 0},
                                                    {30, 20, 50, 0, 0, 0, 0, 0, 0, 0},
                                                    {40, 100},
                                                    {80, 20},
                                                    9}),
                         [](const ::testing::TestParamInfo<DutyCase>& info) {
                             // The case name becomes the test name, so it may hold only letters,
                             // digits and underscores.
                             return std::string(info.param.name);
                         });

// ---- units ------------------------------------------------------------------------------------

TEST(ChartUnits, PowerAndEnergySwitchToTheLargeUnitOnlyAboveAThousandWithAutomaticUnits) {
    // Only a value above 1000 switches to the large unit: exactly 1000 stays in kW, a negative
    // -2000 does not switch, and no values or automatic units turned off keep kW with divisor 1.
    struct Case {
        std::vector<double> values;
        bool autoUnit;
        double divisor;
        const char* unit;
    } cases[] = {
        {{999, 1000}, true, 1, "kW"}, {{10, 1000.5}, true, 1000, "MW"},
        {{-2000, 20}, true, 1, "kW"}, {{1500}, false, 1, "kW"},
        {{}, true, 1, "kW"},
    };
    for (const Case& c : cases) {
        const ChartScale scale = ChartPowerScale(c.values, c.autoUnit, Q("kW"), Q("MW"));
        EXPECT_EQ(scale.Unit, Q(c.unit)) << c.values.size() << " values, auto " << c.autoUnit;
        EXPECT_EQ(scale.Divisor, c.divisor) << c.values.size() << " values, auto " << c.autoUnit;
    }
}

// Reaching a ton switches units: 2000 Lbs become US tons (divisor 2000), 1000 Kg become metric
// tons (divisor 1000); each unit text starts with a space.
TEST(ChartUnits, Co2SwitchesToTonsWhenAValueReachesATon) {
    struct Case {
        std::vector<double> values;
        bool metric;
        const char* weightLabel;
        double divisor;
        const char* unit;
    } cases[] = {
        {{1999.99, 12}, false, "Lbs", 1, " Lbs"},
        {{12, 2000}, false, "Lbs", 2000, " Ton(s)/US"},
        {{999.99}, true, "Kg", 1, " Kg"},
        {{1000, 1}, true, "Kg", 1000, " Ton(s)/Metric"},
    };
    for (const Case& c : cases) {
        const ChartScale scale = ChartWeightScale(c.values, c.metric, Q(c.weightLabel));
        EXPECT_EQ(scale.Unit, Q(c.unit));
        EXPECT_EQ(scale.Divisor, c.divisor) << c.unit;
    }
}

struct UnitCase {
    const char* name;
    // Running hours per day, days per week and fan quantity scale the totals and so pick the unit.
    int hoursPerDay;
    int daysPerWeek;
    int quantity;
    bool autoUnit;
    // Expected unit texts of the power, energy and savings charts.
    const char* power;
    const char* energy;
    const char* savings;
};

void PrintTo(const UnitCase& c, std::ostream* os) {
    *os << c.name;
}

class ChartEnergyUnits : public ChartSession, public ::testing::WithParamInterface<UnitCase> {};

// Each of the power, energy and savings charts carries its unit, a matching axis title and a
// divisor of 1000 exactly for "M" units, and each bar equals its SystemAnalysis value divided by
// that divisor.
TEST_P(ChartEnergyUnits, EachChartPicksItsUnitAndDividesEveryBarByIt) {
    const UnitCase& c = GetParam();
    session_.Settings.AutoPowerUnit = c.autoUnit;
    Fan().SetHoursPerDay(uint16_t(c.hoursPerDay));
    Fan().SetDaysPerWeek(uint16_t(c.daysPerWeek));
    Fan().SetQuantity(uint16_t(c.quantity));
    SystemCharts charts = Charts();
    const std::vector<int> points = PlottedPoints(Fan());
    // The default fan's duty cycle plots nine points.
    ASSERT_EQ(points.size(), 9u);

    struct Expected {
        const ChartData& chart;
        const char* unit;
        // Query taking a column and a duty row, called on Fan() for each bar.
        double (SystemAnalysis::*query)(int, int);
    } expected[] = {
        {charts.Power, c.power, &SystemAnalysis::InputKwQty},
        {charts.Energy, c.energy, &SystemAnalysis::EnergyAtQty},
        {charts.Savings, c.savings, &SystemAnalysis::EnergySavingAtQty},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.chart.Name.toStdString());
        const QString unit = Q(e.unit);
        // Only the "MW" and "MWh" units divide, by 1000.
        const double divisor = unit.startsWith(QLatin1Char('M')) ? 1000 : 1;
        EXPECT_EQ(e.chart.Unit, unit);
        EXPECT_EQ(e.chart.Divisor, divisor);
        EXPECT_EQ(e.chart.LeftAxis.Title, Q("Power (") + unit + Q(")"));
        // The savings chart is the one with a single series, and that series follows only the
        // present column.
        const bool savings = e.chart.Series.size() == 1;
        const std::vector<int> columns =
            savings ? std::vector<int>{kPresent} : std::vector<int>{kPresent, kDrive};
        for (size_t s = 0; s < columns.size(); ++s)
            for (size_t i = 0; i < points.size(); ++i)
                EXPECT_DOUBLE_EQ(e.chart.Series[s].Points[i].Y,
                                 (Fan().*e.query)(columns[s], points[i]) / divisor)
                    << e.chart.Series[s].Name.toStdString() << " point " << points[i];
        ExpectValuesInsideLeftAxis(e.chart);
    }
}

// A 20 HP fan draws at most 16.2 kW and, all year, uses up to 25,600 kWh at one point and saves up to
// 18,200 kWh; 8 hours one day a week bring the largest point to 1,214 kWh and its saving to 867 kWh;
// 93 fans need 1,505 kW.
INSTANTIATE_TEST_SUITE_P(
    Charts, ChartEnergyUnits,
    ::testing::Values(UnitCase{"AllYear", 24, 7, 1, false, "kW", "kWh", "kWh"},
                      UnitCase{"AllYearAutomatic", 24, 7, 1, true, "kW", "MWh", "MWh"},
                      UnitCase{"SavingsDecideOnTheirOwn", 8, 1, 1, true, "kW", "MWh", "kWh"},
                      UnitCase{"LargeDriveWithoutAutomatic", 24, 7, 93, false, "kW", "kWh", "kWh"},
                      UnitCase{"LargeDriveAutomatic", 24, 7, 93, true, "MW", "MWh", "MWh"}),
    [](const ::testing::TestParamInfo<UnitCase>& info) { return std::string(info.param.name); });

// Rows of one flow make one bar: what a year adds up (hours, energy, CO2, savings) is their sum; the
// power they draw is the same at one flow and is drawn once.
TEST_F(ChartSession, RowsOfOneFlowAddUpInOneBar) {
    // Row 9 repeats the flow of row 5 (60 %) and row 10 that of row 7 (40 %).
    SetDutyCycle({100, 90, 80, 70, 60, 50, 40, 30, 60, 40}, {1, 2, 9, 17, 18, 17, 10, 11, 10, 5});
    Fan().SetUseAltRate(9, true);
    Fan().SetUseAltRate(10, true);
    SystemCharts charts = Charts();
    // Zero-based bar indexes among the eight bars 100 to 30, where 60 % is the fifth and 40 % the
    // seventh.
    constexpr size_t k60 = 4, k40 = 6; // bars of 60 % and 40 %
    for (auto [bar, normal, alternate] : {std::tuple{k60, 5, 9}, std::tuple{k40, 7, 10}}) {
        ASSERT_EQ(Fan().FlowPercent(normal), Fan().FlowPercent(alternate));
        for (int s : {0, 1}) {
            const int column = s == 0 ? kPresent : kDrive;
            // Power is taken from the normal row alone, not summed, since both rows draw the same.
            EXPECT_EQ(charts.Power.Series[size_t(s)].Points[bar].Y, Fan().InputKwQty(column, normal));
            EXPECT_EQ(Fan().InputKwQty(column, alternate), Fan().InputKwQty(column, normal));
            EXPECT_DOUBLE_EQ(charts.Energy.Series[size_t(s)].Points[bar].Y,
                             Fan().EnergyAtQty(column, normal) + Fan().EnergyAtQty(column, alternate));
            // The CO2 chart stores divided values, so each bar is multiplied back by its divisor
            // before comparing with the raw sums.
            EXPECT_DOUBLE_EQ(charts.Co2.Series[size_t(s)].Points[bar].Y * charts.Co2.Divisor,
                             Fan().Co2AtQty(column, normal) + Fan().Co2AtQty(column, alternate));
        }
        EXPECT_DOUBLE_EQ(charts.Savings.Series[0].Points[bar].Y,
                         Fan().EnergySavingAtQty(kPresent, normal) +
                             Fan().EnergySavingAtQty(kPresent, alternate));
    }
}

class ChartCo2 : public ChartSession {
protected:
    // Series 0 must hold the present column's CO2 and series 1 the drive column's, each divided by
    // the chart's divisor.
    void ExpectCo2Bars(const ChartData& chart, double divisor) {
        const std::vector<int> points = PlottedPoints(Fan());
        ASSERT_EQ(chart.Series.size(), 2u);
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_DOUBLE_EQ(chart.Series[0].Points[i].Y, Fan().Co2AtQty(kPresent, points[i]) / divisor);
            EXPECT_DOUBLE_EQ(chart.Series[1].Points[i].Y, Fan().Co2AtQty(kDrive, points[i]) / divisor);
        }
        ExpectValuesInsideLeftAxis(chart);
    }
};

// A default fan all year lands in US tons with divisor 2000; with metric units and the "Kg" label,
// the rebuilt charts use metric tons with divisor 1000.
TEST_F(ChartCo2, AFanRunningAllYearPlotsUsTonsOrMetricTons) {
    SystemCharts charts = Charts();
    EXPECT_EQ(charts.Co2.Unit, Q(" Ton(s)/US"));
    EXPECT_EQ(charts.Co2.LeftAxis.Title, Q("CO2 Emissions ( Ton(s)/US)"));
    ExpectCo2Bars(charts.Co2, 2000);

    session_.Settings.MetricUnits = true;
    session_.Setup.WeightLabel = Q("Kg");
    charts = Charts();
    EXPECT_EQ(charts.Co2.LeftAxis.Title, Q("CO2 Emissions ( Ton(s)/Metric)"));
    ExpectCo2Bars(charts.Co2, 1000);
}

// One hour a day, one day a week, one week a year keeps the CO2 below a ton, so it stays in Lbs
// with divisor 1.
TEST_F(ChartCo2, ASmallFanStaysInTheWeightLabelsUnit) {
    Fan().SetMotorHp(1);
    Fan().SetHoursPerDay(1);
    Fan().SetDaysPerWeek(1);
    Fan().SetWeeksPerYear(1);
    SystemCharts charts = Charts();
    EXPECT_EQ(charts.Co2.Unit, Q(" Lbs"));
    EXPECT_EQ(charts.Co2.LeftAxis.Title, Q("CO2 Emissions ( Lbs)"));
    ExpectCo2Bars(charts.Co2, 1);
}

// ---- payback ----------------------------------------------------------------------------------

class ChartPayback : public ChartSession {};

// A 12000 drive cost starts both payback lines at -12000 and fixes the axis minimum 10 % lower,
// -12000 × 1.1 = -13200, while the maximum is left free.
TEST_F(ChartPayback, ANegativeInitialPositionFixesTheAxisMinimumTenPercentBelowIt) {
    Fan().SetDriveCost(12000);
    SystemCharts charts = Charts();
    for (const ChartData* chart : {&charts.Payback, &charts.ProjectPayback}) {
        SCOPED_TRACE(chart->Name.toStdString());
        ASSERT_DOUBLE_EQ(chart->Series.at(0).Points.at(0).Y, -12000);
        EXPECT_TRUE(chart->LeftAxis.FixedMinimum);
        EXPECT_NEAR(chart->LeftAxis.Minimum, -13200, 1e-6);
        EXPECT_FALSE(chart->LeftAxis.FixedMaximum);
        ExpectValuesInsideLeftAxis(*chart);
    }
}

// With no investment the first point is 0 and the minimum is not fixed, yet it still comes out at
// 0.
TEST_F(ChartPayback, WithoutInvestmentTheAxisFollowsTheValues) {
    Fan().SetDriveCost(0);
    SystemCharts charts = Charts();
    ASSERT_DOUBLE_EQ(charts.Payback.Series.at(0).Points.at(0).Y, 0);
    EXPECT_FALSE(charts.Payback.LeftAxis.FixedMinimum);
    EXPECT_EQ(charts.Payback.LeftAxis.Minimum, 0);
    ExpectValuesInsideLeftAxis(charts.Payback);
}

// The system chart follows the fan's own net result by year and the project chart the whole
// project's, which differ because a second system with its own drive cost is in the project.
TEST_F(ChartPayback, SystemChartShowsItsUnitsAndTheProjectChartTheProjectTotals) {
    session_.Settings.CurrencySymbol = QString(QChar(0x20AC));
    Fan().SetQuantity(2);
    session_.Project.SetSystemCount(2);
    SystemAnalysis& second = *session_.Project.System(2);
    second.SetAppType(0);
    second.SetFlowControl(0);
    second.SetMotorHp(10);
    second.SetMotorEfficiency(90);
    second.SetHoursPerDay(12);
    second.SetDaysPerWeek(5);
    second.SetWeeksPerYear(50);
    second.SetUtilityRate(0.1f);
    second.SetDriveCost(2000);
    session_.Project.ReloadSystem(2);
    SystemCharts charts = Charts();

    const ChartSeries& line = charts.Payback.Series.at(0);
    const ChartSeries& total = charts.ProjectPayback.Series.at(0);
    ASSERT_EQ(line.Points.size(), 6u);
    ASSERT_EQ(total.Points.size(), 6u);
    // Point y-1 holds year y, so the six points cover years 1 to 6.
    for (int y = 1; y <= 6; ++y) {
        EXPECT_DOUBLE_EQ(line.Points[size_t(y - 1)].Y, Fan().NetByYearQty(kPresent, y)) << y;
        EXPECT_DOUBLE_EQ(total.Points[size_t(y - 1)].Y, session_.Project.NetByYear(kPresent, y)) << y;
    }
    EXPECT_NE(total.Points[0].Y, line.Points[0].Y);

    for (const ChartData* chart : {&charts.Payback, &charts.ProjectPayback}) {
        SCOPED_TRACE(chart->Name.toStdString());
        // The title starts with a tab and ends with the currency symbol from the settings, which
        // also prefixes the value format.
        EXPECT_EQ(chart->LeftAxis.Title, Q("\tSavings (\u20ac)"));
        EXPECT_EQ(chart->Series.at(0).ValueFormat, Q("\u20ac #,##0"));
        // The second series is a zero line with one point per year.
        EXPECT_EQ(Ys(chart->Series.at(1)), std::vector<double>(6, 0.0));
        EXPECT_EQ(chart->BottomAxis.Title, Q("Years"));
        // The bottom axis ends at 5 while six points exist.
        EXPECT_EQ(chart->BottomAxis.Maximum, 5);
        EXPECT_FALSE(chart->Gradient);
        EXPECT_FALSE(chart->Legend);
    }
}

// ---- titles and options -------------------------------------------------------------------------

TEST_F(ChartSession, ChartTitlesNameTheSystemAndTheProject) {
    Fan().SetSystemName("Supply Fan 3");
    session_.ProjectData.ProjectName = Q("Plant A");
    // Each system chart is titled by its kind and the system name, the project payback by the
    // project name; only power, energy, savings and CO2 show a legend.
    SystemCharts charts = Charts();
    const struct {
        const ChartData& chart;
        const char* title;
        const char* tab;
        bool legend;
    } cases[] = {
        {charts.Duty, "Duty Cycle: Supply Fan 3", "Duty Cycle", false},
        {charts.Payback, "Simple Payback: Supply Fan 3", "Payback", false},
        {charts.Power, "Power Required: Supply Fan 3", "Power Required", true},
        {charts.Energy, "Annual Energy Usage: Supply Fan 3", "Annual Energy Usage", true},
        {charts.Savings, "Annual Energy Savings: Supply Fan 3", "Energy Savings", true},
        {charts.Co2, "CO2 Emissions: Supply Fan 3", "Annual CO2 Emissions", true},
        {charts.ProjectPayback, "Simple Payback: Plant A", "Payback", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.chart.Title, Q(c.title));
        EXPECT_EQ(c.chart.TabCaption, Q(c.tab)) << c.title;
        EXPECT_EQ(c.chart.Legend, c.legend) << c.title;
    }
    for (const ChartData* chart : {&charts.Power, &charts.Energy, &charts.Co2}) {
        // Series titles keep their trailing space; only the drive series gets a fixed colour.
        EXPECT_EQ(chart->Series.at(0).Title, Q("Outlet Damper "));
        EXPECT_EQ(chart->Series.at(1).Title, Q("Drive"));
        EXPECT_EQ(chart->Series.at(1).Colour, SeriesColour::Drive);
        EXPECT_EQ(chart->Series.at(0).Colour, SeriesColour::Automatic);
    }
    EXPECT_EQ(charts.Savings.Series.at(0).Title, Q("Savings "));
    EXPECT_EQ(charts.Duty.BottomAxis.Title, Q("Flow (%)"));
    EXPECT_EQ(charts.Duty.LeftAxis.Title, Q("Time (%)"));
}

TEST_F(ChartSession, AnUnnamedSystemIsTitledByItsNumber) {
    // Without a name the first system's number appears as 001.
    EXPECT_EQ(Charts().Duty.Title, Q("Duty Cycle: <No Name>: 001"));
}

// The compared series is titled by the flow-control text for the application, except for a pump,
// which shows "Pump System " instead.
TEST_F(ChartSession, CompareSeriesTakeTheFlowControlTextOrElseTheApplication) {
    const struct {
        int appType;
        int flowControl;
        const char* title;
    } cases[] = {
        {0, 0, "Inlet Vane "},
        {1, 0, "Throttling Valve "},
        {1, 1, "Pump System "}, // pumps have no outlet damper: no flow-control text
        {2, 4, "Bypass "},
    };
    for (const auto& c : cases) {
        Fan().SetAppType(c.appType);
        Fan().SetFlowControl(c.flowControl);
        EXPECT_EQ(Charts().Power.Series.at(0).Title, Q(c.title));
    }
}

// Item 1 shows the drive series' values and item 2 the present control's, on the power chart; item
// 0 clears both; on the payback chart item 1 picks series 0, and an item the duty chart lacks
// leaves its single series off.
TEST_F(ChartSession, ShowValuesPicksTheSeriesOfTheChosenItem) {
    SystemCharts charts = Charts();
    const auto shown = [](const ChartData& chart) {
        std::vector<bool> flags;
        for (const ChartSeries& s : chart.Series) flags.push_back(s.ShowValues);
        return flags;
    };
    EXPECT_EQ(shown(charts.Power), (std::vector<bool>{false, false}));
    ShowChartValues(charts.Power, 1);
    EXPECT_EQ(shown(charts.Power), (std::vector<bool>{false, true})); // the drive
    ShowChartValues(charts.Power, 2);
    EXPECT_EQ(shown(charts.Power), (std::vector<bool>{true, false})); // the present control
    ShowChartValues(charts.Power, 0);
    EXPECT_EQ(shown(charts.Power), (std::vector<bool>{false, false}));
    ShowChartValues(charts.Payback, 1);
    EXPECT_EQ(shown(charts.Payback), (std::vector<bool>{true, false}));
    ShowChartValues(charts.Duty, 2); // no such item
    EXPECT_EQ(shown(charts.Duty), (std::vector<bool>{false}));
}

TEST_F(ChartSession, XAxisMaxLimitsThePaybackYears) {
    ChartData chart = Charts().Payback;
    // Only the bottom axis range changes, to 0 through 3.
    SetPaybackYears(chart, 3);
    EXPECT_EQ(chart.BottomAxis.Minimum, 0);
    EXPECT_EQ(chart.BottomAxis.Maximum, 3);
    EXPECT_EQ(chart.Series.at(0).Points.size(), 6u); // the later years are only out of sight
}

TEST(ChartValueFormat, WritesTheChartFormatsWithTheUsersSeparators) {
    // Default separators are the English ones.
    const Parameters::NumberSeparators english;
    // The first text is the decimal separator and the second the thousands separator, as
    // "-1.234,6" shows.
    const Parameters::NumberSeparators german{",", "."};
    const struct {
        const char* format;
        double value;
        const Parameters::NumberSeparators& separators;
        const char* text;
    } cases[] = {
        {"#,##0", 1234.5, english, "1,235"},
        {"#,###,###0", 1234567, english, "1,234,567"},
        {"#,##0.0", 1234.56, english, "1,234.6"},
        {"###,###,##0.0", 0.04, english, "0.0"},
        {"#,##0.0", -1234.56, german, "-1.234,6"},
        {"$ #,##0", -12000, english, "-$ 12,000"},
        {"$ #,##0", 999.5, english, "$ 1,000"},
        {"Fr. #,##0", 1234, english, "Fr. 1,234"},
        {"#,##0", -0.4, english, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatChartValue(Q(c.format), c.value, c.separators), Q(c.text))
            << c.format << " " << c.value;
}

} // namespace
