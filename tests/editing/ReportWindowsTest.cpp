// The report's windows: preview, print dialog, export with its progress window and the e-mail
// dialog, each answered in-process through the report's dialog runner.
#include "support/ChartTestSession.h"
#include "support/ToolOutput.h"

#include "editing/EmailReportDialog.h"
#include "editing/ProjectForm.h"
#include "editing/ReportWindows.h"

#include "report/ReportMail.h"
#include "report/ReportOptions.h"
#include "results/ResultsModel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Runs pdfinfo on the file and parses the number after "Pages:"; it returns -1 when the output has
// no such line.
int PdfPages(const QString& file) {
    const QRegularExpressionMatch m =
        QRegularExpression(Q("Pages:\\s+(\\d+)")).match(RunTool(Q("pdfinfo"), {file}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// A file that cannot be opened reads as an empty array, so a missing file and an empty one compare
// the same.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The ASSERT returns only from this helper; the caller goes on even if the file was not created.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A box's text as it is asked, so a test can look at the windows at that moment.
class ProbingMessages : public ScriptedMessageService {
public:
    // `onShow` runs before the base class records and answers the box, so a probe sees the windows
    // as they are while the question is asked.
    MessageResult Show(MessageKind kind, const QString& text, MessageButtons buttons) override {
        if (onShow) onShow();
        return ScriptedMessageService::Show(kind, text, buttons);
    }
    std::function<void()> onShow;
};

class ProbingDesktop : public ScriptedDesktopService {
public:
    // Runs `onMail` at the moment the mail is handed over, before the scripted result is returned.
    MailResult SendMail(const QString& subject, const QString& body, const QString& attachment,
                        const QString& address) override {
        if (onMail) onMail();
        return ScriptedDesktopService::SendMail(subject, body, attachment, address);
    }
    std::function<void()> onMail;
};

// A saved one-fan project, and a stand-in for the project form holding the wait labels.
class ReportWindowsTest : public ChartSession {
protected:
    ReportWindowsTest()
        : runner_([this](QDialog& d) { return answer_ ? answer_(d) : int(QDialog::Rejected); }) {
        session_.SetMessages(&boxes_);
        session_.SetFileDialogs(&dialogs_);
        session_.SetDesktop(&desktop_);
        // The export's proposed file name is derived from this project file name, as the first
        // export test checks.
        session_.ProjectActive = true;
        session_.ProjectFileName = dir_.filePath(Q("vantoro-windows-plant.KRVLEProj"));
        session_.ProjectData.Email = Q("buyer@example.com");
        form_.setObjectName(Q("TFanForm"));
        form_.setGeometry(100, 80, 900, 700);
        for (const char* name : {"WaitLabel01", "WaitLabel02", "WaitLabel04"}) {
            auto* label = new QLabel(kWaitText, &form_);
            label->setObjectName(Q(name));
            label->hide();
        }
        // Showing the form means a label's `isVisible()` depends only on whether the label itself
        // is shown.
        form_.show();
    }

    // Runs `probe` when the windows first let pending events through while they work.
    void WhileBusy(std::function<void()> probe) {
        // The probe is queued on the form's thread and runs only when the code under test lets
        // pending events through. `probed_` records that it ran, and the tests check it.
        QMetaObject::invokeMethod(
            &form_,
            [this, probe] {
                probe();
                probed_ = true;
            },
            Qt::QueuedConnection);
    }

    bool WaitShown(const char* name) { return form_.findChild<QLabel*>(Q(name))->isVisible(); }
    // Found by object name among the form's children; null once the progress window is gone.
    QProgressDialog* ProgressWindow() { return form_.findChild<QProgressDialog*>(Q("ReportProgress")); }

    // The options are written into the session's Regist, where the preview reads them.
    void StoreOptions(const ReportOptions& options) { options.Save(session_.Regist); }

    // Figures of the results page that the report's first two pages print.
    QStringList Figures() {
        // Computes system 1's results afresh into its own model, so the figures do not depend on
        // any shown page.
        ResultsModel model;
        EXPECT_TRUE(Fill_System_Results(session_, 1, model));
        QStringList figures;
        for (const char* label :
             {"Tot_Kw_Saved3", "Tot_Energy_Saved3", "Equipment_Cost", "Net_Cash_Flow_Year1", "Tot_Co2_Saved"})
            figures << model.Text(Q(label));
        return figures;
    }
    void ExpectFigures(const QString& pdf) {
        // Every figure must appear verbatim in the PDF's text, as pdftotext extracts it.
        const QString text = RunTool(Q("pdftotext"), {pdf, Q("-")});
        for (const QString& figure : Figures()) EXPECT_TRUE(text.contains(figure)) << figure.toStdString();
    }

    ProbingMessages boxes_;
    ScriptedFileDialogService dialogs_;
    ProbingDesktop desktop_;
    QTemporaryDir dir_;
    QWidget form_;
    std::function<int(QDialog&)> answer_;
    // Declared after `answer_`, so the lambda it holds never sees `answer_` unconstructed.
    ReportDialogRunnerScope runner_;
    bool probed_ = false;
};

// ---- export --------------------------------------------------------------------------------

TEST_F(ReportWindowsTest, ExportWritesThePdfWithTheFiguresBehindAProgressWindow) {
    const QString target = dir_.filePath(Q("chosen.pdf"));
    // The chosen path is handed to the export's file dialog.
    dialogs_.Answer(target);
    WhileBusy([this] {
        QProgressDialog* progress = ProgressWindow();
        ASSERT_NE(progress, nullptr);
        EXPECT_TRUE(progress->isVisible());
        EXPECT_EQ(progress->windowTitle(), Q("Export Energy Savings Estimation Report"));
        // A maximum of 5 matches the five pages the finished PDF has below.
        EXPECT_EQ(progress->maximum(), 5);
    });
    ExportReport(session_, &form_, int(ExportFormat::Pdf));

    ASSERT_EQ(dialogs_.Requests().size(), 1u);
    // The proposed name is the project file's base name with ".pdf".
    EXPECT_EQ(dialogs_.Requests()[0].proposedName, Q("vantoro-windows-plant.pdf"));
    // Shows that the export let events through while its progress window was up.
    EXPECT_TRUE(probed_);
    EXPECT_EQ(ProgressWindow(), nullptr); // gone with the export
    // Then where it went.
    ASSERT_EQ(boxes_.Messages().size(), 1u);
    EXPECT_EQ(boxes_.LastText(), Q("The report was exported to:\n") + QDir::toNativeSeparators(target));
    EXPECT_EQ(PdfPages(target), 5);
    ExpectFigures(target);
}

TEST_F(ReportWindowsTest, ExportEndsWithoutWritingWhenThePersonSaysSo) {
    struct Case {
        const char* what;
        bool chooseFile;
        bool fileExists;
        bool cancelProgress;
        std::vector<QString> questions;
    };
    // For each case: whether a file is chosen, whether it already exists, whether the progress
    // window is cancelled, and which questions must be asked.
    const std::vector<Case> cases = {
        {"file dialog cancelled", false, false, false, {}},
        {"overwrite declined", true, true, false, {Q("File already exists. Overwrite?\n\n%1")}},
        {"progress window cancelled", true, true, true, {Q("File already exists. Overwrite?\n\n%1")}},
    };
    const QString target = dir_.filePath(Q("report.pdf"));
    for (const Case& c : cases) {
        boxes_.Reset();
        probed_ = false;
        // Each case starts from no target, or from a known earlier content.
        QFile::remove(target);
        if (c.fileExists) WriteFile(target, "earlier report");
        // An empty answer is how this test cancels the file dialog.
        dialogs_.Answer(c.chooseFile ? target : QString());
        // Yes accepts the overwrite so the cancelled-progress case gets as far as the progress
        // window; No declines it at once.
        boxes_.Answer(c.cancelProgress ? MessageResult::Yes : MessageResult::No);
        // The question has the screen to itself.
        bool progressAtQuestion = false;
        // Records whether a progress window existed when the question was shown.
        boxes_.onShow = [&] { progressAtQuestion = ProgressWindow() != nullptr; };
        if (c.cancelProgress)
            WhileBusy([this] {
                QProgressDialog* progress = ProgressWindow();
                ASSERT_NE(progress, nullptr);
                // The progress window's push button is its Cancel.
                QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
            });

        ExportReport(session_, &form_, int(ExportFormat::Pdf));

        std::vector<QString> asked;
        for (const auto& shown : boxes_.Messages()) asked.push_back(shown.text);
        std::vector<QString> questions;
        // `%1` becomes the target's native path, as the question shows it.
        for (const QString& q : c.questions) questions.push_back(q.arg(QDir::toNativeSeparators(target)));
        EXPECT_EQ(asked, questions) << c.what;
        EXPECT_FALSE(progressAtQuestion) << c.what;
        // The probe can run only if the export got as far as working.
        EXPECT_EQ(probed_, c.cancelProgress) << c.what;
        // The earlier content must be untouched, and with no earlier file nothing is written.
        EXPECT_EQ(ReadAll(target), c.fileExists ? QByteArray("earlier report") : QByteArray()) << c.what;
        // No half-written file is left beside it either.
        const QStringList left = c.fileExists ? QStringList{Q("report.pdf")} : QStringList{};
        // The folder holds only the earlier file, or nothing at all.
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), left) << c.what;
        EXPECT_EQ(ProgressWindow(), nullptr) << c.what;
    }
}

// ---- every output's error, once ------------------------------------------------------------

TEST_F(ReportWindowsTest, AFailedOutputShowsItsModesErrorOnce) {
    // The folders on this path do not exist, so every output aimed at it fails.
    const QString unwritable = dir_.filePath(Q("missing/folder/report.pdf"));
    // A printer whose file cannot be written.
    const auto failingPrinter = [&](QPrinter& printer) {
        // A PDF-file printer aimed at the path that cannot be written.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(unwritable);
    };
    struct Case {
        const char* what;
        std::function<void()> run;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"export",
         [&] {
             dialogs_.Answer(unwritable);
             ExportReport(session_, &form_, int(ExportFormat::Pdf));
         },
         "An error has occurred while exporting the active report."},
        {"print",
         [&] {
             answer_ = [&](QDialog& d) {
                 // The print dialog's own printer is redirected, and the dialog is accepted so
                 // printing goes ahead.
                 failingPrinter(*dynamic_cast<QPrintDialog&>(d).printer());
                 return int(QDialog::Accepted);
             };
             PrintReport(session_, &form_);
         },
         "An error has occurred while printing."},
        {"preview",
         [&] {
             answer_ = [&](QDialog& d) {
                 QPrinter printer;
                 failingPrinter(printer);
                 // Rendering is driven through `paintRequested`, as the preview does for its
                 // pages, with a printer that fails.
                 emit dynamic_cast<QPrintPreviewDialog&>(d).paintRequested(&printer);
                 return int(QDialog::Accepted);
             };
             PreviewReport(session_, &form_);
         },
         "An error has occurred during print preview."},
    };
    for (const Case& c : cases) {
        boxes_.Reset();
        c.run();
        // Exactly one box per failure: the error is not repeated and no second message follows it.
        ASSERT_EQ(boxes_.Messages().size(), 1u) << c.what;
        EXPECT_EQ(boxes_.Messages()[0].kind, MessageKind::Error) << c.what;
        EXPECT_EQ(boxes_.LastText(), Q(c.error)) << c.what;
    }
}

