#include "editing/ReportWindows.h"

#include "editing/EmailReportDialog.h"
#include "editing/FormWidgets.h"

#include "report/ReportRun.h"

#include "settings/Session.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressDialog>
#include <QScreen>
#include <QToolButton>

#include <memory>
#include <utility>

namespace {

const QString kPreviewTitle = QStringLiteral("View Energy Savings Estimation Report");
const QString kPrintTitle = QStringLiteral("Print Energy Savings Estimation Report");

// A preview that is ready within this moment opens without a progress window flashing up first.
constexpr int kPreviewProgressDelayMs = 400;

int& PreviewProgressDelay() {
    static int delay = kPreviewProgressDelayMs;
    return delay;
}

// The progress window of one output. It appears with the first page done, so a question asked
// before anything is written (overwrite?) has the screen to itself, or once `delay` milliseconds
// have passed for work that is usually quick; it goes when the output's callback is dropped.
class ProgressWindow {
public:
    ProgressWindow(QWidget* parent, const QString& title, int delay = 0)
        : parent_(parent), title_(title), delay_(delay) {
        clock_.start();
    }
    ~ProgressWindow() { delete dialog_; }
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    bool Step(int done, int total) {
        if (!opened_ && clock_.elapsed() >= delay_) {
            opened_ = true;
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
        if (!opened_) {
            // No window to answer yet: the screen is kept painted, input waits.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            return true;
        }
        if (!dialog_) return false;
        dialog_->setMaximum(total);
        dialog_->setValue(done);
        dialog_->setLabelText(QStringLiteral("Page %1 of %2").arg(done).arg(total));
        QCoreApplication::processEvents();
        return dialog_ && !dialog_->wasCanceled();
    }

private:
    QPointer<QWidget> parent_;
    QString title_;
    int delay_;
    QElapsedTimer clock_;
    bool opened_ = false;
    QPointer<QProgressDialog> dialog_;
};

// Qt's preview leaves its zoom list and page number without names for a screen reader.
void NamePreviewControls(QPrintPreviewDialog& dialog) {
    for (QComboBox* zoom : dialog.findChildren<QComboBox*>())
        if (zoom->accessibleName().isEmpty()) zoom->setAccessibleName(QStringLiteral("Zoom"));
    for (QLineEdit* page : dialog.findChildren<QLineEdit*>())
        if (page->accessibleName().isEmpty() && !qobject_cast<QComboBox*>(page->parentWidget()))
            page->setAccessibleName(QStringLiteral("Page number"));
    if (auto* more = dialog.findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(QStringLiteral("More commands"));
    if (auto* pages = dialog.findChild<QGraphicsView*>())
        pages->setAccessibleName(QStringLiteral("Report pages"));
    FormUi::NameControls(&dialog);
}

class DesktopReportWindows : public ReportWindows {
public:
    explicit DesktopReportWindows(QWidget* parent) : parent_(parent) {}

    void ShowEmailDialog(ReportRunner& run, const QString& address, const QString& subject) override {
        EmailReportDialog dialog(run, parent_);
        dialog.Addr()->setText(address);
        dialog.SUBJECT()->setText(subject);
        RunReportDialog(dialog);
    }

    bool PrintDocument(const ReportDocument& document) override {
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog dialog(&printer, parent_);
        dialog.setObjectName(QStringLiteral("ReportPrintDialog"));
        dialog.setWindowTitle(kPrintTitle);
        // The whole report on US Letter: no page range or paper size to offer.
        dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintCollateCopies);
        if (RunReportDialog(dialog) != QDialog::Accepted) return true;
        return PrintReport(document, printer, Progress(kPrintTitle)) != OutputStatus::Failed;
    }

    bool PreviewDocument(const ReportDocument& document) override {
        QPrintPreviewDialog dialog(parent_);
        dialog.setObjectName(QStringLiteral("ReportPreview"));
        dialog.setWindowTitle(kPreviewTitle);
        bool ok = true;
        bool laidOut = false;
        // Also the preview's own print button; nothing may escape into the dialog's event loop.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* printer) {
            try {
                // A long report lays out its pages behind a progress window that can stop it.
                ProgressWindow progress(&dialog, kPreviewTitle, PreviewProgressDelay());
                const OutputStatus status = PrintReport(document, *printer, [&progress](int done, int total) {
                    return progress.Step(done, total);
                });
                if (status == OutputStatus::Failed) ok = false;
                // Stopped before the first pages were shown: there is nothing to look at.
                if (status == OutputStatus::Cancelled && !laidOut)
                    QMetaObject::invokeMethod(&dialog, &QDialog::reject, Qt::QueuedConnection);
                laidOut = true;
            } catch (...) {
                ok = false;
            }
        });
        // Most of the screen, centred, also where no window manager maximises it; pages as wide as
        // the window.
        if (const QScreen* screen = parent_ ? parent_->screen() : QGuiApplication::primaryScreen()) {
            const QRect available = screen->availableGeometry();
            QRect frame(QPoint(), available.size() * 0.85);
            frame.moveCenter(available.center());
            dialog.setGeometry(frame);
        }
        if (auto* pages = dialog.findChild<QPrintPreviewWidget*>()) pages->fitToWidth();
        NamePreviewControls(dialog);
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

    ReportProgress Progress(const QString& title) override {
        auto window = std::make_shared<ProgressWindow>(parent_, title);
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
void RunReport(Session& session, QWidget* parent, ReportMode mode, int exportItem = -1) {
    ReportOptions options;
    options.Load(session.Regist);
    DesktopReportWindows windows(parent);
    Run_Report(session, mode, options, windows, exportItem);
}

} // namespace

PreviewProgressDelayScope::PreviewProgressDelayScope(int milliseconds)
    : previous_(std::exchange(PreviewProgressDelay(), milliseconds)) {}

PreviewProgressDelayScope::~PreviewProgressDelayScope() {
    PreviewProgressDelay() = previous_;
}

void PreviewReport(Session& session, QWidget* parent) {
    RunReport(session, parent, ReportMode::Preview);
}

void PrintReport(Session& session, QWidget* parent) {
    RunReport(session, parent, ReportMode::Print);
}

void ExportReport(Session& session, QWidget* parent, int exportSelection) {
    RunReport(session, parent, ReportMode::Export, exportSelection);
}

void EmailReport(Session& session, QWidget* parent) {
    RunReport(session, parent, ReportMode::Email);
}
