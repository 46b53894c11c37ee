// The report's pages and every export format, each read back by a real reader.
#include "support/ChartTestSession.h"

#include "report/ChartDraw.h"
#include "report/ReportDocument.h"
#include "report/ReportExport.h"
#include "report/ReportOptions.h"
#include "report/ReportPaint.h"
#include "support/ToolOutput.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSvgGenerator>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace {

// Lists the page kinds from 1 to kReportPageKinds that the set shows, in ascending order, so each
// case compares against a plain vector.
std::vector<int> Shown(const ReportPageSet& set) {
    std::vector<int> pages;
    for (int page = 1; page <= kReportPageKinds; ++page)
        if (set.Shows(page)) pages.push_back(page);
    return pages;
}

TEST(ReportPageSelection, PagesOfARecordByTheOptions) {
    struct Case {
        const char* what;
        bool summary, systemData, charts;
        std::vector<int> graphs;
        std::vector<int> pages;
    };
    // Chart pages hold two graphs each: six or five graphs give three pages, three give two, two
    // give one, and none gives no chart page even when chart pages are on. Choosing the summary
    // leaves only the summary, whatever the other flags say.
    const std::vector<Case> cases = {
        {"summary only", true, true, true, {1, 2, 3, 4, 5, 6}, {rpSummary}},
        {"everything",
         false,
         true,
         true,
         {1, 2, 3, 4, 5, 6},
         {rpSystemData, rpCharts1, rpCharts2, rpCharts3}},
        {"three graphs give two chart pages",
         false,
         true,
         true,
         {1, 3, 5},
         {rpSystemData, rpCharts1, rpCharts2}},
        {"two graphs give one", false, true, true, {2, 6}, {rpSystemData, rpCharts1}},
        {"five graphs give three",
         false,
         true,
         true,
         {1, 2, 3, 4, 5},
         {rpSystemData, rpCharts1, rpCharts2, rpCharts3}},
        {"no system data", false, false, true, {1, 2, 3, 4}, {rpCharts1, rpCharts2}},
        {"no chart pages", false, true, false, {1, 2, 3}, {rpSystemData}},
        {"chart pages without a graph", false, true, true, {}, {rpSystemData}},
    };
    // Any message the page setters raise is collected here; the test expects none at all.
    ScriptedMessageService messages;
    for (const Case& c : cases) {
        ReportOptions o;
        if (c.summary) o.ChoosePage_R1();
        if (!c.charts) o.SetPage_R2c(false, messages);
        if (!c.systemData) o.SetPage_R2b(false, messages);
        // Every graph is cleared before the case's own are set, so no default graph leaks into a
        // case.
        for (int g = 1; g <= kReportGraphs; ++g) o.SetGraph(g, false);
        for (int g : c.graphs) o.SetGraph(g, true);
        EXPECT_EQ(Shown(Set_Report_Pages(o)), c.pages) << c.what;
    }
    EXPECT_TRUE(messages.Messages().empty());
}

// Readable text of a page: every text element and every box cell.
QStringList PageTexts(const ReportPageLayout& page) {
    // Collects text elements, box titles and every cell of any element's rows, in element order;
    // the callers only ask whether a string is contained.
    QStringList texts;
    for (const ReportElement& e : page.Elements) {
        if (e.Type == ReportElement::Kind::Text) texts << e.Text;
        if (e.Type == ReportElement::Kind::Box) texts << e.Title;
        for (const ReportRow& row : e.Rows)
            for (const ReportCell& cell : row.Cells) texts << cell.Text;
    }
    return texts;
}

QStringList PictureNames(const ReportPageLayout& page) {
    QStringList names;
    for (const ReportElement& e : page.Elements)
        if (e.Type == ReportElement::Kind::Picture && e.Chart) names << e.Name;
    return names;
}

bool HasElement(const ReportPageLayout& page, const QString& name) {
    for (const ReportElement& e : page.Elements)
        if (e.Name == name) return true;
    return false;
}

class ReportPages : public ChartSession {
protected:
    ReportPages() {
        Fan().SetSystemName("Supply fan");
        session_.ProjectData.ProjectName = Q("Plant A");
        session_.ProjectData.UtilityName = Q("City Power");
    }

    void TwoFans() {
        session_.ProjectType = 1;
        session_.Project.SetSystemCount(2);
        session_.Project.System(2)->Assign(Fan());
        session_.Project.System(2)->SetSystemName("Return fan");
        session_.ProjectData.UtilityRateText = Q("0.10");
        session_.ProjectData.AltRateText = Q("0.10");
    }
};

TEST_F(ReportPages, SummaryHeadsThePagesOfEveryRecord) {
    TwoFans();
    ReportOptions options;
    for (int g : {2, 4, 6}) options.SetGraph(g, false);
    ReportSource source(session_, options);
    const ReportDocument document(source);
    // One summary for the whole document, then each record's system data followed by two chart
    // pages, since graphs 1, 3 and 5 need two.
    const std::vector<std::pair<int, int>> expected = {{rpSummary, 0}, {rpSystemData, 0}, {rpCharts1, 0},
                                                       {rpCharts2, 0}, {rpSystemData, 1}, {rpCharts1, 1},
                                                       {rpCharts2, 1}};
    ASSERT_EQ(document.PageCount(), int(expected.size()));
    for (int i = 0; i < document.PageCount(); ++i) {
        EXPECT_EQ(document.PageKind(i), expected[size_t(i)].first) << i;
        EXPECT_EQ(document.PageRecord(i), expected[size_t(i)].second) << i;
    }
    // Payback and power on the first chart page, CO2 alone on the second.
    EXPECT_EQ(PictureNames(document.Page(2)), QStringList({"ENERGY_PICTURE1", "ENERGY_PICTURE2"}));
    // Page index 3 is record 0's second chart page; the loop checks that its one picture holds the
    // CO2 chart.
    const ReportPageLayout second = document.Page(3);
    ASSERT_EQ(PictureNames(second), QStringList({"ENERGY_PICTURE3"}));
    for (const ReportElement& e : second.Elements)
        if (e.Name == Q("ENERGY_PICTURE3")) {
            EXPECT_EQ(e.Chart->Name, Q("Co2Chart"));
        }
    // Page index 4 is record 1's system data, which must carry the second fan's name.
    EXPECT_TRUE(PageTexts(document.Page(4)).contains(Q("Return fan")));

    ReportSource summary(session_, ReportOptions::SummaryOnly());
    EXPECT_EQ(ReportDocument(summary).PageCount(), 1);
}

TEST_F(ReportPages, EveryPageEndsWithTheFooterAndTheNote) {
    ReportSource source(session_, ReportOptions{});
    const ReportDocument document(source);
    // Default options give five pages: the summary, the system data and three chart pages for six
    // graphs.
    ASSERT_EQ(document.PageCount(), 5);
    for (int i = 0; i < document.PageCount(); ++i) {
        const QStringList texts = PageTexts(document.Page(i));
        // The footer text ends in a blank, and pages count from 1.
        EXPECT_TRUE(texts.contains(QStringLiteral("Page %1 of 5 ").arg(i + 1))) << i;
        EXPECT_TRUE(texts.contains(Q("Korvale Vantoro"))) << i;
        EXPECT_TRUE(texts.contains(kReportDisclaimer)) << i;
    }
}

TEST_F(ReportPages, CustomerBlockAndUtilityLineFollowTheirRules) {
    session_.ProjectData.Contact = Q("J. Smith");
    for (const bool on : {true, false}) {
        session_.Settings.ReportCustomerBlock = on;
        ReportSource source(session_, ReportOptions::SummaryOnly());
        const ReportPageLayout page = ReportDocument(source).Page(0);
        EXPECT_EQ(PageTexts(page).contains(Q("J. Smith")), on);
        EXPECT_EQ(PageTexts(page).contains(Q("To:")), on);
        // The Shape2 element is laid out only while the customer block is on; the utility
        // incentive line stays in both cases for a single system.
        EXPECT_EQ(HasElement(page, Q("Shape2")), on);
        EXPECT_TRUE(PageTexts(page).contains(Q("Utility Incentive:")));
    }
    TwoFans();
    ReportSource source(session_, ReportOptions::SummaryOnly());
    // With two systems, the summary page drops the utility incentive line.
    EXPECT_FALSE(PageTexts(ReportDocument(source).Page(0)).contains(Q("Utility Incentive:")));
}

