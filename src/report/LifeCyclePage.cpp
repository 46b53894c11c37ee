#include "report/LifeCyclePage.h"

#include "report/ReportContent.h"
#include "results/LifeCycleResults.h"
#include "results/ResultsFormat.h"
#include "results/SystemTexts.h"
#include "settings/Session.h"

#include <algorithm>

namespace {

constexpr double W = kContentWidthMm;
constexpr double kRowMm = 4.8;
constexpr double kTitleBarMm = 6.5;
constexpr double kMaxTableYears = 30;

// Headings sit in the middle of their line.
ReportTextStyle Style(double points, bool bold, QColor colour) {
    return TextStyle(points, bold, colour, Qt::AlignLeft | Qt::AlignVCenter);
}

ReportCell Cell(const QString& text, Qt::Alignment align = Qt::AlignLeft, bool bold = false) {
    ReportCell c;
    c.Text = text;
    c.Align = align;
    c.Bold = bold;
    return c;
}

ReportRow Row(std::vector<ReportCell> cells, bool header = false, double height = kRowMm) {
    ReportRow row;
    row.Cells = std::move(cells);
    row.Header = header;
    row.HeightMm = height;
    return row;
}

class Page {
public:
    explicit Page(ReportPageLayout& page) : page_(page) {}

    void Text(const QRectF& rect, const QString& text, const ReportTextStyle& style) {
        ReportElement& e = Add(ReportElement::Kind::Text, rect);
        e.Text = text;
        e.Style = style;
    }
    // Returns the bottom edge.
    double Box(double top, const QString& title, const std::vector<double>& columns,
               std::vector<ReportRow> rows, const QString& name) {
        double height = kTitleBarMm + 1.5;
        for (const ReportRow& r : rows) height += r.HeightMm;
        ReportElement& e = Add(ReportElement::Kind::Box, QRectF(0, top, W, height));
        e.Name = name;
        e.Title = title;
        e.Columns = columns;
        e.Rows = std::move(rows);
        return top + height;
    }
    void Chart(const QRectF& rect, const ChartData* chart) {
        ReportElement& frame = Add(ReportElement::Kind::Frame, rect);
        frame.Line = ReportStyle::GridLine;
        ReportElement& e = Add(ReportElement::Kind::Picture, rect.adjusted(0.5, 0.5, -0.5, -0.5));
        e.Name = QStringLiteral("LifeCycle_Chart");
        e.Picture = ReportPictureKind::Chart;
        e.Chart = chart;
    }

private:
    ReportElement& Add(ReportElement::Kind type, const QRectF& rect) {
        ReportElement& e = page_.Elements.emplace_back();
        e.Type = type;
        e.Rect = rect;
        return e;
    }
    ReportPageLayout& page_;
};

} // namespace

const LifeCycleResults& ReportSource::LifeCycle() {
    if (!lifeCycle_) {
        if (RecordCount() > 0) Load_Report_System(0); // the project totals as the first record leaves them
        lifeCycle_ = std::make_shared<LifeCycleResults>(CalculateLifeCycle(session_));
    }
    return *lifeCycle_;
}

const ChartData& ReportSource::LifeCycleChart() {
    if (!lifeCycleChart_)
        lifeCycleChart_ = ::LifeCycleChart(LifeCycle().Project, ProjectDisplayName(session_), session_);
    return *lifeCycleChart_;
}

bool HasLifeCyclePage(const ReportSource& source) {
    return source.Owner().Economics.ReportPage && source.RecordCount() > 0;
}

