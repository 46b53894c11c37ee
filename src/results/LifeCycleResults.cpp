#include "results/LifeCycleResults.h"

#include "results/ResultsFormat.h"
#include "results/SystemTexts.h"
#include "settings/EconomicsSettings.h"
#include "settings/Session.h"

#include <algorithm>
#include <cmath>

namespace {

QString Decimal(double value, int decimals, const Parameters::NumberSeparators& separators) {
    return FormatGroupedLocal(decimals, value, separators);
}

SheetCell Maybe(const std::optional<double>& value, CellFormat format, const QString& otherwise,
                double scale = 1) {
    return value ? SheetCell::Value(*value * scale, format) : SheetCell::Label(otherwise);
}

QString With(const QString& caption, const QString& unit) {
    return caption + QStringLiteral(" (") + unit + QLatin1Char(')');
}

std::vector<SheetCell> FigureCells(const Economics::Figures& f) {
    return {SheetCell::Value(f.NetPresentValue, CellFormat::TwoDecimals),
            Maybe(f.InternalRate, CellFormat::TwoDecimals, kLifeCycleNone, 100),
            Maybe(f.DiscountedPayback, CellFormat::Years, kLifeCycleBeyond),
            Maybe(f.SavingsToInvestment, CellFormat::TwoDecimals, kLifeCycleNone)};
}

std::vector<SheetCell> FigureHeaders(const QString& currency) {
    return {SheetCell::Label(With(QStringLiteral("Life-cycle NPV"), currency), CellFormat::Header),
            SheetCell::Label(With(QStringLiteral("IRR"), QStringLiteral("%")), CellFormat::Header),
            SheetCell::Label(With(QStringLiteral("Discounted payback"), QStringLiteral("years")),
                             CellFormat::Header),
            SheetCell::Label(QStringLiteral("SIR"), CellFormat::Header)};
}

} // namespace

Economics::Figures SystemLifeCycle(Session& session, int k) {
    const Economics::Settings used = session.Economics.InForce();
    SystemAnalysis* s = session.Project.System(k);
    if (!s) return Economics::Evaluate({}, used);
    return Economics::Evaluate(Economics::SystemBasis(*s, used.MaintenanceChange), used);
}

Economics::Figures ProjectLifeCycle(Session& session) {
    const Economics::Settings used = session.Economics.InForce();
    return Economics::Evaluate(Economics::ProjectBasis(session.Project, used.MaintenanceChange), used);
}

LifeCycleResults CalculateLifeCycle(Session& session) {
    LifeCycleResults r;
    r.Used = Economics::Held(session.Economics.InForce());
    r.ProjectValues = session.Economics.Project.has_value();
    for (int k = 1; k <= session.Project.SystemCount(); ++k) r.Systems.push_back(SystemLifeCycle(session, k));
    r.Project = ProjectLifeCycle(session);
    return r;
}

QString InternalRateText(const std::optional<double>& rate, const Parameters::NumberSeparators& separators) {
    return rate ? Decimal(*rate * 100, 2, separators) + QStringLiteral(" %") : kLifeCycleNone;
}

QString DiscountedPaybackText(const std::optional<double>& years,
                              const Parameters::NumberSeparators& separators) {
    return years ? Decimal(*years, 2, separators) + QStringLiteral(" Years") : kLifeCycleBeyond;
}

QString SirText(const std::optional<double>& ratio, const Parameters::NumberSeparators& separators) {
    return ratio ? Decimal(*ratio, 2, separators) : kLifeCycleNone;
}

QString RatesText(const Economics::Settings& used, const Parameters::NumberSeparators& separators) {
    const QString mark = QString::fromStdString(separators.Decimal);
    auto percent = [&](double fraction) {
        return EconomicsSettings::PercentText(fraction).replace(QLatin1Char('.'), mark) +
               QStringLiteral(" %");
    };
    return QStringLiteral("%1 years at %2 discount, %3 energy price escalation a year (%4 rates)")
        .arg(used.PeriodYears)
        .arg(percent(used.DiscountRate), percent(used.Escalation), EconomicsSettings::BasisText(used.Basis));
}

