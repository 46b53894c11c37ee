// The report as one HTML file of fixed width: every page is a sheet of US Letter size on which the
// elements keep their positions in millimetres; boxes are tables, charts are inline SVG (sharp at
// any zoom, a fraction of a picture's size), other pictures are PNG data addresses.

#include "files/ProjectFileCodec.h"
#include "report/ChartDraw.h"
#include "report/ReportExport.h"
#include "report/ReportPaint.h"

#include <QBuffer>
#include <QIODevice>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace {

constexpr double kPictureDpi = 150.0;
constexpr double kCellPoints = 8.5; // the text of a box's rows
constexpr double kSvgDpi = 96.0;    // one SVG unit is one pixel of the chart's own layout

QByteArray Mm(double mm) {
    return QByteArray::number(mm, 'f', 2) + "mm";
}

QByteArray Pt(double points) {
    return QByteArray::number(points, 'f', 1) + "pt";
}

QByteArray Colour(const QColor& colour) {
    return colour.name(QColor::HexRgb).toLatin1();
}

// Outside text as text: markup escaped, and no control character (a NUL or an escape is no HTML).
QByteArray Text(const QString& text) {
    return ProjectFile::WithoutControlCharacters(text, true).toHtmlEscaped().toUtf8();
}

QByteArray Place(const QRectF& r) {
    return "left:" + Mm(r.left() + kMarginMm) + ";top:" + Mm(r.top() + kMarginMm) +
           ";width:" + Mm(r.width()) + ";height:" + Mm(r.height());
}

QByteArray Horizontal(Qt::Alignment align) {
    if (align & Qt::AlignRight) return "right";
    if (align & Qt::AlignHCenter) return "center";
    return "left";
}

QByteArray FlexAlign(Qt::Alignment align) {
    if (align & Qt::AlignRight) return "flex-end";
    if (align & Qt::AlignHCenter) return "center";
    return "flex-start";
}

QByteArray FlexVertical(Qt::Alignment align) {
    if (align & Qt::AlignVCenter) return "center";
    if (align & Qt::AlignBottom) return "flex-end";
    return "flex-start";
}

// A browser's font measures a hair differently from ours: a shrunk figure keeps this much room.
constexpr double kBrowserSlack = 0.96;

// The size at which a figure's widest line fits `widthMm` whole; `points` for any other text and
// for a figure that fits.
double FigurePoints(const QString& text, double points, bool bold, double widthMm) {
    if (!IsReportFigure(text)) return points;
    double fitted = points;
    for (const QString& line : text.split(QLatin1Char('\n')))
        fitted = std::min(fitted, FittedPoints(line, points, bold, widthMm));
    return fitted < points ? fitted * kBrowserSlack : points;
}

QByteArray TextElement(const ReportElement& e) {
    const ReportTextStyle& s = e.Style;
    // A figure on one line stays on it, whole; longer texts wrap as on the printed page.
    const bool figure = IsReportFigure(e.Text) && !e.Text.contains(QLatin1Char('\n'));
    const double points = figure ? FigurePoints(e.Text, s.Points, s.Bold, e.Rect.width()) : s.Points;
    QByteArray style = Place(e.Rect) + ";font-size:" + Pt(points) + ";color:" + Colour(s.Colour) +
                       ";text-align:" + Horizontal(s.Align) + ";justify-content:" + FlexAlign(s.Align) +
                       ";align-items:" + FlexVertical(s.Align);
    if (s.Bold) style += ";font-weight:bold";
    if (s.Italic) style += ";font-style:italic";
    return QByteArray("<div class=\"e t") + (figure ? " f" : "") + "\" style=\"" + style + "\"><span>" +
           Text(e.Text) + "</span></div>\n";
}

