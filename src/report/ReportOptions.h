#pragma once

// The report options of the project form's last step as plain data: which pages the energy report
// prints and which graphs go on its chart pages. The form shows and edits this model; the report
// reads it.

#include <QString>

#include <array>
#include <vector>

class MessageService;
class SettingsRegistry;

inline constexpr int kReportGraphs = 6; // G1..G6, also the graph numbers of the chart pictures

// The pages of the report: 1 project summary, 2 system data, 3..5 chart pages.
enum ReportPage : int { rpSummary = 1, rpSystemData = 2, rpCharts1 = 3, rpCharts2 = 4, rpCharts3 = 5 };
inline constexpr int kReportPageKinds = 5;
inline constexpr int kGraphsPerChartPage = 2;

class ReportOptions {
public:
    // The two choices exclude each other.
    bool Page_R1() const { return !fullReport_; }
    bool Page_R2() const { return fullReport_; }
    void ChoosePage_R1() { fullReport_ = false; }
    void ChoosePage_R2() { fullReport_ = true; }

    bool Page_R2b() const { return systemData_; }
    bool Page_R2c() const { return chartPages_; }
    // Unticking the one box while the other is unticked ticks the other again and tells the user.
    void SetPage_R2b(bool on, MessageService& messages);
    void SetPage_R2c(bool on, MessageService& messages);

    // G1..G6; graph 1..6.
    bool Graph(int graph) const;
    void SetGraph(int graph, bool on);

    // Page_R2b, Page_R2c and G1..G6 can be changed only while the full report is chosen.
    bool SectionsEnabled() const { return fullReport_; }

    // The graph numbers ticked, in box order: the k-th goes into chart picture k.
    std::vector<int> ChosenGraphs() const;

    // Section "PRG": read when the project form is shown, written when it closes.
    void Load(const SettingsRegistry& reg);
    void Save(SettingsRegistry& reg) const;

    // Every section and every graph: the command line's full report.
    static ReportOptions Full();
    static ReportOptions SummaryOnly();

private:
    bool fullReport_ = true;
    bool systemData_ = true;
    bool chartPages_ = true;
    std::array<bool, kReportGraphs> graphs_{true, true, true, true, true, true};
};

inline const QString kReportSectionMessage =
    QStringLiteral("At least one report section has to be selected.");

// Which of the five pages one record produces (index 1..5; index 0 unused).
struct ReportPageSet {
    std::array<bool, kReportPageKinds + 1> Visible{};
    bool Shows(int page) const { return page >= 1 && page <= kReportPageKinds && Visible[size_t(page)]; }
    int Count() const;
};

ReportPageSet Set_Report_Pages(const ReportOptions& options);

// The items of ExportSelection.
enum class ExportFormat : int { Pdf = 0, Rtf = 1, Html = 2, Gif = 3, Bmp = 4, Jpeg = 5, Tiff = 6 };
inline constexpr int kExportFormats = 7;

QString ExportFormatCaption(ExportFormat format);
// "pdf", "rtf", "html", "gif", "bmp", "jpg", "tif".
QString ExportFormatExtension(ExportFormat format);
// A file dialog filter for the format: "PDF File (*.pdf)".
QString ExportFormatFilter(ExportFormat format);
// `path` as written: kept when it ends in one of the format's extensions (any letter case),
// else with the format's extension added ("plant2" -> "plant2.pdf", "plant.v2" -> "plant.v2.pdf").
QString WithExportExtension(const QString& path, ExportFormat format);
// The list index as a format; false for -1 (no item chosen) or an index outside the list.
bool ExportFormatOfItem(int item, ExportFormat& format);
