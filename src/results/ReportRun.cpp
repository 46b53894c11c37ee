#include "results/ReportRun.h"

#include "results/ReportContent.h"
#include "results/ReportMail.h"

#include "settings/VarG5.h"

#include <QDir>
#include <QFileInfo>

#include <exception>
#include <stdexcept>

namespace {

const QString kWaitPreview = QStringLiteral("WaitLabel01");
const QString kWaitPrint = QStringLiteral("WaitLabel02");
const QString kWaitMail = QStringLiteral("WaitLabel04");
const QString kExportTitle = QStringLiteral("Export Energy Savings Estimation Report");

// Shows a wait label for as long as it lives.
class WaitLabel {
public:
    WaitLabel(ReportWindows& windows, const QString& name) : windows_(windows), name_(name) {
        windows_.ShowWait(name_, true);
    }
    ~WaitLabel() { windows_.ShowWait(name_, false); }
    WaitLabel(const WaitLabel&) = delete;
    WaitLabel& operator=(const WaitLabel&) = delete;

private:
    ReportWindows& windows_;
    QString name_;
};

} // namespace

QString ReportErrorText(TReportMode mode) {
    const QString lead = QStringLiteral("An error has occurred ");
    switch (mode) {
    case TReportMode::Email:
        return lead + QStringLiteral("while e-mailing.");
    case TReportMode::Export:
        return lead + QStringLiteral("while exporting the active report.");
    case TReportMode::Print:
        return lead + QStringLiteral("while printing.");
    case TReportMode::Preview:
        return lead + QStringLiteral("during print preview.");
    }
    return lead;
}

void ReportWindows::ShowEmailDialog(TReportRun&, const QString&, const QString&) {}
bool ReportWindows::PrintDocument(const TReportDocument&) {
    return true;
}
bool ReportWindows::PreviewDocument(const TReportDocument&) {
    return true;
}
void ReportWindows::ShowWait(const QString&, bool) {}
TReportProgress ReportWindows::Progress(const QString&) {
    return {};
}
QString ReportWindows::ApplicationTitle() const {
    return {};
}
void ReportWindows::SetApplicationTitle(const QString&) {}

TReportRun::TReportRun(Session& session, const TReportOptions& options, ReportWindows& windows)
    : session_(session), windows_(windows), source_(std::make_unique<TReportSource>(session, options)) {}

TReportRun::~TReportRun() = default;

bool TReportRun::CreateMail(const QString& address, const QString& subject, const QString& body,
                            const std::function<void(const QString&)>& status) {
    const auto say = [&](const QString& text) {
        if (status) status(text);
    };
    try {
        say(kMailStatusPreparing);
        TExportResult pdf;
        {
            const WaitLabel wait(windows_, kWaitMail);
            pdf = Export_Report_Pdf_For_Mail(*source_, windows_.Progress(kMailSubject));
        }
        if (pdf.Status == TOutputStatus::Cancelled) return false;
        if (!pdf.Ok()) throw std::runtime_error(pdf.Error.toStdString());
        say(kMailStatusOpening);
        Send_Mapi_Mail(session_, subject, body, pdf.Files.value(0), address);
        say(kMailStatusOk);
        return true;
    } catch (...) {
        session_.Messages().Show(MessageKind::Warning, kMailProcessWarning);
        return false;
    }
}

bool TReportRun::Export(int exportItem) {
    TExportFormat format;
    if (!ExportFormatOfItem(exportItem, format)) return true;
    const QString folder =
        session_.ProjectFileName.isEmpty() ? QString() : QFileInfo(session_.ProjectFileName).absolutePath();
    const QString proposed = Report_Base_Name(session_) + QLatin1Char('.') + ExportFormatExtension(format);
    const QString path =
        session_.FileDialogs().SaveFile(kExportTitle, folder, ExportFormatFilter(format), proposed);
    if (path.isEmpty()) return true;
    TExportRequest request;
    request.Format = format;
    request.Path = path;
    request.Progress = windows_.Progress(kExportTitle);
    const TExportResult result = ExportReport(*source_, request, session_.Messages());
    return result.Status != TOutputStatus::Failed;
}

void Run_Report(Session& session, TReportMode mode, const TReportOptions& options, ReportWindows& windows,
                int exportItem) {
    if (!session.ProjectActive) {
        session.Messages().Show(MessageKind::Information, kNoActiveProjectMessage);
        return;
    }
    if (session.SystemCount() == 0) {
        session.Messages().Show(MessageKind::Information, kNoSystemsMessage);
        return;
    }
    // No format chosen: nothing is prepared and nothing is shown.
    TExportFormat format;
    if (mode == TReportMode::Export && !ExportFormatOfItem(exportItem, format)) return;

    const QString title = windows.ApplicationTitle();
    bool ok = true;
    try {
        TReportRun run(session, options, windows);
        switch (mode) {
        case TReportMode::Email:
            windows.ShowEmailDialog(run, session.ProjectData.Email, kMailSubject);
            break;
        case TReportMode::Export:
            ok = run.Export(exportItem);
            break;
        case TReportMode::Print:
        case TReportMode::Preview: {
            std::unique_ptr<TReportDocument> document;
            {
                const WaitLabel wait(windows, mode == TReportMode::Print ? kWaitPrint : kWaitPreview);
                document = std::make_unique<TReportDocument>(run.Source());
            }
            ok = mode == TReportMode::Print ? windows.PrintDocument(*document)
                                            : windows.PreviewDocument(*document);
            break;
        }
        }
    } catch (...) {
        ok = false;
    }
    if (!ok) session.Messages().Show(MessageKind::Error, ReportErrorText(mode));
    if (windows.ApplicationTitle() != title) windows.SetApplicationTitle(title);
}