QByteArray BoxElement(const ReportElement& e) {
    QByteArray out = "<div class=\"e\" style=\"" + Place(e.Rect) + "\"><table class=\"box\"";
    if (!e.Name.isEmpty()) out += " id=\"" + Text(e.Name) + '"';
    out += "><colgroup>";
    for (double width : e.Columns) out += "<col style=\"width:" + Mm(width) + "\">";
    out += "</colgroup>\n<tr class=\"title\"><th colspan=\"" +
           QByteArray::number(qsizetype(e.Columns.size())) + "\">" + Text(e.Title) + "</th></tr>\n";
    for (const ReportRow& row : e.Rows) {
        QByteArray rowClass = row.Header ? "head" : "";
        if (row.RuleAbove) rowClass += rowClass.isEmpty() ? "total" : " total";
        out += "<tr style=\"height:" + Mm(row.HeightMm) + '"';
        if (!rowClass.isEmpty()) out += " class=\"" + rowClass + '"';
        out += '>';
        size_t column = 0;
        for (const ReportCell& cell : row.Cells) {
            double width = 0;
            for (int i = 0; i < std::max(1, cell.Span) && column < e.Columns.size(); ++i)
                width += e.Columns[column++];
            out += "<td";
            if (cell.Span > 1) out += " colspan=\"" + QByteArray::number(cell.Span) + '"';
            // Headings wrap; a figure in any other row is never cut.
            const bool figure = !row.Header && IsReportFigure(cell.Text);
            if (figure) out += " class=\"f\"";
            QByteArray style = "text-align:" + Horizontal(cell.Align);
            if (figure) {
                const double points =
                    FigurePoints(cell.Text, kCellPoints, cell.Bold, width - 2 * kCellPaddingMm);
                if (points < kCellPoints) style += ";font-size:" + Pt(points);
            }
            if (cell.Bold) style += ";font-weight:bold";
            if (cell.Colour.isValid()) style += ";color:" + Colour(cell.Colour);
            out += " style=\"" + style + "\">" + Text(cell.Text).replace("\n", "<br>") + "</td>";
        }
        out += "</tr>\n";
    }
    return out + "</table></div>\n";
}

QByteArray PictureElement(const ReportElement& e) {
    const QByteArray png = ExactPng(RenderReportPicture(e, kPictureDpi));
    return "<img class=\"e\" style=\"" + Place(e.Rect) + "\" alt=\"" + Text(e.Name) +
           "\" src=\"data:image/png;base64," + png.toBase64() + "\">\n";
}

// ---- charts as SVG --------------------------------------------------------------------------
//
// The generator writes every change of the painter's state as a group of its own with every
// attribute spelled out, each text in a group of its own, and a gradient per bar: a chart of 15 kB
// takes 130 kB. The markup is read back and written again: the style each drawing really has on
// one group per run of equal styles, texts moved by their own x and y, defaults and repeated
// gradients left out, coordinates to a hundredth of a pixel.

QString Escaped(const QString& text) {
    return ProjectFile::WithoutControlCharacters(text, true).toHtmlEscaped();
}

// Numbers in an attribute to two decimals, without trailing zeros.
QString Rounded(const QString& value) {
    static const QRegularExpression number(QStringLiteral(R"(-?\d+\.\d+(e-?\d+)?)"));
    QString out;
    qsizetype last = 0;
    for (auto it = number.globalMatch(value); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += value.mid(last, m.capturedStart() - last);
        QString n = QString::number(m.captured().toDouble(), 'f', 2);
        while (n.endsWith(QLatin1Char('0'))) n.chop(1);
        if (n.endsWith(QLatin1Char('.'))) n.chop(1);
        out += n == QLatin1String("-0") ? QStringLiteral("0") : n;
        last = m.capturedEnd();
    }
    return out + value.mid(last);
}

// The painter's state as the attributes that carry it; they pass from a group to what it holds.
const QStringList kStyleNames = {QStringLiteral("fill"),
                                 QStringLiteral("fill-opacity"),
                                 QStringLiteral("fill-rule"),
                                 QStringLiteral("stroke"),
                                 QStringLiteral("stroke-width"),
                                 QStringLiteral("stroke-opacity"),
                                 QStringLiteral("stroke-linecap"),
                                 QStringLiteral("stroke-linejoin"),
                                 QStringLiteral("stroke-miterlimit"),
                                 QStringLiteral("stroke-dasharray"),
                                 QStringLiteral("stroke-dashoffset"),
                                 QStringLiteral("opacity"),
                                 QStringLiteral("font-family"),
                                 QStringLiteral("font-size"),
                                 QStringLiteral("font-weight"),
                                 QStringLiteral("font-style"),
                                 QStringLiteral("vector-effect"),
                                 QStringLiteral("transform")};

using Style = std::map<QString, QString>;

