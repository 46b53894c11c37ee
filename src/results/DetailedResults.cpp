#include "results/DetailedResults.h"

#include "engine/DetailedEstimate.h"
#include "results/ChartData.h"
#include "results/ResultsFormat.h"
#include "results/ResultsWorkbook.h"
#include "settings/Session.h"

#include <QLocale>

#include <cmath>

namespace {

using namespace Energy::Detailed;

constexpr int kDrive = 1;
constexpr int kPresent = 3;

struct Texts {
    Session& s;
    QString Energy(double kwh) const { return GroupedInteger(kwh, s.Separators) + QStringLiteral(" kWh"); }
    QString Money(double amount) const {
        return CurrencyText(s.Settings.CurrencySymbol, amount, s.Separators);
    }
    QString Weight(double w) const {
        return GroupedInteger(w, s.Separators) + QLatin1Char(' ') + s.Setup.WeightLabel;
    }
    QString Years(double years) const { return PaybackText(years).Text; }
};

SheetCell Number(double value, CellFormat format) {
    return SheetCell::Value(value, format);
}

SheetCell PaybackCell(double years) {
    if (std::isinf(years) && years > 0) return SheetCell::Label(QStringLiteral("Never"));
    return Number(years, CellFormat::Years);
}

} // namespace

std::vector<DetailedFigure> DetailedSystemFigures(Session& session, int k) {
    SystemAnalysis* s = session.Project.System(k);
    if (!s) return {};
    const SystemResult r = EstimateSystem(*s, session.Settings.Detailed);
    const double q = s->Quantity();
    const Texts t{session};
    return {
        {QStringLiteral("Drive energy"), t.Energy(s->AnnualEnergyQty(kDrive)), t.Energy(r.AnnualEnergy * q)},
        {QStringLiteral("Drive energy cost"), t.Money(s->AnnualCost(kDrive) * q), t.Money(r.AnnualCost * q)},
        {QStringLiteral("Energy saved"), t.Energy(s->EnergySavingsQty(kPresent)),
         t.Energy(r.EnergySavings * q)},
        {QStringLiteral("Energy cost saved"), t.Money(s->CostSavingsQty(kPresent)),
         t.Money(r.CostSavings * q)},
        {QStringLiteral("Demand saved"), t.Money(s->DemandSavingsQty(kPresent)),
         t.Money(r.DemandSavings * q)},
        {QStringLiteral("Total saved"), t.Money(s->TotalSavingsQty(kPresent)), t.Money(r.TotalSavings * q)},
        {QStringLiteral("Drive CO2"), t.Weight(s->Co2Qty(kDrive)), t.Weight(r.Co2 * q)},
        {QStringLiteral("CO2 saved"), t.Weight(s->Co2SavingsQty(kPresent)), t.Weight(r.Co2Savings * q)},
        {QStringLiteral("Payback"), t.Years(s->Payback(kPresent)), t.Years(r.Payback)},
    };
}

std::vector<DetailedFigure> DetailedProjectFigures(Session& session) {
    ProjectAnalysis& p = session.Project;
    const ProjectResult r = EstimateProject(p, session.Settings.Detailed);
    const Texts t{session};
    return {
        {QStringLiteral("Drive energy"), t.Energy(p.AnnualEnergy(kDrive)), t.Energy(r.AnnualEnergy)},
        {QStringLiteral("Energy saved"), t.Energy(p.EnergySavings(kPresent)), t.Energy(r.EnergySavings)},
        {QStringLiteral("Energy cost saved"), t.Money(p.CostSavings(kPresent)), t.Money(r.CostSavings)},
        {QStringLiteral("Total saved"), t.Money(p.TotalSavings(kPresent)), t.Money(r.TotalSavings)},
        {QStringLiteral("Drive CO2"), t.Weight(p.Co2(kDrive)), t.Weight(r.Co2)},
        {QStringLiteral("CO2 saved"), t.Weight(p.Co2Savings(kPresent)), t.Weight(r.Co2Savings)},
        {QStringLiteral("Payback"), t.Years(p.Payback(kPresent)), t.Years(r.Payback)},
    };
}

QString DetailedSummaryLine(Session& session) {
    const ProjectResult r = EstimateProject(session.Project, session.Settings.Detailed);
    const double below = PercentBelowStandard(r.EnergySavings, r.StandardEnergySavings);
    const QString percent =
        QString::number(below, 'f', 1)
            .replace(QLatin1Char('.'), QString::fromStdString(session.Separators.Decimal));
    return QStringLiteral("Detailed estimate: %1 kWh saved, %2 % below the standard estimate")
        .arg(GroupedInteger(r.EnergySavings, session.Separators), percent);
}

