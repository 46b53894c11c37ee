#pragma once

// The dialog "E-mail Report": the customer's address, a subject and a message, and the button that
// writes the report as a PDF into the session's private folder and hands it to the mail program.
//
// The report's modal windows (this dialog, the preview, the print dialog) run through one
// replaceable runner, so a test answers them in-process instead of waiting on their event loop.

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class ReportRunner;

// Shows a modal dialog and gives its result.
using ReportDialogRunner = std::function<int(QDialog&)>;

// The runner of the report's windows: the one set by the innermost living scope, else exec().
int RunReportDialog(QDialog& dialog);

// Replaces the runner for as long as it lives; the previous one comes back afterwards.
class ReportDialogRunnerScope {
public:
    explicit ReportDialogRunnerScope(ReportDialogRunner runner);
    ~ReportDialogRunnerScope();
    ReportDialogRunnerScope(const ReportDialogRunnerScope&) = delete;
    ReportDialogRunnerScope& operator=(const ReportDialogRunnerScope&) = delete;

private:
    ReportDialogRunner previous_;
};

class EmailReportDialog : public QDialog {
    Q_OBJECT

public:
    explicit EmailReportDialog(ReportRunner& run, QWidget* parent = nullptr);

    QLineEdit* Addr() const { return addr_; }
    QLineEdit* SUBJECT() const { return subject_; }
    QPlainTextEdit* Memo1() const { return memo1_; }
    QLabel* MAILSTAT() const { return mailStat_; }
    QPushButton* CreateMail() const { return createMail_; }

    // Attachment, mail program, then the dialog closes.
    void CreateMailClick();

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetStatus(const QString& text);

    ReportRunner& run_;
    QLineEdit* addr_ = nullptr;
    QLineEdit* subject_ = nullptr;
    QPlainTextEdit* memo1_ = nullptr;
    QLabel* mailStat_ = nullptr;
    QPushButton* createMail_ = nullptr;
};
