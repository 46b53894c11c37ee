#pragma once

// The report's windows as the project form's last step starts them: preview, print, export and
// e-mail. Each runs the energy report of the session's active project.
//
// The form stores its report options in the settings section "PRG" (ReportOptions::Save) before
// it calls any of these, so ReportOptions::Load(session.Regist) reads what Step 5 shows. The form
// shows its label WaitLabel01 ("Please wait preparing report....") around PreviewReport and
// WaitLabel02 around PrintReport; WaitLabel04, a child of `parent` found by that name, is for the
// e-mail while it prepares its attachment.

class QWidget;
class Session;

void PreviewReport(Session& session, QWidget* parent);
void PrintReport(Session& session, QWidget* parent);
// `exportSelection`: the item chosen in ExportSelection, -1 when none is chosen.
void ExportReport(Session& session, QWidget* parent, int exportSelection);
void EmailReport(Session& session, QWidget* parent);
