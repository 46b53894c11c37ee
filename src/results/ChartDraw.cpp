#include "results/ChartDraw.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QFont>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QScatterSeries>
#include <QSvgGenerator>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace {

// Chart geometry in layout pixels: the chart is laid out at the size it would have on a 96 dpi screen
// and then scaled onto the device, so fonts are sized in pixels, never in points.
constexpr double kLayoutDpi = 96.0;
constexpr double kMinimumLayoutWidth = 360.0;
constexpr int kTitlePixels = 17;
constexpr int kAxisTitlePixels = 13;
constexpr int kLabelPixels = 12;
constexpr int kMarkPixels = 11;
constexpr double kSquarePointSize = 11.0;
constexpr double kBarMarkLift = 2.0;
constexpr double kGradientLightness = 0.55; // share of white at the top of a bar
constexpr double kValueEpsilon = 1e-9;

const QColor kTextColour{40, 40, 40};
const QColor kAxisColour{110, 110, 110};
const QColor kGridColour{222, 222, 222};
// Automatic series colours, in the order the series take them.
const QColor kPalette[] = {QColor(220, 50, 47), QColor(56, 142, 60), QColor(251, 140, 0),
                           QColor(123, 31, 162)};

QFont PixelFont(int pixels, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QColor Blend(const QColor& colour, const QColor& with, double share) {
    const auto mix = [share](int a, int b) { return int(std::lround(a + (b - a) * share)); };
    return QColor(mix(colour.red(), with.red()), mix(colour.green(), with.green()),
                  mix(colour.blue(), with.blue()));
}

QBrush BarBrush(const QColor& colour, bool gradient) {
    if (!gradient) return QBrush(colour);
    QLinearGradient fill(0, 0, 0, 1);
    fill.setCoordinateMode(QGradient::ObjectBoundingMode);
    fill.setColorAt(0, Blend(colour, Qt::white, kGradientLightness));
    fill.setColorAt(1, colour);
    return QBrush(fill);
}

// The library shows titles, axis labels and legend texts as HTML; point labels as plain text.
QString Html(const QString& text) {
    return text.toHtmlEscaped();
}

// The library elides a title that does not fit by measuring it again after every character it drops,
// which costs memory with the square of the title's length: a long system name must arrive already
// no wider than the chart. A title that fits is passed on unchanged.
constexpr double kWidestChartPixels = 4096.0;    // a chart whose drawn width is not known yet
constexpr qsizetype kMostTitleCharacters = 1024; // more than any chart this wide can show

QString FittedTitle(const QString& title, double width) {
    const QFontMetricsF metrics(PixelFont(kTitlePixels, true));
    if (title.size() <= kMostTitleCharacters) return metrics.elidedText(title, Qt::ElideRight, width);
    // Cut before measuring, with the mark that shows the cut.
    return metrics.elidedText(title.left(kMostTitleCharacters) + QChar(0x2026), Qt::ElideRight, width);
}

QString AxisTitle(const QString& title) {
    return Html(title.trimmed()); // a leading tab only moved the title away from the labels
}

QAbstractAxis* BottomAxis(const ChartData& data, double low, double high) {
    auto* axis = new QValueAxis;
    axis->setRange(low, high);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(data.BottomAxis.Minimum);
    axis->setTickInterval(data.BottomAxis.Increment > 0 ? data.BottomAxis.Increment : 1);
    axis->setLabelFormat(QStringLiteral("%.0f"));
    axis->setMinorTickCount(0);
    return axis;
}

// Labels in the chart's own number format, which the library's printf formats cannot group.
QAbstractAxis* LeftAxis(const ChartData& data) {
    const ChartAxis& a = data.LeftAxis;
    auto* axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    const double step = a.Increment > 0 ? a.Increment : std::max(a.Maximum - a.Minimum, 1.0);
    const double first = std::ceil(a.Minimum / step - kValueEpsilon) * step;
    // The first label needs a category ending on it: start the axis just below the range.
    axis->setStartValue(std::min(a.Minimum, first) - step * 1e-6);
    for (int i = 0; first + i * step <= a.Maximum + step * kValueEpsilon; ++i) {
        const double v = first + i * step;
        const double value = std::fabs(v) < step * kValueEpsilon ? 0.0 : v;
        axis->append(Html(FormatChartValue(a.LabelFormat, value, data.Separators)), value);
    }
    axis->setRange(a.Minimum, a.Maximum);
    return axis;
}

void StyleAxis(QAbstractAxis* axis, const QString& title) {
    axis->setTitleText(AxisTitle(title));
    axis->setTitleFont(PixelFont(kAxisTitlePixels, true));
    axis->setTitleBrush(kTextColour);
    axis->setLabelsFont(PixelFont(kLabelPixels));
    axis->setLabelsColor(kTextColour);
    axis->setLinePen(QPen(kAxisColour, 1));
    axis->setGridLinePen(QPen(kGridColour, 1));
    axis->setGridLineVisible(true);
}

struct BarLayout {
    double GroupWidth = 0; // x units taken by the bars of one plotted point
    int SeriesCount = 0;
};

BarLayout BarsOf(const ChartData& data) {
    BarLayout layout;
    for (const ChartSeries& s : data.Series) layout.SeriesCount += s.Kind == ChartSeriesKind::Bars ? 1 : 0;
    if (layout.SeriesCount == 0 || data.PlottedPoints <= 0) return layout;
    const double span = data.BottomAxis.Maximum - data.BottomAxis.Minimum;
    layout.GroupWidth = span / data.PlottedPoints * data.BarWidthPercent / 100.0;
    return layout;
}

struct ValueMark {
    QPointF At;
    QString Text;
    double Lift; // pixels between the point and the text
};

// Fills one QChart from chart data.
class ChartFiller {
public:
    ChartFiller(QChart& chart, const ChartData& data, QAbstractAxis* x, QAbstractAxis* y)
        : chart_(chart), data_(data), x_(x), y_(y), layout_(BarsOf(data)) {}

    void AddSeries() {
        int automatic = 0;
        int barIndex = 0;
        for (const ChartSeries& s : data_.Series) {
            const QColor colour = ChartColour(s.Colour, automatic);
            if (s.Colour == SeriesColour::Automatic) ++automatic;
            if (s.Kind == ChartSeriesKind::Bars)
                AddBars(s, barIndex++, colour);
            else
                AddLine(s, colour);
        }
        // Marks come last so that no later bar covers them.
        for (const ValueMark& mark : marks_) AddValueMark(mark);
    }

private:
    void Attach(QAbstractSeries* series, bool inLegend) {
        chart_.addSeries(series);
        series->attachAxis(x_);
        series->attachAxis(y_);
        for (QLegendMarker* m : chart_.legend()->markers(series)) m->setVisible(inLegend);
    }

    // Each bar is an area between its top and the zero line, so bars stand on a numeric flow axis.
    void AddBars(const ChartSeries& s, int barIndex, const QColor& colour) {
        const double width = layout_.GroupWidth / layout_.SeriesCount;
        bool first = true;
        for (const ChartPoint& p : s.Points) {
            const double left = p.X - layout_.GroupWidth / 2 + barIndex * width;
            auto* upper = new QLineSeries;
            upper->append(left, p.Y);
            upper->append(left + width, p.Y);
            auto* lower = new QLineSeries;
            lower->append(left, 0);
            lower->append(left + width, 0);
            auto* bar = new QAreaSeries(upper, lower);
            upper->setParent(bar);
            lower->setParent(bar);
            bar->setName(Html(s.Title));
            bar->setBrush(BarBrush(colour, data_.Gradient));
            bar->setPen(QPen(colour.darker(125), 1));
            Attach(bar, first); // one legend entry per series
            first = false;
            // A negative bar's value sits on the zero line, clear of the bar.
            if (s.ShowValues)
                marks_.push_back({QPointF(left + width / 2, std::max(p.Y, 0.0)),
                                  FormatChartValue(s.ValueFormat, p.Y, data_.Separators), kBarMarkLift});
        }
    }

    void AddLine(const ChartSeries& s, const QColor& colour) {
        auto* line = new QLineSeries;
        for (const ChartPoint& p : s.Points) line->append(p.X, p.Y);
        line->setName(Html(s.Title));
        line->setPen(QPen(colour, s.LineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        Attach(line, true);
        if (s.SquarePoints) {
            auto* squares = new QScatterSeries;
            for (const ChartPoint& p : s.Points) squares->append(p.X, p.Y);
            squares->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
            squares->setMarkerSize(kSquarePointSize);
            squares->setColor(colour);
            squares->setBorderColor(colour.darker(140));
            Attach(squares, false);
        }
        if (s.ShowValues)
            for (const ChartPoint& p : s.Points)
                marks_.push_back({QPointF(p.X, p.Y), FormatChartValue(s.ValueFormat, p.Y, data_.Separators),
                                  s.SquarePoints ? kSquarePointSize : double(s.LineWidth)});
    }

    // One invisible point carrying the text above it; the library lifts a point label by half the
    // series' pen width.
    void AddValueMark(const ValueMark& m) {
        auto* mark = new QLineSeries;
        mark->append(m.At);
        mark->setPen(QPen(Qt::transparent, 2 * m.Lift));
        mark->setPointLabelsFormat(m.Text);
        mark->setPointLabelsVisible(true);
        mark->setPointLabelsClipping(false);
        mark->setPointLabelsFont(PixelFont(kMarkPixels));
        mark->setPointLabelsColor(kTextColour);
        Attach(mark, false);
    }

    QChart& chart_;
    const ChartData& data_;
    QAbstractAxis* x_;
    QAbstractAxis* y_;
    BarLayout layout_;
    std::vector<ValueMark> marks_;
};

// The flow axis also covers bars that stand on its ends.
void BottomRange(const ChartData& data, const BarLayout& layout, double& low, double& high) {
    low = data.BottomAxis.Minimum;
    high = data.BottomAxis.Maximum;
    for (const ChartSeries& s : data.Series)
        if (s.Kind == ChartSeriesKind::Bars)
            for (const ChartPoint& p : s.Points) {
                low = std::min(low, p.X - layout.GroupWidth * 0.75);
                high = std::max(high, p.X + layout.GroupWidth * 0.75);
            }
}

} // namespace

QColor ChartColour(SeriesColour colour, int automaticIndex) {
    switch (colour) {
    case SeriesColour::Drive:
        return kDriveColour;
    case SeriesColour::Blue:
        return QColor(0, 0, 255);
    case SeriesColour::Red:
        return QColor(255, 0, 0);
    case SeriesColour::Lime:
        return QColor(0, 255, 0);
    case SeriesColour::Automatic:
        break;
    }
    const int count = int(std::size(kPalette));
    return kPalette[((automaticIndex % count) + count) % count];
}

namespace {

// The chart with its title fitted to `titleWidth` layout pixels.
std::unique_ptr<QChart> MakeChartOfWidth(const ChartData& data, double titleWidth) {
    auto chart = std::make_unique<QChart>();
    chart->setObjectName(data.Name);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setDropShadowEnabled(false);
    chart->setBackgroundBrush(Qt::white);
    chart->setPlotAreaBackgroundVisible(false);
    chart->setMargins(QMargins(6, 6, 28, 6)); // room for a value mark on the last point
    chart->setTitle(Html(FittedTitle(data.Title, titleWidth)));
    chart->setTitleFont(PixelFont(kTitlePixels, true));
    chart->setTitleBrush(kTextColour);

    const BarLayout layout = BarsOf(data); // for the flow axis range
    double low = 0;
    double high = 0;
    BottomRange(data, layout, low, high);
    QAbstractAxis* x = BottomAxis(data, low, high);
    QAbstractAxis* y = LeftAxis(data);
    StyleAxis(x, data.BottomAxis.Title);
    StyleAxis(y, data.LeftAxis.Title);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);

    ChartFiller(*chart, data, x, y).AddSeries();

    QLegend* legend = chart->legend();
    legend->setVisible(data.Legend);
    legend->setAlignment(Qt::AlignBottom);
    legend->setFont(PixelFont(kLabelPixels));
    legend->setLabelColor(kTextColour);
    return chart;
}

} // namespace

std::unique_ptr<QChart> MakeChart(const ChartData& data) {
    return MakeChartOfWidth(data, kWidestChartPixels);
}

void RenderChart(const ChartData& data, QPainter& painter, const QRectF& target) {
    if (target.isEmpty()) return;
    const QRectF device = painter.deviceTransform().mapRect(target);
    const int dpi = painter.device() ? painter.device()->logicalDpiX() : int(kLayoutDpi);
    const double width = std::max(kMinimumLayoutWidth, device.width() * kLayoutDpi / std::max(dpi, 1));
    const QRectF source(0, 0, width, width * target.height() / target.width());

    QGraphicsScene scene;
    QChart* chart = MakeChartOfWidth(data, source.width()).release();
    scene.addItem(chart); // the scene deletes it
    chart->setGeometry(source);
    scene.setSceneRect(source);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    scene.render(&painter, target, source, Qt::IgnoreAspectRatio);
    painter.restore();
}

QImage RenderChartImage(const ChartData& data, const QSize& size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    RenderChart(data, painter, QRectF(QPointF(0, 0), size));
    painter.end();
    return image;
}

bool SaveChartSvg(const ChartData& data, const QString& fileName, const QSize& size) {
    QSvgGenerator svg;
    svg.setFileName(fileName);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(int(kLayoutDpi));
    svg.setTitle(data.Title.toHtmlEscaped()); // written into the file as it stands
    QPainter painter;
    if (!painter.begin(&svg)) return false;
    RenderChart(data, painter, QRectF(QPointF(0, 0), size));
    return painter.end();
}
