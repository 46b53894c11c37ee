#pragma once

// Run_Report: the one operation behind the report's four outputs (e-mail, export, print,
// preview). It checks the project, prepares the records and hands the report to the windows
// that the desktop provides; the checks, the export and the e-mail steps live here so that they
// run without any window.

#include "report/ReportDocument.h"
#include "report/ReportExport.h"
#include "report/ReportOptions.h"

#include <QString>

#include <functional>
#include <memory>

class Session;

enum class ReportMode : int { Email = 0, Export = 1, Print = 2, Preview = 3 };

inline const QString kNoActiveProjectMessage = QStringLiteral(
    "There is currently no active project, click on New under the File menu to start a project.");
inline const QString kNoSystemsMessage = QStringLiteral("Project does not contain any systems.");
// After an export, followed by the file's path (of several page files, the first's).
inline const QString kExportedText = QStringLiteral("The report was exported to:");
inline const QString kExportedPagesText =
    QStringLiteral("The report was exported to %1 page files, the first:");

// "An error has occurred " and the mode's own ending.
QString ReportErrorText(ReportMode mode);

class ReportRunner;

// What the desktop shows around a report run; every method has a quiet default, so tests and the
// command line provide only what they need.
class ReportWindows {
public:
    virtual ~ReportWindows() = default;
    // Mode 0: the modal dialog "E-mail Report" with "To:" and "Subject:" filled; its "Create &E-Mail"
    // calls run.CreateMail.
    virtual void ShowEmailDialog(ReportRunner& run, const QString& address, const QString& subject);
    // Mode 2: the print dialog, then PrintReport on the printer chosen. False when printing failed.
    virtual bool PrintDocument(const ReportDocument& document);
    // Mode 3: the preview window (QPrintPreviewDialog::paintRequested -> PrintReport).
    virtual bool PreviewDocument(const ReportDocument& document);
    // The label WaitLabel01, WaitLabel02 or WaitLabel04 with "Please wait preparing report....".
    virtual void ShowWait(const QString& label, bool shown);
    // The progress window of an output; the callback may process pending window messages.
    virtual ReportProgress Progress(const QString& title);
    virtual QString ApplicationTitle() const;
    virtual void SetApplicationTitle(const QString& title);
};

// One report run: the session, the options and the records, shared by the dialogs it opens.
class ReportRunner {
public:
    ReportRunner(Session& session, const ReportOptions& options, ReportWindows& windows);
    ~ReportRunner();

    Session& Owner() const { return session_; }
    ReportSource& Source() { return *source_; }
    ReportWindows& Windows() { return windows_; }

    // "Create &E-Mail": the attachment, then the mail program. `status` receives the dialog's status
    // texts. False after the warning about a failed e-mail or export, and when no mail program took
    // the report: the person is then offered its folder.
    bool CreateMail(const QString& address, const QString& subject, const QString& body,
                    const std::function<void(const QString&)>& status);

    // Export to the file chosen in the save dialog; nothing happens without a format (-1) or when the
    // dialog is cancelled. False when writing failed.
    bool Export(int exportItem);

private:
    Session& session_;
    ReportWindows& windows_;
    std::unique_ptr<ReportSource> source_;
};

// The four outputs. `exportItem` is the item chosen in ExportSelection (mode 1 only; -1 none).
void Run_Report(Session& session, ReportMode mode, const ReportOptions& options, ReportWindows& windows,
                int exportItem = -1);