// ---- preview and print ---------------------------------------------------------------------

TEST_F(ReportWindowsTest, PreviewShowsEveryPageOfTheOptionsStoredByTheForm) {
    struct Case {
        const char* what;
        ReportOptions options;
        int pages;
    };
    // A full report lays out 5 pages; the summary alone, 1.
    const std::vector<Case> cases = {{"full report", ReportOptions::Full(), 5},
                                     {"summary page only", ReportOptions::SummaryOnly(), 1}};
    for (const Case& c : cases) {
        // Options are stored before each preview, because the preview reads what is stored.
        StoreOptions(c.options);
        probed_ = false;
        const QString pdf = dir_.filePath(Q("preview.pdf"));
        QFile::remove(pdf);
        std::optional<int> previewPages;
        answer_ = [&](QDialog& d) {
            auto* preview = dynamic_cast<QPrintPreviewDialog*>(&d);
            EXPECT_NE(preview, nullptr);
            // A dialog of another type is rejected once the failure is recorded.
            if (!preview) return int(QDialog::Rejected);
            EXPECT_EQ(d.objectName(), Q("ReportPreview"));
            EXPECT_EQ(d.windowTitle(), Q("View Energy Savings Estimation Report"));
            EXPECT_FALSE(WaitShown("WaitLabel01")); // prepared before the window opens
            auto* pages = d.findChild<QPrintPreviewWidget*>();
            // Forces the layout, so `pageCount` reflects the stored options.
            pages->updatePreview();
            previewPages = pages->pageCount();
            // The preview's print button renders through the same signal.
            QPrinter printer;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            emit preview->paintRequested(&printer);
            return int(QDialog::Accepted);
        };
        // The wait label is shown while the report is prepared, and hidden by the time the preview
        // dialog opens.
        WhileBusy([this] { EXPECT_TRUE(WaitShown("WaitLabel01")); });

        PreviewReport(session_, &form_);

        EXPECT_TRUE(probed_) << c.what;
        EXPECT_EQ(previewPages, c.pages) << c.what;
        EXPECT_EQ(PdfPages(pdf), c.pages) << c.what;
        EXPECT_TRUE(boxes_.Messages().empty()) << c.what;
        // Page R2 carries the system data figures; the summary-only case leaves them out.
        if (c.options.Page_R2()) ExpectFigures(pdf); // the system data page is in
    }
}