void LifeCyclePage(ReportSource& source, ReportPageLayout& layout) {
    Session& session = source.Owner();
    const LifeCycleResults& r = source.LifeCycle();
    const Parameters::NumberSeparators& sep = session.Separators;
    const QString& currency = session.Settings.CurrencySymbol;
    auto money = [&](double v) { return CurrencyText(currency, v, sep); };
    Page p(layout);

    p.Text(QRectF(0, 0, W, 10), QStringLiteral("Life-Cycle Economics"), Style(18, true, ReportStyle::Accent));
    p.Text(QRectF(0, 10, W, 6), ProjectDisplayName(session), Style(11, true, ReportStyle::Caption));
    p.Text(QRectF(0, 16, W, 5),
           RatesText(r.Used, sep) + QStringLiteral("; yearly maintenance change ") +
               money(r.Used.MaintenanceChange) + QStringLiteral(" per drive"),
           Style(9, false, ReportStyle::Caption));

    // The figures: the project first, then every system in the systems tree's order.
    const std::vector<double> figureColumns = {W - 120, 38, 32, 30, 20};
    std::vector<ReportRow> figures{Row(
        {Cell(QString()), Cell(QStringLiteral("Net Present Value"), Qt::AlignRight),
         Cell(QStringLiteral("Rate of Return"), Qt::AlignRight),
         Cell(QStringLiteral("Disc. Payback"), Qt::AlignRight), Cell(QStringLiteral("SIR"), Qt::AlignRight)},
        true)};
    auto figureRow = [&](const QString& name, const Economics::Figures& f, bool bold) {
        figures.push_back(
            Row({Cell(name, Qt::AlignLeft, bold), Cell(money(f.NetPresentValue), Qt::AlignRight, bold),
                 Cell(InternalRateText(f.InternalRate, sep), Qt::AlignRight, bold),
                 Cell(DiscountedPaybackText(f.DiscountedPayback, sep), Qt::AlignRight, bold),
                 Cell(SirText(f.SavingsToInvestment, sep), Qt::AlignRight, bold)}));
    };
    figureRow(QStringLiteral("Project"), r.Project, true);
    // A long project keeps the page to its table of years: the systems' rows stop at ten.
    const int shown = std::min(source.RecordCount(), 10);
    for (int record = 0; record < shown; ++record) {
        const int k = source.SystemOfRecord(record);
        if (k >= 1 && k <= int(r.Systems.size()))
            figureRow(SystemDisplayName(session, k), r.Systems[size_t(k - 1)], false);
    }
    if (source.RecordCount() > shown)
        figures.push_back(
            Row({Cell(QStringLiteral("... %1 more systems in the results workbook (sheet \"Economics\")")
                          .arg(source.RecordCount() - shown)),
                 Cell(QString()), Cell(QString()), Cell(QString()), Cell(QString())}));
    double y = p.Box(24, QStringLiteral("Life-Cycle Figures"), figureColumns, std::move(figures),
                     QStringLiteral("LifeCycle_Figures"));

    // The project's balance over the years, with its payback marked.
    const double chartHeight = 70;
    p.Chart(QRectF(0, y + 3, W, chartHeight), &source.LifeCycleChart());
    y += 3 + chartHeight + 3;

    // The yearly table, two halves side by side when the period is long.
    const int years = int(r.Project.Years.size());
    const bool twoHalves = years > 16;
    const double rowHeight = twoHalves ? 3.9 : 4.3;
    const int perHalf = twoHalves ? (years + 1) / 2 : years;
    const double tableWidth = twoHalves ? (W - 4) / 2 : W;
    for (int half = 0; half < (twoHalves ? 2 : 1); ++half) {
        std::vector<ReportRow> rows{
            Row({Cell(QStringLiteral("Year")), Cell(QStringLiteral("Savings"), Qt::AlignRight),
                 Cell(QStringLiteral("Discounted"), Qt::AlignRight),
                 Cell(QStringLiteral("Cumulative"), Qt::AlignRight)},
                true, rowHeight)};
        for (int i = half * perHalf; i < std::min(years, (half + 1) * perHalf); ++i) {
            const Economics::YearRow& row = r.Project.Years[size_t(i)];
            rows.push_back(
                Row({Cell(QString::number(row.Year)), Cell(money(row.EscalatedSavings), Qt::AlignRight),
                     Cell(money(row.Discounted), Qt::AlignRight),
                     Cell(money(row.CumulativeDiscounted), Qt::AlignRight)},
                    false, rowHeight));
        }
        const double first = 14;
        const double rest = (tableWidth - first) / 3;
        ReportPageLayout& page = layout;
        double height = kTitleBarMm + 1.5;
        for (const ReportRow& rr : rows) height += rr.HeightMm;
        ReportElement& e = page.Elements.emplace_back();
        e.Type = ReportElement::Kind::Box;
        e.Rect = QRectF(half * (tableWidth + 4), y, tableWidth, height);
        e.Name = QStringLiteral("LifeCycle_Years");
        e.Title = half == 0 ? QStringLiteral("Project Cash Flow by Year") : QStringLiteral("(continued)");
        e.Columns = {first, rest, rest, rest};
        e.Rows = std::move(rows);
    }
    static_assert(kMaxTableYears + 1 <= 32, "two halves of 16 rows hold the longest period");
}
