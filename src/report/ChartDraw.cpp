#include "report/ChartDraw.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QFont>
#include <QFontMetricsF>
#include <QLegend>
#include <QLegendMarker>
#include <QLineF>
#include <QLineSeries>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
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

// A line's value mark stands only over the part of the bottom axis drawn: a payback chart cut at
// three years shows no marks for years four and five.
bool OnBottomAxis(const ChartData& data, double x) {
    const ChartAxis& a = data.BottomAxis;
    if (a.Maximum <= a.Minimum) return true;
    const double slack = (a.Maximum - a.Minimum) * kValueEpsilon;
    return x >= a.Minimum - slack && x <= a.Maximum + slack;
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
                if (OnBottomAxis(data_, p.X))
                    marks_.push_back({QPointF(p.X, p.Y),
                                      FormatChartValue(s.ValueFormat, p.Y, data_.Separators),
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

namespace {

// Draws a chart with the painter alone, in layout pixels: the report draws a thousand charts, and a
// chart built as a graphics scene of objects costs far more than the lines it ends up as.
class ChartPainter {
public:
    ChartPainter(const ChartData& data, QPainter& p, const QRectF& area)
        : data_(data), p_(p), area_(area), layout_(BarsOf(data)) {}

    void Paint() {
        p_.fillRect(area_, Qt::white);
        const QFont titleFont = PixelFont(kTitlePixels, true);
        const QFont axisTitleFont = PixelFont(kAxisTitlePixels, true);
        const QFont labelFont = PixelFont(kLabelPixels);
        const QFontMetricsF title(titleFont), axisTitle(axisTitleFont), label(labelFont);

        BottomRange(data_, layout_, low_, high_);
        LeftLabels();
        BottomLabels();

        // Room around the plot: title above; labels, axis titles and legend below and left.
        const QRectF inner = area_.adjusted(6, 6, -28, -6);
        const QString titleText = FittedTitle(data_.Title, inner.width());
        const double titleHeight = titleText.isEmpty() ? 0 : title.height() + 8;
        const double legendHeight = data_.Legend ? label.height() + 12 : 0;
        const bool leftTitle = !data_.LeftAxis.Title.trimmed().isEmpty();
        const bool bottomTitle = !data_.BottomAxis.Title.trimmed().isEmpty();
        double labelWidth = 0;
        for (const auto& [value, text] : leftLabels_)
            labelWidth = std::max(labelWidth, label.horizontalAdvance(text));
        const double left = inner.left() + (leftTitle ? axisTitle.height() + 6 : 0) + labelWidth + 8;
        const double bottom =
            inner.bottom() - legendHeight - (bottomTitle ? axisTitle.height() + 4 : 0) - label.height() - 6;
        plot_ = QRectF(QPointF(left, inner.top() + titleHeight), QPointF(inner.right(), bottom));
        if (plot_.width() <= 1 || plot_.height() <= 1) return;

        p_.setPen(kTextColour);
        p_.setFont(titleFont);
        p_.drawText(QRectF(inner.left(), inner.top(), inner.width(), title.height()), Qt::AlignCenter,
                    titleText);

        // Grid, axes and their labels; alike things drawn together, so that a vector file states
        // the pen and the font once for all of them.
        QVector<QLineF> grid;
        for (const auto& [value, text] : leftLabels_)
            grid.append(QLineF(plot_.left(), Y(value), plot_.right(), Y(value)));
        for (const auto& [value, text] : bottomLabels_)
            grid.append(QLineF(X(value), plot_.top(), X(value), plot_.bottom()));
        p_.setPen(QPen(kGridColour, 1));
        p_.drawLines(grid);
        p_.setFont(labelFont);
        p_.setPen(kTextColour);
        for (const auto& [value, text] : leftLabels_) {
            const double y = Y(value);
            p_.drawText(
                QRectF(plot_.left() - 8 - labelWidth, y - label.height() / 2, labelWidth, label.height()),
                Qt::AlignRight | Qt::AlignVCenter, text);
        }
        for (const auto& [value, text] : bottomLabels_) {
            const double w = label.horizontalAdvance(text) + 2;
            p_.drawText(QRectF(X(value) - w / 2, plot_.bottom() + 5, w, label.height()), Qt::AlignCenter,
                        text);
        }
        p_.setPen(QPen(kAxisColour, 1));
        p_.drawLine(plot_.bottomLeft(), plot_.bottomRight());
        p_.drawLine(plot_.bottomLeft(), plot_.topLeft());
        p_.setPen(kTextColour);
        p_.setFont(axisTitleFont);
        if (bottomTitle)
            p_.drawText(
                QRectF(plot_.left(), plot_.bottom() + 6 + label.height(), plot_.width(), axisTitle.height()),
                Qt::AlignCenter, data_.BottomAxis.Title.trimmed());
        if (leftTitle) {
            p_.save();
            p_.translate(inner.left(), plot_.center().y());
            p_.rotate(-90);
            p_.drawText(QRectF(-plot_.height() / 2, 0, plot_.height(), axisTitle.height()), Qt::AlignCenter,
                        data_.LeftAxis.Title.trimmed());
            p_.restore();
        }

        Series();
        if (data_.Legend)
            Legend(QRectF(inner.left(), inner.bottom() - legendHeight + 6, inner.width(), label.height()));
    }

private:
    double X(double x) const {
        return plot_.left() + (x - low_) / std::max(high_ - low_, 1e-12) * plot_.width();
    }
    double Y(double y) const {
        const ChartAxis& a = data_.LeftAxis;
        return plot_.bottom() - (y - a.Minimum) / std::max(a.Maximum - a.Minimum, 1e-12) * plot_.height();
    }

    // The labels of the value axis, in the chart's own number format.
    void LeftLabels() {
        const ChartAxis& a = data_.LeftAxis;
        const double step = a.Increment > 0 ? a.Increment : std::max(a.Maximum - a.Minimum, 1.0);
        const double first = std::ceil(a.Minimum / step - kValueEpsilon) * step;
        for (int i = 0; first + i * step <= a.Maximum + step * kValueEpsilon && i < 1000; ++i) {
            const double v = first + i * step;
            const double value = std::fabs(v) < step * kValueEpsilon ? 0.0 : v;
            leftLabels_.emplace_back(value, FormatChartValue(a.LabelFormat, value, data_.Separators));
        }
    }

    // The flow axis is labelled from its first value on, in whole steps.
    void BottomLabels() {
        const ChartAxis& a = data_.BottomAxis;
        const double step = a.Increment > 0 ? a.Increment : 1;
        const double first = a.Minimum + std::ceil((low_ - a.Minimum) / step - kValueEpsilon) * step;
        for (int i = 0; first + i * step <= high_ + step * kValueEpsilon && i < 1000; ++i) {
            const double v = first + i * step;
            bottomLabels_.emplace_back(v, QString::number(v, 'f', 0));
        }
    }

    void Series() {
        std::vector<ValueMark> marks;
        p_.save();
        p_.setClipRect(plot_);
        int automatic = 0;
        int barIndex = 0;
        for (const ChartSeries& s : data_.Series) {
            const QColor colour = ChartColour(s.Colour, automatic);
            if (s.Colour == SeriesColour::Automatic) ++automatic;
            if (s.Kind == ChartSeriesKind::Bars) {
                const double width = layout_.GroupWidth / std::max(layout_.SeriesCount, 1);
                // The bars of a series are filled as one shape: one gradient, not one per bar, which is
                // what keeps a PDF of a thousand charts small.
                QPainterPath bars;
                for (const ChartPoint& pt : s.Points) {
                    const double left = pt.X - layout_.GroupWidth / 2 + barIndex * width;
                    bars.addRect(
                        QRectF(QPointF(X(left), Y(pt.Y)), QPointF(X(left + width), Y(0))).normalized());
                    if (s.ShowValues)
                        marks.push_back({QPointF(left + width / 2, std::max(pt.Y, 0.0)),
                                         FormatChartValue(s.ValueFormat, pt.Y, data_.Separators),
                                         kBarMarkLift});
                }
                p_.fillPath(bars, BarBrush(colour, data_.Gradient));
                p_.strokePath(bars, QPen(colour.darker(125), 1));
                ++barIndex;
                continue;
            }
            QPolygonF line;
            for (const ChartPoint& pt : s.Points) line << QPointF(X(pt.X), Y(pt.Y));
            p_.setPen(QPen(colour, s.LineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p_.setBrush(Qt::NoBrush);
            p_.drawPolyline(line);
            if (s.SquarePoints) {
                p_.setPen(QPen(colour.darker(140), 1));
                p_.setBrush(colour);
                for (const QPointF& at : line)
                    p_.drawRect(QRectF(at.x() - kSquarePointSize / 2, at.y() - kSquarePointSize / 2,
                                       kSquarePointSize, kSquarePointSize));
            }
            if (s.ShowValues)
                for (const ChartPoint& pt : s.Points)
                    if (OnBottomAxis(data_, pt.X))
                        marks.push_back({QPointF(pt.X, pt.Y),
                                         FormatChartValue(s.ValueFormat, pt.Y, data_.Separators),
                                         s.SquarePoints ? kSquarePointSize / 2 : double(s.LineWidth) / 2});
        }
        p_.restore();

        // Marks come last so that no bar covers them.
        const QFont markFont = PixelFont(kMarkPixels);
        const QFontMetricsF metrics(markFont);
        p_.setFont(markFont);
        p_.setPen(kTextColour);
        for (const ValueMark& m : marks) {
            const double w = metrics.horizontalAdvance(m.Text) + 2;
            const QPointF at(X(m.At.x()), Y(m.At.y()) - m.Lift - 1);
            p_.drawText(QRectF(at.x() - w / 2, at.y() - metrics.height(), w, metrics.height()),
                        Qt::AlignHCenter | Qt::AlignBottom, m.Text);
        }
    }

    // One entry per series with a title: a coloured square and the title, centred below the chart.
    void Legend(const QRectF& row) {
        const QFontMetricsF metrics(PixelFont(kLabelPixels));
        struct Entry {
            QColor Colour;
            bool Bars;
            QString Title;
        };
        std::vector<Entry> entries;
        int automatic = 0;
        for (const ChartSeries& s : data_.Series) {
            const QColor colour = ChartColour(s.Colour, automatic);
            if (s.Colour == SeriesColour::Automatic) ++automatic;
            entries.push_back({colour, s.Kind == ChartSeriesKind::Bars, s.Title});
        }
        constexpr double kMarker = 12;
        constexpr double kGap = 16;
        double width = 0;
        for (const Entry& e : entries) width += kMarker + 4 + metrics.horizontalAdvance(e.Title) + kGap;
        double x = row.center().x() - (width - kGap) / 2;
        p_.setFont(PixelFont(kLabelPixels));
        for (const Entry& e : entries) {
            const QRectF marker(x, row.center().y() - kMarker / 2, kMarker, kMarker);
            p_.setPen(QPen(e.Colour.darker(125), 1));
            p_.setBrush(e.Bars ? BarBrush(e.Colour, data_.Gradient) : QBrush(e.Colour));
            p_.drawRect(marker);
            p_.setPen(kTextColour);
            const double w = metrics.horizontalAdvance(e.Title) + 2;
            p_.drawText(QRectF(marker.right() + 4, row.top(), w, row.height()),
                        Qt::AlignLeft | Qt::AlignVCenter, e.Title);
            x += kMarker + 4 + w - 2 + kGap;
        }
    }

    const ChartData& data_;
    QPainter& p_;
    QRectF area_;
    BarLayout layout_;
    QRectF plot_;
    double low_ = 0;
    double high_ = 0;
    std::vector<std::pair<double, QString>> leftLabels_;
    std::vector<std::pair<double, QString>> bottomLabels_;
};

} // namespace

void RenderChart(const ChartData& data, QPainter& painter, const QRectF& target) {
    if (target.isEmpty()) return;
    const QRectF device = painter.deviceTransform().mapRect(target);
    const int dpi = painter.device() ? painter.device()->logicalDpiX() : int(kLayoutDpi);
    const double width = std::max(kMinimumLayoutWidth, device.width() * kLayoutDpi / std::max(dpi, 1));
    const QRectF source(0, 0, width, width * target.height() / target.width());

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(target.topLeft());
    painter.scale(target.width() / source.width(), target.height() / source.height());
    painter.setClipRect(source, Qt::IntersectClip);
    ChartPainter(data, painter, source).Paint();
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
