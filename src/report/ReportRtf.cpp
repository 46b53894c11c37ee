// The report as rich text: every page is written band by band (elements that share a stretch of the
// page's height), a band of several elements becomes one table whose columns follow the page, the
// boxes become bordered table rows, pictures are embedded as PNG (a palette where the colours fit in
// one, so that a chart takes a byte a pixel). The footer with the page numbers is
// the document's own footer, so Word numbers the pages it makes.

#include "report/PagePipeline.h"
#include "report/ReportExport.h"
#include "report/ReportPaint.h"

#include <QIODevice>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwipsPerMm = 1440.0 / 25.4;
constexpr double kPictureDpi = 150.0;
constexpr double kSameEdgeMm = 0.2;
constexpr int kCellPaddingTwips = 60;

int Twips(double mm) {
    return int(std::lround(mm * kTwipsPerMm));
}

// The colour table; any other colour takes the nearest entry.
const QColor kColours[] = {Qt::black,
                           Qt::white,
                           ReportStyle::Accent,
                           ReportStyle::AccentLight,
                           ReportStyle::Border,
                           ReportStyle::GridLine,
                           ReportStyle::Caption,
                           ReportStyle::Note,
                           ReportStyle::FooterRule,
                           ReportStyle::Co2Green,
                           QColor(255, 0, 0),
                           QColor(0, 0, 255)};
constexpr int kWhite = 2;
constexpr int kAccent = 3;
constexpr int kAccentLight = 4;
constexpr int kBorder = 5;
constexpr int kFooterRule = 9;

int ColourIndex(const QColor& colour) {
    if (!colour.isValid()) return 1;
    int best = 0;
    int bestDistance = INT_MAX;
    for (int i = 0; i < int(std::size(kColours)); ++i) {
        const int dr = colour.red() - kColours[i].red();
        const int dg = colour.green() - kColours[i].green();
        const int db = colour.blue() - kColours[i].blue();
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best + 1; // entry 0 is the automatic colour
}

QByteArray Escaped(const QString& text) {
    QByteArray out;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\n') {
            out += "\\line ";
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u < 0x20) {
            continue;
        } else if (u < 0x80) {
            out += char(u);
        } else {
            out += "\\u" + QByteArray::number(int(short(u))) + '?';
        }
    }
    return out;
}

QByteArray Alignment(Qt::Alignment align) {
    if (align & Qt::AlignRight) return "\\qr";
    if (align & Qt::AlignHCenter) return "\\qc";
    return "\\ql";
}

QByteArray Run(const QString& text, double points, bool bold, bool italic, const QColor& colour) {
    QByteArray run = "{\\fs" + QByteArray::number(int(std::lround(points * 2)));
    if (bold) run += "\\b";
    if (italic) run += "\\i";
    run += "\\cf" + QByteArray::number(ColourIndex(colour)) + ' ' + Escaped(text) + '}';
    return run;
}

QByteArray Picture(const ReportElement& e) {
    // Charts in 8-bit colours: a third of the bytes to compress and a fraction of the file.
    const QByteArray png = CompactPng(RenderReportPicture(e, kPictureDpi));
    const QSize image = ReportPictureSize(e, kPictureDpi);
    QByteArray out = "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich" +
                     QByteArray::number(image.height()) + "\\picwgoal" +
                     QByteArray::number(Twips(e.Rect.width())) + "\\pichgoal" +
                     QByteArray::number(Twips(e.Rect.height()));
    // The picture's bytes as they are (\bin), not as hexadecimal text twice their size.
    return out + "\\bin" + QByteArray::number(png.size()) + ' ' + png + '}';
}

// The paragraphs of one element (texts, pictures) inside or outside a table; `last` ends a cell.
QByteArray Paragraphs(const ReportElement& e, bool inTable) {
    const QByteArray start = QByteArray("\\pard\\plain") + (inTable ? "\\intbl" : "") + "\\sa0\\sb0";
    if (e.Type == ReportElement::Kind::Picture) return start + ' ' + Picture(e);
    if (e.Type == ReportElement::Kind::Box) {
        // A box that shares its column with other things: its title and rows as lines of text.
        QByteArray out = start + ' ' + Run(e.Title, 9, true, false, ReportStyle::Accent);
        for (const ReportRow& row : e.Rows) {
            QStringList cells;
            for (const ReportCell& cell : row.Cells)
                if (!cell.Text.isEmpty()) cells << cell.Text;
            out += "\\par\n" + start + ' ' +
                   Run(cells.join(QStringLiteral("  ")), 8, row.Header, false, Qt::black);
        }
        return out;
    }
    if (e.Type != ReportElement::Kind::Text) return {};
    const ReportTextStyle& s = e.Style;
    return start + Alignment(s.Align) + ' ' + Run(e.Text, s.Points, s.Bold, s.Italic, s.Colour);
}

