#include "results/ChartData.h"

#include "engine/EnergyModel.h"
#include "results/DetailedResults.h"
#include "results/SetupCaptions.h"
#include "results/SystemTexts.h"
#include "settings/Session.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kDriveColumn = 1;
constexpr int kPresentColumn = 3;
constexpr int kInitialYear = 1; // year index of the one-time items
constexpr double kLargeUnitLimit = 1000.0;
constexpr double kPoundsPerTon = 2000.0;
constexpr double kKilogramsPerTon = 1000.0;
constexpr double kPaybackMinimumFactor = 1.1;
constexpr int kTargetIntervals = 6;
constexpr double kMarkRoom = 0.03;     // of the value span: the least room beyond the values
constexpr double kHeadroom = 0.06;     // of the value span: the room when the axis end is not round
constexpr double kRoundingRoom = 0.25; // of the value span: the most a round axis end may add

const QString kFlowAxisTitle = QStringLiteral("Flow (%)");
const QString kTimeAxisTitle = QStringLiteral("Time (%)");
const QString kYearsAxisTitle = QStringLiteral("Years");
const QString kDutyFormat = QStringLiteral("#,##0");
const QString kPaybackAxisFormat = QStringLiteral("#,###,###0");
const QString kPowerFormat = QStringLiteral("#,##0.0");
const QString kEnergyFormat = QStringLiteral("###,###,##0.0");

QString Text(const char* text) {
    return QString::fromUtf8(text);
}

int FormatDecimals(const QString& format) {
    const qsizetype dot = format.indexOf(QLatin1Char('.'));
    if (dot < 0) return 0;
    int decimals = 0;
    for (qsizetype i = dot + 1; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c != QLatin1Char('0') && c != QLatin1Char('#')) break;
        ++decimals;
    }
    return decimals;
}

// The 1, 2 or 5 times a power of ten nearest to an even split of the span.
double NiceIncrement(double span, double smallest) {
    const double raw = span / kTargetIntervals;
    if (!(raw > 0)) return smallest;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double best = magnitude;
    for (double m : {2.0, 5.0, 10.0})
        if (std::fabs(std::log(m * magnitude / raw)) < std::fabs(std::log(best / raw))) best = m * magnitude;
    return std::max(best, smallest);
}

// A free end of an axis: the next whole increment with some room beyond the values when that wastes
// little space, otherwise a small margin, so value marks stay inside; zero stays zero.
double FreeEnd(double value, double span, double increment, bool upper) {
    if (value == 0) return 0;
    const double room = span * kMarkRoom;
    const double rounded = upper ? std::ceil((value + room) / increment) * increment
                                 : std::floor((value - room) / increment) * increment;
    if (std::fabs(rounded - value) <= span * kRoundingRoom) return rounded;
    return upper ? value + span * kHeadroom : value - span * kHeadroom;
}

// Fits the free ends of an axis around [low, high], with an increment that its label format can
// write.
void ScaleAxis(ChartAxis& axis, double low, double high) {
    if (axis.FixedMinimum) low = axis.Minimum;
    if (axis.FixedMaximum) high = axis.Maximum;
    if (high <= low) high = low + 1;
    const double smallest = std::pow(10.0, -FormatDecimals(axis.LabelFormat));
    const double span = high - low;
    axis.Increment = NiceIncrement(span, smallest);
    if (!axis.FixedMinimum) axis.Minimum = FreeEnd(low, span, axis.Increment, false);
    if (!axis.FixedMaximum) axis.Maximum = FreeEnd(high, span, axis.Increment, true);
}

// The left axis spans every value and, for bars, their origin at zero.
void ScaleValueAxis(ChartData& chart) {
    double low = 0;
    double high = 0;
    bool any = false;
    for (const ChartSeries& series : chart.Series)
        for (const ChartPoint& p : series.Points) {
            low = any ? std::min(low, p.Y) : p.Y;
            high = any ? std::max(high, p.Y) : p.Y;
            any = true;
        }
    bool bars = false;
    for (const ChartSeries& series : chart.Series) bars = bars || series.Kind == ChartSeriesKind::Bars;
    if (bars || !any) {
        low = std::min(low, 0.0);
        high = std::max(high, 0.0);
    }
    ScaleAxis(chart.LeftAxis, low, high);
}

