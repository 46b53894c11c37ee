/*
 * Paints laid-out report pages, whose elements are given in millimetres, onto any QPainter, and
 * encodes pictures as PNG data. A Canvas maps page millimetres to device pixels from an origin and
 * a scale. It also sizes fonts so their height on the page does not depend on the device's
 * resolution, and draws text fitted to its box. PaintElement sends each element to the painter for
 * its kind in the page's order, so later elements paint over earlier ones. PaintReportPage,
 * RenderReportPicture and RenderReportPageImage set the origin and scale for a page, a single
 * picture or a reusable image buffer. ExactPng and CompactPng first try an exact palette of at
 * most 256 colours, and CompactPng falls back to a reduced palette of the most frequent colours.
 */
#include "report/ReportPaint.h"

#include "report/ChartDraw.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImageWriter>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>

namespace {

// A point is 1/72 inch.
constexpr double kMmPerPoint = 25.4 / 72.0;
constexpr double kMmPerInch = 25.4;
// For example, an ordinary label that would need 60% of its size is drawn at 72% and then cut with
// an ellipsis.
constexpr double kShrinkLimit = 0.72;           // a text may shrink this far before it is cut
constexpr qsizetype kMostLineCharacters = 1024; // far more than a line across the page holds
const QString kFontFamily = QStringLiteral("DejaVu Sans");
const QColor kZebra{247, 249, 251};
constexpr int kFastPngQuality = 80; // the lowest zlib level that still compresses
// Eight-bit pictures are a third of the bytes: a middle zlib level costs little on them.
constexpr int kCompactPngQuality = 40;

// Encodes the image as PNG into a byte array in memory, with the given writer quality.
QByteArray Png(const QImage& image, int quality) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(quality);
    writer.write(image);
    return png;
}

// Millimetres on the page to the painter's coordinates.
class Canvas {
public:
    // `pixelsPerMm` is device pixels per page millimetre. A device without a usable logical DPI
    // counts as 96, so font sizing never divides by zero.
    Canvas(QPainter& painter, QPointF origin, double pixelsPerMm)
        : p_(painter), origin_(origin), scale_(pixelsPerMm) {
        const QPaintDevice* device = painter.device();
        dpi_ = device ? device->logicalDpiY() : 96;
        if (dpi_ <= 0) dpi_ = 96;
    }

    QPainter& Painter() { return p_; }
    double Px(double mm) const { return mm * scale_; }
    QPointF Map(QPointF mm) const { return origin_ + mm * scale_; }
    QRectF Map(const QRectF& mm) const { return QRectF(Map(mm.topLeft()), mm.size() * scale_); }

    // A font whose height on the device is `points` of the page, whatever the device's resolution.
    QFont Font(double points, bool bold = false, bool italic = false) const {
        QFont font(kFontFamily);
        font.setStyleHint(QFont::SansSerif);
        // 10 points is about 3.53 mm. At 4 px/mm that is 14.1 px, so a 96 dpi device gets
        // setPointSizeF(14.1 * 72 / 96), about 10.6. The 0.1 floor keeps the size positive.
        const double pixels = Px(points * kMmPerPoint);
        font.setPointSizeF(std::max(0.1, pixels * 72.0 / dpi_));
        font.setBold(bold);
        font.setItalic(italic);
        return font;
    }

    void Pen(const QColor& colour, double mm) {
        QPen pen(colour);
        // At least half a device pixel wide, so thin lines stay visible at low resolutions. Flat
        // caps and mitre joins keep the corners of boxes square.
        pen.setWidthF(std::max(Px(mm), 0.5));
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        p_.setPen(pen);
    }