void AddDetailedChartSeries(SystemCharts& charts, Session& session, int k) {
    SystemAnalysis* s = session.Project.IsValidSystem(k) ? session.Project.System(k) : nullptr;
    if (!s) return;
    const SystemResult r = EstimateSystem(*s, session.Settings.Detailed);
    const double q = s->Quantity();
    // Each bar stands for a flow: a power is the same at every row of it, energies add up.
    const auto add = [&](ChartData& chart, const std::array<double, Energy::kPoints>& values, bool sum) {
        if (chart.Series.size() < 2) return;
        ChartSeries line;
        line.Name = chart.Series[1].Name + QStringLiteral("_Detailed");
        line.Title = QStringLiteral("Drive (detailed)");
        line.Kind = ChartSeriesKind::Line;
        line.Colour = SeriesColour::Red;
        line.LineWidth = 2;
        line.SquarePoints = true;
        line.ValueFormat = chart.Series[1].ValueFormat;
        for (const ChartPoint& bar : chart.Series[1].Points) {
            double y = 0;
            for (int j = 1; j <= Energy::kPoints; ++j) {
                if (s->FlowPercent(j) != bar.X) continue;
                y += values[size_t(j - 1)] * q;
                if (!sum) break;
            }
            line.Points.push_back({bar.X, y / chart.Divisor});
        }
        ChartAxis& axis = chart.LeftAxis;
        for (const ChartPoint& p : line.Points)
            if (!axis.FixedMaximum && p.Y > axis.Maximum && axis.Increment > 0)
                axis.Maximum = std::ceil(p.Y / axis.Increment) * axis.Increment;
        chart.Series.push_back(std::move(line));
    };
    add(charts.Power, r.InputKw, false);
    add(charts.Energy, r.EnergyAt, true);
}

void AddDetailedSheetParts(ResultsSheets& sheets, Session& session) {
    using F = CellFormat;
    const Options options = session.Settings.Detailed;
    const QString money = session.Settings.CurrencySymbol;
    const QString weight = session.Setup.WeightLabel;
    const auto header = [](const QString& text) { return SheetCell::Label(text, F::Header); };

    // Systems: one row per system after the header, in the sheet's (the tree's) order.
    auto& systems = sheets.Systems.Rows;
    if (!systems.empty()) {
        for (const QString& h : {QStringLiteral("Detailed drive energy (kWh/year)"),
                                 QStringLiteral("Detailed energy saved (kWh/year)"),
                                 QStringLiteral("Detailed energy cost saved (%1/year)").arg(money),
                                 QStringLiteral("Detailed demand saved (%1/year)").arg(money),
                                 QStringLiteral("Detailed total saved (%1/year)").arg(money),
                                 QStringLiteral("Detailed CO2 saved (%1/year)").arg(weight),
                                 QStringLiteral("Detailed payback (years)"),
                                 QStringLiteral("Detailed energy saved, all units (kWh/year)")})
            systems[0].push_back(header(h));
        size_t row = 1;
        for (int k : session.SystemDisplayOrder) {
            if (row >= systems.size()) break;
            SystemAnalysis& s = *session.Project.System(k);
            const SystemResult r = EstimateSystem(s, options);
            auto& cells = systems[row++];
            cells.push_back(Number(r.AnnualEnergy, F::Whole));
            cells.push_back(Number(r.EnergySavings, F::Whole));
            cells.push_back(Number(r.CostSavings, F::TwoDecimals));
            cells.push_back(Number(r.DemandSavings, F::TwoDecimals));
            cells.push_back(Number(r.TotalSavings, F::TwoDecimals));
            cells.push_back(Number(r.Co2Savings, F::Whole));
            cells.push_back(PaybackCell(r.Payback));
            cells.push_back(Number(r.EnergySavings * s.Quantity(), F::Whole));
        }
    }

    // Duty points: ten rows per system.
    auto& points = sheets.DutyPoints.Rows;
    if (!points.empty()) {
        for (const QString& h :
             {QStringLiteral("Detailed speed (%)"), QStringLiteral("Detailed flow delivered (%)"),
              QStringLiteral("Detailed drive input power (kW)"),
              QStringLiteral("Detailed drive energy (kWh/year)")})
            points[0].push_back(header(h));
        size_t row = 1;
        for (int k : session.SystemDisplayOrder) {
            const SystemResult r = EstimateSystem(*session.Project.System(k), options);
            for (size_t j = 0; j < size_t(Energy::kPoints) && row < points.size(); ++j) {
                auto& cells = points[row++];
                cells.push_back(Number(r.Speed[j], F::TwoDecimals));
                cells.push_back(Number(r.DeliveredFlow[j], F::TwoDecimals));
                cells.push_back(Number(r.InputKw[j], F::TwoDecimals));
                cells.push_back(Number(r.EnergyAt[j], F::Whole));
            }
        }
    }

    // Project: the totals and the summary line, after a blank row.
    const ProjectResult p = EstimateProject(session.Project, options);
    auto& rows = sheets.Project.Rows;
    const auto line = [&rows](const QString& caption, const SheetCell& value) {
        rows.push_back({SheetCell::Label(caption), value});
    };
    rows.push_back({});
    rows.push_back({header(QStringLiteral("Detailed estimate")), header(QStringLiteral("Value"))});
    line(QStringLiteral("Part-load efficiency"),
         SheetCell::Label(options.PartLoad ? QStringLiteral("Applied") : QStringLiteral("Not applied")));
    line(QStringLiteral("Drive energy (kWh/year)"), Number(p.AnnualEnergy, F::Whole));
    line(QStringLiteral("Energy saved (kWh/year)"), Number(p.EnergySavings, F::Whole));
    line(QStringLiteral("Energy cost saved (%1/year)").arg(money), Number(p.CostSavings, F::TwoDecimals));
    line(QStringLiteral("Total saved (%1/year)").arg(money), Number(p.TotalSavings, F::TwoDecimals));
    line(QStringLiteral("CO2 saved (%1/year)").arg(weight), Number(p.Co2Savings, F::Whole));
    line(QStringLiteral("Payback (years)"), PaybackCell(p.Payback));
    line(QStringLiteral("Below the standard energy saved (%)"),
         Number(PercentBelowStandard(p.EnergySavings, p.StandardEnergySavings), F::TwoDecimals));
}