// ---- exports, read back ------------------------------------------------------------------------

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The pictures' bytes, read as a word processor reads them: "\\binN " and N raw bytes.
std::vector<QByteArray> RtfPictures(const QByteArray& rtf) {
    std::vector<QByteArray> pictures;
    // Each picture group is followed by "\binN " and N raw bytes. The search resumes past those
    // bytes, so raw bytes that happen to spell a group start are not taken for a picture.
    for (qsizetype at = rtf.indexOf("{\\pict\\pngblip"); at >= 0;
         at = rtf.indexOf("{\\pict\\pngblip", at + 1)) {
        const qsizetype bin = rtf.indexOf("\\bin", at);
        const qsizetype space = rtf.indexOf(' ', bin);
        // A group with no \bin or no space after its count ends the walk.
        if (bin < 0 || space < 0) break;
        const qsizetype size = rtf.mid(bin + 4, space - bin - 4).toLongLong();
        pictures.push_back(rtf.mid(space + 1, size));
        at = space + size;
    }
    return pictures;
}

// The rich text without the raw bytes of its pictures, which may hold any character.
QByteArray WithoutPictureBytes(QByteArray rtf) {
    // The N bytes after each \bin count are cut out, so the brace counting and text reading below
    // see markup only; the next search starts just after the \bin that was found.
    for (qsizetype bin = rtf.indexOf("\\bin"); bin >= 0; bin = rtf.indexOf("\\bin", bin + 1)) {
        const qsizetype space = rtf.indexOf(' ', bin);
        const qsizetype size = rtf.mid(bin + 4, space - bin - 4).toLongLong();
        rtf.remove(space + 1, size);
    }
    return rtf;
}

// The text of rich text: control words dropped, pictures and tables of fonts, colours and document
// information skipped, \uN and \'hh decoded, paragraph and cell ends as line breaks.
QString RtfText(const QByteArray& rtf) {
    QString out;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{') {
            // A group that opens with one of these prefixes is skipped whole: braces are counted
            // to its matching close, and `i` stops on that brace.
            for (const char* skipped : {"{\\pict", "{\\*", "{\\fonttbl", "{\\colortbl", "{\\info"}) {
                if (rtf.mid(i, qsizetype(strlen(skipped))) != skipped) continue;
                for (int depth = 0; i < rtf.size(); ++i) {
                    depth += rtf[i] == '{' ? 1 : rtf[i] == '}' ? -1 : 0;
                    if (depth == 0) break;
                }
                break;
            }
        } else if (c == '\\') {
            const char next = i + 1 < rtf.size() ? rtf[i + 1] : '\0';
            // An escaped backslash or brace is literal text.
            if (next == '\\' || next == '{' || next == '}') {
                out += QLatin1Char(next);
                ++i;
            } else if (next == '\'') {
                // For \'hh the two hex digits follow the quote: "\'e9" gives U+00E9, and `i` moves
                // three places so that the loop's increment lands after the digits.
                out += QChar(ushort(rtf.mid(i + 2, 2).toUShort(nullptr, 16)));
                i += 3;
            } else {
                // A control word is its letters, then an optional signed number, then at most one
                // blank that only ends the word.
                qsizetype j = i + 1;
                while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j]))) ++j;
                const QByteArray word = rtf.mid(i + 1, j - i - 1);
                qsizetype k = j;
                while (k < rtf.size() && (rtf[k] == '-' || std::isdigit(static_cast<unsigned char>(rtf[k]))))
                    ++k;
                const int number = rtf.mid(j, k - j).toInt();
                if (k < rtf.size() && rtf[k] == ' ') ++k;
                if (word == "u") {
                    out += QChar(ushort(short(number)));
                    ++k; // the fallback character
                } else if (word == "par" || word == "cell" || word == "row" || word == "line") {
                    out += QLatin1Char('\n');
                } else if (word == "tab") {
                    out += QLatin1Char('\t');
                }
                // `i` is set one short of `k` because the loop's increment moves it onto `k`.
                i = k - 1;
            }
        } else if (c != '}' && c != '\r' && c != '\n') {
            out += QLatin1Char(c);
        }
    }
    return out;
}

QString HtmlText(const QByteArray& html) {
    QString text = QString::fromUtf8(html);
    // The style block goes first, so CSS never reads as page text.
    text.remove(QRegularExpression(QStringLiteral("<style>.*</style>"),
                                   QRegularExpression::DotMatchesEverythingOption));
    // Each tag becomes a line break, so neighbouring cells do not run together.
    text.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral("\n"));
    text.replace(Q("&lt;"), Q("<"))
        .replace(Q("&gt;"), Q(">"))
        .replace(Q("&quot;"), Q("\""))
        .replace(Q("&amp;"), Q("&"));
    return text;
}

class ReportExport : public ReportPages {
protected:
    ReportExport() {
        // Two units, so that a figure of one unit differs from the totals.
        Fan().SetQuantity(2);
        // The summary page, the system data and one chart page.
        options_.SetGraph(3, false);
        options_.SetGraph(4, false);
        options_.SetGraph(5, false);
        options_.SetGraph(6, false);
    }

    ExportResult Export(ExportFormat format, const QString& name) {
        ReportSource source(session_, options_);
        ExportRequest request;
        request.Format = format;
        request.Path = dir_.filePath(name);
        // Each progress call is recorded as (done, total); returning true lets the export go on.
        request.Progress = [this](int done, int total) {
            progress_.emplace_back(done, total);
            return true;
        };
        return ExportReport(source, request, messages_);
    }

    // Figures of the results model that the report prints: the summary, the system data and FRAME1.
    QStringList Figures() {
        // The figures come straight from the results model, apart from the report, so exported
        // text is checked against an independent source.
        ResultsModel model;
        EXPECT_TRUE(Fill_System_Results(session_, 1, model));
        QStringList figures;
        for (const char* label : {"Tot_Kw_Saved3", "Tot_Present_Co23", "Tot_Energy_Saved3", "PaybackLabel023",
                                  "Equipment_Cost", "Net_Cash_Flow_Year1", "Net_Cash_Flow_Total_5Year",
                                  "Tot_Co2_Saved", "Tot_Energy_Saved_After_5Years"})
            figures << model.Text(Q(label));
        return figures;
    }
    // In FRAME1 only: the present energy of one unit.
    QString FrameFigure() {
        ResultsModel model;
        EXPECT_TRUE(Fill_System_Results(session_, 1, model));
        return model.Text(Q("Present_Kw"));
    }

    ReportOptions options_;
    QTemporaryDir dir_;
    std::vector<std::pair<int, int>> progress_;
};