    // Text in a rectangle; a single line that does not fit is shrunk a little, then cut with "...".
    // A figure is never cut: it is shrunk until it fits whole.
    void Text(const QRectF& mm, const QString& text, double points, bool bold, bool italic,
              const QColor& colour, Qt::Alignment align) {
        // Empty text draws nothing and leaves the painter's font and pen unchanged.
        if (text.isEmpty()) return;
        const QRectF box = Map(mm);
        QFont font = Font(points, bold, italic);
        const bool singleLine = !text.contains(QLatin1Char('\n'));
        int flags = int(align);
        QString shown = text;
        if (singleLine) {
            // Measuring costs memory with the text's length: no line shows more than this anyway.
            if (shown.size() > kMostLineCharacters) shown = shown.left(kMostLineCharacters) + QChar(0x2026);
            const double width = Width(shown, font);
            if (width > box.width()) {
                const bool figure = IsReportFigure(shown);
                const double fit = box.width() / width;
                // A figure 50 mm wide in a 40 mm box gets fit 0.8 and is drawn whole at 80%. A
                // plain text with fit 0.5 is drawn at 72% and then elided to the box width.
                const double shrink = figure ? fit : std::max(kShrinkLimit, fit);
                font = Font(points * shrink, bold, italic);
                // Font sizes step; what is still a hair too wide is drawn without clipping.
                if (figure)
                    flags |= Qt::TextDontClip;
                else
                    shown = QFontMetricsF(font, p_.device()).elidedText(shown, Qt::ElideRight, box.width());
            }
        } else {
            flags |= Qt::TextWordWrap;
        }
        p_.setFont(font);
        p_.setPen(colour);
        p_.drawText(box, flags, shown);
    }

private:
    // The labels, headings and footers of a report come back on every page in the same font: each
    // is measured once per thread and resolution.
    double Width(const QString& text, const QFont& font) const {
        struct Key {
            QString Text;
            double Points;
            int Dpi;
            bool Bold;
            bool Italic;
            bool operator==(const Key&) const = default;
        };
        struct KeyHash {
            size_t operator()(const Key& k) const {
                // Mixes all key fields. A collision only costs speed, because the map still
                // compares every field through operator==.
                return qHash(k.Text) ^ (std::hash<double>()(k.Points) * 31) ^ size_t(k.Dpi) * 131 ^
                       (k.Bold ? 0x9e3779b9u : 0) ^ (k.Italic ? 0x7f4a7c15u : 0);
            }
        };
        constexpr size_t kMostRemembered = 20000; // far more than a report's repeated texts
        thread_local std::unordered_map<Key, double, KeyHash> widths;
        // The key uses the font's point size and the device DPI, because the same text measures
        // differently at another size or resolution.
        Key key{text, font.pointSizeF(), dpi_, font.bold(), font.italic()};
        if (const auto found = widths.find(key); found != widths.end()) return found->second;
        // At the limit the whole per-thread cache is emptied at once; entries are not evicted one
        // by one.
        if (widths.size() >= kMostRemembered) widths.clear();
        const double width = QFontMetricsF(font, p_.device()).horizontalAdvance(text);
        widths.emplace(std::move(key), width);
        return width;
    }

    QPainter& p_;
    QPointF origin_;
    double scale_;
    int dpi_ = 96;
};

void PaintText(Canvas& c, const ReportElement& e) {
    const ReportTextStyle& s = e.Style;
    c.Text(e.Rect, e.Text, s.Points, s.Bold, s.Italic, s.Colour, s.Align);
}

