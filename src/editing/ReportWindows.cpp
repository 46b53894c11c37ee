#include "editing/ReportWindows.h"

#include "editing/EmailReport.h"

#include "results/ReportRun.h"

#include "settings/VarG5.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>

#include <memory>

namespace {

const QString kPreviewTitle = QStringLiteral("View Energy Savings Estimation Report");
const QString kPrintTitle = QStringLiteral("Print Energy Savings Estimation Report");

// The progress window of one output. It appears with the first page done, so a question asked
// before anything is written (overwrite?) has the screen to itself, and goes when the output's
// callback is dropped.
class TProgressWindow {
public:
    TProgressWindow(QWidget* parent, const QString& title) : parent_(parent), title_(title) {}
    ~TProgressWindow() { delete dialog_; }
    TProgressWindow(const TProgressWindow&) = delete;
    TProgressWindow& operator=(const TProgressWindow&) = delete;

    bool Step(int done, int total) {
        if (!dialog_) {
            dialog_ = new QProgressDialog(parent_);
            dialog_->setObjectName(QStringLiteral("ReportProgress"));
            dialog_->setWindowTitle(title_);
            // Events are processed below: nothing but the cancel button may take input meanwhile.
            dialog_->setWindowModality(Qt::ApplicationModal);
            dialog_->setAutoClose(false);
            dialog_->setAutoReset(false);
            dialog_->setMinimumDuration(0);
            dialog_->show();
        }
        dialog_->setMaximum(total);
        dialog_->setValue(done);
        dialog_->setLabelText(QStringLiteral("Page %1 of %2").arg(done).arg(total));
        QCoreApplication::processEvents();
        return dialog_ && !dialog_->wasCanceled();
    }

private:
    QPointer<QWidget> parent_;
    QString title_;
    QPointer<QProgressDialog> dialog_;
};

class TDesktopReportWindows : public ReportWindows {
public:
    explicit TDesktopReportWindows(QWidget* parent) : parent_(parent) {}

    void ShowEmailDialog(TReportRun& run, const QString& address, const QString& subject) override {
        TEmailReport dialog(run, parent_);
        dialog.Addr()->setText(address);
        dialog.SUBJECT()->setText(subject);
        RunReportDialog(dialog);
    }

    bool PrintDocument(const TReportDocument& document) override {
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog dialog(&printer, parent_);
        dialog.setObjectName(QStringLiteral("ReportPrintDialog"));
        dialog.setWindowTitle(kPrintTitle);
        // The whole report on US Letter: no page range or paper size to offer.
        dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintCollateCopies);
        if (RunReportDialog(dialog) != QDialog::Accepted) return true;
        return PrintReport(document, printer, Progress(kPrintTitle)) != TOutputStatus::Failed;
    }

    bool PreviewDocument(const TReportDocument& document) override {
        QPrintPreviewDialog dialog(parent_);
        dialog.setObjectName(QStringLiteral("ReportPreview"));
        dialog.setWindowTitle(kPreviewTitle);
        bool ok = true;
        // Also the preview's own print button; nothing may escape into the dialog's event loop.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* printer) {
            try {
                if (PrintReport(document, *printer) == TOutputStatus::Failed) ok = false;
            } catch (...) {
                ok = false;
            }
        });
        dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
        RunReportDialog(dialog);
        return ok;
    }

    void ShowWait(const QString& label, bool shown) override {
        QWidget* wait = parent_ ? parent_->findChild<QWidget*>(label) : nullptr;
        if (!wait) return;
        wait->setVisible(shown);
        // Painted now: preparing the report keeps the event loop busy.
        if (shown) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

    TReportProgress Progress(const QString& title) override {
        auto window = std::make_shared<TProgressWindow>(parent_, title);
        return [window](int done, int total) { return window->Step(done, total); };
    }

    QString ApplicationTitle() const override { return QGuiApplication::applicationDisplayName(); }
    void SetApplicationTitle(const QString& title) override {
        QGuiApplication::setApplicationDisplayName(title);
    }

private:
    QPointer<QWidget> parent_;
};

// The options are those Step 5 stored before it called in here.
void RunReport(Session& session, QWidget* parent, TReportMode mode, int exportItem = -1) {
    TReportOptions options;
    options.Load(session.Regist);
    TDesktopReportWindows windows(parent);
    Run_Report(session, mode, options, windows, exportItem);
}

} // namespace

void PreviewReport(Session& session, QWidget* parent) {
    RunReport(session, parent, TReportMode::Preview);
}

void PrintReport(Session& session, QWidget* parent) {
    RunReport(session, parent, TReportMode::Print);
}

void ExportReport(Session& session, QWidget* parent, int exportSelection) {
    RunReport(session, parent, TReportMode::Export, exportSelection);
}

void EmailReport(Session& session, QWidget* parent) {
    RunReport(session, parent, TReportMode::Email);
}