TEST_F(ReportExport, PdfCarriesTheResultsFiguresAndBlankAuthorAndSubject) {
    const ExportResult r = Export(ExportFormat::Pdf, Q("plant.pdf"));
    ASSERT_TRUE(r.Ok()) << r.Error.toStdString();
    EXPECT_EQ(r.Files, QStringList{dir_.filePath(Q("plant.pdf"))});
    // One progress call per page, each with the total of three.
    EXPECT_EQ(progress_, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));

    const QString info = RunTool(Q("pdfinfo"), {r.Files[0]});
    EXPECT_TRUE(info.contains(QRegularExpression(Q("Pages:\\s+3\\n")))) << info.toStdString();
    // 612 x 792 points is US Letter.
    EXPECT_TRUE(info.contains(Q("Page size:       612 x 792 pts (letter)"))) << info.toStdString();
    const QByteArray bytes = ReadAll(r.Files[0]);
    // Author and Subject are present as a single blank rather than left out.
    EXPECT_TRUE(bytes.contains("/Author ( )"));
    EXPECT_TRUE(bytes.contains("/Subject ( )"));
    EXPECT_FALSE(bytes.contains("/Outlines"));

    const QString text = RunTool(Q("pdftotext"), {r.Files[0], Q("-")});
    for (const QString& figure : Figures()) EXPECT_TRUE(text.contains(figure)) << figure.toStdString();
    EXPECT_TRUE(text.contains(FrameFigure()));
    EXPECT_TRUE(text.contains(Q("Page 3 of 3")));
    EXPECT_TRUE(text.contains(Q("Supply fan")));
}

// A huge logo goes into the PDF no finer than a printer shows it in its box (66 x 22 mm at 300 dpi), as
// the rich text and HTML exports draw it.
TEST_F(ReportExport, AHugeLogoIsScaledToItsBoxInThePdf) {
    QImage huge(5000, 5000, QImage::Format_RGB32);
    for (int y = 0; y < huge.height(); ++y)
        for (int x = 0; x < huge.width(); ++x)
            huge.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x ^ y) % 256));
    const QString logo = dir_.filePath(Q("logo.png"));
    ASSERT_TRUE(huge.save(logo));
    session_.Settings.LogoFileName = logo;
    options_ = ReportOptions::SummaryOnly();

    const ExportResult r = Export(ExportFormat::Pdf, Q("summary.pdf"));
    ASSERT_TRUE(r.Ok()) << r.Error.toStdString();
    // pdfimages -list prints one row per image; the fields read are the type in column 3 and the
    // width and height in columns 4 and 5.
    const QString list = RunTool(Q("pdfimages"), {Q("-list"), r.Files[0]});
    // page num type width height ...: the logo is the one picture as tall as it is wide
    int logos = 0;
    for (const QString& line : list.split(QLatin1Char('\n'))) {
        const QStringList f = line.simplified().split(QLatin1Char(' '));
        if (f.size() < 5 || f[2] != Q("image")) continue;
        const int width = f[3].toInt(), height = f[4].toInt();
        // 66 mm at 300 dpi is 66 / 25.4 × 300 ≈ 780 pixels, the longest side allowed.
        EXPECT_LE(width, 780) << line.toStdString();
        EXPECT_LE(height, 780) << line.toStdString();
        // The square logo stays square when scaled; the 200-pixel floor leaves out the small
        // square marks.
        if (width == height && width >= 200) ++logos;
    }
    EXPECT_EQ(logos, 1) << list.toStdString();
    EXPECT_LT(QFileInfo(r.Files[0]).size(), 1024 * 1024);
}

// The note is a promise to the customer: its words are held here letter for letter.
TEST_F(ReportExport, PdfEndsEveryPageWithTheDisclaimer) {
    const ExportResult r = Export(ExportFormat::Pdf, Q("plant.pdf"));
    ASSERT_TRUE(r.Ok()) << r.Error.toStdString();
    // simplified() joins the wrapped lines, so the whole sentence can match; three matches means
    // one per page.
    const QString text = RunTool(Q("pdftotext"), {r.Files[0], Q("-")}).simplified();
    EXPECT_EQ(text.count(Q("This Energy Estimation is based on available data, KRVL Inc. assumes no "
                           "responsibility for the accuracy of the supplied data on this report.")),
              3)
        << text.toStdString();
}

TEST_F(ReportExport, RichTextHasTheFiguresAndPictures) {
    const ExportResult r = Export(ExportFormat::Rtf, Q("plant.rtf"));
    ASSERT_TRUE(r.Ok()) << r.Error.toStdString();
    // Picture bytes are removed before braces are counted, since raw PNG data can hold any byte,
    // braces included.
    const QByteArray rtf = WithoutPictureBytes(ReadAll(r.Files[0]));
    ASSERT_TRUE(rtf.startsWith("{\\rtf1"));
    // Unescaped opening braces equal unescaped closing ones: count('{') − count("\{") = count('}')
    // − count("\}"), rearranged.
    EXPECT_EQ(rtf.count('{'), rtf.count('}') + rtf.count("\\{") - rtf.count("\\}"));
    const QString text = RtfText(rtf);
    for (const QString& figure : Figures()) EXPECT_TRUE(text.contains(figure)) << figure.toStdString();
    // The estimated energy savings stand beside the duty cycle as on paper.
    EXPECT_TRUE(text.contains(FrameFigure()));
    EXPECT_TRUE(text.contains(Q("Operating Info:")));
    EXPECT_TRUE(text.contains(Q("Estimated Payback Time:")));
    EXPECT_TRUE(text.contains(Q("Payback Analysis")));
    // Logo, CO2 marks and the charts, as PNG; two page breaks between three pages.
    EXPECT_GE(rtf.count("\\pict\\pngblip"), 5);
    // Three pages give exactly two page breaks.
    EXPECT_EQ(rtf.count("\\page\\par"), 2);
}

// The chart pictures of a document, page by page, and the number of its other pictures.
std::vector<const ReportElement*> ChartElements(const std::vector<ReportPageLayout>& pages, int* others) {
    // The pointers point into `pages`, so they stay valid only while that vector lives; `others`
    // may be null when the count is not wanted.
    std::vector<const ReportElement*> charts;
    for (const ReportPageLayout& page : pages)
        for (const ReportElement& e : page.Elements) {
            if (e.Type != ReportElement::Kind::Picture) continue;
            if (e.Picture == ReportPictureKind::Chart && e.Chart)
                charts.push_back(&e);
            else if (others)
                ++*others;
        }
    return charts;
}

std::vector<ReportPageLayout> Pages(const ReportDocument& document) {
    // Copies every page layout, so chart pointers can outlive the temporary document that made
    // them.
    std::vector<ReportPageLayout> pages;
    for (int i = 0; i < document.PageCount(); ++i) pages.push_back(document.Page(i));
    return pages;
}

// The PNG pictures of rich text, in the order they stand.
// The colour type in a PNG's header: 2 full colour, 3 palette.
int PngColourType(const QByteArray& png) {
    // Offset 25 is the 8-byte signature, the 4-byte chunk length, "IHDR", the width and the height
    // (4 bytes each), and then 1 byte of bit depth. Anything shorter, or not a PNG, gives −1.
    return png.size() > 25 && png.startsWith("\x89PNG") ? int(uchar(png[25])) : -1;
}

// Up to 256 colours a palette; one more and the picture keeps full colour. The pixels never change.
TEST(ExactPng, PaletteUpTo256ColoursElseFullColourPixelForPixel) {
    struct Case {
        int colours;
        int colourType;
    };
    for (const Case c : {Case{1, 3}, Case{2, 3}, Case{256, 3}, Case{257, 2}, Case{5000, 2}}) {
        SCOPED_TRACE(c.colours);
        QImage image(300, 40, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // Pixels cycle through `colours` indices. Red holds the low 8 bits and green the
                // next bits, so every index up to 5000 gets a colour of its own.
                const int i = (y * image.width() + x) % c.colours;
                image.setPixel(x, y, qRgb(i & 0xff, i >> 8, 200 - (i & 0x3f)));
            }
        const QByteArray png = ExactPng(image);
        EXPECT_EQ(PngColourType(png), c.colourType);
        const QImage read = QImage::fromData(png, "PNG");
        ASSERT_FALSE(read.isNull());
        // Whether paletted or full colour, the pixels read back equal the ones written.
        EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), image);
    }
}