// A titled table: a 6.5 mm accent bar with the title, then rows stacked downward at their own
// heights, then a border around all of it. A cell spanning n columns takes the next n widths from
// e.Columns, and a span below 1 counts as 1. Cells beyond the listed columns get zero width.
void PaintBox(Canvas& c, const ReportElement& e) {
    constexpr double kTitleBar = 6.5;
    QPainter& p = c.Painter();
    const QRectF outer = e.Rect;
    const QRectF bar(outer.left(), outer.top(), outer.width(), kTitleBar);
    p.fillRect(c.Map(bar), ReportStyle::Accent);
    c.Text(bar.adjusted(kCellPaddingMm, 0, -kCellPaddingMm, 0), e.Title, 9, true, false, Qt::white,
           Qt::AlignLeft | Qt::AlignVCenter);

    double y = outer.top() + kTitleBar;
    // A header row resets this counter, so after each header the second, fourth and later even
    // data rows are shaded.
    int shade = 0;
    for (const ReportRow& row : e.Rows) {
        const QRectF band(outer.left(), y, outer.width(), row.HeightMm);
        if (row.Header) {
            p.fillRect(c.Map(band), ReportStyle::AccentLight);
            shade = 0;
        } else if (shade++ % 2 == 1) {
            p.fillRect(c.Map(band), kZebra);
        }
        double x = outer.left();
        size_t column = 0;
        for (const ReportCell& cell : row.Cells) {
            double width = 0;
            for (int i = 0; i < std::max(1, cell.Span) && column < e.Columns.size(); ++i)
                width += e.Columns[column++];
            // Padding is taken off both sides of the cell, and the row height is kept for vertical
            // centring.
            const QRectF area(x + kCellPaddingMm, y, width - 2 * kCellPaddingMm, row.HeightMm);
            const bool bold = cell.Bold || row.Header;
            const QColor colour =
                cell.Colour.isValid() ? cell.Colour : (row.Header ? ReportStyle::Caption : Qt::black);
            c.Text(area, cell.Text, row.Header ? 8 : 8.5, bold, false, colour, cell.Align | Qt::AlignVCenter);
            x += width;
        }
        // The rule is drawn after the row's fill and text, inset 1 mm from each side of the box.
        if (row.RuleAbove) {
            c.Pen(ReportStyle::Border, 0.3);
            p.drawLine(c.Map(QPointF(outer.left() + 1, y)), c.Map(QPointF(outer.right() - 1, y)));
        }
        y += row.HeightMm;
    }
    // The brush is cleared so the border rectangle does not paint over the rows.
    p.setBrush(Qt::NoBrush);
    c.Pen(ReportStyle::Border, 0.3);
    p.drawRect(c.Map(outer));
}

// Scales the image to fit the box while keeping its aspect ratio, anchored at the top-left; the
// rest of the box stays unpainted.
void PaintImage(Canvas& c, const ReportElement& e) {
    const QRectF box = c.Map(e.Rect);
    QSizeF size = e.Image.size();
    size.scale(box.size(), Qt::KeepAspectRatio);
    QPainter& p = c.Painter();
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(box.topLeft(), size), e.Image);
    p.restore();
}

// The maker's mark: a square with a K, then the name.
void PaintMakerLogo(Canvas& c, const ReportElement& e) {
    // The square's side is the rectangle's height. The name sits in the upper 62% to the right of
    // the square, over a green line at 74% of the height. save and restore keep antialiasing from
    // reaching later elements.
    QPainter& p = c.Painter();
    const QRectF r = e.Rect;
    const double side = r.height();
    const QRectF square(r.left(), r.top(), side, side);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(c.Map(square), c.Px(1.6), c.Px(1.6));
    p.fillPath(shape, ReportStyle::Accent);
    c.Text(square, QStringLiteral("K"), side * 2.0, true, false, Qt::white, Qt::AlignCenter);
    c.Text(QRectF(r.left() + side + 2.5, r.top(), r.width() - side - 2.5, side * 0.62),
           QStringLiteral("KORVALE"), side * 1.05, true, false, ReportStyle::Accent,
           Qt::AlignLeft | Qt::AlignBottom);
    c.Pen(ReportStyle::Co2Green, 0.8);
    const double lineY = r.top() + side * 0.74;
    p.drawLine(c.Map(QPointF(r.left() + side + 2.8, lineY)), c.Map(QPointF(r.right() - 4, lineY)));
    p.restore();
}

// The carbon dioxide mark: a green disc with "CO2".
void PaintCo2Mark(Canvas& c, const ReportElement& e) {
    QPainter& p = c.Painter();
    // The disc uses the smaller side of the rectangle and is centred horizontally at its top. The
    // subscript "2" starts at the disc's vertical centre, just right of "CO", at 55% of its size.
    const double side = std::min(e.Rect.width(), e.Rect.height());
    const QRectF disc(e.Rect.left() + (e.Rect.width() - side) / 2, e.Rect.top(), side, side);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ReportStyle::Co2Green);
    p.drawEllipse(c.Map(disc));
    const double points = side * 0.95; // "CO" about half the disc wide
    const QRectF co(disc.left(), disc.top(), side * 0.74, side);
    c.Text(co, QStringLiteral("CO"), points, true, false, Qt::white, Qt::AlignRight | Qt::AlignVCenter);
    const QRectF two(co.right() + side * 0.01, disc.center().y(), side * 0.25, side * 0.3);
    c.Text(two, QStringLiteral("2"), points * 0.55, true, false, Qt::white, Qt::AlignLeft | Qt::AlignTop);
    p.restore();
}