// "matrix(1,0,0,1,dx,dy)" as its shift; false for any other transform.
bool Shift(const QString& transform, double& dx, double& dy) {
    static const QRegularExpression matrix(
        QStringLiteral(R"(^matrix\(1,0,0,1,(-?[\d.e-]+),(-?[\d.e-]+)\)$)"));
    const QRegularExpressionMatch m = matrix.match(transform);
    if (!m.hasMatch()) return false;
    dx = m.captured(1).toDouble();
    dy = m.captured(2).toDouble();
    return true;
}

// What of a drawing's style shows: a text needs no stroke, a line no font, no defaults.
QString StyleText(Style style, bool text) {
    if (style[QStringLiteral("stroke")] == QLatin1String("none") || text) {
        for (const char* name : {"stroke-width", "stroke-opacity", "stroke-linecap", "stroke-linejoin",
                                 "stroke-miterlimit", "stroke-dasharray", "stroke-dashoffset"})
            style.erase(QString::fromLatin1(name));
        if (text && style[QStringLiteral("stroke")] == QLatin1String("none"))
            style.erase(QStringLiteral("stroke"));
    }
    if (style[QStringLiteral("fill")] == QLatin1String("none")) {
        style.erase(QStringLiteral("fill-rule"));
        style.erase(QStringLiteral("fill-opacity"));
    }
    if (!text)
        for (const char* name : {"font-family", "font-size", "font-weight", "font-style"})
            style.erase(QString::fromLatin1(name));
    else
        style.erase(QStringLiteral("fill-rule"));
    QString out;
    for (const auto& [name, value] : style) {
        if (value.isEmpty()) continue;
        if (value == QLatin1String("1") && name.endsWith(QLatin1String("opacity"))) continue;
        if (name == QLatin1String("vector-effect") && value == QLatin1String("none")) continue;
        if (name == QLatin1String("font-style") && value == QLatin1String("normal")) continue;
        if (name == QLatin1String("transform") && value == QLatin1String("matrix(1,0,0,1,0,0)")) continue;
        out += QLatin1Char(' ') + name + QStringLiteral("=\"") +
               Escaped(name == QLatin1String("transform") ? Rounded(value) : value) + QLatin1Char('"');
    }
    return out;
}

