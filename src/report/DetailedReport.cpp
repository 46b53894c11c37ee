#include "report/DetailedReport.h"

#include "engine/DetailedEstimate.h"
#include "report/ReportContent.h"
#include "results/DetailedResults.h"
#include "results/ResultsFormat.h"
#include "settings/Session.h"

namespace {

constexpr int kPresent = 3;
constexpr double kRowMm = 4.5;

ReportRow Row(const QString& caption, const QString& value) {
    ReportRow row;
    row.Cells.resize(2);
    row.Cells[0].Text = caption;
    row.Cells[0].Bold = true;
    row.Cells[1].Text = value;
    row.Cells[1].Align = Qt::AlignRight;
    row.HeightMm = kRowMm;
    return row;
}

QString Percent(double value, const Session& session) {
    return QString::number(value, 'f', 1)
        .replace(QLatin1Char('.'), QString::fromStdString(session.Separators.Decimal));
}

} // namespace

std::vector<ReportRow> DetailedSystemRows(ReportSource& source, const ReportRecord& record) {
    Session& session = source.Owner();
    if (!session.Settings.Detailed.Enabled || !record.Calculated) return {};
    SystemAnalysis* s = session.Project.System(record.System);
    if (!s) return {};
    using namespace Energy::Detailed;
    const SystemResult r = EstimateSystem(*s, session.Settings.Detailed);
    const double q = s->Quantity();
    const double below = PercentBelowStandard(r.EnergySavings * q, s->EnergySavingsQty(kPresent));
    return {
        Row(QStringLiteral("Energy saved:"),
            GroupedInteger(r.EnergySavings * q, session.Separators) +
                QStringLiteral(" kWh (%1 % below)").arg(Percent(below, session))),
        Row(QStringLiteral("Savings, payback:"),
            CurrencyText(session.Settings.CurrencySymbol, r.TotalSavings * q, session.Separators) +
                QStringLiteral(" / ") + PaybackText(r.Payback).Text),
    };
}

QString DetailedSummaryText(ReportSource& source) {
    Session& session = source.Owner();
    if (!session.Settings.Detailed.Enabled) return {};
    return DetailedSummaryLine(session);
}
