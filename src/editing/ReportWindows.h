#pragma once

// The report's windows as the project form's last step starts them: preview, print, export and
// e-mail. Each runs the energy report of the session's active project.
//
// The form stores its report options in the settings section "PRG" (ReportOptions::Save) before
// it calls any of these, so ReportOptions::Load(session.Regist) reads what Step 5 shows. The
// form's labels "Please wait preparing report....", children of `parent` found by name, are shown
// from here while the report is prepared and hidden before any box: WaitLabel01 for the preview,
// WaitLabel02 for printing, WaitLabel04 for the e-mail's attachment.

class QWidget;
class Session;

// The preview lays out its pages behind a progress window with Cancel, shown once the work takes
// longer than a moment; Cancel before the first pages are shown closes the preview.
void PreviewReport(Session& session, QWidget* parent);
void PrintReport(Session& session, QWidget* parent);
// `exportSelection`: the item chosen in ExportSelection, -1 when none is chosen.
void ExportReport(Session& session, QWidget* parent, int exportSelection);
void EmailReport(Session& session, QWidget* parent);

// The moment a preview may take before its progress window appears, replaced while the scope
// lives (tests: 0 shows it with the first page).
class PreviewProgressDelayScope {
public:
    explicit PreviewProgressDelayScope(int milliseconds);
    ~PreviewProgressDelayScope();
    PreviewProgressDelayScope(const PreviewProgressDelayScope&) = delete;
    PreviewProgressDelayScope& operator=(const PreviewProgressDelayScope&) = delete;

private:
    int previous_;
};