ChartData LifeCycleChart(const Economics::Figures& f, const QString& title, const Session& session) {
    ChartData chart;
    chart.Name = kLifeCycleChartName;
    chart.TabCaption = QStringLiteral("Life-Cycle Economics");
    chart.Title = title;
    chart.Separators = session.Separators;
    chart.Legend = true;
    const QString& currency = session.Settings.CurrencySymbol;
    chart.Unit = currency;
    const int years = std::max(1, int(f.Years.size()) - 1);
    chart.BottomAxis.Title = QStringLiteral("Years");
    chart.BottomAxis.Minimum = 0;
    chart.BottomAxis.Maximum = years;
    chart.BottomAxis.FixedMinimum = chart.BottomAxis.FixedMaximum = true;
    chart.BottomAxis.Increment = years > 15 ? 5 : 1;
    chart.BottomAxis.LabelFormat = QStringLiteral("0");

    ChartSeries balance;
    balance.Name = QStringLiteral("LifeCycleBalance");
    balance.Title = QStringLiteral("Cumulative discounted cash flow");
    balance.Kind = ChartSeriesKind::Line;
    balance.Colour = SeriesColour::Blue;
    balance.LineWidth = 3;
    balance.SquarePoints = true;
    balance.ValueFormat = currency + QStringLiteral(" #,##0");
    ChartSeries zero;
    zero.Name = QStringLiteral("LifeCycleZero");
    zero.Kind = ChartSeriesKind::Line;
    zero.Colour = SeriesColour::Red;
    zero.LineWidth = 1;
    double low = 0, high = 0;
    for (const Economics::YearRow& y : f.Years) {
        balance.Points.push_back({double(y.Year), y.CumulativeDiscounted});
        low = std::min(low, y.CumulativeDiscounted);
        high = std::max(high, y.CumulativeDiscounted);
    }
    zero.Points = {{0, 0}, {double(years), 0}};
    // Whole steps of a round size, so the axis reads plainly.
    const double span = std::max(high - low, 1.0);
    const double magnitude = std::pow(10.0, std::floor(std::log10(span)));
    const double step = span / magnitude > 5   ? 2 * magnitude
                        : span / magnitude > 2 ? magnitude
                                               : magnitude / 2;
    chart.LeftAxis.Title = QStringLiteral("Discounted (") + currency + QLatin1Char(')');
    chart.LeftAxis.LabelFormat = currency + QStringLiteral(" #,##0");
    chart.LeftAxis.Increment = step;
    chart.LeftAxis.Minimum = std::floor(low / step) * step;
    chart.LeftAxis.Maximum = std::max(std::ceil(high / step) * step, chart.LeftAxis.Minimum + step);
    chart.LeftAxis.FixedMinimum = chart.LeftAxis.FixedMaximum = true;
    chart.Series = {balance, zero};
    if (f.DiscountedPayback) {
        ChartSeries mark;
        mark.Name = QStringLiteral("LifeCyclePayback");
        mark.Title = QStringLiteral("Discounted payback: ") +
                     DiscountedPaybackText(f.DiscountedPayback, session.Separators);
        mark.Kind = ChartSeriesKind::Line;
        mark.Colour = SeriesColour::Lime;
        mark.LineWidth = 2;
        mark.Points = {{*f.DiscountedPayback, chart.LeftAxis.Minimum},
                       {*f.DiscountedPayback, chart.LeftAxis.Maximum}};
        chart.Series.push_back(mark);
    }
    chart.ValueChoices = {0};
    return chart;
}

void AppendLifeCycleColumns(ResultsSheet& systems, Session& session) {
    if (systems.Rows.empty()) return;
    const std::vector<SheetCell> headers = FigureHeaders(session.Settings.CurrencySymbol);
    systems.Rows[0].insert(systems.Rows[0].end(), headers.begin(), headers.end());
    size_t row = 1;
    for (int k : session.SystemDisplayOrder) {
        if (row >= systems.Rows.size()) break;
        const std::vector<SheetCell> cells = FigureCells(SystemLifeCycle(session, k));
        systems.Rows[row].insert(systems.Rows[row].end(), cells.begin(), cells.end());
        ++row;
    }
}