// Every picture of the rich text (charts, logo, CO2 marks) is an 8-bit PNG of what the page paints:
// exactly, when its colours fit in a palette; else with every flat colour kept and only a few
// shades of smoothed edges moved to their nearest.
TEST_F(ReportExport, RichTextPicturesAreEightBitAndKeepWhatThePagePaints) {
    const ExportResult r = Export(ExportFormat::Rtf, Q("plant.rtf"));
    ASSERT_TRUE(r.Ok()) << r.Error.toStdString();
    const std::vector<QByteArray> pictures = RtfPictures(ReadAll(r.Files[0]));
    std::vector<QImage> read;
    for (const QByteArray& png : pictures) {
        // Every picture in the rich text must be paletted (colour type 3).
        EXPECT_EQ(PngColourType(png), 3);
        read.push_back(QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32));
    }

    ReportSource source(session_, options_);
    const std::vector<ReportPageLayout> pages = Pages(ReportDocument(source));
    int charts = 0;
    int exact = 0;
    int elements = 0;
    for (const ReportPageLayout& page : pages)
        for (const ReportElement& e : page.Elements) {
            if (e.Type != ReportElement::Kind::Picture) continue;
            SCOPED_TRACE(e.Name.toStdString());
            ++elements;
            // Each picture element is painted here at 150 dpi and compared only with exported
            // pictures of the same size.
            const QImage painted = RenderReportPicture(e, 150).convertToFormat(QImage::Format_RGB32);
            QSet<QRgb> colours;
            for (int y = 0; y < painted.height(); ++y)
                for (int x = 0; x < painted.width(); ++x) colours.insert(painted.pixel(x, y));
            // The closest picture of the same size.
            double bestMean = 1e9;
            double bestShare = 1;
            for (const QImage& image : read) {
                if (image.size() != painted.size()) continue;
                long differing = 0;
                double sum = 0;
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x) {
                        const QRgb a = image.pixel(x, y), b = painted.pixel(x, y);
                        if (a == b) continue;
                        ++differing;
                        sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                               std::abs(qBlue(a) - qBlue(b));
                    }
                // For each candidate, the test counts the pixels that differ and sums their
                // channel differences. The closest candidate sets bestMean, the mean difference,
                // and bestShare, the share of pixels that differ.
                const double pixels = double(image.width()) * image.height();
                if (sum / pixels < bestMean) {
                    bestMean = sum / (3 * pixels);
                    bestShare = differing / pixels;
                }
            }
            // With 256 colours or fewer the match must be exact; with more, under 5 % of pixels
            // may differ, by under 0.5 per channel on average.
            if (colours.size() <= 256) {
                EXPECT_EQ(bestMean, 0) << colours.size();
                ++exact;
            } else {
                EXPECT_LT(bestShare, 0.05) << colours.size();
                EXPECT_LT(bestMean, 0.5) << colours.size();
            }
            charts += e.Picture == ReportPictureKind::Chart ? 1 : 0;
        }
    // The rich text holds one picture for each picture element on the pages.
    EXPECT_EQ(pictures.size(), size_t(elements));
    EXPECT_GE(charts, 3);
    EXPECT_GE(exact, 2); // the maker's logo and the CO2 marks
}

// Text without its blanks: readers differ in the blanks they put between narrow glyphs.
QString Squeezed(QString text) {
    // Removes every whitespace character, line breaks included.
    return text.remove(QRegularExpression(Q("\\s")));
}

// The figures of the report (every text with a digit, outside the footer), line by line, without
// their blanks.
QStringList ReportFigures(const ReportDocument& document) {
    QStringList figures;
    for (int i = 0; i < document.PageCount(); ++i) {
        const ReportPageLayout page = document.Page(i);
        for (const ReportElement& e : page.Elements) {
            // Footer texts are left out.
            if (e.Footer) continue;
            QStringList texts{e.Text};
            for (const ReportRow& row : e.Rows)
                for (const ReportCell& cell : row.Cells) texts << cell.Text;
            for (const QString& text : texts)
                for (const QString& line : text.split(QLatin1Char('\n')))
                    if (line.contains(QRegularExpression(Q("\\d")))) figures << Squeezed(line);
        }
    }
    // Each figure is checked once, however often it appears.
    figures.removeDuplicates();
    return figures;
}

