#include "report/ReportRun.h"

#include "report/ReportContent.h"
#include "report/ReportMail.h"

#include "settings/Session.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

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

QString ReportErrorText(ReportMode mode) {
    const QString lead = QStringLiteral("An error has occurred ");
    switch (mode) {
    case ReportMode::Email:
        return lead + QStringLiteral("while e-mailing.");
    case ReportMode::Export:
        return lead + QStringLiteral("while exporting the active report.");
    case ReportMode::Print:
        return lead + QStringLiteral("while printing.");
    case ReportMode::Preview:
        return lead + QStringLiteral("during print preview.");
    }
    return lead;
}

void ReportWindows::ShowEmailDialog(ReportRunner&, const QString&, const QString&) {}
bool ReportWindows::PrintDocument(const ReportDocument&) {
    return true;
}
bool ReportWindows::PreviewDocument(const ReportDocument&) {
    return true;
}
void ReportWindows::ShowWait(const QString&, bool) {}
ReportProgress ReportWindows::Progress(const QString&) {
    return {};
}
QString ReportWindows::ApplicationTitle() const {
    return {};
}
void ReportWindows::SetApplicationTitle(const QString&) {}

ReportRunner::ReportRunner(Session& session, const ReportOptions& options, ReportWindows& windows)
    : session_(session), windows_(windows), source_(std::make_unique<ReportSource>(session, options)) {}

ReportRunner::~ReportRunner() = default;

bool ReportRunner::CreateMail(const QString& address, const QString& subject, const QString& body,
                              const std::function<void(const QString&)>& status) {
    const auto say = [&](const QString& text) {
        if (status) status(text);
    };
    try {
        say(kMailStatusPreparing);
        ExportResult pdf;
        {
            const WaitLabel wait(windows_, kWaitMail);
            pdf = Export_Report_Pdf_For_Mail(*source_, windows_.Progress(kMailSubject));
        }
        if (pdf.Status == OutputStatus::Cancelled) return false;
        if (!pdf.Ok()) throw std::runtime_error(pdf.Error.toStdString());
        say(kMailStatusOpening);
        const QString attachment = pdf.Files.value(0);
        if (Send_Mapi_Mail(session_, subject, body, attachment, address).code == kNoMailProgram) {
            // The PDF stays in the private folder until the program ends, so it can still be sent by hand.
            say(QString());
            if (session_.Messages().Show(MessageKind::Confirmation, kNoMailProgramQuestion,
                                         MessageButtons::YesNo) == MessageResult::Yes &&
                !session_.Desktop().OpenUrl(
                    QUrl::fromLocalFile(QFileInfo(attachment).absolutePath()).toString()))
                session_.Messages().Show(MessageKind::Information,
                                         kMailAttachmentKeptText + QDir::toNativeSeparators(attachment));
            return false;
        }
        say(kMailStatusOk);
        return true;
    } catch (...) {
        session_.Messages().Show(MessageKind::Warning, kMailProcessWarning);
        return false;
    }
}

bool ReportRunner::Export(int exportItem) {
    ExportFormat format;
    if (!ExportFormatOfItem(exportItem, format)) return true;
    // Beside the project file; an unsaved project's report goes to the person's documents.
    const QString folder = session_.ProjectFileName.isEmpty()
                               ? session_.Settings.DocumentsFolder
                               : QFileInfo(session_.ProjectFileName).absolutePath();
    const QString proposed = Report_Base_Name(session_) + QLatin1Char('.') + ExportFormatExtension(format);
    const QString chosen =
        session_.FileDialogs().SaveFile(kExportTitle, folder, ExportFormatFilter(format), proposed);
    if (chosen.isEmpty()) return true;
    ExportRequest request;
    request.Format = format;
    // The dialog adds no extension; the overwrite question below is about the name really written.
    request.Path = WithExportExtension(chosen, format);
    request.Progress = windows_.Progress(kExportTitle);
    const ExportResult result = ExportReport(*source_, request, session_.Messages());
    // The progress window goes before the notice.
    request.Progress = {};
    if (result.Ok() && !result.Files.isEmpty())
        ShowWrittenFile(session_.Messages(), session_.Desktop(),
                        result.Files.size() == 1 ? kExportedText
                                                 : kExportedPagesText.arg(result.Files.size()),
                        result.Files.first());
    return result.Status != OutputStatus::Failed;
}

void Run_Report(Session& session, ReportMode mode, const ReportOptions& options, ReportWindows& windows,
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
    ExportFormat format;
    if (mode == ReportMode::Export && !ExportFormatOfItem(exportItem, format)) return;

    const QString title = windows.ApplicationTitle();
    bool ok = true;
    try {
        ReportRunner run(session, options, windows);
        switch (mode) {
        case ReportMode::Email:
            windows.ShowEmailDialog(run, session.ProjectData.Email, kMailSubject);
            break;
        case ReportMode::Export:
            ok = run.Export(exportItem);
            break;
        case ReportMode::Print:
        case ReportMode::Preview: {
            std::unique_ptr<ReportDocument> document;
            {
                const WaitLabel wait(windows, mode == ReportMode::Print ? kWaitPrint : kWaitPreview);
                document = std::make_unique<ReportDocument>(run.Source());
            }
            ok = mode == ReportMode::Print ? windows.PrintDocument(*document)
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