QByteArray Border(const char* side, int colour, int width = 10) {
    return QByteArray("\\clbrdr") + side + "\\brdrs\\brdrw" + QByteArray::number(width) + "\\brdrcf" +
           QByteArray::number(colour);
}

QByteArray BoxBorders(bool top, bool bottom) {
    QByteArray b = Border("l", kBorder) + Border("r", kBorder);
    if (top) b += Border("t", kBorder);
    if (bottom) b += Border("b", kBorder);
    return b;
}

// A column group of a band: one element, or texts stacked in the same columns.
struct Group {
    double Left = 0;
    double Right = 0;
    std::vector<const ReportElement*> Items;
    const ReportElement* BoxElement() const {
        return Items.size() == 1 && Items[0]->Type == ReportElement::Kind::Box ? Items[0] : nullptr;
    }
};

struct Band {
    double Top = 0;
    double Bottom = 0;
    std::vector<const ReportElement*> Items;
};

class RtfPage {
public:
    explicit RtfPage(QByteArray& out) : out_(out) {}

    void Write(const ReportPageLayout& page) {
        frames_.clear();
        for (const ReportElement& e : page.Elements)
            if (!e.Footer && e.Type == ReportElement::Kind::Frame) frames_.push_back(&e);
        for (const Band& band : Bands(page)) WriteBand(band);
    }

private:
    static std::vector<Band> Bands(const ReportPageLayout& page) {
        std::vector<const ReportElement*> items;
        for (const ReportElement& e : page.Elements)
            if (!e.Footer && e.Type != ReportElement::Kind::Frame) items.push_back(&e);
        std::stable_sort(items.begin(), items.end(), [](const ReportElement* a, const ReportElement* b) {
            return a->Rect.top() < b->Rect.top() - kSameEdgeMm;
        });
        std::vector<Band> bands;
        for (const ReportElement* e : items) {
            const double bottom = e->Type == ReportElement::Kind::Rule ? e->Rect.top() : e->Rect.bottom();
            if (!bands.empty() && e->Rect.top() < bands.back().Bottom - kSameEdgeMm &&
                e->Type != ReportElement::Kind::Rule) {
                bands.back().Items.push_back(e);
                bands.back().Bottom = std::max(bands.back().Bottom, bottom);
            } else {
                bands.push_back({e->Rect.top(), bottom, {e}});
            }
        }
        return bands;
    }

    static std::vector<Group> Groups(const Band& band) {
        std::vector<const ReportElement*> items = band.Items;
        std::sort(items.begin(), items.end(), [](const ReportElement* a, const ReportElement* b) {
            return a->Rect.left() < b->Rect.left();
        });
        std::vector<Group> groups;
        for (const ReportElement* e : items) {
            if (!groups.empty() && e->Rect.left() < groups.back().Right - kSameEdgeMm) {
                groups.back().Items.push_back(e);
                groups.back().Right = std::max(groups.back().Right, e->Rect.right());
            } else {
                groups.push_back({e->Rect.left(), e->Rect.right(), {e}});
            }
        }
        // Top to bottom; a box that shares the column goes below the lines it stands beside.
        for (Group& g : groups)
            std::stable_sort(g.Items.begin(), g.Items.end(),
                             [](const ReportElement* a, const ReportElement* b) {
                                 const bool boxA = a->Type == ReportElement::Kind::Box;
                                 const bool boxB = b->Type == ReportElement::Kind::Box;
                                 if (boxA != boxB) return boxB;
                                 return a->Rect.top() < b->Rect.top() - kSameEdgeMm;
                             });
        return groups;
    }

    void WriteBand(const Band& band) {
        const ReportElement& first = *band.Items.front();
        if (band.Items.size() == 1) {
            if (first.Type == ReportElement::Kind::Rule) {
                out_ += "\\pard\\plain\\sa60\\brdrb\\brdrs\\brdrw15\\brdrcf" +
                        QByteArray::number(ColourIndex(first.Line)) + "\\fs4\\par\n";
                return;
            }
            if (first.Type != ReportElement::Kind::Box && !FrameAround(first.Rect)) {
                out_ += Paragraphs(first, false) + "\\par\n";
                return;
            }
        }
        WriteTable(Groups(band));
        out_ += "\\pard\\plain\\fs8\\par\n"; // a little room below the band
    }