void PaintPicture(Canvas& c, const ReportElement& e) {
    switch (e.Picture) {
    case ReportPictureKind::Chart:
        // A chart element without chart data draws nothing.
        if (e.Chart) RenderChart(*e.Chart, c.Painter(), c.Map(e.Rect));
        break;
    case ReportPictureKind::Image:
        PaintImage(c, e);
        break;
    case ReportPictureKind::MakerLogo:
        PaintMakerLogo(c, e);
        break;
    case ReportPictureKind::Co2Mark:
        PaintCo2Mark(c, e);
        break;
    }
}

void PaintFrame(Canvas& c, const ReportElement& e) {
    QPainter& p = c.Painter();
    // Fill only with a valid colour; the outline is always drawn.
    if (e.Fill.isValid()) p.fillRect(c.Map(e.Rect), e.Fill);
    p.setBrush(Qt::NoBrush);
    c.Pen(e.Line, e.LineMm);
    p.drawRect(c.Map(e.Rect));
}

void PaintRule(Canvas& c, const ReportElement& e) {
    c.Pen(e.Line, e.LineMm);
    // Horizontal line along the rectangle's top edge; the rectangle's height is not used.
    c.Painter().drawLine(c.Map(e.Rect.topLeft()), c.Map(e.Rect.topRight()));
}

void PaintElement(Canvas& c, const ReportElement& e) {
    switch (e.Type) {
    case ReportElement::Kind::Text:
        PaintText(c, e);
        break;
    case ReportElement::Kind::Box:
        PaintBox(c, e);
        break;
    case ReportElement::Kind::Picture:
        PaintPicture(c, e);
        break;
    case ReportElement::Kind::Frame:
        PaintFrame(c, e);
        break;
    case ReportElement::Kind::Rule:
        PaintRule(c, e);
        break;
    }
}

} // namespace

// Any digit makes the text a figure, so "Page 3" counts as one and is shrunk rather than cut.
bool IsReportFigure(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// Measures on a 1×1 image set to 600 dpi and kept per thread, then converts pixels to millimetres.
// Only the first kMostLineCharacters characters are measured.
double FittedPoints(const QString& text, double points, bool bold, double widthMm) {
    // Measured finely enough that hinting does not count.
    constexpr double kMeasureDpi = 600;
    thread_local const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(int(std::lround(kMeasureDpi / 0.0254)));
        image.setDotsPerMeterY(int(std::lround(kMeasureDpi / 0.0254)));
        return image;
    }();
    QFont font(kFontFamily);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    const double widthOfText =
        QFontMetricsF(font, &device).horizontalAdvance(text.left(kMostLineCharacters)) / kMeasureDpi *
        kMmPerInch;
    // A text 1200 px wide is 2 inches, or 50.8 mm, so for 40 mm the 10 points become 10 * 40 /
    // 50.8, about 7.87. Text that fits or measures zero keeps its size, and a negative width gives
    // 0.
    return widthOfText > widthMm && widthOfText > 0 ? points * std::max(widthMm, 0.0) / widthOfText : points;
}

void PaintReportPage(QPainter& painter, const ReportPageLayout& page, const QRectF& paper) {
    // Device units per millimetre come from the paper width alone, so the height uses the same
    // scale and is not stretched. Element rectangles are relative to the margin corner.
    const double scale = paper.width() / kPaperWidthMm;
    Canvas canvas(painter, paper.topLeft() + QPointF(kMarginMm, kMarginMm) * scale, scale);
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const ReportElement& e : page.Elements) PaintElement(canvas, e);
    painter.restore();
}

// An 80×50 mm picture at 300 dpi gives 945×591 px; the size is never below 1×1.
QSize ReportPictureSize(const ReportElement& picture, double dotsPerInch) {
    const double scale = dotsPerInch / kMmPerInch;
    return QSize(std::max(1, int(std::lround(picture.Rect.width() * scale))),
                 std::max(1, int(std::lround(picture.Rect.height() * scale))));
}