TEST_F(ReportWindowsTest, PrintGoesToThePrinterChosenInThePrintDialog) {
    struct Case {
        const char* what;
        bool accept;
        // The file is removed before each case, so a cancelled dialog leaves it absent and reads
        // as -1.
        int pages; // -1: nothing printed
    };
    for (const Case& c : {Case{"printed", true, 5}, Case{"print dialog cancelled", false, -1}}) {
        probed_ = false;
        const QString pdf = dir_.filePath(Q("printed.pdf"));
        QFile::remove(pdf);
        answer_ = [&](QDialog& d) {
            auto* print = dynamic_cast<QPrintDialog*>(&d);
            EXPECT_NE(print, nullptr);
            if (!print) return int(QDialog::Rejected);
            EXPECT_EQ(d.objectName(), Q("ReportPrintDialog"));
            EXPECT_EQ(d.windowTitle(), Q("Print Energy Savings Estimation Report"));
            // The whole report is printed: no range to choose.
            EXPECT_FALSE(print->testOption(QAbstractPrintDialog::PrintPageRange));
            // The dialog's printer is redirected to a PDF file, so what was printed can be
            // counted.
            print->printer()->setOutputFormat(QPrinter::PdfFormat);
            print->printer()->setOutputFileName(pdf);
            return int(c.accept ? QDialog::Accepted : QDialog::Rejected);
        };
        // WaitLabel02 must be up while printing and gone afterwards, whether or not the dialog was
        // accepted.
        WhileBusy([this] { EXPECT_TRUE(WaitShown("WaitLabel02")); });

        PrintReport(session_, &form_);

        EXPECT_TRUE(probed_) << c.what;
        EXPECT_FALSE(WaitShown("WaitLabel02")) << c.what;
        EXPECT_EQ(QFile::exists(pdf) ? PdfPages(pdf) : -1, c.pages) << c.what;
        EXPECT_TRUE(boxes_.Messages().empty()) << c.what;
    }
}

// ---- e-mail --------------------------------------------------------------------------------