ResultsSheet LifeCycleSheet(Session& session) {
    const LifeCycleResults r = CalculateLifeCycle(session);
    const QString currency = session.Settings.CurrencySymbol;
    ResultsSheet sheet;
    sheet.Name = QStringLiteral("Economics");
    sheet.HeaderRows = 0;
    auto row = [&sheet](const QString& caption, SheetCell value) {
        sheet.Rows.push_back({SheetCell::Label(caption), std::move(value)});
    };
    row(With(QStringLiteral("Analysis period"), QStringLiteral("years")),
        SheetCell::Value(r.Used.PeriodYears, CellFormat::Count));
    row(With(QStringLiteral("Discount rate"), QStringLiteral("%")),
        SheetCell::Value(r.Used.DiscountRate * 100, CellFormat::General));
    row(With(QStringLiteral("Energy price escalation"), QStringLiteral("%/year")),
        SheetCell::Value(r.Used.Escalation * 100, CellFormat::General));
    row(With(QStringLiteral("Yearly maintenance change per drive"), currency),
        SheetCell::Value(r.Used.MaintenanceChange, CellFormat::TwoDecimals));
    row(QStringLiteral("Rates"), SheetCell::Label(EconomicsSettings::BasisText(r.Used.Basis)));
    row(QStringLiteral("Values of"),
        SheetCell::Label(r.ProjectValues ? QStringLiteral("the project") : QStringLiteral("Program Setup")));

    sheet.Rows.push_back({});
    std::vector<SheetCell> header{SheetCell::Label(QStringLiteral("No."), CellFormat::Header),
                                  SheetCell::Label(QStringLiteral("System"), CellFormat::Header)};
    const std::vector<SheetCell> figureHeaders = FigureHeaders(currency);
    header.insert(header.end(), figureHeaders.begin(), figureHeaders.end());
    sheet.Rows.push_back(std::move(header));
    int no = 0;
    for (int k : session.SystemDisplayOrder) {
        if (k < 1 || k > int(r.Systems.size())) continue;
        std::vector<SheetCell> cells{SheetCell::Value(++no, CellFormat::Count),
                                     SheetCell::Label(SystemDisplayName(session, k))};
        const std::vector<SheetCell> figures = FigureCells(r.Systems[size_t(k - 1)]);
        cells.insert(cells.end(), figures.begin(), figures.end());
        sheet.Rows.push_back(std::move(cells));
    }
    std::vector<SheetCell> project{SheetCell{}, SheetCell::Label(QStringLiteral("Project"))};
    const std::vector<SheetCell> figures = FigureCells(r.Project);
    project.insert(project.end(), figures.begin(), figures.end());
    sheet.Rows.push_back(std::move(project));

    sheet.Rows.push_back({});
    sheet.Rows.push_back({SheetCell::Label(QStringLiteral("Project cash flow"), CellFormat::Header)});
    sheet.Rows.push_back(
        {SheetCell::Label(QStringLiteral("Year"), CellFormat::Header),
         SheetCell::Label(With(QStringLiteral("Savings"), currency), CellFormat::Header),
         SheetCell::Label(With(QStringLiteral("Escalated savings"), currency), CellFormat::Header),
         SheetCell::Label(With(QStringLiteral("Cash flow"), currency), CellFormat::Header),
         SheetCell::Label(QStringLiteral("Discount factor"), CellFormat::Header),
         SheetCell::Label(With(QStringLiteral("Discounted cash flow"), currency), CellFormat::Header),
         SheetCell::Label(With(QStringLiteral("Cumulative discounted"), currency), CellFormat::Header)});
    for (const Economics::YearRow& y : r.Project.Years)
        sheet.Rows.push_back({SheetCell::Value(y.Year, CellFormat::Count),
                              SheetCell::Value(y.Savings, CellFormat::TwoDecimals),
                              SheetCell::Value(y.EscalatedSavings, CellFormat::TwoDecimals),
                              SheetCell::Value(y.CashFlow, CellFormat::TwoDecimals),
                              SheetCell::Value(y.DiscountFactor, CellFormat::General),
                              SheetCell::Value(y.Discounted, CellFormat::TwoDecimals),
                              SheetCell::Value(y.CumulativeDiscounted, CellFormat::TwoDecimals)});
    return sheet;
}