ChartAxis FixedAxis(const QString& title, double minimum, double maximum, double increment) {
    ChartAxis axis;
    axis.Title = title;
    axis.Minimum = minimum;
    axis.Maximum = maximum;
    axis.FixedMinimum = axis.FixedMaximum = true;
    axis.Increment = increment;
    axis.LabelFormat = kDutyFormat;
    return axis;
}

ChartAxis FlowAxis() {
    return FixedAxis(kFlowAxisTitle, 0, 100, 10);
}

ChartAxis LeftAxis(const QString& title, const QString& format) {
    ChartAxis axis;
    axis.Title = title;
    axis.LabelFormat = format;
    return axis;
}

ChartData NewChart(const QString& name, const QString& tab, const QString& title, const Session& session) {
    ChartData chart;
    chart.Name = name;
    chart.TabCaption = tab;
    chart.Title = title;
    chart.Separators = session.Separators;
    return chart;
}

ChartSeries NewSeries(const QString& name, const QString& title, ChartSeriesKind kind, SeriesColour colour,
                      const QString& format) {
    ChartSeries series;
    series.Name = name;
    series.Title = title;
    series.Kind = kind;
    series.Colour = colour;
    series.ValueFormat = format;
    return series;
}

void SetBars(ChartData& chart, int plotted) {
    chart.Gradient = true;
    chart.PlottedPoints = plotted;
    chart.BarWidthPercent = BarWidthRule(plotted);
}

QString CompareTitle(const ChartNames& names) {
    return (names.FlowType.isEmpty() ? names.SystemType : names.FlowType) + QLatin1Char(' ');
}

// The plotted points of each bar: one bar per flow, at the place of its first point, so that an
// alternate-rate row beside a normal one of the same flow does not hide it.
std::vector<std::vector<int>> BarsByFlow(const EnergySystem& system) {
    std::vector<std::vector<int>> bars;
    for (int j : PlottedPoints(system)) {
        const auto same = std::find_if(bars.begin(), bars.end(), [&](const std::vector<int>& bar) {
            return system.FlowPercent(bar.front()) == system.FlowPercent(j);
        });
        if (same == bars.end())
            bars.push_back({j});
        else
            same->push_back(j);
    }
    return bars;
}

// A value per bar of one column: present and drive make the compare and drive series.
using PointQuery = double (SystemAnalysis::*)(int c, int j);

// Yearly amounts add up over the points of a bar; a power is the same at every point of one flow.
enum class BarValue { Sum, First };

std::vector<double> ValuesOf(SystemAnalysis* system, const std::vector<std::vector<int>>& bars,
                             PointQuery query, int column, BarValue combine) {
    std::vector<double> values;
    for (const std::vector<int>& bar : bars) {
        double value = 0;
        for (int j : bar) {
            value += system ? (system->*query)(column, j) : 0.0;
            if (combine == BarValue::First) break;
        }
        values.push_back(value);
    }
    return values;
}

// Present and drive values of one point next to each other, in point order.
std::vector<double> Interleaved(const std::vector<double>& present, const std::vector<double>& drive) {
    std::vector<double> values;
    for (size_t i = 0; i < present.size(); ++i) {
        values.push_back(present[i]);
        values.push_back(drive[i]);
    }
    return values;
}

std::vector<ChartPoint> Bars(const std::vector<double>& flows, const std::vector<double>& values,
                             double divisor) {
    std::vector<ChartPoint> points;
    for (size_t i = 0; i < flows.size(); ++i) points.push_back({flows[i], values[i] / divisor});
    return points;
}

// What tells the power, energy and CO2 charts apart.
struct ComparisonChart {
    QString Name, Tab, Title, CompareSeries, DriveSeries, AxisTitle, Format;
};

// The present method against the drive, one bar of each per plotted point.
ChartData CompareChart(const ComparisonChart& kind, const Session& session, const ChartNames& names,
                       const std::vector<double>& flows, const std::vector<double>& present,
                       const std::vector<double>& drive, const ChartScale& scale) {
    ChartData chart = NewChart(kind.Name, kind.Tab, kind.Title + names.System, session);
    chart.Legend = true;
    chart.Unit = scale.Unit;
    chart.Divisor = scale.Divisor;
    chart.BottomAxis = FlowAxis();
    chart.LeftAxis = LeftAxis(kind.AxisTitle, kind.Format);
    SetBars(chart, int(flows.size()));
    ChartSeries compare = NewSeries(kind.CompareSeries, CompareTitle(names), ChartSeriesKind::Bars,
                                    SeriesColour::Automatic, kind.Format);
    ChartSeries driveSeries =
        NewSeries(kind.DriveSeries, Text("Drive"), ChartSeriesKind::Bars, SeriesColour::Drive, kind.Format);
    compare.Points = Bars(flows, present, scale.Divisor);
    driveSeries.Points = Bars(flows, drive, scale.Divisor);
    chart.Series = {compare, driveSeries};
    chart.ValueChoices = {1, 0};
    ScaleValueAxis(chart);
    return chart;
}

