// Arbitrary bytes opened as the desktop's Open does, then every system calculated with the project's
// utility values, every result asked for, and the summary report laid out and painted in memory, as
// `report --summary` does without writing a file. Besides the sanitizers: results are numbers and
// the texts read fit their edits.

#include "files/ProjectFileFormat.h"
#include "files/ProjectFileOpen.h"
#include "report/ReportContent.h"
#include "report/ReportDocument.h"
#include "report/ReportOptions.h"
#include "report/ReportPaint.h"
#include "settings/Session.h"
#include "support/EveryResult.h"

#include <QApplication>
#include <QDate>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

class SilentMessages : public MessageService {
public:
    MessageResult Show(MessageKind, const QString&, MessageButtons buttons) override {
        return FirstButton(buttons);
    }
};

void Check(bool condition, const char* what, double value = 0) {
    if (condition) return;
    std::fprintf(stderr, "broken: %s (%g)\n", what, value);
    std::abort();
}

// In characters, as the edits count: the engine keeps texts as UTF-8.
qsizetype Length(const std::string& text) {
    return QString::fromStdString(text).size();
}

void QuietQtMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

// Few dots: the painting runs through, the pictures stay small.
constexpr double kDotsPerInch = 12.0;

} // namespace

// Font look-ups keep caches in fontconfig that live until the process ends.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qInstallMessageHandler(QuietQtMessages);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The charts are graphics items: they need a QApplication.
    static QApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SilentMessages messages;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    Session session(std::make_unique<MemorySettingsStore>(), &messages);
    if (!OpenProjectData(session, bytes).ok) return 0;

    ProjectAnalysis& project = session.Project;
    for (int k = 1; k <= project.SystemCount(); ++k) {
        ApplyProjectUtilityValues(session, k);
        project.ReloadSystem(k);
        const SystemAnalysis& s = *project.System(k);
        Check(Length(s.SystemName()) <= ProjectFile::kSystemNameLength, "system name");
        Check(Length(s.CatalogNumber()) <= ProjectFile::kCatalogNumberLength, "catalog number");
        Check(Length(s.UtilityName()) <= ProjectFile::kUtilityNameLength, "utility name");
    }
    ForEveryResult(project, [](const char* name, double v) { Check(SaneResult(name, v), name, v); });

    ReportSource source(session, ReportOptions::SummaryOnly(), QDate(2026, 12, 13));
    const ReportDocument document(source);
    for (int page = 0; page < document.PageCount(); ++page)
        Check(!RenderReportPageImage(document.Page(page), kDotsPerInch).isNull(), "page image");
    return 0;
}
