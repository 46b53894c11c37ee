#include "report/ReportLayout.h"

#include "report/DetailedReport.h"
#include "report/LifeCyclePage.h"
#include "report/LogoPicture.h"
#include "report/ReportContent.h"

#include <numeric>

namespace {

constexpr double W = kContentWidthMm;
constexpr double H = kContentHeightMm;
constexpr double kGap = 4.0;             // between boxes side by side
constexpr double kHalf = (W - kGap) / 2; // a box in a two-column row
constexpr double kTitleBarMm = 6.5;
constexpr double kBoxPaddingMm = 1.5; // below the last row
constexpr double kRowMm = 4.8;
constexpr double kDutyRowMm = 4.4;
constexpr double kHeaderRowMm = 5.0;
constexpr double kTwoLineHeaderMm = 8.0;
constexpr double kLineMm = 4.3; // one line of 9 pt text
constexpr double kFooterNoteTop = H - 17.0;
constexpr double kFooterRule = H - 8.0;

const Qt::Alignment kRight = Qt::AlignRight;
const Qt::Alignment kLeft = Qt::AlignLeft;

ReportCell Cell(const QString& text, Qt::Alignment align = kLeft, bool bold = false, QColor colour = {}) {
    ReportCell c;
    c.Text = text;
    c.Align = align;
    c.Bold = bold;
    c.Colour = colour;
    return c;
}

// A caption on the left and its figure on the right.
ReportRow Pair(const QString& caption, const QString& value) {
    ReportRow row;
    row.Cells = {Cell(caption), Cell(value, kRight)};
    return row;
}

ReportRow Header(std::vector<ReportCell> cells, double height = kHeaderRowMm) {
    ReportRow row;
    row.Cells = std::move(cells);
    row.Header = true;
    row.HeightMm = height;
    return row;
}

ReportRow Line(std::vector<ReportCell> cells, double height = kRowMm) {
    ReportRow row;
    row.Cells = std::move(cells);
    row.HeightMm = height;
    return row;
}

class PageBuilder {
public:
    PageBuilder(ReportSource& source, const ReportRecord& record, ReportPageLayout& page)
        : source_(source), record_(record), page_(page) {}

    QString Var(const char* name) const { return record_.Variable(QLatin1String(name)); }
    QString Var(const QString& name) const { return record_.Variable(name); }
    QString TextBox(const char* name) const { return record_.TextBox(QLatin1String(name)); }
    bool Visible(const QString& name) const { return name.isEmpty() || source_.ObjectVisible(name); }

    void Text(const QRectF& rect, const QString& text, const ReportTextStyle& style,
              const QString& name = {}) {
        if (!Visible(name)) return;
        ReportElement& e = Add(ReportElement::Kind::Text, rect, name);
        e.Text = text;
        e.Style = style;
    }

    // A caption and its value on one line.
    void Field(double x, double y, double captionWidth, double width, const QString& caption,
               const QString& value, const QString& name = {}) {
        Text(QRectF(x, y, captionWidth, kLineMm), caption, TextStyle(9, true, ReportStyle::Caption), name);
        Text(QRectF(x + captionWidth, y, width - captionWidth, kLineMm), value, TextStyle(9));
    }

    // Returns the bottom edge.
    double Box(const QRectF& at, const QString& title, std::vector<double> columns,
               std::vector<ReportRow> rows, const QString& name = {}) {
        const double height = std::max(BoxHeightMm(rows), at.height());
        if (!Visible(name)) return at.top() + height;
        // The last column takes what the others leave.
        const double used = std::accumulate(columns.begin(), columns.end() - 1, 0.0);
        columns.back() = at.width() - used;
        ReportElement& e =
            Add(ReportElement::Kind::Box, QRectF(at.left(), at.top(), at.width(), height), name);
        e.Title = title;
        e.Columns = std::move(columns);
        e.Rows = std::move(rows);
        return at.top() + height;
    }