ChartData DutyChart(const QString& name, const QString& seriesName, const QString& title,
                    const Session& session, const std::vector<double>& flows,
                    const std::vector<double>& times, double flowMaximum) {
    ChartData chart = NewChart(name, Text("Duty Cycle"), title, session);
    chart.BottomAxis = FixedAxis(kFlowAxisTitle, 0, flowMaximum, 10);
    chart.LeftAxis = LeftAxis(kTimeAxisTitle, kDutyFormat);
    chart.LeftAxis.FixedMinimum = true;
    chart.Unit = Text("%");
    SetBars(chart, int(flows.size()));
    ChartSeries series =
        NewSeries(seriesName, QString(), ChartSeriesKind::Bars, SeriesColour::Drive, kDutyFormat);
    series.Points = Bars(flows, times, 1);
    chart.Series = {series};
    chart.ValueChoices = {0};
    ScaleValueAxis(chart);
    return chart;
}

// The payback charts: the net position at X = 0 and after each year, and the zero line.
ChartData PaybackChart(const QString& name, const QString& title, const Session& session,
                       const std::vector<double>& net, const QString& lineName, const QString& nullName) {
    ChartData chart = NewChart(name, Text("Payback"), title, session);
    const QString& currency = session.Settings.CurrencySymbol;
    chart.Unit = currency;
    chart.BottomAxis = FixedAxis(kYearsAxisTitle, 0, kPaybackYears, 1);
    chart.LeftAxis =
        LeftAxis(QLatin1Char('\t') + Text("Savings (") + currency + QLatin1Char(')'), kPaybackAxisFormat);
    const double initial = net.empty() ? 0 : net.front();
    if (initial < 0) {
        chart.LeftAxis.FixedMinimum = true;
        chart.LeftAxis.Minimum = initial * kPaybackMinimumFactor;
    }
    ChartSeries line = NewSeries(lineName, Text("Savings"), ChartSeriesKind::Line, SeriesColour::Blue,
                                 currency + Text(" #,##0"));
    line.LineWidth = 5;
    line.SquarePoints = true;
    ChartSeries zero = NewSeries(nullName, QString(), ChartSeriesKind::Line, SeriesColour::Red, QString());
    zero.LineWidth = 2;
    for (size_t i = 0; i < net.size(); ++i) {
        line.Points.push_back({double(i), net[i]});
        zero.Points.push_back({double(i), 0.0});
    }
    chart.Series = {line, zero};
    chart.ValueChoices = {0};
    ScaleValueAxis(chart);
    return chart;
}

} // namespace

std::vector<int> PlottedPoints(const EnergySystem& system) {
    std::vector<int> points;
    for (int j = 1; j <= Energy::kPoints; ++j)
        if (system.FlowPercent(j) != 0 && system.TimePercent(j) != 0) points.push_back(j);
    return points;
}

int BarWidthRule(int plottedPoints) {
    return 3 * (plottedPoints + 1);
}

ChartScale ChartPowerScale(const std::vector<double>& values, bool autoPowerUnit, const QString& unit,
                           const QString& largeUnit) {
    const bool large = autoPowerUnit && std::any_of(values.begin(), values.end(),
                                                    [](double v) { return v > kLargeUnitLimit; });
    return large ? ChartScale{kLargeUnitLimit, largeUnit} : ChartScale{1, unit};
}

ChartScale ChartWeightScale(const std::vector<double>& values, bool metricUnits, const QString& weightLabel) {
    const double ton = metricUnits ? kKilogramsPerTon : kPoundsPerTon;
    if (std::any_of(values.begin(), values.end(), [ton](double v) { return v >= ton; }))
        return {ton, QLatin1Char(' ') + SetupCaptions::WeightLabelTons + QLatin1Char('/') +
                         (metricUnits ? Text("Metric") : Text("US"))};
    return {1, QLatin1Char(' ') + weightLabel};
}

