/*
 * Keeps the report's page and graph choices, stores them as booleans in settings group "PRG", and
 * turns them into the set of pages a report prints. The summary or full choice is a single flag,
 * so the two radio values can never both hold. The setters for system data and chart pages never
 * leave both cleared. Set_Report_Pages reads the options after they are loaded or edited. The
 * export-format helpers map a list index to one row of a fixed text table that gives captions,
 * extensions, dialog filters and file names.
 */
#include "report/ReportOptions.h"

#include "settings/Services.h"
#include "settings/SettingsRegistry.h"

#include <QFileInfo>
#include <QStringList>

namespace {

const QString kGroup = QStringLiteral("PRG");

// Settings key of a graph: 3 gives "G3".
QString GraphName(int graph) {
    return QStringLiteral("G") + QString::number(graph);
}

// Graph numbers are 1-based; 0 or 7 is rejected, and Graph and SetGraph rely on this before they
// index graphs_ with graph - 1.
bool ValidGraph(int graph) {
    return graph >= 1 && graph <= kReportGraphs;
}

} // namespace

// The new value is stored first, and chart pages is forced back on only when that leaves both
// sections off. For example, unticking system data while chart pages is off gives system data off,
// chart pages on and one message. Ticking never shows a message.
void ReportOptions::SetPage_R2b(bool on, MessageService& messages) {
    systemData_ = on;
    if (!on && !chartPages_) {
        chartPages_ = true;
        messages.Show(MessageKind::Information, kReportSectionMessage);
    }
}

// Mirror of SetPage_R2b with the two flags swapped.
void ReportOptions::SetPage_R2c(bool on, MessageService& messages) {
    chartPages_ = on;
    if (!on && !systemData_) {
        systemData_ = true;
        messages.Show(MessageKind::Information, kReportSectionMessage);
    }
}

// An out-of-range number reads as unticked instead of indexing outside graphs_.
bool ReportOptions::Graph(int graph) const {
    return ValidGraph(graph) && graphs_[size_t(graph - 1)];
}

// An out-of-range number is ignored without notice.
void ReportOptions::SetGraph(int graph, bool on) {
    if (ValidGraph(graph)) graphs_[size_t(graph - 1)] = on;
}

// Ascending graph numbers: ticks on G2, G3 and G6 give {2, 3, 6}. The vector is empty when no
// graph is ticked.
std::vector<int> ReportOptions::ChosenGraphs() const {
    std::vector<int> chosen;
    for (int graph = 1; graph <= kReportGraphs; ++graph)
        if (Graph(graph)) chosen.push_back(graph);
    return chosen;
}

// Missing keys fall back to the defaults of a fresh object: every graph on, system data on, chart
// pages on and the full report chosen.
void ReportOptions::Load(const SettingsRegistry& reg) {
    for (int graph = 1; graph <= kReportGraphs; ++graph)
        graphs_[size_t(graph - 1)] = reg.ReadBool(kGroup, GraphName(graph), true);
    const bool summary = reg.ReadBool(kGroup, QStringLiteral("PR1"), false);
    const bool full = reg.ReadBool(kGroup, QStringLiteral("PR2"), true);
    // Two radio buttons: the summary wins only when it alone is stored as chosen.
    fullReport_ = full || !summary;
    systemData_ = reg.ReadBool(kGroup, QStringLiteral("PR2B"), true);
    chartPages_ = reg.ReadBool(kGroup, QStringLiteral("PR2C"), true);
}

// Writes the keys Load reads. PR1 and PR2 come from the one flag as complements, so a saved pair
// is always one true and one false.
void ReportOptions::Save(SettingsRegistry& reg) const {
    for (int graph = 1; graph <= kReportGraphs; ++graph)
        reg.WriteBool(kGroup, GraphName(graph), Graph(graph));
    reg.WriteBool(kGroup, QStringLiteral("PR1"), Page_R1());
    reg.WriteBool(kGroup, QStringLiteral("PR2"), Page_R2());
    reg.WriteBool(kGroup, QStringLiteral("PR2B"), systemData_);
    reg.WriteBool(kGroup, QStringLiteral("PR2C"), chartPages_);
}

// A default-constructed object already has the full report and every section and graph switched
// on.
ReportOptions ReportOptions::Full() {
    return ReportOptions{};
}