// What a word processor reads out of the rich text: LibreOffice, headless, saves it as plain text.
QString OfficeText(const QString& rtf, const QString& folder) {
    // Each run gets its own office profile inside the test folder, given as a file URL.
    const QString profile = QUrl::fromLocalFile(QDir(folder).filePath(Q("office-profile"))).toString();
    RunTool(Q("soffice"), {Q("-env:UserInstallation=") + profile, Q("--headless"), Q("--convert-to"),
                           Q("txt:Text (encoded):UTF8"), Q("--outdir"), folder, rtf});
    // The converter writes the text beside the other files under the input's base name with
    // ".txt".
    QFile file(QDir(folder).filePath(QFileInfo(rtf).completeBaseName() + Q(".txt")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    return QString::fromUtf8(file.readAll());
}

TEST_F(ReportExport, AWordProcessorReadsEveryFigureOfThePdfFromTheRichText) {
    TwoFans();
    options_ = ReportOptions::Full();
    ReportSource source(session_, options_);
    const QStringList figures = ReportFigures(ReportDocument(source));
    // Two systems on every page give more than 50 distinct figures, so the check below covers a
    // broad sample.
    ASSERT_GT(figures.size(), 50);

    const ExportResult pdf = Export(ExportFormat::Pdf, Q("plant.pdf"));
    ASSERT_TRUE(pdf.Ok()) << pdf.Error.toStdString();
    const QString pdfText = Squeezed(RunTool(Q("pdftotext"), {pdf.Files[0], Q("-")}));
    const ExportResult rtf = Export(ExportFormat::Rtf, Q("plant.rtf"));
    ASSERT_TRUE(rtf.Ok()) << rtf.Error.toStdString();
    const QString officeText = Squeezed(OfficeText(rtf.Files[0], dir_.path()));
    ASSERT_TRUE(officeText.contains(Q("EstimatedEnergySavings")));

    for (const QString& figure : figures) {
        EXPECT_TRUE(pdfText.contains(figure)) << "PDF: " << figure.toStdString();
        EXPECT_TRUE(officeText.contains(figure)) << "RTF: " << figure.toStdString();
    }
    // The boxes beside the duty cycle and the demand savings row are there.
    for (const char* caption : {"OperatingHours:", "EstimatedPaybackTime:", "DemandSaved:"})
        EXPECT_EQ(officeText.count(Q(caption)), 2) << caption;
}

// What a person reads from the HTML printed by a browser: headless Chromium prints it to PDF within
// two minutes, and pdftotext reads that PDF as laid out.
QString BrowserPrintedText(const QString& html, const QString& folder) {
    const QDir dir(folder);
    const QString pdf = dir.filePath(Q("browser.pdf"));
    QProcess browser;
    browser.start(QStandardPaths::findExecutable(Q("chromium")),
                  {Q("--headless"), Q("--no-sandbox"), Q("--disable-gpu"),
                   Q("--user-data-dir=") + dir.filePath(Q("browser-profile")), Q("--no-pdf-header-footer"),
                   Q("--print-to-pdf=") + pdf, QUrl::fromLocalFile(html).toString()});
    // 120000 ms is two minutes; on timeout the process is killed and waited for, so none is left
    // running.
    const bool finished = browser.waitForFinished(120000);
    if (!finished) {
        browser.kill();
        browser.waitForFinished();
    }
    EXPECT_TRUE(finished) << "chromium did not print within two minutes";
    // The browser's error output is shown when no PDF appeared.
    EXPECT_GT(QFileInfo(pdf).size(), 0) << QString::fromUtf8(browser.readAllStandardError()).toStdString();
    // -layout keeps the printed text in page order, as a reader sees it.
    return RunTool(Q("pdftotext"), {Q("-layout"), pdf, Q("-")});
}

class BigFigures : public ReportExport {
protected:
    // Totals of ten thousand million in a currency of three characters.
    BigFigures() {
        // Ten units at 1e9 each make 10,000,000,000; after squeezing, with the three-letter
        // symbol, this reads "JPY10,000,000,000".
        session_.Settings.CurrencySymbol = Q("JPY");
        Fan().SetQuantity(10);
        Fan().SetDriveCost(1e9f);
        Fan().SetInstallCost(1e9f);
        options_ = ReportOptions::Full();
    }

    // Every figure of the report, one of them the ten thousand million.
    QStringList AllFigures() {
        ReportSource source(session_, options_);
        const QStringList figures = ReportFigures(ReportDocument(source));
        EXPECT_TRUE(figures.contains(Q("JPY10,000,000,000"))) << figures.join(Q(" | ")).toStdString();
        return figures;
    }
};

TEST_F(BigFigures, AFigureIsNeverCutShort) {
    const QStringList figures = AllFigures();

    const ExportResult pdf = Export(ExportFormat::Pdf, Q("plant.pdf"));
    ASSERT_TRUE(pdf.Ok()) << pdf.Error.toStdString();
    const QString text = Squeezed(RunTool(Q("pdftotext"), {pdf.Files[0], Q("-")}));
    // U+2026 is the ellipsis that a shortened text would end with; no figure may carry one.
    EXPECT_FALSE(text.contains(QChar(0x2026)));
    for (const QString& figure : figures) EXPECT_TRUE(text.contains(figure)) << figure.toStdString();
}

// In a project of one system, the payback analysis of the system data and the project's payback
// chart on the summary show the same figures, the project's utility rebate included, whether the
// years run cumulative or not.
TEST_F(ReportPages, ThePaybackTableAndTheProjectChartAgree) {
    auto amount = [](QString text) {
        // Keeps only digits, dots and minus signs: "$ -1,234" becomes −1234.
        text.remove(QRegularExpression(Q("[^0-9.-]")));
        return text.toDouble();
    };
    Fan().SetQuantity(2);
    Fan().SetDemandCharge(5);
    Fan().SetIncentive(400);
    Fan().SetIncentiveUnit(1); // per system
    session_.ProjectData.ProjectRebateText = Q("2500");
    // All four combinations of a yearly or one-time rebate with cumulative or year-by-year years.
    for (const bool yearlyRebate : {false, true})
        for (const bool cumulative : {true, false}) {
            SCOPED_TRACE(std::string(yearlyRebate ? "yearly" : "one-time") +
                         (cumulative ? ", cumulative" : ", year by year"));
            session_.ProjectData.RebateYearly = yearlyRebate;
            // The system's incentive runs the opposite way to the project rebate, so each run
            // mixes both kinds.
            Fan().SetIncentiveOneTime(yearlyRebate ? 1 : 0); // the system's incentive the other way
            session_.Project.SetCumulativePayback(cumulative);
            ReportSource source(session_, ReportOptions{});
            const ReportDocument document(source);
            const ChartData& chart = source.ProjectPayback();
            const ReportElement* analysis = nullptr;
            const ReportPageLayout page = document.Page(1);
            for (const ReportElement& e : page.Elements)
                if (e.Type == ReportElement::Kind::Box && e.Title == Q("Payback Analysis")) analysis = &e;
            ASSERT_NE(analysis, nullptr);
            const ReportRow* total = nullptr;
            const ReportRow* rebates = nullptr;
            for (const ReportRow& row : analysis->Rows) {
                if (row.Cells[0].Text == Q("Total:")) total = &row;
                if (row.Cells[0].Text == Q("Utility Rebate:")) rebates = &row;
            }
            ASSERT_TRUE(total && rebates);
            for (size_t year = 1; year <= 5; ++year) {
                // Year columns 1 to 5 of the total row match the chart's points with the same
                // index, rounded; the rebate row matches the project's rebates year by year.
                EXPECT_EQ(amount(total->Cells[year].Text), std::round(chart.Series[0].Points[year].Y)) << year;
                EXPECT_EQ(amount(rebates->Cells[year].Text),
                          std::round(session_.Project.RebatesByYear(3, int(year) + 1)))
                    << year;
            }
            // Column 6 holds the five-year total.
            EXPECT_EQ(amount(total->Cells[6].Text), std::round(session_.Project.NetByYear(3, 7)));
        }
}

// The duty cycle of the system data marks the rows billed at the alternate rate.
TEST_F(ReportPages, TheDutyTableMarksAlternateRateRows) {
    // The ninth duty point is set to 40 % flow and billed at the alternate rate.
    Fan().SetFlowPercent(9, 40);
    Fan().SetUseAltRate(9, true);
    ReportSource source(session_, ReportOptions{});
    const ReportPageLayout page = ReportDocument(source).Page(1);
    const ReportElement* duty = nullptr;
    for (const ReportElement& e : page.Elements)
        if (e.Type == ReportElement::Kind::Box && e.Title == Q("Duty Cycle Information")) duty = &e;
    ASSERT_NE(duty, nullptr);
    // One header row and ten duty points.
    ASSERT_EQ(duty->Rows.size(), 11u);
    QStringList header;
    for (const ReportCell& cell : duty->Rows[0].Cells) header << cell.Text;
    EXPECT_EQ(header, QStringList({Q("Flow\n(%)"), Q("Time\n(%)"), Q("Time\n(Hours)"), Q("Rate")}));
    EXPECT_EQ(duty->Columns.size(), header.size());
    for (size_t n = 1; n <= 10; ++n) {
        const ReportRow& row = duty->Rows[n];
        ASSERT_EQ(row.Cells.size(), 4u) << n;
        EXPECT_EQ(row.Cells[0].Text, QString::number(Fan().FlowPercent(int(n))) + Q(" %")) << n;
        // Only the ninth row, the one billed at the alternate rate, is marked.
        EXPECT_EQ(row.Cells[3].Text, n == 9 ? Q("Alt.") : QString()) << n;
    }
}

TEST_F(BigFigures, ABrowserPrintsEveryFigureOfTheHtmlWhole) {
    const QStringList figures = AllFigures();
    const ExportResult html = Export(ExportFormat::Html, Q("plant.html"));
    ASSERT_TRUE(html.Ok()) << html.Error.toStdString();
    // The browser prints the HTML to PDF, and the text is read from that PDF.
    const QString printed = BrowserPrintedText(html.Files[0], dir_.path());
    const QString text = Squeezed(printed);
    ASSERT_TRUE(text.contains(Q("EstimatedEnergySavings"))) << printed.toStdString();
    EXPECT_FALSE(text.contains(QChar(0x2026)));
    for (const QString& figure : figures) EXPECT_TRUE(text.contains(figure)) << figure.toStdString();
}

TEST_F(ReportPages, ThePaybackAnalysisAddsUpToItsTotals) {
    ReportSource source(session_, ReportOptions{});
    const ReportPageLayout page = ReportDocument(source).Page(1);
    const ReportElement* analysis = nullptr;
    for (const ReportElement& e : page.Elements)
        if (e.Type == ReportElement::Kind::Box && e.Title == Q("Payback Analysis")) analysis = &e;
    ASSERT_NE(analysis, nullptr);
    auto amount = [](QString text) {
        text.remove(QRegularExpression(Q("[^0-9.-]")));
        return text.toDouble();
    };
    // Year 1 and the five-year total, row by row down to "Total:".
    for (size_t column : {size_t(1), size_t(6)}) {
        double sum = 0;
        QStringList captions;
        for (const ReportRow& row : analysis->Rows) {
            if (row.Header) continue;
            captions << row.Cells[0].Text;
            if (row.Cells[0].Text == Q("Total:")) {
                EXPECT_NEAR(sum, amount(row.Cells[column].Text), 1.0) << column;
                break;
            }
            const double value = amount(row.Cells[column].Text);
            // Costs are spent, everything else comes in.
            sum += row.Cells[0].Text.endsWith(Q("Cost:")) ? -value : value;
        }
        // The captions are checked too, so the sum is known to cover exactly these five rows, in
        // this order.
        EXPECT_EQ(captions.join(Q("|")).toStdString(),
                  "Equipment Cost:|Installation Cost:|Utility Rebate:|Energy Saved:|Demand Saved:|Total:");
    }
}

TEST_F(ReportExport, HtmlHasTheFiguresChartsAsSvgAndOtherPicturesAsPng) {
    // The name holds <, > and &, which must come back as plain text once unescaped.
    session_.ProjectData.ProjectName = Q("Plant <A> & Co");
    const ExportResult r = Export(ExportFormat::Html, Q("plant.html"));
    ASSERT_TRUE(r.Ok()) << r.Error.toStdString();
    const QByteArray html = ReadAll(r.Files[0]);
    const QString text = HtmlText(html);
    for (const QString& figure : Figures()) EXPECT_TRUE(text.contains(figure)) << figure.toStdString();
    EXPECT_TRUE(text.contains(FrameFigure()));
    EXPECT_TRUE(text.contains(Q("Plant <A> & Co")));
    // One page element for each of the three pages.
    EXPECT_EQ(html.count("class=\"page\""), 3);
    // The inline SVG carries no XML declaration inside the HTML.
    EXPECT_FALSE(html.contains("<?xml"));

    ReportSource source(session_, options_);
    int others = 0;
    const std::vector<ReportPageLayout> pages = Pages(ReportDocument(source));
    const std::vector<const ReportElement*> charts = ChartElements(pages, &others);
    ASSERT_GE(charts.size(), 3u);
    ASSERT_GE(others, 2);

    // Logo and CO2 marks stay PNG pictures.
    const QRegularExpression picture(Q("data:image/png;base64,([A-Za-z0-9+/=]+)"));
    int pictures = 0;
    // Every embedded PNG must decode, and their count must equal the number of non-chart picture
    // elements.
    for (auto it = picture.globalMatch(QString::fromLatin1(html)); it.hasNext(); ++pictures) {
        const QImage image =
            QImage::fromData(QByteArray::fromBase64(it.next().captured(1).toLatin1()), "PNG");
        EXPECT_FALSE(image.isNull());
    }
    EXPECT_EQ(pictures, others);

    // Every chart an SVG element of its own that an XML reader takes whole, titled with the chart's
    // title; a chart drawn before may be shown again through <use>.
    QStringList titles;
    QStringList ids;
    QStringList uses;
    int svgs = 0;
    // Each slice from <svg> to its </svg> is parsed as a document of its own.
    for (qsizetype at = html.indexOf("<svg"); at >= 0; at = html.indexOf("<svg", at + 1), ++svgs) {
        const qsizetype end = html.indexOf("</svg>", at);
        ASSERT_GT(end, at);
        QXmlStreamReader xml(html.mid(at, end + 6 - at));
        bool inTitle = false;
        while (!xml.atEnd()) {
            xml.readNext();
            // Collects title texts, every id and the href of each <use>.
            if (xml.isStartElement() && xml.name() == Q("title")) inTitle = true;
            if (xml.isEndElement() && xml.name() == Q("title")) inTitle = false;
            if (xml.isCharacters() && inTitle) titles << xml.text().toString();
            if (xml.isStartElement() && xml.attributes().hasAttribute(Q("id")))
                ids << xml.attributes().value(Q("id")).toString();
            if (xml.isStartElement() && xml.name() == Q("use"))
                uses << xml.attributes().value(Q("href")).toString();
        }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    }
    EXPECT_EQ(svgs, int(charts.size()));
    for (const ReportElement* chart : charts)
        EXPECT_TRUE(titles.contains(chart->Chart->Title)) << chart->Chart->Title.toStdString();
    // The XML reader unescapes the title, so it must equal the raw project name.
    EXPECT_TRUE(titles.contains(Q("Simple Payback: Plant <A> & Co"))) << titles.join(Q(" | ")).toStdString();
    // Ids are unique in the document, and what <use> points to is there.
    QStringList unique = ids;
    unique.removeDuplicates();
    EXPECT_EQ(unique.size(), ids.size()) << ids.join(Q(" ")).toStdString();
    // A <use> href has the form "#id", so mid(1) drops the '#'.
    for (const QString& use : uses) EXPECT_TRUE(ids.contains(use.mid(1))) << use.toStdString();
}

// The HTML's compact charts draw what the SVG generator's own markup of the chart draws.
// Outside text reaches the page as text: no escape sequence or NUL lands in the HTML.
TEST_F(ReportExport, HtmlCarriesNoControlCharacters) {
    // The project name carries an escape sequence, a NUL and a bell.
    session_.ProjectData.ProjectName = Q("Plant\x1b[2J") + QChar(0) + Q(" & Co\x07");
    const ExportResult r = Export(ExportFormat::Html, Q("plant.html"));
    ASSERT_TRUE(r.Ok()) << r.Error.toStdString();
    const QByteArray html = ReadAll(r.Files[0]);
    // Every control character below 0x20 is checked, except tab, carriage return and line feed.
    for (char c = 0; c < 0x20; ++c) {
        if (c != '\t' && c != '\r' && c != '\n') {
            EXPECT_FALSE(html.contains(c)) << int(c);
        }
    }
    // The control characters are dropped and the rest is kept: "Plant\x1b[2J" becomes "Plant[2J",
    // and the NUL and bell disappear.
    EXPECT_TRUE(HtmlText(html).contains(Q("Plant[2J & Co")));
}

TEST_F(ReportExport, HtmlChartsDrawWhatTheGeneratorWrote) {
    const ExportResult r = Export(ExportFormat::Html, Q("plant.html"));
    ASSERT_TRUE(r.Ok()) << r.Error.toStdString();
    const QByteArray html = ReadAll(r.Files[0]);
    ReportSource source(session_, options_);
    const std::vector<ReportPageLayout> pages = Pages(ReportDocument(source));
    const std::vector<const ReportElement*> charts = ChartElements(pages, nullptr);
    ASSERT_GE(charts.size(), 3u);

    // Renders SVG bytes onto a white image of the given size.
    auto draw = [](const QByteArray& svg, const QSize& size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QSvgRenderer renderer(svg);
        EXPECT_TRUE(renderer.isValid());
        QPainter painter(&image);
        renderer.render(&painter);
        return image;
    };
    qsizetype at = -1;
    for (const ReportElement* chart : charts) {
        SCOPED_TRACE(chart->Chart->Title.toStdString());
        // The charts on the pages and the <svg> elements in the HTML are matched in document
        // order.
        at = html.indexOf("<svg", at + 1);
        ASSERT_GE(at, 0);
        const QByteArray compact = html.mid(at, html.indexOf("</svg>", at) + 6 - at);
        // A chart shown through <use> repeats one already compared.
        if (compact.contains("<use")) continue; // a repeat of a chart compared before
        const QRegularExpressionMatch box =
            QRegularExpression(Q("viewBox=\"0 0 (\\d+) (\\d+)\"")).match(QString::fromUtf8(compact));
        ASSERT_TRUE(box.hasMatch());
        // Both drawings take the chart's size from the compact SVG's view box.
        const QSize size(box.captured(1).toInt(), box.captured(2).toInt());
        QByteArray written;
        QBuffer buffer(&written);
        buffer.open(QIODevice::WriteOnly);
        // The reference is the same chart drawn through QSvgGenerator at that size and 96 dpi.
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(0, 0), size));
        generator.setResolution(96);
        QPainter painter(&generator);
        RenderChart(*chart->Chart, painter, QRectF(QPointF(0, 0), QSizeF(size)));
        painter.end();

        const QSize twice = size * 2; // finer than the page shows it
        const QImage expected = draw(written, twice);
        const QImage actual = draw(compact, twice);
        int differing = 0;
        int inked = 0;
        for (int y = 0; y < twice.height(); ++y)
            for (int x = 0; x < twice.width(); ++x) {
                const QRgb a = expected.pixel(x, y);
                const QRgb b = actual.pixel(x, y);
                inked += a != qRgb(255, 255, 255) ? 1 : 0;
                const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                        std::abs(qBlue(a) - qBlue(b))});
                differing += d > 64 ? 1 : 0;
            }
        // At least 2 % of the pixels carry ink, so the comparison is not between two blank images.
        EXPECT_GT(inked, twice.width() * twice.height() / 50); // there is a chart to compare
        // Fewer than 0.1 % of pixels may differ by more than 64 on any channel.
        EXPECT_LT(differing, twice.width() * twice.height() / 1000) << differing;
    }
}