QString FormatChartValue(const QString& format, double value,
                         const Parameters::NumberSeparators& separators) {
    // The pattern runs from the first to the last digit placeholder; a currency such as "Fr." stays text.
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < format.size(); ++i)
        if (format.at(i) == QLatin1Char('#') || format.at(i) == QLatin1Char('0')) {
            if (first < 0) first = i;
            last = i;
        }
    if (first < 0) return format;
    const QString pattern = format.mid(first, last - first + 1);
    const bool grouped = pattern.contains(QLatin1Char(','));
    const qsizetype dot = pattern.indexOf(QLatin1Char('.'));
    int minDecimals = 0;
    int maxDecimals = 0;
    for (qsizetype i = dot + 1; dot >= 0 && i < pattern.size(); ++i) {
        if (pattern.at(i) == QLatin1Char('0')) minDecimals = maxDecimals + 1;
        ++maxDecimals;
    }
    const double scale = std::pow(10.0, maxDecimals);
    const double rounded = std::round(std::fabs(value) * scale) / scale;
    QString digits = QString::number(rounded, 'f', maxDecimals);
    QString fraction;
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        fraction = digits.mid(point + 1);
        digits.truncate(point);
        while (fraction.size() > minDecimals && fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
    }
    if (grouped)
        for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
            digits.insert(i, QString::fromStdString(separators.Thousands));
    QString text = format.left(first) + digits;
    if (!fraction.isEmpty()) text += QString::fromStdString(separators.Decimal) + fraction;
    text += format.mid(last + 1);
    return value < 0 && rounded != 0 ? QLatin1Char('-') + text : text;
}

ChartNames ChartNamesOf(const Session& session, int k) {
    return {SystemDisplayName(session, k), GetSystemFlowControl(session, k), GetSystemType(session, k),
            session.ProjectData.ProjectName};
}

SystemCharts Load_System_Charts(Session& session, int k) {
    return Load_System_Charts(session, k, ChartNamesOf(session, k));
}