// Only the summary choice changes. The section and graph flags keep their defaults, but
// Set_Report_Pages returns before it reads them.
ReportOptions ReportOptions::SummaryOnly() {
    ReportOptions options;
    options.ChoosePage_R1();
    return options;
}

// Counts pages 1..kReportPageKinds; index 0 of Visible is never counted.
int ReportPageSet::Count() const {
    int count = 0;
    for (int page = 1; page <= kReportPageKinds; ++page) count += Shows(page) ? 1 : 0;
    return count;
}

// The summary report is the summary page alone. Otherwise each chart page holds two chosen graphs:
// 1–2 graphs show page 3, 3–4 add page 4 and 5–6 add page 5. With no graph ticked, no chart page
// shows even when chart pages is on, so the set is empty if system data is also off.
ReportPageSet Set_Report_Pages(const ReportOptions& options) {
    ReportPageSet set;
    if (options.Page_R1()) {
        set.Visible[rpSummary] = true;
        return set;
    }
    set.Visible[rpSystemData] = options.Page_R2b();
    const int graphs = int(options.ChosenGraphs().size());
    if (options.Page_R2c() && graphs > 0) {
        set.Visible[rpCharts1] = true;
        set.Visible[rpCharts2] = graphs >= 3;
        set.Visible[rpCharts3] = graphs >= 5;
    }
    return set;
}

namespace {

// The texts of one export format: its list item, extension, file-type name and further patterns.
struct ExportFormatTexts {
    const char* caption;
    const char* extension;
    const char* description;
    const char* morePatterns;
};
// Indexed by ExportFormat's value, so the rows must stay in enum order. morePatterns holds extra
// glob patterns, each led by a space, and is appended to the filter as it stands.
constexpr ExportFormatTexts kFormatTexts[kExportFormats] = {
    {"PDF File (Adobe Acrobat Reader)", "pdf", "PDF File", ""},
    {"RTF (MS-Word)", "rtf", "Rich Text File", ""},
    {"HTML File (Web Browser)", "html", "HTML File", " *.htm"},
    {"GIF (Graphics Program)", "gif", "GIF Image", ""},
    {"BMP (Graphics Program)", "bmp", "Bitmap Image", ""},
    {"JPG (Graphics Program)", "jpg", "JPEG Image", " *.jpeg"},
    {"TIF (Graphics Program)", "tif", "TIFF Image", " *.tiff"},
};

// Returns null for any value outside the table; each public helper turns that into an empty string
// or an unchanged path.
const ExportFormatTexts* TextsOf(ExportFormat format) {
    const int n = int(format);
    return n >= 0 && n < kExportFormats ? &kFormatTexts[n] : nullptr;
}

} // namespace

QString ExportFormatCaption(ExportFormat format) {
    const ExportFormatTexts* texts = TextsOf(format);
    return texts ? QLatin1String(texts->caption) : QString();
}

QString ExportFormatExtension(ExportFormat format) {
    const ExportFormatTexts* texts = TextsOf(format);
    return texts ? QLatin1String(texts->extension) : QString();
}

// For example, Html gives "HTML File (*.html *.htm)".
QString ExportFormatFilter(ExportFormat format) {
    const ExportFormatTexts* texts = TextsOf(format);
    if (!texts) return {};
    return QLatin1String(texts->description) + QStringLiteral(" (*.") + QLatin1String(texts->extension) +
           QLatin1String(texts->morePatterns) + QLatin1Char(')');
}

// The accepted suffixes are the main extension plus each extra pattern with its leading "*."
// removed. So "page.HTM" is kept for Html, while "page.txt" becomes "page.txt.html". An empty path
// comes back empty.
QString WithExportExtension(const QString& path, ExportFormat format) {
    const ExportFormatTexts* texts = TextsOf(format);
    if (!texts || path.isEmpty()) return path;
    const QString suffix = QFileInfo(path).suffix();
    QStringList known{QLatin1String(texts->extension)};
    for (const QString& pattern :
         QString::fromLatin1(texts->morePatterns).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        known << pattern.mid(2); // "*.htm"
    for (const QString& extension : known)
        if (suffix.compare(extension, Qt::CaseInsensitive) == 0) return path;
    return path + QLatin1Char('.') + QLatin1String(texts->extension);
}

// `format` is written only when the index is accepted.
bool ExportFormatOfItem(int item, ExportFormat& format) {
    if (item < 0 || item >= kExportFormats) return false;
    format = ExportFormat(item);
    return true;
}