class EmailReportTest : public ReportWindowsTest {
protected:
    // The running test's name becomes part of the base name, so each test's attachment in the
    // private folder has a name of its own.
    EmailReportTest()
        : baseName_(Q("vantoro-windows-") +
                    Q(::testing::UnitTest::GetInstance()->current_test_info()->name())),
          attachment_(QDir(session_.PrivateFolder()).filePath(baseName_ + Q(".pdf"))) {
        session_.ProjectFileName = dir_.filePath(baseName_ + Q(".KRVLEProj"));
        // Any attachment left from an earlier run is removed, so the existence checks start clean.
        QFile::remove(attachment_);
    }
    ~EmailReportTest() override { QFile::remove(attachment_); }

    template <class T> T* Child(QDialog& d, const char* name) {
        T* child = d.findChild<T*>(Q(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    // The person clicks "Create E-Mail"; the dialog must be closed by it. `status` gets the status
    // text it ended with.
    void ClickCreateMail(QString& status) {
        // The status is read after the click returns, that is, once the whole create-mail path has
        // run.
        answer_ = [this, &status](QDialog& d) {
            d.show();
            QTest::mouseClick(Child<QPushButton>(d, "CreateMail"), Qt::LeftButton);
            status = Child<QLabel>(d, "MAILSTAT")->text();
            // The click must close the dialog itself.
            EXPECT_FALSE(d.isVisible());
            return d.result();
        };
    }

    const QString baseName_;
    const QString attachment_;
};

TEST_F(EmailReportTest, DialogOffersTheCustomersAddressAndClosesWithoutSending) {
    answer_ = [&](QDialog& d) {
        EXPECT_EQ(d.objectName(), Q("TEmailReport"));
        EXPECT_EQ(d.windowTitle(), Q("E-mail Report"));
        EXPECT_EQ(Child<QLineEdit>(d, "Addr")->text(), Q("buyer@example.com"));
        EXPECT_EQ(Child<QLineEdit>(d, "SUBJECT")->text(), Q("Energy Savings Report"));
        EXPECT_TRUE(Child<QPlainTextEdit>(d, "Memo1")->toPlainText().isEmpty());
        // Each caption names its field.
        const std::vector<std::pair<const char*, const char*>> captions = {
            {"To:", "Addr"}, {"Subject:", "SUBJECT"}, {"Message:", "Memo1"}, {"Status:", "MAILSTAT"}};
        for (const auto& [text, field] : captions) {
            const QLabel* caption = nullptr;
            // The last label with the caption's text is the one whose buddy is checked.
            for (const QLabel* label : d.findChildren<QLabel*>())
                if (label->text() == Q(text)) caption = label;
            // A caption that is missing or has no buddy compares as an empty name, so the failure
            // names the caption.
            EXPECT_EQ(caption && caption->buddy() ? caption->buddy()->objectName() : QString(), Q(field))
                << text;
        }
        EXPECT_EQ(Child<QPushButton>(d, "CreateMail")->text(), Q("Create &E-Mail"));
        QPushButton* close = Child<QPushButton>(d, "CloseButton");
        EXPECT_EQ(close->text(), Q("&Close"));

        // The status is blue and starts empty every time the dialog is shown.
        QLabel* status = Child<QLabel>(d, "MAILSTAT");
        EXPECT_EQ(status->palette().color(QPalette::WindowText), QColor(Qt::blue));
        // Setting "OK" and showing the dialog again checks that showing clears the status.
        status->setText(Q("OK"));
        d.show();
        EXPECT_TRUE(status->text().isEmpty());
        // Fixed, and centred on the window that opened it.
        EXPECT_EQ(d.minimumSize(), d.maximumSize());
        const QPoint offset = d.geometry().center() - form_.geometry().center();
        // Up to one pixel of offset allows for rounding when a centre falls between pixels.
        EXPECT_LE(offset.manhattanLength(), 1) << offset.x() << "," << offset.y();

        QTest::mouseClick(close, Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
        return d.result();
    };
    EmailReport(session_, &form_);
    // Closing sends nothing, writes no attachment and shows no box.
    EXPECT_TRUE(desktop_.mails.empty());
    EXPECT_FALSE(QFile::exists(attachment_));
    EXPECT_TRUE(boxes_.Messages().empty());
}

TEST_F(EmailReportTest, CreateMailHandsThePdfToTheMailProgramStepByStep) {
    QStringList seen; // status, button and wait label at each step
    // Builds one line from the status text, the button's state and the form's wait label, for
    // example "Opening mail program... / disabled".
    const auto state = [&](QDialog& d) {
        return Child<QLabel>(d, "MAILSTAT")->text() +
               Q(Child<QPushButton>(d, "CreateMail")->isEnabled() ? " / enabled" : " / disabled") +
               Q(WaitShown("WaitLabel04") ? " / waiting" : "");
    };
    answer_ = [&](QDialog& d) {
        d.show();
        QTest::keyClicks(Child<QPlainTextEdit>(d, "Memo1"), Q("See the attached report."));
        Child<QLineEdit>(d, "Addr")->setText(Q("plant.manager@example.com"));
        // The queued probe runs while the attachment is being prepared, and gives the first line.
        WhileBusy([&] { seen << state(d); });
        // The second line is taken when the mail is handed over; the attachment must already hold
        // all 5 pages at that moment.
        desktop_.onMail = [&] {
            seen << state(d);
            EXPECT_EQ(PdfPages(attachment_), 5);
        };
        QTest::mouseClick(Child<QPushButton>(d, "CreateMail"), Qt::LeftButton);
        // The third line is taken after the click has returned.
        seen << state(d);
        EXPECT_FALSE(d.isVisible());
        return d.result();
    };
    EmailReport(session_, &form_);

    EXPECT_EQ(seen, QStringList({Q("Preparing Attachement... / disabled / waiting"),
                                 Q("Opening mail program... / disabled"), Q("OK / enabled")}));
    ASSERT_EQ(desktop_.mails.size(), 1u);
    EXPECT_EQ(desktop_.mails[0].attachment, attachment_);
    EXPECT_EQ(desktop_.mails[0].address, Q("plant.manager@example.com"));
    EXPECT_EQ(desktop_.mails[0].subject, Q("Energy Savings Report"));
    EXPECT_EQ(desktop_.mails[0].body, Q("See the attached report."));
    EXPECT_TRUE(boxes_.Messages().empty());
    ExpectFigures(attachment_); // left in the private folder until the session ends
}

TEST_F(EmailReportTest, AnAttachmentThatCannotBeWrittenEndsWithTheWarningOnly) {
    // A folder stands in the attachment's place, so the PDF cannot be written there.
    ASSERT_TRUE(QDir().mkpath(attachment_)); // a folder in its place
    QString status;
    ClickCreateMail(status);
    EmailReport(session_, &form_);
    // The folder is removed again, so the fixture's cleanup of the attachment does not meet it.
    QDir().rmdir(attachment_);

    // The status stays at the first step, because the failure stops the rest of the path.
    EXPECT_EQ(status, Q("Preparing Attachement..."));
    EXPECT_FALSE(WaitShown("WaitLabel04"));
    EXPECT_TRUE(desktop_.mails.empty());
    ASSERT_EQ(boxes_.Messages().size(), 1u); // not followed by the e-mail mode's error
    EXPECT_EQ(boxes_.Messages()[0].kind, MessageKind::Warning);
    EXPECT_EQ(boxes_.LastText(), Q("An error occurred during the e-mail / export process.."));
}

TEST_F(EmailReportTest, WithoutAMailProgramTheDialogOffersThePdfsFolderBeforeClosing) {
    // The desktop reports that no mail program took the mail, and Yes accepts the offer to show
    // the folder.
    desktop_.mailResult = {kNoMailProgram};
    boxes_.Answer(MessageResult::Yes);
    QString status;
    ClickCreateMail(status);
    EmailReport(session_, &form_);

    ASSERT_EQ(boxes_.Messages().size(), 1u);
    EXPECT_EQ(boxes_.Messages()[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(boxes_.LastText(), Q("No mail program could take the report. Show the PDF in its folder?"));
    EXPECT_NE(status, Q("OK"));
    // The URL opened is the private folder itself, not the PDF inside it.
    EXPECT_EQ(desktop_.urls, std::vector<QString>{QUrl::fromLocalFile(session_.PrivateFolder()).toString()});
    EXPECT_EQ(PdfPages(attachment_), 5); // kept for the person to attach by hand
}

// ---- Step 5 of the project form ------------------------------------------------------------

// A report that cannot be made says so in a box; the form's "Please wait preparing report...."
// is gone by then, whichever output it was and wherever it stopped.
TEST_F(ReportWindowsTest, TheFormsWaitLabelIsGoneBeforeAFailedReportsBox) {
    // The project form works on the fixture's saved one-fan project.
    session_.ProjectReopened = true;
    ProjectForm project(session_);
    // Showing without a loop makes ShowModal return with the form open, so the test can work on it
    // directly.
    project.RunModal = [](QDialog& d) {
        d.show();
        return 0;
    };
    project.ShowModal();
    auto* steps = project.findChild<QTabWidget*>(Q("PageControl1"));
    steps->setCurrentWidget(project.findChild<QWidget*>(Q("Step5")));
    ASSERT_EQ(steps->currentWidget()->objectName(), Q("Step5"));
    // All three wait labels of the real form are watched in every case.
    const QList<QLabel*> waits = {project.findChild<QLabel*>(Q("WaitLabel01")),
                                  project.findChild<QLabel*>(Q("WaitLabel02")),
                                  project.findChild<QLabel*>(Q("WaitLabel04"))};
    ASSERT_FALSE(waits.contains(nullptr));

    const QString unwritable = dir_.filePath(Q("missing/folder/report.pdf"));
    const QString attachment = QDir(session_.PrivateFolder()).filePath(Q("vantoro-windows-plant.pdf"));
    struct Case {
        const char* what;
        const char* link;
        std::function<void()> arrange;
    };
    // Link names the Step 5 control clicked: Url previews, Link1 prints, Link2 exports and Link3
    // e-mails.
    const std::vector<Case> cases = {
        {"preview without an active project", "Url", [&] { session_.ProjectActive = false; }},
        {"print without an active project", "Link1", [&] { session_.ProjectActive = false; }},
        {"print to a file that cannot be written", "Link1",
         [&] {
             answer_ = [&](QDialog& d) {
                 QPrinter* printer = dynamic_cast<QPrintDialog&>(d).printer();
                 printer->setOutputFormat(QPrinter::PdfFormat);
                 printer->setOutputFileName(unwritable);
                 return int(QDialog::Accepted);
             };
         }},
        {"preview painted to a file that cannot be written", "Url",
         [&] {
             answer_ = [&](QDialog& d) {
                 QPrinter printer;
                 printer.setOutputFormat(QPrinter::PdfFormat);
                 printer.setOutputFileName(unwritable);
                 emit dynamic_cast<QPrintPreviewDialog&>(d).paintRequested(&printer);
                 return int(QDialog::Accepted);
             };
         }},
        {"export to a folder that is not there", "Link2",
         [&] {
             project.findChild<QComboBox*>(Q("ExportSelection"))->setCurrentIndex(int(ExportFormat::Pdf));
             dialogs_.Answer(unwritable);
         }},
        {"e-mail whose attachment cannot be written", "Link3",
         [&] {
             ASSERT_TRUE(QDir().mkpath(attachment)); // a folder in its place
             answer_ = [](QDialog& d) {
                 d.show();
                 QTest::mouseClick(d.findChild<QPushButton*>(Q("CreateMail")), Qt::LeftButton);
                 return d.result();
             };
         }},
    };
    for (const Case& c : cases) {
        boxes_.Reset();
        c.arrange();
        QStringList waitingAtBox;
        // Each box records which wait labels are visible at the moment it is shown.
        boxes_.onShow = [&] {
            for (QLabel* wait : waits)
                if (wait->isVisible()) waitingAtBox << wait->objectName();
        };
        QTest::mouseClick(project.findChild<QPushButton*>(Q(c.link)), Qt::LeftButton);
        EXPECT_FALSE(boxes_.Messages().empty()) << c.what;
        EXPECT_TRUE(waitingAtBox.isEmpty()) << c.what << ": " << waitingAtBox.join(Q(", ")).toStdString();
        for (QLabel* wait : waits) EXPECT_FALSE(wait->isVisible()) << c.what;
        // The session, the answers and the probe are reset for the next case.
        session_.ProjectActive = true;
        answer_ = nullptr;
        boxes_.onShow = nullptr;
    }
    // Removes the folder the e-mail case put in the attachment's place, and clears the modified
    // flag for teardown.
    QDir().rmdir(attachment);
    session_.ProjectModified = false;
}

// ---- Step 5: where an export goes, and a long preview --------------------------------------

// The project form at Step 5 of the one-fan project; its outputs are used through their controls.
class ReportStepOutputs : public ReportWindowsTest {
protected:
    ReportStepOutputs() {
        // As in the test above, the project form opens on the fixture's saved one-fan project.
        session_.ProjectReopened = true;
        project_ = std::make_unique<ProjectForm>(session_);
        // Showing without a loop makes ShowModal return with the form open, so each test can use
        // its controls directly.
        project_->RunModal = [](QDialog& d) {
            d.show();
            return 0;
        };
        project_->ShowModal();
        auto* steps = project_->findChild<QTabWidget*>(Q("PageControl1"));
        steps->setCurrentWidget(project_->findChild<QWidget*>(Q("Step5")));
    }

    // Chooses the format in ExportSelection and clicks "Export Energy Savings Estimation Report".
    void Export(ExportFormat format) {
        auto* formats = project_->findChild<QComboBox*>(Q("ExportSelection"));
        // Starting from index -1 and pressing Down once more than the format's index lands on that
        // format. For index 2, three presses go from -1 to 0, 1 and 2.
        formats->setFocus();
        formats->setCurrentIndex(-1);
        for (int i = 0; i <= int(format); ++i) QTest::keyClick(formats, Qt::Key_Down);
        ASSERT_EQ(formats->currentIndex(), int(format));
        // Link2 starts the export, with the format now current.
        QTest::mouseClick(project_->findChild<QPushButton*>(Q("Link2")), Qt::LeftButton);
    }

    // A fresh folder of the test's own for each case.
    QString Folder(const char* name) {
        // Each case gets a folder under the temporary directory, so the listing shows only what
        // that case wrote.
        const QString folder = dir_.filePath(Q(name));
        EXPECT_TRUE(QDir().mkpath(folder));
        return folder;
    }
    // Lists plain files only, sorted by name as QDir sorts by default, so "plant2" comes before
    // "plant2.pdf".
    static QStringList FilesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files); }
    static QString Native(const QString& folder, const QString& file) {
        return QDir::toNativeSeparators(QDir(folder).filePath(file));
    }

    std::unique_ptr<ProjectForm> project_;
};

TEST_F(ReportStepOutputs, AnExportGetsItsFormatsExtensionAndSaysWhereItWent) {
    struct Case {
        const char* folder;
        ExportFormat format;
        const char* typed;
        QStringList written;
    };
    const QStringList pages = {Q("plant2_1.gif"), Q("plant2_2.gif"), Q("plant2_3.gif"), Q("plant2_4.gif"),
                               Q("plant2_5.gif")};
    // The format's extension is added when the typed name lacks it, including "plant.v2", and is
    // kept in its typed case. Tiff writes ".tif", and Gif writes one file per page, numbered _1 to
    // _5.
    const std::vector<Case> cases = {
        {"pdf", ExportFormat::Pdf, "plant2", {Q("plant2.pdf")}},
        {"upper", ExportFormat::Pdf, "Plant2.PDF", {Q("Plant2.PDF")}},
        {"dotted", ExportFormat::Pdf, "plant.v2", {Q("plant.v2.pdf")}},
        {"htm", ExportFormat::Html, "plant2.htm", {Q("plant2.htm")}},
        {"rtf", ExportFormat::Rtf, "plant2", {Q("plant2.rtf")}},
        {"tiff", ExportFormat::Tiff, "plant2", {Q("plant2.tif")}},
        {"gif", ExportFormat::Gif, "plant2", pages},
    };
    for (const Case& c : cases) {
        boxes_.Reset();
        const QString folder = Folder(c.folder);
        // The typed name is what the save dialog returns.
        dialogs_.Answer(QDir(folder).filePath(Q(c.typed)));

        Export(c.format);

        EXPECT_EQ(FilesIn(folder), c.written) << c.folder;
        ASSERT_EQ(boxes_.Messages().size(), 1u) << c.folder;
        const auto& notice = boxes_.Messages()[0];
        EXPECT_EQ(notice.kind, MessageKind::Information) << c.folder;
        EXPECT_EQ(notice.buttons, MessageButtons::OkShowFolder) << c.folder;
        // A single file is named directly; page files are counted and only the first is named.
        const QString lead = c.written.size() == 1 ? Q("The report was exported to:")
                                                   : Q("The report was exported to 5 page files, the first:");
        EXPECT_EQ(notice.text, lead + Q("\n") + Native(folder, c.written.first())) << c.folder;
        // Nothing is opened on the desktop by the notice on its own.
        EXPECT_TRUE(desktop_.urls.empty()) << c.folder;
    }
}

TEST_F(ReportStepOutputs, TheReplaceQuestionNamesTheFilesAsTheyWillBeWritten) {
    struct Case {
        const char* folder;
        ExportFormat format;
        QStringList existing;
        MessageResult answer;
        QString question; // empty: none asked; "%1" the folder
        QStringList after;
    };
    const QStringList pages = {Q("plant2_1.gif"), Q("plant2_2.gif"), Q("plant2_3.gif"), Q("plant2_4.gif"),
                               Q("plant2_5.gif")};
    // For each case: the files already there, the answer given, the exact question expected, and
    // the files left afterwards.
    const std::vector<Case> cases = {
        {"pdf declined",
         ExportFormat::Pdf,
         {Q("plant2.pdf")},
         MessageResult::No,
         Q("File already exists. Overwrite?\n\n%1plant2.pdf"),
         {Q("plant2.pdf")}},
        // A file of the typed name without extension is not the one written: nothing to ask.
        {"bare name",
         ExportFormat::Pdf,
         {Q("plant2")},
         MessageResult::No,
         {},
         {Q("plant2"), Q("plant2.pdf")}},
        {"one page file declined",
         ExportFormat::Gif,
         {Q("plant2_3.gif")},
         MessageResult::No,
         Q("File already exists. Overwrite?\n\n%1plant2_3.gif"),
         {Q("plant2_3.gif")}},
        {"every page file replaced", ExportFormat::Gif, pages, MessageResult::Yes,
         Q("Files already exist. Overwrite?\n\n%1plant2_1.gif\n%1plant2_2.gif\n%1plant2_3.gif\nand 2 more"),
         pages},
    };
    for (const Case& c : cases) {
        boxes_.Reset();
        const QString folder = Folder(c.folder);
        for (const QString& file : c.existing) WriteFile(QDir(folder).filePath(file), "earlier");
        // The name is always typed without an extension; the question must name the files with the
        // extension they will get.
        dialogs_.Answer(QDir(folder).filePath(Q("plant2")));
        boxes_.Answer(c.answer);

        Export(c.format);

        std::vector<QString> asked;
        for (const auto& shown : boxes_.Messages())
            if (shown.kind == MessageKind::Confirmation) asked.push_back(shown.text);
        // The folder's native path with a trailing separator, placed before each listed file name.
        const QString prefix = QDir::toNativeSeparators(folder + Q("/"));
        EXPECT_EQ(asked, c.question.isEmpty()
                             ? std::vector<QString>{}
                             : std::vector<QString>{QString(c.question).replace(Q("%1"), prefix)})
            << c.folder;
        EXPECT_EQ(FilesIn(folder), c.after) << c.folder;
        const bool replaced = c.answer == MessageResult::Yes;
        // A declined question leaves the earlier content; Yes replaces it.
        for (const QString& file : c.existing)
            EXPECT_EQ(ReadAll(QDir(folder).filePath(file)) == "earlier", !replaced)
                << c.folder << " " << file.toStdString();
    }
}

TEST_F(ReportStepOutputs, ShowInFolderOpensTheFolderNeverTheFile) {
    struct Case {
        const char* what;
        MessageResult answer;
        bool folderOpens;
        bool opened;
        const char* warning;
    };
    const std::vector<Case> cases = {
        {"OK", MessageResult::Ok, true, false, nullptr},
        {"Show in folder", MessageResult::ShowFolder, true, true, nullptr},
        {"no file manager", MessageResult::ShowFolder, false, true, "The folder could not be opened:\n"},
    };
    for (const Case& c : cases) {
        boxes_.Reset();
        desktop_.urls.clear();
        // Decides whether the scripted desktop reports that opening the folder worked.
        desktop_.urlOpens = c.folderOpens;
        const QString folder = Folder(c.what);
        dialogs_.Answer(QDir(folder).filePath(Q("plant2")));
        boxes_.Answer(c.answer);

        Export(ExportFormat::Pdf);

        EXPECT_EQ(FilesIn(folder), QStringList{Q("plant2.pdf")}) << c.what;
        // Only "Show in folder" opens anything, and what it opens is the folder's URL.
        const std::vector<QString> urls =
            c.opened ? std::vector<QString>{QUrl::fromLocalFile(folder).toString()} : std::vector<QString>{};
        EXPECT_EQ(desktop_.urls, urls) << c.what;
        // No program is ever started for the exported file.
        EXPECT_TRUE(desktop_.programs.empty()) << c.what;
        // When the folder cannot be opened, a warning naming it follows the notice as a second
        // box.
        ASSERT_EQ(boxes_.Messages().size(), c.warning ? 2u : 1u) << c.what;
        if (c.warning) {
            EXPECT_EQ(boxes_.Messages()[1].kind, MessageKind::Warning) << c.what;
            EXPECT_EQ(boxes_.LastText(), Q(c.warning) + QDir::toNativeSeparators(folder)) << c.what;
        }
    }
}

// A project of many systems lays out its preview behind a progress window; Cancel stops the
// layout and closes the preview. A quick preview shows no window at all.
TEST_F(ReportStepOutputs, ALongPreviewShowsItsProgressAndCancelStopsIt) {
    // 250 systems, 2 to 250 copied from one fan. The test counts one page plus four per system, so
    // 1 + 250 × 4 = 1001 pages.
    session_.ProjectType = 1;
    session_.Project.SetSystemCount(250);
    for (int k = 2; k <= 250; ++k) ASSERT_TRUE(session_.Project.System(k)->Assign(Fan()));
    const int pageCount = 1 + 250 * 4;

    struct Case {
        const char* what;
        int delay;
        bool cancel;
    };
    // A delay of 0 shows the progress at once. 24 × 3600 × 1000 ms is a whole day, so the quick
    // one-system preview never shows it.
    for (const Case& c : {Case{"progress shown at once, cancelled", 0, true},
                          Case{"never longer than the moment", 24 * 3600 * 1000, false}}) {
        const PreviewProgressDelayScope delay(c.delay);
        // The quick case cuts the project back to one system, which gives 1 + 1 × 4 = 5 pages.
        if (!c.cancel) session_.Project.SetSystemCount(1);
        const int pages = c.cancel ? pageCount : 5;
        boxes_.Reset();
        // What the progress window showed each time the layout let events through.
        struct Seen {
            bool visible;
            QString title, label;
            int value, maximum;
        };
        std::vector<Seen> seen;
        bool probing = true;
        // The probe queues itself again each time it runs, so it keeps running while the layout
        // lets events through, until it finds the progress window or probing stops.
        std::function<void()> probe = [&] {
            if (!probing) return;
            if (auto* progress = project_->findChild<QProgressDialog*>(Q("ReportProgress"))) {
                seen.push_back({progress->isVisible(), progress->windowTitle(), progress->labelText(),
                                progress->value(), progress->maximum()});
                // Cancels on its first sighting and stops, so exactly one sighting is recorded.
                if (c.cancel) {
                    QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
                    probing = false;
                    return;
                }
            }
            QMetaObject::invokeMethod(project_.get(), probe, Qt::QueuedConnection);
        };
        bool closed = false;
        int shownPages = -1;
        answer_ = [&](QDialog& d) {
            // The first probe is queued before `show` lays out the pages, so the layout's own
            // event passes run it.
            QMetaObject::invokeMethod(project_.get(), probe, Qt::QueuedConnection);
            d.show(); // lays out the pages
            // Remaining queued events are handled, and then `probing` is cleared; a probe still
            // queued after that returns without queuing another.
            QCoreApplication::processEvents();
            probing = false;
            shownPages = d.findChild<QPrintPreviewWidget*>()->pageCount();
            closed = !d.isVisible();
            return d.result();
        };

        QTest::mouseClick(project_->findChild<QPushButton*>(Q("Url")), Qt::LeftButton);

        EXPECT_TRUE(boxes_.Messages().empty()) << c.what << ": " << boxes_.LastText().toStdString();
        // The progress window is gone after the preview in both cases.
        EXPECT_EQ(project_->findChild<QProgressDialog*>(Q("ReportProgress")), nullptr) << c.what;
        if (c.cancel) {
            ASSERT_EQ(seen.size(), 1u) << c.what;
            EXPECT_TRUE(seen[0].visible);
            EXPECT_EQ(seen[0].title, Q("View Energy Savings Estimation Report"));
            EXPECT_EQ(seen[0].maximum, pages);
            // Cancelled on its first sighting, the window stands at page 1 of 1001, with the
            // matching label.
            EXPECT_EQ(seen[0].value, 1);
            EXPECT_EQ(seen[0].label, QStringLiteral("Page 1 of %1").arg(pages));
            EXPECT_TRUE(closed) << "the preview closes when its layout is cancelled";
            // A cancelled layout leaves fewer pages than the full count.
            EXPECT_LT(shownPages, pages);
        } else {
            // With the day-long delay, no progress window ever appears, and all 5 pages are shown.
            EXPECT_TRUE(seen.empty()) << c.what;
            EXPECT_FALSE(closed) << c.what;
            EXPECT_EQ(shownPages, pages) << c.what;
        }
    }
}

} // namespace