    // The cells of one row: every group's cells in column order.
    struct RowCell {
        int Right = 0; // twips
        QByteArray Format;
        QByteArray Content;
    };

    void WriteTable(const std::vector<Group>& groups) {
        int rows = 1;
        for (const Group& g : groups)
            if (const ReportElement* box = g.BoxElement()) rows = std::max(rows, 1 + int(box->Rows.size()));

        // The frame each group stands in, if any: its cells carry the frame's lines and fill.
        std::vector<const ReportElement*> frames;
        for (const Group& g : groups) frames.push_back(g.BoxElement() ? nullptr : FrameAround(GroupRect(g)));
        auto framed = [&](size_t gi, int r, bool gap) {
            const ReportElement* f = frames[gi];
            if (!f) return QByteArray();
            const int colour = ColourIndex(f->Line);
            const int width = std::clamp(Twips(f->LineMm), 1, 75);
            auto line = [&](const char* side) {
                return QByteArray("\\clbrdr") + side + "\\brdrs\\brdrw" + QByteArray::number(width) +
                       "\\brdrcf" + QByteArray::number(colour);
            };
            QByteArray b;
            if (r == 0) b += line("t");
            if (r == rows - 1) b += line("b");
            if (!gap && (gi == 0 || frames[gi - 1] != f)) b += line("l");
            if (!gap && (gi + 1 == groups.size() || frames[gi + 1] != f)) b += line("r");
            if (f->Fill.isValid()) b += "\\clcbpat" + QByteArray::number(ColourIndex(f->Fill));
            return b;
        };

        for (int r = 0; r < rows; ++r) {
            std::vector<RowCell> cells;
            double x = groups.front().Left;
            double rowHeight = 0;
            for (size_t gi = 0; gi < groups.size(); ++gi) {
                const Group& g = groups[gi];
                if (g.Left > x + kSameEdgeMm) { // the space between two groups
                    // Inside one frame the space keeps the frame's lines and fill.
                    const QByteArray format = gi > 0 && frames[gi - 1] == frames[gi] ? framed(gi, r, true) : "";
                    cells.push_back(
                        {Twips(g.Left - groups.front().Left), format, "\\pard\\plain\\intbl\\fs16 "});
                    x = g.Left;
                }
                if (const ReportElement* box = g.BoxElement()) {
                    rowHeight = std::max(rowHeight, BoxCells(*box, r, g.Left - groups.front().Left, cells));
                } else {
                    QByteArray format = rows > 1 ? (r == 0 ? "\\clvmgf" : "\\clvmrg") : "";
                    format += framed(gi, r, false);
                    QByteArray content;
                    if (r == 0)
                        for (size_t i = 0; i < g.Items.size(); ++i)
                            content += (i ? "\\par\n" : "") + Paragraphs(*g.Items[i], true);
                    else
                        content = "\\pard\\plain\\intbl\\fs16 ";
                    cells.push_back({Twips(g.Right - groups.front().Left), format, content});
                }
                x = g.Right;
            }
            WriteRow(cells, groups.front().Left, rowHeight);
        }
    }

    // Row r of a box: 0 is its title bar; rows past its end are left blank. Returns the row's height.
    static double BoxCells(const ReportElement& box, int r, double left, std::vector<RowCell>& cells) {
        const int columns = int(box.Columns.size());
        std::vector<int> edges;
        double x = left;
        for (double width : box.Columns) edges.push_back(Twips(x += width));
        if (r == 0) {
            for (int c = 0; c < columns; ++c) {
                QByteArray format = (columns > 1 ? (c == 0 ? "\\clmgf" : "\\clmrg") : QByteArray()) +
                                    BoxBorders(true, false) + "\\clcbpat" + QByteArray::number(kAccent);
                QByteArray content = "\\pard\\plain\\intbl\\ql ";
                if (c == 0) content += Run(box.Title, 9, true, false, Qt::white);
                cells.push_back({edges[size_t(c)], format, content});
            }
            return 6.5;
        }
        const int index = r - 1;
        if (index >= int(box.Rows.size())) {
            for (int c = 0; c < columns; ++c)
                cells.push_back({edges[size_t(c)], {}, "\\pard\\plain\\intbl\\fs16 "});
            return 0;
        }
        const ReportRow& row = box.Rows[size_t(index)];
        const bool last = index + 1 == int(box.Rows.size());
        int c = 0;
        for (const ReportCell& cell : row.Cells) {
            const int span = std::max(1, cell.Span);
            for (int s = 0; s < span && c < columns; ++s, ++c) {
                QByteArray format = span > 1 ? (s == 0 ? "\\clmgf" : "\\clmrg") : "";
                format += BoxBorders(row.RuleAbove, last);
                if (row.Header) format += "\\clcbpat" + QByteArray::number(kAccentLight);
                QByteArray content = "\\pard\\plain\\intbl" + Alignment(cell.Align) + ' ';
                if (s == 0)
                    content += Run(cell.Text, row.Header ? 8 : 8.5, cell.Bold || row.Header, false,
                                   cell.Colour.isValid() ? cell.Colour : QColor(Qt::black));
                cells.push_back({edges[size_t(c)], format, content});
            }
        }
        for (; c < columns; ++c)
            cells.push_back({edges[size_t(c)], BoxBorders(false, last), "\\pard\\plain\\intbl\\fs16 "});
        return row.HeightMm;
    }

