// The report as one HTML file of fixed width: every page is a sheet of US Letter size on which the
// elements keep their positions in millimetres; boxes are tables, pictures are PNG data addresses.

#include "results/ReportExport.h"
#include "results/ReportPaint.h"

#include <QIODevice>

namespace {

constexpr double kPictureDpi = 150.0;

QByteArray Mm(double mm) {
    return QByteArray::number(mm, 'f', 2) + "mm";
}

QByteArray Pt(double points) {
    return QByteArray::number(points, 'f', 1) + "pt";
}

QByteArray Colour(const QColor& colour) {
    return colour.name(QColor::HexRgb).toLatin1();
}

QByteArray Text(const QString& text) {
    return text.toHtmlEscaped().toUtf8();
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

QByteArray TextElement(const ReportElement& e) {
    const ReportTextStyle& s = e.Style;
    QByteArray style = Place(e.Rect) + ";font-size:" + Pt(s.Points) + ";color:" + Colour(s.Colour) +
                       ";text-align:" + Horizontal(s.Align) + ";justify-content:" + FlexAlign(s.Align) +
                       ";align-items:" + FlexVertical(s.Align);
    if (s.Bold) style += ";font-weight:bold";
    if (s.Italic) style += ";font-style:italic";
    return "<div class=\"e t\" style=\"" + style + "\"><span>" + Text(e.Text) + "</span></div>\n";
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
        for (const ReportCell& cell : row.Cells) {
            out += "<td";
            if (cell.Span > 1) out += " colspan=\"" + QByteArray::number(cell.Span) + '"';
            QByteArray style = "text-align:" + Horizontal(cell.Align);
            if (cell.Bold) style += ";font-weight:bold";
            if (cell.Colour.isValid()) style += ";color:" + Colour(cell.Colour);
            out += " style=\"" + style + "\">" + Text(cell.Text).replace("\n", "<br>") + "</td>";
        }
        out += "</tr>\n";
    }
    return out + "</table></div>\n";
}

QByteArray PictureElement(const ReportElement& e) {
    const QByteArray png = RenderReportPicturePng(e, kPictureDpi);
    return "<img class=\"e\" style=\"" + Place(e.Rect) + "\" alt=\"" + Text(e.Name) +
           "\" src=\"data:image/png;base64," + png.toBase64() + "\">\n";
}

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

QByteArray Page(const ReportPageLayout& page) {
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
            out += PictureElement(e);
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
           ".t{display:flex;white-space:pre-line;line-height:1.2;overflow:hidden}\n"
           "table.box{border-collapse:collapse;width:100%;table-layout:fixed;font-size:8.5pt;border:0.3mm "
           "solid " +
           Colour(ReportStyle::Border) +
           "}\n"
           "table.box td,table.box th{padding:0 "
           "1.8mm;white-space:nowrap;overflow:hidden;text-overflow:ellipsis}\n"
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
    for (int i = 0; i < count; ++i) {
        const QByteArray page = Page(document.Page(i));
        if (device.write(page) != page.size()) return OutputStatus::Failed;
        if (progress && !progress(i + 1, count)) return OutputStatus::Cancelled;
    }
    const QByteArray end = "</body>\n</html>\n";
    return device.write(end) == end.size() ? OutputStatus::Done : OutputStatus::Failed;
}