// The generator's markup written compactly, or nothing when it holds what this does not know.
QByteArray CompactSvg(const QByteArray& svg, const QByteArray& prefix) {
    static const QStringList shapes = {
        QStringLiteral("rect"), QStringLiteral("polyline"), QStringLiteral("polygon"),
        QStringLiteral("path"), QStringLiteral("ellipse"),  QStringLiteral("circle"),
        QStringLiteral("line"), QStringLiteral("image"),    QStringLiteral("text")};
    QXmlStreamReader xml(svg);
    QString head;
    QString title;
    QString desc;
    QString defs;
    std::map<QString, QString> gradientIds; // the generator's id -> the id kept
    std::map<QString, QString> gradients;   // a gradient without its id -> the id kept
    QString body;
    QString open; // the style of the group open in body
    bool xlink = false;
    std::vector<Style> groups{Style{}};
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("g")) {
            if (groups.size() < 2) return {};
            groups.pop_back();
            continue;
        }
        if (!xml.isStartElement()) continue;
        const QString name = xml.name().toString();
        const QXmlStreamAttributes attributes = xml.attributes();
        if (name == QLatin1String("svg")) {
            head = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\"");
            for (const char* kept : {"width", "height", "viewBox"})
                if (attributes.hasAttribute(QLatin1String(kept)))
                    head += QStringLiteral(" %1=\"%2\"")
                                .arg(QLatin1String(kept),
                                     Escaped(attributes.value(QLatin1String(kept)).toString()));
            head += QLatin1Char('>');
        } else if (name == QLatin1String("title")) {
            title = xml.readElementText();
        } else if (name == QLatin1String("desc")) {
            desc = xml.readElementText();
        } else if (name == QLatin1String("defs")) {
        } else if (name == QLatin1String("linearGradient") || name == QLatin1String("radialGradient")) {
            const QString id = attributes.value(QLatin1String("id")).toString();
            QString gradient = QLatin1Char('<') + name;
            for (const QXmlStreamAttribute& a : attributes)
                if (a.name() != QLatin1String("id") && !(a.name() == QLatin1String("gradientUnits") &&
                                                         a.value() == QLatin1String("objectBoundingBox")))
                    gradient +=
                        QStringLiteral(" %1=\"%2\"")
                            .arg(a.qualifiedName().toString(), Escaped(Rounded(a.value().toString())));
            gradient += QLatin1Char('>');
            while (xml.readNextStartElement()) {
                if (xml.name() != QLatin1String("stop")) return {};
                gradient += QStringLiteral("<stop");
                for (const QXmlStreamAttribute& a : xml.attributes())
                    if (!(a.name() == QLatin1String("stop-opacity") && a.value() == QLatin1String("1")))
                        gradient += QStringLiteral(" %1=\"%2\"")
                                        .arg(a.qualifiedName().toString(), Escaped(a.value().toString()));
                gradient += QStringLiteral("/>");
                xml.skipCurrentElement();
            }
            gradient += QStringLiteral("</") + name + QLatin1Char('>');
            const auto [it, added] =
                gradients.emplace(gradient, QString::fromLatin1(prefix) + QLatin1Char('g') +
                                                QString::number(gradients.size() + 1));
            gradientIds[id] = it->second;
            if (added)
                defs += gradient.insert(name.size() + 1,
                                        QStringLiteral(" id=\"") + it->second + QLatin1Char('"'));
        } else if (name == QLatin1String("g")) {
            Style style = groups.back();
            for (const QXmlStreamAttribute& a : attributes) {
                const QString key = a.name().toString();
                if (!kStyleNames.contains(key)) return {};
                if (key == QLatin1String("transform") && style.count(key) &&
                    style[key] != QLatin1String("matrix(1,0,0,1,0,0)"))
                    return {}; // transforms within transforms: not from this generator
                style[key] = a.value().toString();
            }
            groups.push_back(style);
        } else if (shapes.contains(name)) {
            Style style = groups.back();
            QString own;
            const bool text = name == QLatin1String("text");
            double dx = 0;
            double dy = 0;
            const bool shifted = text && !attributes.hasAttribute(QLatin1String("transform")) &&
                                 Shift(style[QStringLiteral("transform")], dx, dy);
            if (shifted) style.erase(QStringLiteral("transform"));
            for (const QXmlStreamAttribute& a : attributes) {
                const QString key = a.qualifiedName().toString();
                QString value = a.value().toString();
                if (key == QLatin1String("transform") && style.count(key) &&
                    style[key] != QLatin1String("matrix(1,0,0,1,0,0)"))
                    return {};
                if (kStyleNames.contains(key)) {
                    style[key] = value;
                    continue;
                }
                if (shifted && key == QLatin1String("x"))
                    value = QString::number(value.toDouble() + dx, 'f', 4);
                if (shifted && key == QLatin1String("y"))
                    value = QString::number(value.toDouble() + dy, 'f', 4);
                if (key == QLatin1String("xml:space")) continue; // said once on the root
                if (key == QLatin1String("xlink:href")) xlink = true;
                own += QStringLiteral(" %1=\"%2\"")
                           .arg(key, Escaped(key.contains(QLatin1String("href")) ? value : Rounded(value)));
            }
            for (const char* paint : {"fill", "stroke"}) {
                QString& value = style[QString::fromLatin1(paint)];
                if (value.startsWith(QLatin1String("url(#"))) {
                    const auto it = gradientIds.find(value.mid(5, value.size() - 6));
                    if (it == gradientIds.end()) return {};
                    value = QStringLiteral("url(#") + it->second + QLatin1Char(')');
                }
            }
            const QString styleText = StyleText(style, text);
            if (styleText != open || body.isEmpty()) {
                if (!body.isEmpty()) body += QStringLiteral("</g>\n");
                body += QStringLiteral("<g") + styleText + QLatin1Char('>');
                open = styleText;
            }
            body += QLatin1Char('<') + name + own;
            if (text) {
                body += QLatin1Char('>') + Escaped(xml.readElementText()) + QStringLiteral("</text>");
                if (xml.hasError()) return {};
            } else {
                body += QStringLiteral("/>");
                xml.skipCurrentElement();
            }
        } else {
            return {};
        }
    }
    if (xml.hasError() || head.isEmpty()) return {};
    if (!body.isEmpty()) body += QStringLiteral("</g>");
    if (xlink) head.insert(4, QStringLiteral(" xmlns:xlink=\"http://www.w3.org/1999/xlink\""));
    QString out = head + QStringLiteral("<title>") + Escaped(title) + QStringLiteral("</title>");
    if (!desc.isEmpty()) out += QStringLiteral("<desc>") + Escaped(desc) + QStringLiteral("</desc>");
    if (!defs.isEmpty()) out += QStringLiteral("<defs>") + defs + QStringLiteral("</defs>");
    out += QStringLiteral("\n<g id=\"") + QString::fromLatin1(prefix) +
           QStringLiteral("chart\" xml:space=\"preserve\">") + body + QStringLiteral("</g></svg>");
    return out.toUtf8();
}