SystemCharts Load_System_Charts(Session& session, int k, const ChartNames& names) {
    SystemAnalysis* system = session.Project.IsValidSystem(k) ? session.Project.System(k) : nullptr;
    const std::vector<std::vector<int>> bars = system ? BarsByFlow(*system) : std::vector<std::vector<int>>{};
    std::vector<double> flows;
    std::vector<double> times;
    for (const std::vector<int>& bar : bars) {
        flows.push_back(system->FlowPercent(bar.front()));
        double time = 0;
        for (int j : bar) time += system->TimePercent(j);
        times.push_back(time);
    }
    const bool autoUnit = session.Settings.AutoPowerUnit;
    SystemCharts charts;

    charts.Duty = DutyChart(Text("DutyChart3"), Text("DutySeries2"), Text("Duty Cycle: ") + names.System,
                            session, flows, times, 100);
    charts.OverviewDuty =
        DutyChart(Text("chtDutyCycle"), Text("brsDutyCycle"), QString(), session, flows, times, 105);

    std::vector<double> net;
    for (int y = kInitialYear; y <= kPaybackYears + 1; ++y)
        net.push_back(system ? system->NetByYearQty(kPresentColumn, y) : 0.0);
    charts.Payback = PaybackChart(Text("PaybackChart1"), Text("Simple Payback: ") + names.System, session,
                                  net, Text("PaybackChart"), Text("PaybackNull"));
    charts.ProjectPayback = ProjectPaybackChart(session, names.Project);

    const auto compare = [&](PointQuery query, BarValue combine, const QString& unit,
                             const QString& largeUnit, ComparisonChart kind) {
        const std::vector<double> present = ValuesOf(system, bars, query, kPresentColumn, combine);
        const std::vector<double> drive = ValuesOf(system, bars, query, kDriveColumn, combine);
        const ChartScale scale = ChartPowerScale(Interleaved(present, drive), autoUnit, unit, largeUnit);
        kind.AxisTitle = Text("Power (") + scale.Unit + QLatin1Char(')');
        return CompareChart(kind, session, names, flows, present, drive, scale);
    };
    charts.Power =
        compare(&SystemAnalysis::InputKwQty, BarValue::First, Text("kW"), Text("MW"),
                {Text("PowerChart1"), Text("Power Required"), Text("Power Required: "),
                 Text("PowerRequired_Compare"), Text("PowerRequired_Drive"), QString(), kPowerFormat});
    charts.Energy = compare(&SystemAnalysis::EnergyAtQty, BarValue::Sum, Text("kWh"), Text("MWh"),
                            {Text("PowerChart2"), Text("Annual Energy Usage"), Text("Annual Energy Usage: "),
                             Text("PowerRequired_Anu_Compare"), Text("PowerRequired_Anu_Drive"), QString(),
                             kEnergyFormat});

    const std::vector<double> presentCo2 =
        ValuesOf(system, bars, &SystemAnalysis::Co2AtQty, kPresentColumn, BarValue::Sum);
    const std::vector<double> driveCo2 =
        ValuesOf(system, bars, &SystemAnalysis::Co2AtQty, kDriveColumn, BarValue::Sum);
    const ChartScale weight = ChartWeightScale(Interleaved(presentCo2, driveCo2),
                                               session.Settings.MetricUnits, session.Setup.WeightLabel);
    charts.Co2 = CompareChart({Text("Co2Chart"), Text("Annual CO2 Emissions"), Text("CO2 Emissions: "),
                               Text("Co2_Required_Anu_Compare"), Text("Co2_Required_Anu_Drive"),
                               Text("CO2 Emissions (") + weight.Unit + QLatin1Char(')'), kEnergyFormat},
                              session, names, flows, presentCo2, driveCo2, weight);

    const std::vector<double> saved =
        ValuesOf(system, bars, &SystemAnalysis::EnergySavingAtQty, kPresentColumn, BarValue::Sum);
    const ChartScale savedScale = ChartPowerScale(saved, autoUnit, Text("kWh"), Text("MWh"));
    ChartData& savings = charts.Savings;
    savings = NewChart(Text("SaveChart"), Text("Energy Savings"),
                       Text("Annual Energy Savings: ") + names.System, session);
    savings.Legend = true;
    savings.Unit = savedScale.Unit;
    savings.Divisor = savedScale.Divisor;
    savings.BottomAxis = FlowAxis();
    savings.LeftAxis = LeftAxis(Text("Power (") + savedScale.Unit + QLatin1Char(')'), kEnergyFormat);
    SetBars(savings, int(bars.size()));
    ChartSeries savingsSeries = NewSeries(Text("SavingsChart"), Text("Savings "), ChartSeriesKind::Bars,
                                          SeriesColour::Lime, kEnergyFormat);
    savingsSeries.Points = Bars(flows, saved, savedScale.Divisor);
    savings.Series = {savingsSeries};
    savings.ValueChoices = {0};
    ScaleValueAxis(savings);

    if (session.Settings.Detailed.Enabled) AddDetailedChartSeries(charts, session, k);
    return charts;
}

ChartData ProjectPaybackChart(Session& session, const QString& projectName) {
    std::vector<double> net;
    for (int y = kInitialYear; y <= kPaybackYears + 1; ++y)
        net.push_back(session.Project.NetByYear(kPresentColumn, y));
    return PaybackChart(Text("PaybackChart2"), Text("Simple Payback: ") + projectName, session, net,
                        Text("PaybackChart2Total"), Text("PaybackNull2"));
}

const ChartData* ChartOfGraph(const SystemCharts& charts, int graphNumber) {
    switch (graphNumber) {
    case 1:
        return &charts.Payback;
    case 2:
        return &charts.Duty;
    case 3:
        return &charts.Power;
    case 4:
        return &charts.Energy;
    case 5:
        return &charts.Co2;
    case 6:
        return &charts.Savings;
    case 7:
        return &charts.ProjectPayback;
    default:
        return nullptr;
    }
}

ChartData* ChartOfGraph(SystemCharts& charts, int graphNumber) {
    return const_cast<ChartData*>(ChartOfGraph(static_cast<const SystemCharts&>(charts), graphNumber));
}

void ShowChartValues(ChartData& chart, int item) {
    for (ChartSeries& series : chart.Series) series.ShowValues = false;
    if (item < 1 || item > int(chart.ValueChoices.size())) return;
    const int shown = chart.ValueChoices[size_t(item - 1)];
    if (shown >= 0 && shown < int(chart.Series.size())) chart.Series[size_t(shown)].ShowValues = true;
}

void SetPaybackYears(ChartData& chart, int years) {
    chart.BottomAxis.Maximum = std::clamp(years, 1, kPaybackYears);
    chart.BottomAxis.FixedMaximum = true;
}
