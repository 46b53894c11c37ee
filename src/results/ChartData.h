#pragma once

// The results charts as plain data: series, points, axes, units and titles, built from the engine.
// Nothing here knows a chart library; ChartDraw.h turns a ChartData into a picture.

#include "engine/ParameterRegistry.h"

#include <QString>

#include <vector>

class Session;
class EnergySystem;

enum class ChartSeriesKind { Bars, Line };

// Automatic takes the next free colour of the drawing's palette, as the chart component did.
enum class SeriesColour { Automatic, Drive, Blue, Red, Lime };

struct ChartPoint {
    double X = 0;
    double Y = 0;
};

struct ChartSeries {
    QString Name;  // the component name, "PowerRequired_Drive"
    QString Title; // the legend text
    ChartSeriesKind Kind = ChartSeriesKind::Bars;
    SeriesColour Colour = SeriesColour::Automatic;
    int LineWidth = 1;         // lines only
    bool SquarePoints = false; // lines only: a square on every point
    QString ValueFormat;       // the value marks, "#,##0"
    bool ShowValues = false;   // value marks stay hidden until "Show values:" picks the series
    std::vector<ChartPoint> Points;
};

struct ChartAxis {
    QString Title;
    // The range drawn. A fixed end is kept as given; the other end follows the values and is rounded
    // out to a whole Increment.
    double Minimum = 0;
    double Maximum = 0;
    bool FixedMinimum = false;
    bool FixedMaximum = false;
    double Increment = 0;
    QString LabelFormat; // "#,##0.0"
};

struct ChartData {
    QString Name;       // the component name, "PowerChart1"
    QString TabCaption; // the graph view's tab, "Power Required"
    QString Title;
    ChartAxis BottomAxis;
    ChartAxis LeftAxis;
    std::vector<ChartSeries> Series;
    std::vector<int> ValueChoices; // "Show values:" item n shows the marks of Series[ValueChoices[n - 1]]
    bool Legend = false;
    bool Gradient = false;   // bars in a vertical gradient; the payback charts are flat
    int BarWidthPercent = 0; // share of the room between two plotted points that one bar group takes
    int PlottedPoints = 0;   // bars per bar series
    QString Unit;            // "kW", "MWh", " Ton(s)/US"
    double Divisor = 1;      // engine values are divided by it
    Parameters::NumberSeparators Separators;
};

// The texts that the results page shows for a system and that the charts repeat.
struct ChartNames {
    QString System;     // the system's display name
    QString FlowType;   // the flow-control text of the results page, empty when none
    QString SystemType; // "Fan System"
    QString Project;    // the project name
};

// Every chart of the project form for one system, and the project payback chart.
struct SystemCharts {
    ChartData Payback;        // PaybackChart1, graph 1
    ChartData Duty;           // DutyChart3, graph 2
    ChartData Power;          // PowerChart1, graph 3
    ChartData Energy;         // PowerChart2, graph 4
    ChartData Co2;            // Co2Chart, graph 5
    ChartData Savings;        // SaveChart, graph 6
    ChartData ProjectPayback; // PaybackChart2, graph 7
    ChartData OverviewDuty;   // chtDutyCycle of the project overview
};

struct ChartScale {
    double Divisor = 1;
    QString Unit;
};

inline constexpr int kFirstGraph = 1;
inline constexpr int kLastGraph = 7;
inline constexpr int kPaybackYears = 5;

// Points 1..10 with a non-zero flow and a non-zero time, in point order.
std::vector<int> PlottedPoints(const EnergySystem& system);

// Bar width in percent for a number of plotted points: 3 x (points + 1).
int BarWidthRule(int plottedPoints);

// kW or MW (kWh or MWh): the larger unit when the automatic power unit is on and a value exceeds 1,000.
ChartScale ChartPowerScale(const std::vector<double>& values, bool autoPowerUnit, const QString& unit,
                           const QString& largeUnit);

// The CO2 unit: tons of 2,000 lbs or 1,000 kg as soon as a value reaches the ton, else the weight label.
ChartScale ChartWeightScale(const std::vector<double>& values, bool metricUnits, const QString& weightLabel);

// A value written with a chart format: "#,##0", "#,##0.0", "$ #,##0". Text before the first digit
// placeholder is kept, "," groups thousands, the zeros and hashes after "." give the decimals, and a
// minus sign goes in front of it all ("-$ 12,000").
QString FormatChartValue(const QString& format, double value, const Parameters::NumberSeparators& separators);

// The names from the system and the settings, as the results page writes them.
ChartNames ChartNamesOf(const Session& session, int k);

// All charts for system k (present method against the drive) from the engine's cached results; the
// caller has reloaded system k.
SystemCharts Load_System_Charts(Session& session, int k, const ChartNames& names);
SystemCharts Load_System_Charts(Session& session, int k);

// The project payback chart alone, from the project totals.
ChartData ProjectPaybackChart(Session& session, const QString& projectName);

// The chart of a report graph number 1..7; null outside.
const ChartData* ChartOfGraph(const SystemCharts& charts, int graphNumber);
ChartData* ChartOfGraph(SystemCharts& charts, int graphNumber);

// "Show values:": item 0 (or none) hides every value mark; item n shows the marks of the series that
// ValueChoices names (the drive, then the present control, in the charts that compare them).
void ShowChartValues(ChartData& chart, int item);

// "X-axis Max:" of a payback chart: the bottom axis ends at the given year (1..5).
void SetPaybackYears(ChartData& chart, int years);