// The chart as an SVG element for this page. Every chart of the report lives in the one HTML
// document, so its ids carry the chart's prefix.
QByteArray ChartSvg(const ChartData& chart, const QSizeF& sizeMm, const QByteArray& prefix) {
    const QSize size(std::max(1, int(std::lround(sizeMm.width() / 25.4 * kSvgDpi))),
                     std::max(1, int(std::lround(sizeMm.height() / 25.4 * kSvgDpi))));
    QByteArray svg;
    QBuffer buffer(&svg);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setResolution(int(kSvgDpi));
    generator.setTitle(Escaped(chart.Title)); // written into the markup as it stands
    generator.setDescription(Escaped(chart.TabCaption));
    QPainter painter;
    if (!painter.begin(&generator)) return {};
    RenderChart(chart, painter, QRectF(QPointF(0, 0), QSizeF(size)));
    if (!painter.end()) return {};
    buffer.close();
    if (QByteArray compact = CompactSvg(svg, prefix); !compact.isEmpty()) return compact;

    // Markup this cannot read back goes in as written: without the XML declaration, which has no
    // place in HTML, its ids with the prefix and one group holding the drawing.
    const qsizetype start = svg.indexOf("<svg");
    if (start < 0) return {};
    svg.remove(0, start);
    svg.replace(" id=\"", " id=\"" + prefix);
    svg.replace("url(#", "url(#" + prefix);
    svg.replace("href=\"#", "href=\"#" + prefix);
    const qsizetype open = svg.indexOf('>');
    const qsizetype close = svg.lastIndexOf("</svg>");
    if (open < 0 || close < open) return {};
    svg.insert(close, "</g>");
    svg.insert(open + 1, "\n<g id=\"" + prefix + "chart\">");
    return svg;
}

// The charts of one document: each distinct chart (the same data at the same size) drawn once; a
// repeat shows the first drawing through <use>.
class ChartSvgs {
public:
    QByteArray Element(const ReportElement& e) {
        const Key key{e.Chart, {std::lround(e.Rect.width() * 100), std::lround(e.Rect.height() * 100)}};
        const QByteArray place = "<div class=\"e c\" style=\"" + Place(e.Rect) + "\">";
        if (const auto it = drawn_.find(key); it != drawn_.end())
            return place + "<svg viewBox=\"" + it->second.second + "\"><use href=\"#" + it->second.first +
                   "chart\"/></svg></div>\n";
        const QByteArray prefix = "c" + QByteArray::number(++count_) + '-';
        const QByteArray svg = ChartSvg(*e.Chart, e.Rect.size(), prefix);
        if (svg.isEmpty()) return PictureElement(e);
        drawn_.emplace(key, std::make_pair(prefix, ViewBox(svg)));
        return place + svg + "</div>\n";
    }

private:
    using Key = std::pair<const ChartData*, std::pair<long, long>>;

    static QByteArray ViewBox(const QByteArray& svg) {
        const qsizetype at = svg.indexOf("viewBox=\"");
        if (at < 0) return {};
        const qsizetype from = at + 9;
        return svg.mid(from, svg.indexOf('"', from) - from);
    }

    std::map<Key, std::pair<QByteArray, QByteArray>> drawn_; // prefix, view box
    int count_ = 0;
};

QByteArray FrameElement(const ReportElement& e) {
    QByteArray style = Place(e.Rect) + ";border:" + Mm(e.LineMm) + " solid " + Colour(e.Line);
    if (e.Fill.isValid()) style += ";background:" + Colour(e.Fill);
    return "<div class=\"e\" style=\"" + style + "\"></div>\n";
}