    void Picture(const QRectF& rect, ReportPictureKind kind, const ChartData* chart, const QImage& image,
                 const QString& name = {}) {
        if (!Visible(name)) return;
        if (kind == ReportPictureKind::Chart && !chart) return;
        if (kind == ReportPictureKind::Image && image.isNull()) return;
        ReportElement& e = Add(ReportElement::Kind::Picture, rect, name);
        e.Picture = kind;
        e.Chart = chart;
        e.Image = image;
    }

    void Frame(const QRectF& rect, const QColor& line, const QColor& fill, double width,
               const QString& name = {}) {
        if (!Visible(name)) return;
        ReportElement& e = Add(ReportElement::Kind::Frame, rect, name);
        e.Line = line;
        e.Fill = fill;
        e.LineMm = width;
    }

    void Rule(double y, const QColor& colour, double width) {
        ReportElement& e = Add(ReportElement::Kind::Rule, QRectF(0, y, W, 0), QString());
        e.Line = colour;
        e.LineMm = width;
    }

    // A new element at the end of the page, for the caller to fill in.
    ReportElement& Add(ReportElement::Kind type, const QRectF& rect, const QString& name) {
        ReportElement& e = page_.Elements.emplace_back();
        e.Type = type;
        e.Name = name;
        e.Rect = rect;
        return e;
    }

    // A chart of the record, or the project payback chart, by the picture's source.
    const ChartData* ChartOf(const ReportPicture& picture) {
        if (picture.Source == ReportPicture::Kind::SystemGraph)
            return ChartOfGraph(record_.Charts, picture.Graph);
        if (picture.Source == ReportPicture::Kind::ProjectPayback) return &source_.ProjectPayback();
        return nullptr;
    }

    // The heading of the system pages: the system's name, large and blue, over a rule.
    void SystemHeading(const QString& name, const QString& subtitle, const QString& right) {
        Text(QRectF(0, 0, W, 10), name, TextStyle(18, true, ReportStyle::Accent, kLeft | Qt::AlignVCenter));
        Rule(11.5, ReportStyle::Accent, 0.6);
        Text(QRectF(0, 13.5, W / 2, 7), subtitle,
             TextStyle(13, true, ReportStyle::Caption, kLeft | Qt::AlignVCenter));
        if (!right.isEmpty())
            Text(QRectF(W / 2, 13.5, W / 2, 7), right,
                 TextStyle(11, true, ReportStyle::Accent, kRight | Qt::AlignVCenter));
    }

    void Footer() {
        const size_t first = page_.Elements.size();
        if (page_.Kind >= rpSummary && page_.Kind <= rpCharts3)
            Text(QRectF(0, kFooterNoteTop, W, 8), kReportDisclaimer,
                 TextStyle(7.5, false, ReportStyle::Note));
        Rule(kFooterRule, ReportStyle::FooterRule, 0.4);
        Text(QRectF(0, kFooterRule + 1.2, W / 2, 5), kReportProgramName,
             TextStyle(8.5, true, Qt::black, kLeft | Qt::AlignVCenter));
        Text(QRectF(W / 2, kFooterRule + 1.2, W / 2, 5),
             QStringLiteral("Page %1 of %2 ").arg(page_.Number).arg(page_.Count),
             TextStyle(8.5, false, Qt::black, kRight | Qt::AlignVCenter));
        for (size_t i = first; i < page_.Elements.size(); ++i) page_.Elements[i].Footer = true;
    }