QImage RenderReportPicture(const ReportElement& picture, double dotsPerInch) {
    const double scale = dotsPerInch / kMmPerInch;
    QImage image(ReportPictureSize(picture, dotsPerInch), QImage::Format_RGB32);
    image.setDotsPerMeterX(int(std::lround(dotsPerInch / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dotsPerInch / 0.0254)));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The origin moves by minus the picture's top-left, so the picture lands at the image's 0,0 on
    // a white background.
    Canvas canvas(painter, -picture.Rect.topLeft() * scale, scale);
    PaintPicture(canvas, picture);
    painter.end();
    return image;
}

QImage RenderReportPageImage(const ReportPageLayout& page, double dotsPerInch) {
    QImage image;
    RenderReportPageImage(page, dotsPerInch, image);
    return image;
}

void RenderReportPageImage(const ReportPageLayout& page, double dotsPerInch, QImage& image) {
    const double scale = dotsPerInch / kMmPerInch;
    const QSize size(int(std::lround(kPaperWidthMm * scale)), int(std::lround(kPaperHeightMm * scale)));
    // Reuses the caller's image only when it already has the page size and format and is not
    // shared with another QImage. This avoids a new allocation per page; otherwise the image is
    // replaced.
    if (image.size() != size || image.format() != QImage::Format_RGB32 || !image.isDetached())
        image = QImage(size, QImage::Format_RGB32);
    image.setDotsPerMeterX(int(std::lround(dotsPerInch / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dotsPerInch / 0.0254)));
    // The white fill is needed because a reused buffer still holds the previous page.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintReportPage(painter, page, QRectF(QPointF(0, 0), QSizeF(image.size())));
    painter.end();
}

namespace {

constexpr int kPaletteColours = 256;

// The image with its colours as a palette, in the order they first appear; a null image when it
// has more than 256. Charts are flat colours, lines and antialiased edges: most have far fewer.
QImage PaletteImage(const QImage& rgb) {
    constexpr uint kSlots = 1024; // open addressing, at most a quarter full
    std::vector<QRgb> keys(kSlots);
    std::vector<int> entries(kSlots, -1);
    QList<QRgb> table;
    QImage indexed(rgb.size(), QImage::Format_Indexed8);
    QRgb last = 0;
    // A negative lastIndex forces a lookup for the first pixel.
    int lastIndex = -1;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb colour = line[x] | 0xff000000u;
            if (colour != last || lastIndex < 0) {
                // The top 10 bits of the product pick one of the 1024 slots.
                uint slot = (colour * 2654435761u) >> 22;
                while (entries[slot] >= 0 && keys[slot] != colour) slot = (slot + 1) % kSlots;
                if (entries[slot] < 0) {
                    if (table.size() == kPaletteColours) return {};
                    keys[slot] = colour;
                    entries[slot] = int(table.size());
                    table.append(colour);
                }
                last = colour;
                lastIndex = entries[slot];
            }
            out[x] = uchar(lastIndex);
        }
    }
    indexed.setColorTable(table);
    indexed.setDotsPerMeterX(rgb.dotsPerMeterX());
    indexed.setDotsPerMeterY(rgb.dotsPerMeterY());
    return indexed;
}

} // namespace

// Lossless: the palette image is used only when it holds every pixel exactly; otherwise the full
// RGB image is written.
QByteArray ExactPng(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const QImage palette = PaletteImage(rgb);
    return Png(palette.isNull() ? rgb : palette, kFastPngQuality);
}