TEST_F(ReportExport, PicturesOnePerPageAndTiffAsOneFile) {
    struct Case {
        ExportFormat format;
        const char* name;
        QStringList files;
        const char* readerFormat;
        double meanDifference; // per channel, against the page painted on this thread
    };
    // GIF and JPEG may differ from the reference by a mean of up to 1.5 per channel; BMP and TIFF
    // must match it exactly.
    const std::vector<Case> cases = {
        {ExportFormat::Gif, "plant.gif", {"plant_1.gif", "plant_2.gif", "plant_3.gif"}, "gif", 1.5},
        {ExportFormat::Bmp, "plant.bmp", {"plant_1.bmp", "plant_2.bmp", "plant_3.bmp"}, "bmp", 0},
        {ExportFormat::Jpeg, "plant.jpg", {"plant_1.jpg", "plant_2.jpg", "plant_3.jpg"}, "jpeg", 1.5},
        {ExportFormat::Tiff, "plant.tif", {"plant.tif"}, "tiff", 0},
    };
    // The pages as painted one after the other on this thread, the plain way.
    ReportSource source(session_, options_);
    const ReportDocument document(source);
    std::vector<QImage> expected;
    // Reference pages are painted at kExportImageDpi, the resolution the image exports use.
    for (int i = 0; i < document.PageCount(); ++i)
        expected.push_back(
            RenderReportPageImage(document.Page(i), kExportImageDpi).convertToFormat(QImage::Format_RGB32));
    auto meanDifference = [](const QImage& a, const QImage& b) {
        double sum = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                       std::abs(qBlue(p) - qBlue(q));
            }
        return sum / (3.0 * a.width() * a.height());
    };
    for (const Case& c : cases) {
        const ExportResult r = Export(c.format, Q(c.name));
        ASSERT_TRUE(r.Ok()) << c.name << ": " << r.Error.toStdString();
        ASSERT_EQ(r.Files.size(), c.files.size()) << c.name;
        int pages = 0;
        for (int i = 0; i < c.files.size(); ++i) {
            EXPECT_EQ(QFileInfo(r.Files[i]).fileName(), c.files[i]);
            EXPECT_EQ(QImageReader(r.Files[i]).format(), QByteArray(c.readerFormat)) << c.name;
            QImageReader reader(r.Files[i]);
            // imageCount can return 0 for formats without several images, hence the floor of 1.
            const int images = std::max(1, reader.imageCount()); // also readies the TIFF reader's pages
            for (int image = 0; image < images; ++image, ++pages) {
                ASSERT_TRUE(image == 0 || reader.jumpToImage(image)) << c.name;
                const QImage page = reader.read();
                ASSERT_FALSE(page.isNull()) << c.name << ": " << reader.errorString().toStdString();
                // 8.5 × 150 = 1275 and 11 × 150 = 1650.
                EXPECT_EQ(page.size(), QSize(1275, 1650)) << c.name;           // US Letter at 150 dpi
                EXPECT_EQ(page.pixelColor(5, 5), QColor(Qt::white)) << c.name; // the paper stays white
                ASSERT_LT(size_t(pages), expected.size());
                const QImage got = page.convertToFormat(QImage::Format_RGB32);
                if (c.format == ExportFormat::Bmp) {
                    // Byte for byte what Qt's own writer makes, so every reader sees a plain BMP.
                    QByteArray plain;
                    QBuffer buffer(&plain);
                    buffer.open(QIODevice::WriteOnly);
                    ASSERT_TRUE(QImageWriter(&buffer, "bmp").write(expected[size_t(pages)]));
                    QFile file(r.Files[i]);
                    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                    // The file must equal, byte for byte, what QImageWriter writes for the
                    // reference page.
                    EXPECT_TRUE(file.readAll() == plain) << c.name << " page " << pages + 1;
                }
                if (c.meanDifference == 0)
                    EXPECT_TRUE(got == expected[size_t(pages)]) << c.name << " page " << pages + 1;
                else
                    EXPECT_LT(meanDifference(got, expected[size_t(pages)]), c.meanDifference)
                        << c.name << " page " << pages + 1;
            }
        }
        EXPECT_EQ(pages, 3) << c.name;
    }
}