    ReportSource& Source() { return source_; }
    const ReportRecord& Record() const { return record_; }

private:
    ReportSource& source_;
    const ReportRecord& record_;
    ReportPageLayout& page_;
};

// The logo box on the summary page, and the logo read no finer than a printer shows it in that box: a
// huge picture would otherwise go into every painted page (PDF, print) at its full size.
constexpr double kLogoWidthMm = 66;
constexpr double kLogoHeightMm = 22;
constexpr double kLogoDpi = 300;

QImage ReadLogo(const QString& file) {
    constexpr double kMmPerInch = 25.4;
    return ReadLogoPicture(
        file, QSize(int(kLogoWidthMm / kMmPerInch * kLogoDpi), int(kLogoHeightMm / kMmPerInch * kLogoDpi)));
}

int LineCount(const QString& text) {
    return text.isEmpty() ? 0 : int(text.count(QLatin1Char('\n'))) + 1;
}

void SummaryPage(PageBuilder& b) {
    // The maker's mark and the title.
    b.Picture(QRectF(0, 0, 62, 13), ReportPictureKind::MakerLogo, nullptr, {});
    b.Text(QRectF(70, 0, W - 70, 9), QStringLiteral("Energy Savings Estimation"),
           TextStyle(17, true, ReportStyle::Accent, kRight | Qt::AlignVCenter));
    b.Text(QRectF(70, 8.5, W - 70, 5), b.TextBox("Project_Name_Field"),
           TextStyle(10, false, ReportStyle::Caption, kRight | Qt::AlignVCenter));
    b.Rule(15.5, ReportStyle::Accent, 0.6);

    // Left: the company's logo above its address block (#1).
    const double top = 19;
    double left = top;
    const ReportPicture logo = b.Source().Picture(QStringLiteral("Company_Logo_Field"));
    if (logo.Source == ReportPicture::Kind::File) {
        const QImage image = ReadLogo(logo.FileName);
        if (!image.isNull()) {
            b.Picture(QRectF(0, left, kLogoWidthMm, kLogoHeightMm), ReportPictureKind::Image, nullptr, image,
                      QStringLiteral("Company_Logo_Field"));
            left += 24;
        }
    }
    const QString company = b.TextBox("Company_Info_Field");
    const double companyHeight = LineCount(company) * kLineMm;
    b.Text(QRectF(0, left, kHalf, companyHeight + 1), company, TextStyle(9),
           QStringLiteral("Company_Info_Field"));
    left += companyHeight;

    // Right: date, project and whoever prepared the report.
    const double x = kHalf + kGap;
    const double step = kLineMm + 1;
    b.Field(x, top, 26, kHalf, QStringLiteral("Date:"), b.Source().DateText());
    b.Field(x, top + step, 26, kHalf, QStringLiteral("Project:"), b.TextBox("Project_Name_Field"),
            QStringLiteral("Project_Name_Field"));
    const QString preparer = b.TextBox("PrepBy_Info_Field");
    const double preparerHeight = std::max(1, LineCount(preparer)) * kLineMm;
    b.Text(QRectF(x, top + 2 * step, 26, kLineMm), QStringLiteral("Prepared by:"),
           TextStyle(9, true, ReportStyle::Caption));
    b.Text(QRectF(x + 26, top + 2 * step, kHalf - 26, preparerHeight + 1), preparer, TextStyle(9),
           QStringLiteral("PrepBy_Info_Field"));
    const double right = top + 2 * step + preparerHeight;

    // The customer's block (To:) and the utility.
    const double blockTop = std::max(left, right) + 5;
    const QString customer = b.TextBox("Customer_Info_Field");
    std::vector<ReportRow> utility = {
        Pair(QStringLiteral("Utility:"), b.TextBox("Summary_Page_Utility_Label")),
        Pair(QStringLiteral("Cost per kWh:"), b.TextBox("Summary_Page_Base_Rate_Label"))};
    if (b.Visible(QStringLiteral("Utility_Label_Main")))
        utility.push_back(
            Pair(QStringLiteral("Utility Incentive:"), b.TextBox("Summury_Page_Utility_Incentive_Label")));
    const double blockHeight = std::max(LineCount(customer) * kLineMm + 4, BoxHeightMm(utility));
    b.Frame(QRectF(0, blockTop, kHalf, blockHeight), ReportStyle::Border, {}, 0.3, QStringLiteral("Shape2"));
    b.Text(QRectF(3, blockTop + 2, 12, kLineMm), QStringLiteral("To:"),
           TextStyle(9, true, ReportStyle::Caption), QStringLiteral("To_Field"));
    b.Text(QRectF(16, blockTop + 2, kHalf - 19, blockHeight - 4), customer, TextStyle(9),
           QStringLiteral("Customer_Info_Field"));
    b.Box(QRectF(x, blockTop, kHalf, 0), QStringLiteral("Utility"), {38, 0}, std::move(utility));

    // Energy and carbon dioxide, side by side.
    const double tableTop = blockTop + blockHeight + 5;
    const std::vector<double> threeRows = {45, 0};
    const double energyBottom =
        b.Box(QRectF(0, tableTop, kHalf, 0), QStringLiteral("Estimated Energy Savings"), threeRows,
              {Header({Cell(QStringLiteral("System")), Cell(QStringLiteral("Energy Usage"), kRight)}),
               Pair(QStringLiteral("Present System:"), b.TextBox("Summary_Page_Present_System_Label")),
               Pair(QStringLiteral("Drive System:"), b.TextBox("Summary_Page_Drive_System_Label")),
               Pair(QStringLiteral("Energy Saved:"), b.TextBox("Summary_Page_Energy_Saved_Label"))});
    const double co2Width = kHalf - 22;
    b.Box(QRectF(x, tableTop, co2Width, 0), QStringLiteral("Estimated Carbon Dioxide Emissions"), {34, 0},
          {Header({Cell(QStringLiteral("System")), Cell(QStringLiteral("Carbon Footprint"), kRight)}),
           Pair(QStringLiteral("Present System:"), b.TextBox("Summary_Page_Present_System_Co2_Label")),
           Pair(QStringLiteral("Drive System:"), b.TextBox("Summary_Page_Drive_System_Co2_Label")),
           Pair(QStringLiteral("Energy Saved:"), b.TextBox("Summary_Page_Energy_Saved_Co2_Label"))});
    b.Picture(QRectF(x + co2Width + 3, tableTop + 4, 19, 19), ReportPictureKind::Co2Mark, nullptr, {});

    // Savings per year and the payback time, framed.
    const double savingsTop = energyBottom + 4;
    const double savingsBottom = b.Box(
        QRectF(0, savingsTop, kHalf, 0), QStringLiteral("Estimated Savings:"), threeRows,
        {Header({Cell(QString()), Cell(QStringLiteral("Total"), kRight)}),
         Pair(QStringLiteral("Energy Saved/Year:"), b.TextBox("Summary_Page_Energy_Saved_Per_Year_Label"))});
    const QRectF payback(x, savingsTop, kHalf, savingsBottom - savingsTop);
    b.Frame(payback, ReportStyle::Accent, ReportStyle::AccentLight, 0.6);
    b.Text(payback.adjusted(4, 2, -4, -payback.height() / 2), QStringLiteral("Estimated Payback Time/ROI:"),
           TextStyle(10, true, ReportStyle::Accent, kLeft | Qt::AlignVCenter));
    b.Text(payback.adjusted(4, payback.height() / 2 - 2, -4, -1),
           b.TextBox("Summary_Page_Simple_Payback_Label"),
           TextStyle(15, true, b.Record().ProjectPaybackColour, kRight | Qt::AlignVCenter),
           QStringLiteral("Summary_Page_Simple_Payback_Label"));

    // The project payback chart across the page, then the CO2 basis.
    const double chartTop = savingsBottom + 5;
    const QRectF chart(0, chartTop, W, 224 - chartTop);
    b.Frame(chart, ReportStyle::GridLine, {}, 0.3);
    b.Picture(chart.adjusted(0.5, 0.5, -0.5, -0.5), ReportPictureKind::Chart,
              b.ChartOf(b.Source().Picture(QStringLiteral("fpvSummary_PaybackPerYear"))), {},
              QStringLiteral("fpvSummary_PaybackPerYear"));
    b.Text(QRectF(0, 226, W, 4.5), b.TextBox("Co2Label"), TextStyle(8, false, ReportStyle::Caption),
           QStringLiteral("Co2Label"));
    b.Text(QRectF(0, 230.5, W, 4.5), b.TextBox("WeightLabel"), TextStyle(8, false, ReportStyle::Caption),
           QStringLiteral("WeightLabel"));
    if (const QString line = DetailedSummaryText(b.Source()); !line.isEmpty())
        b.Text(QRectF(0, 235.5, W, 4.5), line, TextStyle(8, true, ReportStyle::Accent));
}

void SystemDataPage(PageBuilder& b) {
    b.SystemHeading(b.Var("Application_Name"), QStringLiteral("System Data"), b.Var("Application_Field01"));

    double y = 23;
    b.Field(0, y, 42, W, QStringLiteral("System Identification:"), b.Var("System_Id01"));
    b.Field(0, y + 4.6, 42, W, QStringLiteral("Type:"), b.Var("System_Id02"));
    b.Field(0, y + 9.2, 42, W, QStringLiteral("Flow Control:"), b.Var("System_Id03"));
    if (std::vector<ReportRow> rows = DetailedSystemRows(b.Source(), b.Record()); !rows.empty())
        b.Box(QRectF(W - 70, 21.5, 70, 0), QStringLiteral("Detailed estimate"), {30, 0}, std::move(rows));

    const double x = kHalf + kGap;
    const std::vector<double> pair = {48, 0};
    y = 39;
    double bottom = b.Box(QRectF(0, y, kHalf, 0), QStringLiteral("Utility"), pair,
                          {Pair(QStringLiteral("Cost per kWh:"), b.Var("Field_UtilityData01")),
                           Pair(QStringLiteral("Alternate Rate:"), b.Var("Field_UtilityData02")),
                           Pair(QStringLiteral("Utility Incentive:"), b.Var("Field_UtilityData04"))});
    b.Box(QRectF(x, y, kHalf, 0), QStringLiteral("Drive Data"), pair,
          {Pair(QStringLiteral("Drive Cost:"), b.Var("Field_DriveData01")),
           Pair(QStringLiteral("Install Cost:"), b.Var("Field_DriveData02")),
           Pair(QStringLiteral("# Systems:"), b.Var("Field_DriveData04"))});

    y = bottom + 3;
    bottom = b.Box(QRectF(0, y, kHalf, 0), QStringLiteral("Operation"), {58, 0},
                   {Pair(b.Var("Field_Opr_Label1"), b.Var("Field_Operation01")),
                    Pair(b.Var("Field_Opr_Label2"), b.Var("Field_Operation02")),
                    Pair(b.Var("Field_Opr_Label3"), b.Var("Field_Operation03")), [&] {
                        ReportRow total = Pair(b.Var("Field_TotHours_Label"), b.Var("Field_TotalHours"));
                        total.RuleAbove = true;
                        total.Cells[0].Bold = total.Cells[1].Bold = true;
                        return total;
                    }()});
    b.Box(QRectF(x, y, kHalf, bottom - y), QStringLiteral("Motor Data"), pair,
          {Pair(QStringLiteral("Power:"), b.Var("Field_MotorData02")),
           Pair(QStringLiteral("Efficiency:"), b.Var("Field_MotorData04"))});

    // Duty cycle beside the estimated energy savings.
    y = bottom + 3;
    // A row of the alternate rate is marked: it may share its flow with a row of the base rate.
    std::vector<ReportRow> duty = {
        Header({Cell(QStringLiteral("Flow\n(%)"), kRight), Cell(QStringLiteral("Time\n(%)"), kRight),
                Cell(QStringLiteral("Time\n(Hours)"), kRight), Cell(QStringLiteral("Rate"), kRight)},
               kTwoLineHeaderMm)};
    for (int n = 1; n <= 10; ++n) {
        const int flow = 110 - 10 * n;
        const bool alternate = b.Var(QStringLiteral("Field_Rate%1").arg(flow)) == QLatin1String("A");
        duty.push_back(Line({Cell(b.Var(QStringLiteral("Field_Flow%1").arg(flow)), kRight),
                             Cell(b.Var(QStringLiteral("Field_TimeFlow%1").arg(flow)), kRight),
                             Cell(b.Var(QStringLiteral("Field_TimeHFlow%1").arg(flow)), kRight),
                             Cell(alternate ? QStringLiteral("Alt.") : QString(), kRight)},
                            kDutyRowMm));
    }
    const double dutyWidth = 66;
    const double dutyHeight = BoxHeightMm(duty);
    bottom = b.Box(QRectF(0, y, dutyWidth, 0), QStringLiteral("Duty Cycle Information"), {15, 15, 20, 0},
                   std::move(duty));

    const std::vector<double> savingsColumns = {50, 36, 0};
    auto sub = [](const QString& caption) {
        return Header({Cell(caption, kLeft, true), Cell(QStringLiteral("Single"), kRight),
                       Cell(QStringLiteral("Total"), kRight)});
    };
    auto three = [](const QString& caption, const QString& single, const QString& total) {
        return Line({Cell(caption), Cell(single, kRight), Cell(total, kRight)});
    };
    ReportRow payback =
        Line({Cell(QStringLiteral("Estimated Payback Time:"), kLeft, true),
              Cell(b.Var("Field_SimplePaybackTime"), kRight, true, b.Record().SystemPaybackColour)});
    payback.Cells[1].Span = 2;
    payback.RuleAbove = true;
    b.Box(QRectF(dutyWidth + kGap, y, W - dutyWidth - kGap, dutyHeight),
          QStringLiteral("Estimated Energy Savings"), savingsColumns,
          {sub(QStringLiteral("Operating Info:")),
           three(QStringLiteral("Operating Hours:"), b.Var("Field_Savings01"), b.Var("Field_SavingsTotal01")),
           three(QStringLiteral("Present System:"), b.Var("Field_Savings02"), b.Var("Field_SavingsTotal02")),
           three(QStringLiteral("Drive System:"), b.Var("Field_Savings03"), b.Var("Field_SavingsTotal03")),
           three(QStringLiteral("Energy Saved:"), b.Var("Field_SavingsTotal"),
                 b.Var("Field_SavingsTotalTotal")),
           sub(QStringLiteral("Estimated Savings:")),
           three(QStringLiteral("Energy Saved/Year:"), b.Var("Field_EstimationSingle01"),
                 b.Var("Field_EstimationTotal01")),
           three(QStringLiteral("Demand Savings/Year:"), b.Var("Field_EstimationSingle02"),
                 b.Var("Field_EstimationTotal02")),
           three(QStringLiteral("Yearly Savings:"), b.Var("Field_EstimationSingle03"),
                 b.Var("Field_EstimationTotal03")),
           payback},
          QStringLiteral("FRAME1"));

    // Carbon dioxide with its mark.
    y = bottom + 3;
    const double co2Width = W - 22;
    bottom = b.Box(
        QRectF(0, y, co2Width, 0), QStringLiteral("Estimated Carbon Dioxide Emissions"), {60, 50, 0},
        {Header({Cell(QString()), Cell(QStringLiteral("Carbon Footprint Single"), kRight),
                 Cell(QStringLiteral("Carbon Footprint Total"), kRight)}),
         three(QStringLiteral("Present System:"), b.Var("Field_Single_Cfp01"), b.Var("Field_Total_Cfp01")),
         three(QStringLiteral("Drive System:"), b.Var("Field_Single_Cfp02"), b.Var("Field_Total_Cfp02")),
         three(QStringLiteral("Savings:"), b.Var("Field_Single_Cfp03"), b.Var("Field_Total_Cfp03"))});
    b.Picture(QRectF(co2Width + 3, y + 4, 19, 19), ReportPictureKind::Co2Mark, nullptr, {});

    // Payback analysis over five years.
    y = bottom + 3;
    auto years = [&](const QString& caption, std::initializer_list<const char*> names, bool total = false) {
        ReportRow row;
        row.Cells.push_back(Cell(caption, kLeft, total));
        for (const char* name : names) row.Cells.push_back(Cell(b.Var(name), kRight, total));
        row.RuleAbove = total;
        return row;
    };
    std::vector<ReportRow> analysis = {
        Header({Cell(QString()), Cell(QStringLiteral("Year 1"), kRight),
                Cell(QStringLiteral("Year 2"), kRight), Cell(QStringLiteral("Year 3"), kRight),
                Cell(QStringLiteral("Year 4"), kRight), Cell(QStringLiteral("Year 5"), kRight),
                Cell(QStringLiteral("Total"), kRight, true)}),
        years(QStringLiteral("Equipment Cost:"),
              {"Field_TotalPaybackY101", "", "", "", "", "Field_TotalPaybackYT01"}),
        years(QStringLiteral("Installation Cost:"),
              {"Field_TotalPaybackY102", "", "", "", "", "Field_TotalPaybackYT02"}),
        years(QStringLiteral("Utility Rebate:"),
              {"Field_TotalPaybackY103", "Field_TotalPaybackY203", "Field_TotalPaybackY303",
               "Field_TotalPaybackY403", "Field_TotalPaybackY503", "Field_TotalPaybackYT03"}),
        years(QStringLiteral("Energy Saved:"),
              {"Field_TotalPaybackY104", "Field_TotalPaybackY204", "Field_TotalPaybackY304",
               "Field_TotalPaybackY404", "Field_TotalPaybackY504", "Field_TotalPaybackYT04"}),
        years(QStringLiteral("Demand Saved:"),
              {"Field_TotalPaybackY105", "", "", "", "", "Field_TotalPaybackYT05"}),
        years(QStringLiteral("Total:"),
              {"Field_TotalPaybackTotal01", "Field_TotalPaybackTotal02", "Field_TotalPaybackTotal03",
               "Field_TotalPaybackTotal04", "Field_TotalPaybackTotal05", "Field_TotalPaybackTTotal01"},
              true)};
    const double label = 34;
    const double year = (W - label) / 6;
    bottom = b.Box(QRectF(0, y, W, 0), QStringLiteral("Payback Analysis"),
                   {label, year, year, year, year, year, 0}, std::move(analysis));

    b.Text(QRectF(0, bottom + 2.5, W, 4.5), b.Var("Co2Label"), TextStyle(8, false, ReportStyle::Caption));
    b.Text(QRectF(0, bottom + 7, W, 4.5), b.Var("WeightLabel"), TextStyle(8, false, ReportStyle::Caption));
}

void ChartPage(PageBuilder& b, int kind) {
    const int chartPage = kind - rpCharts1; // 0..2
    const char* heading[] = {"Application_Name4", "Application_Name5", "Application_Name6"};
    b.SystemHeading(b.Var(heading[chartPage]), QStringLiteral("Chart(s)"), b.Var("Application_Field01"));
    const double top = 24;
    const double height = 102;
    for (int i = 0; i < kGraphsPerChartPage; ++i) {
        const QString name = QStringLiteral("ENERGY_PICTURE%1").arg(chartPage * kGraphsPerChartPage + i + 1);
        const ReportPicture picture = b.Source().Picture(name);
        if (picture.Source == ReportPicture::Kind::None) continue;
        const QRectF rect(0, top + i * (height + 5), W, height);
        b.Frame(rect, ReportStyle::GridLine, {}, 0.3);
        b.Picture(rect.adjusted(0.5, 0.5, -0.5, -0.5), ReportPictureKind::Chart, b.ChartOf(picture), {},
                  name);
    }
}

} // namespace

ReportTextStyle TextStyle(double points, bool bold, QColor colour, Qt::Alignment align) {
    ReportTextStyle s;
    s.Points = points;
    s.Bold = bold;
    s.Colour = colour;
    s.Align = align;
    return s;
}

double BoxHeightMm(const std::vector<ReportRow>& rows) {
    double height = kTitleBarMm + kBoxPaddingMm;
    for (const ReportRow& row : rows) height += row.HeightMm;
    return height;
}

ReportPageLayout BuildReportPage(ReportSource& source, int kind, int record, int number, int count) {
    ReportPageLayout page;
    page.Kind = kind;
    page.Record = record;
    page.Number = number;
    page.Count = count;
    const ReportRecord& data = source.Load_Report_System(record);
    PageBuilder b(source, data, page);
    switch (kind) {
    case rpSummary:
        SummaryPage(b);
        break;
    case rpSystemData:
        SystemDataPage(b);
        break;
    case rpLifeCycle:
        LifeCyclePage(source, page);
        break;
    default:
        ChartPage(b, kind);
        break;
    }
    b.Footer();
    return page;
}