QByteArray RuleElement(const ReportElement& e) {
    return "<div class=\"e\" style=\"left:" + Mm(e.Rect.left() + kMarginMm) +
           ";top:" + Mm(e.Rect.top() + kMarginMm) + ";width:" + Mm(e.Rect.width()) +
           ";height:0;border-top:" + Mm(e.LineMm) + " solid " + Colour(e.Line) + "\"></div>\n";
}

QByteArray Page(const ReportPageLayout& page, ChartSvgs& charts) {
    QByteArray out = "<div class=\"page\" id=\"page" + QByteArray::number(page.Number) + "\">\n";
    for (const ReportElement& e : page.Elements) {
        switch (e.Type) {
        case ReportElement::Kind::Text:
            out += TextElement(e);
            break;
        case ReportElement::Kind::Box:
            out += BoxElement(e);
            break;
        case ReportElement::Kind::Picture:
            out += e.Picture == ReportPictureKind::Chart && e.Chart ? charts.Element(e) : PictureElement(e);
            break;
        case ReportElement::Kind::Frame:
            out += FrameElement(e);
            break;
        case ReportElement::Kind::Rule:
            out += RuleElement(e);
            break;
        }
    }
    return out + "</div>\n";
}

QByteArray Head() {
    const QByteArray accent = Colour(ReportStyle::Accent);
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
           Text(kReportTitle) + "</title>\n<meta name=\"generator\" content=\"" + Text(kReportProgramName) +
           "\">\n<style>\n"
           "body{margin:0;padding:8mm 0;background:#e6e6e6;font-family:'DejaVu "
           "Sans',Verdana,Arial,sans-serif}\n"
           ".page{position:relative;width:" +
           Mm(kPaperWidthMm) + ";height:" + Mm(kPaperHeightMm) +
           ";margin:0 auto 8mm;background:#fff;box-shadow:0 1px 4px rgba(0,0,0,.35);overflow:hidden}\n"
           ".e{position:absolute;box-sizing:border-box;margin:0}\n"
           ".c>svg{display:block;width:100%;height:100%}\n"
           ".t{display:flex;white-space:pre-line;line-height:1.2;overflow:hidden}\n"
           ".t.f{white-space:pre;overflow:visible}\n"
           "table.box{border-collapse:collapse;width:100%;table-layout:fixed;font-size:" +
           Pt(kCellPoints) + ";border:0.3mm solid " + Colour(ReportStyle::Border) +
           "}\n"
           "table.box td,table.box th{padding:0 " +
           Mm(kCellPaddingMm) +
           ";white-space:nowrap;overflow:hidden;text-overflow:ellipsis}\n"
           "table.box td.f{overflow:visible;text-overflow:clip}\n"
           "table.box tr.title th{background:" +
           accent +
           ";color:#fff;text-align:left;font-size:9pt;height:6.5mm}\n"
           "table.box tr.head td{background:" +
           Colour(ReportStyle::AccentLight) + ";color:" + Colour(ReportStyle::Caption) +
           ";font-weight:bold;font-size:8pt;white-space:normal}\n"
           "table.box tr.total td{border-top:0.3mm solid " +
           Colour(ReportStyle::Border) +
           "}\n"
           "@media "
           "print{body{background:none;padding:0}.page{margin:0;box-shadow:none;page-break-after:always}}\n"
           "</style>\n</head>\n<body>\n";
}

} // namespace

OutputStatus WriteHtml(const ReportDocument& document, QIODevice& device, const ReportProgress& progress) {
    if (device.write(Head()) < 0) return OutputStatus::Failed;
    const int count = document.PageCount();
    ChartSvgs charts;
    for (int i = 0; i < count; ++i) {
        QByteArray page = Page(document.Page(i), charts);
        // The chart pictures carry their texts as drawn: no control byte of a name may reach the page
        // (in UTF-8 a byte below 0x20 is always such a character).
        page.removeIf([](char c) { return uchar(c) < 0x20 && c != '\t' && c != '\r' && c != '\n'; });
        if (device.write(page) != page.size()) return OutputStatus::Failed;
        if (progress && !progress(i + 1, count)) return OutputStatus::Cancelled;
    }
    const QByteArray end = "</body>\n</html>\n";
    return device.write(end) == end.size() ? OutputStatus::Done : OutputStatus::Failed;
}