TEST_F(ReportExport, AnExistingFileIsReplacedOnlyWhenTheUserSaysYes) {
    const QString path = dir_.filePath(Q("plant.pdf"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("older");
    }
    messages_.Answer(MessageResult::No);
    // Answering No cancels the export and leaves the older file as it was.
    EXPECT_EQ(Export(ExportFormat::Pdf, Q("plant.pdf")).Status, OutputStatus::Cancelled);
    ASSERT_EQ(messages_.Messages().size(), 1u);
    // The path in the question uses the platform's native separators.
    EXPECT_EQ(messages_.LastText(),
              Q("File already exists. Overwrite?\n\n") + QDir::toNativeSeparators(path));
    EXPECT_EQ(messages_.Messages()[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(ReadAll(path), QByteArray("older"));

    messages_.Answer(MessageResult::Yes);
    EXPECT_TRUE(Export(ExportFormat::Pdf, Q("plant.pdf")).Ok());
    EXPECT_TRUE(ReadAll(path).startsWith("%PDF"));

    // Several page files: one question when any of them exists.
    messages_.Reset();
    {
        QFile f(dir_.filePath(Q("plant_2.gif")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    messages_.Answer(MessageResult::No);
    // One question covers the whole set of page files, and it names the one that exists.
    EXPECT_EQ(Export(ExportFormat::Gif, Q("plant.gif")).Status, OutputStatus::Cancelled);
    EXPECT_EQ(messages_.Messages().size(), 1u);
    // It names the page file that is there, not the name typed.
    EXPECT_EQ(messages_.LastText(), Q("File already exists. Overwrite?\n\n") +
                                        QDir::toNativeSeparators(dir_.filePath(Q("plant_2.gif"))));
    // A cancelled export writes no page at all.
    EXPECT_FALSE(QFile::exists(dir_.filePath(Q("plant_1.gif"))));
}

// A new set of page files replaces the older one only once every page is written; pages of an older,
// longer set that the new one does not replace go with it.
TEST_F(ReportExport, PageFilesReplaceTheOlderSetWhole) {
    QStringList older;
    for (int page = 1; page <= 13; ++page) {
        // Thirteen older pages numbered with two digits, plant_01.gif to plant_13.gif; the new
        // three-page set is named plant_1.gif to plant_3.gif, so no name overlaps.
        older << Q("plant_%1.gif").arg(page, 2, 10, QLatin1Char('0'));
        QFile f(dir_.filePath(older.last()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("older");
    }
    // Names close to the page pattern that are not page files must survive both runs.
    const QStringList unrelated = {Q("plant.gif.txt"), Q("plant_x.gif"), Q("other_1.gif")};
    for (const QString& name : unrelated) {
        QFile f(dir_.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    auto everything = [this] {
        return QDir(dir_.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    };
    const QStringList before = everything();

    // Stopped half way: the older set stands as it was, and nothing else is left.
    ReportSource source(session_, options_);
    ExportRequest request;
    request.Format = ExportFormat::Gif;
    request.Path = dir_.filePath(Q("plant.gif"));
    // Progress returns false once two pages are done, which stops the export part way.
    request.Progress = [](int done, int) { return done < 2; };
    messages_.Answer(MessageResult::Yes);
    EXPECT_EQ(ExportReport(source, request, messages_).Status, OutputStatus::Cancelled);
    // The folder must list exactly what it did before, with no leftover temporary files.
    EXPECT_EQ(everything(), before);
    for (const QString& name : older)
        EXPECT_EQ(ReadAll(dir_.filePath(name)), QByteArray("older")) << name.toStdString();

    // Finished: the new pages in place, the older pages gone, and the question named those too.
    messages_.Reset();
    messages_.Answer(MessageResult::Yes);
    const ExportResult r = Export(ExportFormat::Gif, Q("plant.gif"));
    ASSERT_TRUE(r.Ok()) << r.Error.toStdString();
    QStringList expected = unrelated;
    for (const QString& file : r.Files) expected << QFileInfo(file).fileName();
    expected.sort();
    EXPECT_EQ(everything(), expected);
    // There are 13 older files; the question names three of them and counts the other ten.
    EXPECT_TRUE(messages_.LastText().contains(Q("and 10 more"))) << messages_.LastText().toStdString();
    // Every new page file begins with "GIF8".
    for (const QString& file : r.Files) EXPECT_TRUE(ReadAll(file).startsWith("GIF8"));
}

TEST_F(ReportExport, FailedOrCancelledExportsLeaveNoFileBehind) {
    const QString missing = Q("no/such/folder/plant.pdf");
    // The folder does not exist, so the export fails with an error text rather than being
    // cancelled.
    const ExportResult failed = Export(ExportFormat::Pdf, missing);
    EXPECT_EQ(failed.Status, OutputStatus::Failed);
    EXPECT_FALSE(failed.Error.isEmpty());

    for (const ExportFormat format :
         {ExportFormat::Pdf, ExportFormat::Rtf, ExportFormat::Html, ExportFormat::Tiff, ExportFormat::Gif,
          ExportFormat::Bmp, ExportFormat::Jpeg}) {
        ReportSource source(session_, options_);
        ExportRequest request;
        request.Format = format;
        request.Path = dir_.filePath(Q("cancelled"));
        // Each format is stopped after its first page; no target file, partial file or other file
        // may remain.
        request.Progress = [](int done, int) { return done < 2; };
        EXPECT_EQ(ExportReport(source, request, messages_).Status, OutputStatus::Cancelled);
        EXPECT_FALSE(QFile::exists(request.Path)) << int(format);
        EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files).isEmpty()) << int(format);
    }
    EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(ReportExport, OnlyRegularFilesAreReplaced) {
    // A fifo in place of a PDF, and a fifo as the second page file of a GIF set named "pages".
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir_.filePath(Q("pipe.pdf"))).constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir_.filePath(Q("pages_2.gif"))).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir_.path()).mkdir(Q("folder.html")));
    // A symbolic link that points to the fifo.
    ASSERT_TRUE(QFile::link(Q("pipe.pdf"), dir_.filePath(Q("link.pdf"))));
    struct Case {
        ExportFormat format;
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        {ExportFormat::Pdf, "pipe.pdf", "not a regular file"},
        {ExportFormat::Html, "folder.html", "not a regular file"},
        {ExportFormat::Gif, "pages.gif", "not a regular file"}, // a further page's file
        {ExportFormat::Pdf, "link.pdf", "a symbolic link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.Reset();
        const ExportResult r = Export(c.format, Q(c.name));
        EXPECT_EQ(r.Status, OutputStatus::Failed);
        EXPECT_TRUE(r.Error.contains(Q(c.reason))) << r.Error.toStdString();
        EXPECT_TRUE(r.Files.isEmpty());
        // Refused before any question or page.
        EXPECT_TRUE(messages_.Messages().empty());
    }
    // The fifo is still a fifo and the folder still a folder, and no first page was written for
    // the GIF set.
    EXPECT_FALSE(QFileInfo(dir_.filePath(Q("pipe.pdf"))).isFile());
    EXPECT_TRUE(QFileInfo(dir_.filePath(Q("folder.html"))).isDir());
    EXPECT_FALSE(QFile::exists(dir_.filePath(Q("pages_1.gif"))));
}

TEST(ReportExportFileNames, NumberedOnlyForSeveralPictures) {
    // PDF and TIFF stay one file whatever the page count, and a single-page GIF keeps the
    // unnumbered name.
    EXPECT_EQ(ExportFileNames(Q("/r/plant.pdf"), ExportFormat::Pdf, 12), QStringList{Q("/r/plant.pdf")});
    EXPECT_EQ(ExportFileNames(Q("/r/plant.tif"), ExportFormat::Tiff, 12), QStringList{Q("/r/plant.tif")});
    EXPECT_EQ(ExportFileNames(Q("/r/plant.gif"), ExportFormat::Gif, 1), QStringList{Q("/r/plant.gif")});
    const QStringList many = ExportFileNames(Q("/r/plant.jpg"), ExportFormat::Jpeg, 12);
    ASSERT_EQ(many.size(), 12);
    EXPECT_EQ(many.first(), Q("/r/plant_01.jpg"));
    EXPECT_EQ(many.last(), Q("/r/plant_12.jpg"));
    // Padded from ten pages on, to the width of the page count.
    EXPECT_EQ(ExportFileNames(Q("/r/plant.gif"), ExportFormat::Gif, 9).last(), Q("/r/plant_9.gif"));
    const QStringList thousands = ExportFileNames(Q("/r/plant.gif"), ExportFormat::Gif, 1251);
    EXPECT_EQ(thousands.first(), Q("/r/plant_0001.gif"));
    EXPECT_EQ(thousands.last(), Q("/r/plant_1251.gif"));
    // A path with no extension gets only the page suffix.
    EXPECT_EQ(ExportFileNames(Q("/r/plant"), ExportFormat::Bmp, 2),
              QStringList({Q("/r/plant_1"), Q("/r/plant_2")}));
}

// What the format list, the proposed file name and the save dialog show for each format.
TEST(ExportFormatTexts, CaptionExtensionAndFilterOfEveryFormat) {
    struct Case {
        ExportFormat format;
        const char* caption;
        const char* extension;
        const char* filter;
    };
    const std::vector<Case> cases = {
        {ExportFormat::Pdf, "PDF File (Adobe Acrobat Reader)", "pdf", "PDF File (*.pdf)"},
        {ExportFormat::Rtf, "RTF (MS-Word)", "rtf", "Rich Text File (*.rtf)"},
        {ExportFormat::Html, "HTML File (Web Browser)", "html", "HTML File (*.html *.htm)"},
        {ExportFormat::Gif, "GIF (Graphics Program)", "gif", "GIF Image (*.gif)"},
        {ExportFormat::Bmp, "BMP (Graphics Program)", "bmp", "Bitmap Image (*.bmp)"},
        {ExportFormat::Jpeg, "JPG (Graphics Program)", "jpg", "JPEG Image (*.jpg *.jpeg)"},
        {ExportFormat::Tiff, "TIF (Graphics Program)", "tif", "TIFF Image (*.tif *.tiff)"},
    };
    // One case for each format, so a format that is added must get its own case.
    ASSERT_EQ(int(cases.size()), kExportFormats);
    for (const Case& c : cases) {
        EXPECT_EQ(ExportFormatCaption(c.format), Q(c.caption)) << c.extension;
        EXPECT_EQ(ExportFormatExtension(c.format), Q(c.extension)) << c.extension;
        EXPECT_EQ(ExportFormatFilter(c.format), Q(c.filter)) << c.extension;
    }
}

} // namespace