// Lossy. Counts each distinct opaque colour over horizontal runs of equal pixels and keeps the 256
// most frequent as the palette; ties are ordered by colour value, so the order does not change
// between runs. Every other colour takes the nearest entry by squared RGB distance. A null input
// gives a null image.
QImage ReducedPalette(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull()) return {};
    const int width = rgb.width();
    const int height = rgb.height();

    // Every colour with its count, in an open-addressed table that grows as it fills.
    struct Slot {
        QRgb Colour = 0;
        int Count = 0; // 0: empty
        int Index = 0; // palette entry
    };
    std::vector<Slot> cells(4096);
    size_t used = 0;
    auto find = [&cells](QRgb colour) -> Slot& {
        const size_t mask = cells.size() - 1;
        // The table size stays a power of two, so the mask wraps the probe.
        size_t i = (colour * 2654435761u) & mask;
        while (cells[i].Count > 0 && cells[i].Colour != colour) i = (i + 1) & mask;
        return cells[i];
    };
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < width;) {
            const QRgb colour = line[x] | 0xff000000u;
            int run = 1;
            while (x + run < width && (line[x + run] | 0xff000000u) == colour) ++run;
            Slot& slot = find(colour);
            if (slot.Count == 0) {
                slot.Colour = colour;
                // The table grows when it is more than a quarter full. The count is set first so
                // the new colour survives the rehash into the doubled table. `slot` refers to the
                // old storage after the swap, so the loop continues instead of falling through to
                // it.
                if (++used * 4 > cells.size()) {
                    slot.Count = run;
                    std::vector<Slot> old(cells.size() * 2);
                    old.swap(cells);
                    for (const Slot& o : old)
                        if (o.Count > 0) find(o.Colour) = o;
                    x += run;
                    continue;
                }
            }
            slot.Count += run;
            x += run;
        }
    }

    // The most frequent colours make the palette, so flat areas and the common shades of smoothed
    // edges stay exact; every rarer colour takes its nearest entry.
    std::vector<const Slot*> colours;
    colours.reserve(used);
    for (const Slot& slot : cells)
        if (slot.Count > 0) colours.push_back(&slot);
    std::sort(colours.begin(), colours.end(), [](const Slot* a, const Slot* b) {
        return a->Count != b->Count ? a->Count > b->Count : a->Colour < b->Colour;
    });
    QList<QRgb> table;
    for (size_t i = 0; i < colours.size() && i < size_t(kPaletteColours); ++i) {
        table.append(colours[i]->Colour);
        // The index is written back into the slot so the final pass finds it through find.
        const_cast<Slot*>(colours[i])->Index = int(i);
    }
    // Rare colours come in families (the shades of one edge): the first of each small cube of
    // colours finds its entry, the rest of the cube takes the same.
    std::vector<short> cube(1 << 15, -1);
    for (size_t i = size_t(kPaletteColours); i < colours.size(); ++i) {
        const QRgb c = colours[i]->Colour;
        // 5 bits per channel give 32768 cubes. Colours are sorted by count, so the colour that
        // decides a cube is its most frequent rare colour.
        const int key = ((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3);
        if (cube[size_t(key)] >= 0) {
            const_cast<Slot*>(colours[i])->Index = cube[size_t(key)];
            continue;
        }
        // Searches all palette entries, at most 256.
        int best = 0;
        int bestDistance = INT_MAX;
        for (int e = 0; e < int(table.size()); ++e) {
            const int dr = qRed(c) - qRed(table[e]), dg = qGreen(c) - qGreen(table[e]),
                      db = qBlue(c) - qBlue(table[e]);
            const int distance = dr * dr + dg * dg + db * db;
            if (distance < bestDistance) {
                bestDistance = distance;
                best = e;
            }
        }
        const_cast<Slot*>(colours[i])->Index = best;
        cube[size_t(key)] = short(best);
    }

    QImage indexed(width, height, QImage::Format_Indexed8);
    indexed.setColorTable(table);
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        // ~line[0] can never equal an opaque line[0], so the first pixel of each line is always
        // looked up.
        QRgb last = ~line[0];
        uchar lastIndex = 0;
        for (int x = 0; x < width; ++x) {
            const QRgb colour = line[x] | 0xff000000u;
            if (colour != last) {
                last = colour;
                lastIndex = uchar(find(colour).Index);
            }
            out[x] = lastIndex;
        }
    }
    indexed.setDotsPerMeterX(image.dotsPerMeterX());
    indexed.setDotsPerMeterY(image.dotsPerMeterY());
    return indexed;
}

// Tries the exact palette first, then the reduced one. RGB is written only when both are null,
// which happens only for a null input.
QByteArray CompactPng(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QImage palette = PaletteImage(rgb);
    if (palette.isNull()) palette = ReducedPalette(rgb);
    return Png(palette.isNull() ? rgb : palette, kCompactPngQuality);
}