    void WriteRow(const std::vector<RowCell>& cells, double left, double heightMm) {
        out_ += "\\trowd\\trgaph" + QByteArray::number(kCellPaddingTwips) + "\\trleft" +
                QByteArray::number(Twips(left) - kCellPaddingTwips);
        if (heightMm > 0) out_ += "\\trrh" + QByteArray::number(Twips(heightMm));
        out_ += '\n';
        for (const RowCell& cell : cells)
            out_ += cell.Format + "\\clvertalc\\cellx" + QByteArray::number(cell.Right + Twips(left)) + '\n';
        for (const RowCell& cell : cells) out_ += cell.Content + "\\cell\n";
        out_ += "\\row\n";
    }

    // The frame drawn around the rectangle, if one is.
    const ReportElement* FrameAround(const QRectF& rect) const {
        for (const ReportElement* f : frames_)
            if (f->Rect.adjusted(-kSameEdgeMm, -kSameEdgeMm, kSameEdgeMm, kSameEdgeMm).contains(rect)) return f;
        return nullptr;
    }

    static QRectF GroupRect(const Group& g) {
        QRectF rect;
        for (const ReportElement* e : g.Items) rect = rect.isNull() ? e->Rect : rect.united(e->Rect);
        return rect;
    }

    QByteArray& out_;
    std::vector<const ReportElement*> frames_;
};

QByteArray Header() {
    QByteArray h = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl{\\f0\\fswiss\\fcharset0 DejaVu "
                   "Sans;}}\n{\\colortbl;";
    for (const QColor& c : kColours)
        h += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
             QByteArray::number(c.blue()) + ';';
    h += "}\n{\\info{\\title " + Escaped(kReportTitle) + "}{\\author  }{\\subject  }}\n";
    h += "\\paperw" + QByteArray::number(Twips(kPaperWidthMm)) + "\\paperh" +
         QByteArray::number(Twips(kPaperHeightMm)) + "\\margl" + QByteArray::number(Twips(kMarginMm)) +
         "\\margr" + QByteArray::number(Twips(kMarginMm)) + "\\margt" + QByteArray::number(Twips(kMarginMm)) +
         "\\margb" + QByteArray::number(Twips(kMarginMm + 16)) + "\\footery" +
         QByteArray::number(Twips(kMarginMm)) + "\\viewkind1\n";
    // The footer: the note, the grey rule, the program's name and the page numbers.
    const QByteArray width = QByteArray::number(Twips(kContentWidthMm));
    h += "{\\footer\\pard\\plain\\ql\\sa80 " + Run(kReportDisclaimer, 7.5, false, false, ReportStyle::Note) +
         "\\par\\pard\\plain\\brdrt\\brdrs\\brdrw10\\brdrcf" + QByteArray::number(kFooterRule) + "\\tqr\\tx" +
         width + ' ' + Run(kReportProgramName, 8.5, true, false, Qt::black) +
         "{\\fs17\\tab Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} of {\\field{\\*\\fldinst "
         "NUMPAGES}{\\fldrslt 1}} }"
         "\\par}\n";
    return h;
}

} // namespace

OutputStatus WriteRtf(const ReportDocument& document, QIODevice& device, const ReportProgress& progress) {
    if (device.write(Header()) < 0) return OutputStatus::Failed;
    // Pages, with their pictures, are written on every core and joined in page order.
    const OutputStatus status = RunPagePipeline<QByteArray>(
        document,
        [](const ReportPageLayout& layout) {
            QByteArray page;
            RtfPage(page).Write(layout);
            return page;
        },
        [&device](int i, QByteArray& page) {
            if (i > 0) page.prepend("\\pard\\plain\\fs2\\page\\par\n");
            return device.write(page) == page.size();
        },
        progress);
    if (status != OutputStatus::Done) return status;
    return device.write("}\n") == 2 ? OutputStatus::Done : OutputStatus::Failed;
}
