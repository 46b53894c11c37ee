// The report options, Run_Report's checks and outputs, and the mail hand-off.
#include "support/ChartTestSession.h"

#include "report/ReportMail.h"
#include "report/ReportOptions.h"
#include "report/ReportRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Owner read, write and execute only; the private folder holding the mail attachment must have
// exactly these bits once masked with kAnyone.
const QFileDevice::Permissions kOwnerAll =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
// The attachment file itself must end up readable and writable by its owner alone, with no execute
// bit.
const QFileDevice::Permissions kOwnerReadWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// Owner, group and others; the "user" bits repeat the owner's on Unix.
const QFileDevice::Permissions kAnyone = kOwnerAll | QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                         QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                         QFileDevice::WriteOther | QFileDevice::ExeOther;

// Unticking both system-data sections is refused: whichever of Page_R2b and Page_R2c is unticked
// second is ticked again, and one Information message explains why.
TEST(ReportOptions, AtLeastOneSectionStaysTicked) {
    struct Case {
        const char* what;
        bool untickSystemDataFirst;
    };
    // Each order gets fresh options and a fresh message service, so the single-message count below
    // belongs to that order alone.
    for (const Case& c : {Case{"system data, then charts", true}, Case{"charts, then system data", false}}) {
        ScriptedMessageService messages;
        ReportOptions o;
        if (c.untickSystemDataFirst) {
            // The first untick goes through silently because the other section is still ticked.
            o.SetPage_R2b(false, messages);
            EXPECT_TRUE(messages.Messages().empty()) << c.what;
            // This would leave no section ticked, so Page_R2b comes back on and the message is
            // shown.
            o.SetPage_R2c(false, messages);
            EXPECT_TRUE(o.Page_R2b()) << c.what; // ticked again
            EXPECT_FALSE(o.Page_R2c()) << c.what;
        } else {
            o.SetPage_R2c(false, messages);
            o.SetPage_R2b(false, messages);
            EXPECT_TRUE(o.Page_R2c()) << c.what;
            EXPECT_FALSE(o.Page_R2b()) << c.what;
        }
        // Exactly one message per order proves the first, allowed untick said nothing.
        ASSERT_EQ(messages.Messages().size(), 1u) << c.what;
        EXPECT_EQ(messages.Messages()[0].kind, MessageKind::Information);
        EXPECT_EQ(messages.LastText(), Q("At least one report section has to be selected."));
    }
}

// Save writes each page flag and graph flag as "1" or "0" into section PRG under keys PR1, PR2,
// PR2B, PR2C and G1 to G6, and Load reads them back into the same choices.
TEST(ReportOptions, StoredInSectionPrg) {
    MemorySettingsStore store;
    SettingsRegistry reg(&store);
    ReportOptions defaults;
    defaults.Load(reg); // nothing stored: the full report with every section and graph
    EXPECT_TRUE(defaults.Page_R2());
    EXPECT_FALSE(defaults.Page_R1());
    EXPECT_TRUE(defaults.Page_R2b() && defaults.Page_R2c());
    EXPECT_EQ(defaults.ChosenGraphs(), (std::vector<int>{1, 2, 3, 4, 5, 6}));

    ScriptedMessageService messages;
    ReportOptions o;
    // Choosing page R1 clears R2, as the stored PR2 of "0" shows, and turns the section ticks off
    // in SectionsEnabled.
    o.ChoosePage_R1();
    o.SetPage_R2b(false, messages);
    o.SetGraph(2, false);
    o.SetGraph(5, false);
    o.Save(reg);
    // Only these keys are checked; graphs 3 and 4 keep their ticks, as ChosenGraphs shows after
    // loading.
    const std::vector<std::pair<const char*, const char*>> stored = {
        {"PR1", "1"}, {"PR2", "0"}, {"PR2B", "0"}, {"PR2C", "1"},
        {"G1", "1"},  {"G2", "0"},  {"G5", "0"},   {"G6", "1"}};
    for (const auto& [name, value] : stored) EXPECT_EQ(store.Value(Q("PRG"), Q(name)), Q(value)) << name;

    ReportOptions back;
    back.Load(reg);
    EXPECT_TRUE(back.Page_R1());
    // With R1 chosen the sections are disabled, yet the R2b tick itself is kept as saved.
    EXPECT_FALSE(back.SectionsEnabled());
    EXPECT_FALSE(back.Page_R2b());
    EXPECT_EQ(back.ChosenGraphs(), (std::vector<int>{1, 3, 4, 6}));
}

// Mapi_Error_Name maps result codes to fixed texts; 20 and 21 share one text, and 7, 27 and the
// negative code all fall back to "UNKNOWN".
TEST(ReportMailErrorName, TextsOfTheResultCodes) {
    const std::vector<std::pair<int, const char*>> cases = {{0, "SUCCESS"},
                                                            {1, "USER_ABORT"},
                                                            {6, "ACCESS DENIED"},
                                                            {7, "UNKNOWN"},
                                                            {11, "ATTACHMENT NOT FOUND"},
                                                            {15, "NO MESSAGES / BAD RECIPIENT"},
                                                            {20, "AMBIGUOUS RECIPIENT"},
                                                            {21, "AMBIGUOUS RECIPIENT"},
                                                            {26, "NO SUPPORTED"},
                                                            {27, "UNKNOWN"},
                                                            {-1, "UNKNOWN"}};
    for (const auto& [code, text] : cases) EXPECT_EQ(Mapi_Error_Name(code), Q(text)) << code;
}

// The windows of the desktop, recorded.
class RecordingWindows : public ReportWindows {
public:
    // Records the address and subject the dialog was opened with and, when createMail is set,
    // calls straight back into run.CreateMail with the body "Hello", collecting each status text
    // in order.
    void ShowEmailDialog(ReportRunner& run, const QString& address, const QString& subject) override {
        dialogAddress = address;
        dialogSubject = subject;
        if (createMail)
            mailCreated =
                run.CreateMail(address, subject, Q("Hello"), [this](const QString& s) { statuses << s; });
    }
    // Sets the title to "Printing..." so a test can see whether Run_Report restores the
    // application title afterwards; printOk decides the result.
    bool PrintDocument(const ReportDocument& document) override {
        printedPages = document.PageCount();
        title = Q("Printing...");
        return printOk;
    }
    bool PreviewDocument(const ReportDocument& document) override {
        previewPages = document.PageCount();
        return true;
    }
    // Each call appends the label with " on" or " off", so tests check that a wait indicator was
    // both shown and hidden, and in which order.
    void ShowWait(const QString& label, bool shown) override {
        waits << (label + (shown ? Q(" on") : Q(" off")));
    }
    QString ApplicationTitle() const override { return title; }
    // Every reset is counted; after a print the title must come back exactly once.
    void SetApplicationTitle(const QString& t) override {
        title = t;
        ++titleResets;
    }

    // The starting title is the one a finished print must restore.
    QString dialogAddress, dialogSubject, title = Q("Korvale Vantoro");
    QStringList statuses, waits;
    bool createMail = true;
    bool mailCreated = false;
    bool printOk = true;
    // -1 marks a document that was never printed or previewed.
    int printedPages = -1, previewPages = -1, titleResets = 0;
};

// A desktop that may have no file manager to open a folder with.
class RefusingDesktop : public ScriptedDesktopService {
public:
    // Records the URL through the base service, then answers urlOpens so a case can have the
    // folder fail to open.
    bool OpenUrl(const QString& url) override {
        ScriptedDesktopService::OpenUrl(url);
        return urlOpens;
    }
    bool urlOpens = true;
};

class ReportRun : public ChartSession {
protected:
    ReportRun() {
        session_.ProjectActive = true;
        session_.SetFileDialogs(&dialogs_);
        session_.SetDesktop(&desktop_);
        session_.ProjectData.Email = Q("buyer@example.com");
    }

    // Always runs with default report options; an exportItem of -1 means no export format was
    // chosen.
    void Run(ReportMode mode, int exportItem = -1) {
        Run_Report(session_, mode, ReportOptions{}, windows_, exportItem);
    }

    ScriptedFileDialogService dialogs_;
    RefusingDesktop desktop_;
    RecordingWindows windows_;
    QTemporaryDir dir_;
};

// Each of the four modes refuses with exactly one message when the project is inactive or has no
// systems, opening no file dialog, printing nothing and showing no e-mail dialog.
TEST_F(ReportRun, NeedsAnActiveProjectWithSystems) {
    struct Case {
        bool active;
        int systems;
        const char* message;
    };
    const std::vector<Case> cases = {
        {false, 1,
         "There is currently no active project, click on New under the File menu to start a project."},
        {true, 0, "Project does not contain any systems."},
    };
    for (const Case& c : cases) {
        for (const ReportMode mode :
             {ReportMode::Email, ReportMode::Export, ReportMode::Print, ReportMode::Preview}) {
            // Cleared on every run so the count of one belongs to that mode and case.
            messages_.Reset();
            session_.ProjectActive = c.active;
            session_.Project.SetSystemCount(c.systems);
            Run(mode, 0);
            ASSERT_EQ(messages_.Messages().size(), 1u) << c.message;
            EXPECT_EQ(messages_.LastText(), Q(c.message));
        }
    }
    // Checked after all eight refused runs together.
    EXPECT_TRUE(dialogs_.Requests().empty());
    EXPECT_EQ(windows_.printedPages, -1);
    EXPECT_TRUE(windows_.dialogAddress.isEmpty());
}

// Without a format the export returns before any message, file dialog or wait indicator.
TEST_F(ReportRun, ExportWithoutAFormatDoesNothing) {
    Run(ReportMode::Export, -1);
    EXPECT_TRUE(messages_.Messages().empty());
    EXPECT_TRUE(dialogs_.Requests().empty());
    EXPECT_TRUE(windows_.waits.isEmpty());
}

// The save dialog proposes the project file's base name with the format's extension, here
// plant.KRVLEProj giving plant.rtf, in the project file's folder; the file is then written at
// whatever path the dialog returns.
TEST_F(ReportRun, ExportProposesTheProjectsNameAndWritesTheChosenFile) {
    session_.ProjectFileName = dir_.filePath(Q("plant.KRVLEProj"));
    const QString target = dir_.filePath(Q("chosen.rtf"));
    dialogs_.Answer(target);
    Run(ReportMode::Export, int(ExportFormat::Rtf));
    ASSERT_EQ(dialogs_.Requests().size(), 1u);
    EXPECT_EQ(dialogs_.Requests()[0].kind, Q("save"));
    EXPECT_EQ(dialogs_.Requests()[0].proposedName, Q("plant.rtf"));
    EXPECT_EQ(dialogs_.Requests()[0].folder, dir_.path());
    EXPECT_TRUE(QFile::exists(target));
    // Where it went, and nothing else.
    ASSERT_EQ(messages_.Messages().size(), 1u);
    EXPECT_EQ(messages_.LastText(), Q("The report was exported to:\n") + QDir::toNativeSeparators(target));

    // A cancelled file dialog writes nothing and says nothing.
    messages_.Reset();
    // An empty answer is a cancelled dialog.
    dialogs_.Answer(QString());
    Run(ReportMode::Export, int(ExportFormat::Pdf));
    EXPECT_TRUE(messages_.Messages().empty());
}

// With no project file name there is no project folder, so the dialog starts in
// Settings.DocumentsFolder.
TEST_F(ReportRun, AnUnsavedProjectsReportIsOfferedTheDocumentsFolder) {
    session_.ProjectFileName.clear();
    session_.Settings.DocumentsFolder = dir_.filePath(Q("Documents"));
    Run(ReportMode::Export, int(ExportFormat::Rtf)); // cancelled
    ASSERT_EQ(dialogs_.Requests().size(), 1u);
    EXPECT_EQ(dialogs_.Requests()[0].folder, dir_.filePath(Q("Documents")));
}

// A target in a folder that does not exist makes the export fail with the export error; a failed
// print gives the print error after five pages went to the printer, hides its wait label and
// restores the title.
TEST_F(ReportRun, AFailedOutputShowsTheModesErrorAndRestoresTheTitle) {
    dialogs_.Answer(dir_.filePath(Q("missing/folder/report.pdf")));
    Run(ReportMode::Export, int(ExportFormat::Pdf));
    EXPECT_EQ(messages_.LastText(), Q("An error has occurred while exporting the active report."));
    EXPECT_EQ(messages_.Messages().back().kind, MessageKind::Error);

    windows_.printOk = false;
    Run(ReportMode::Print);
    EXPECT_EQ(messages_.LastText(), Q("An error has occurred while printing."));
    EXPECT_EQ(windows_.printedPages, 5);
    EXPECT_EQ(windows_.waits, QStringList({Q("WaitLabel02 on"), Q("WaitLabel02 off")}));
    EXPECT_EQ(windows_.title, Q("Korvale Vantoro"));
    // The counter runs from the fixture's start, so the failed export before did not touch the
    // title.
    EXPECT_EQ(windows_.titleResets, 1);

    Run(ReportMode::Preview);
    EXPECT_EQ(windows_.previewPages, 5);
    // Still just the export error and the print error: the preview added no message.
    EXPECT_EQ(messages_.Messages().size(), 2u); // the preview went well
}

// A project never saved attaches "Korvale Energy Project.pdf" from the private folder; the
// statuses run to "OK", and the mail carries the dialog's address and the body given by
// RecordingWindows.
TEST_F(ReportRun, EmailAttachesThePdfOfANeverSavedProject) {
    const QString attachment = QDir(session_.PrivateFolder()).filePath(Q("Korvale Energy Project.pdf"));
    Run(ReportMode::Email);
    EXPECT_EQ(windows_.dialogAddress, Q("buyer@example.com"));
    EXPECT_EQ(windows_.dialogSubject, Q("Energy Savings Report"));
    EXPECT_TRUE(windows_.mailCreated);
    EXPECT_EQ(windows_.statuses,
              QStringList({Q("Preparing Attachement..."), Q("Opening mail program..."), Q("OK")}));
    ASSERT_EQ(desktop_.mails.size(), 1u);
    EXPECT_EQ(desktop_.mails[0].attachment, attachment);
    EXPECT_EQ(desktop_.mails[0].address, Q("buyer@example.com"));
    EXPECT_EQ(desktop_.mails[0].body, Q("Hello"));
    QFile pdf(attachment);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // The first five bytes are the PDF header, so a real PDF was written.
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    EXPECT_TRUE(messages_.Messages().empty());
}

// A symbolic link left in the shared temporary folder under the attachment's name must not be
// followed: the file it points at keeps "keep", and the attachment lives in the private folder
// with owner-only permissions.
TEST_F(ReportRun, TheAttachmentIsWrittenPrivatelyAndNeverThroughAPlantedLink) {
    // A link planted at the name the attachment once had in the shared temporary folder.
    const QString planted = QDir(QDir::tempPath()).filePath(Q("Korvale Energy Project.pdf"));
    const QString target = dir_.filePath(Q("victim.txt"));
    {
        QFile victim(target);
        ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
        victim.write("keep");
    }
    // Making the link can fail on some systems; the test still runs, and only removes the link
    // when it was made.
    const bool linked = QFile::link(target, planted);

    Run(ReportMode::Email);
    ASSERT_EQ(desktop_.mails.size(), 1u);
    const QFileInfo attachment(desktop_.mails[0].attachment);
    // Removed right after the run so a failing assertion below cannot leave the link behind.
    if (linked) QFile::remove(planted);

    QFile victim(target);
    ASSERT_TRUE(victim.open(QIODevice::ReadOnly));
    EXPECT_EQ(victim.readAll(), QByteArray("keep"));
    EXPECT_NE(attachment.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    EXPECT_EQ(attachment.absolutePath(), session_.PrivateFolder());
    // Masking with kAnyone drops any other permission bits before the compare, so only owner,
    // group and other bits count.
    EXPECT_EQ(QFileInfo(attachment.absolutePath()).permissions() & kAnyone, kOwnerAll);
    EXPECT_EQ(attachment.permissions() & kAnyone, kOwnerReadWrite);
}

// When the mail program is missing, CreateMail fails without an "OK" status and asks Yes/No
// whether to show the private folder; Yes opens its file URL, and if that fails an Information
// message ends with the attachment's native path.
TEST_F(ReportRun, WithoutAMailProgramThePersonIsOfferedThePdfsFolder) {
    struct Case {
        const char* what;
        MessageResult answer;
        bool folderOpens;
        bool folderAsked;
        bool pathShown; // when the folder could not be opened
    };
    const std::vector<Case> cases = {{"shown", MessageResult::Yes, true, true, false},
                                     {"declined", MessageResult::No, true, false, false},
                                     {"no file manager", MessageResult::Yes, false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages_.Reset();
        desktop_.urls.clear();
        // The scripted desktop still records the attempted mail, which is why the attachment path
        // is read from mails.back().
        desktop_.mailResult = {kNoMailProgram};
        desktop_.urlOpens = c.folderOpens;
        messages_.Answer(c.answer);
        // A runner is built directly so CreateMail can be called with a local status collector
        // instead of through Run_Report.
        ReportRunner run(session_, ReportOptions{}, windows_);
        QStringList statuses;
        EXPECT_FALSE(run.CreateMail(Q("a@b.c"), Q("s"), Q("b"), [&](const QString& s) { statuses << s; }));
        EXPECT_FALSE(statuses.contains(Q("OK")));
        ASSERT_EQ(messages_.Messages().size(), c.pathShown ? 2u : 1u);
        EXPECT_EQ(messages_.Messages()[0].kind, MessageKind::Confirmation);
        EXPECT_EQ(messages_.Messages()[0].buttons, MessageButtons::YesNo);
        EXPECT_EQ(messages_.Messages()[0].text,
                  Q("No mail program could take the report. Show the PDF in its folder?"));
        const QString attachment = desktop_.mails.back().attachment;
        // The URL opened is that of the folder, not of the PDF itself.
        EXPECT_EQ(desktop_.urls,
                  c.folderAsked
                      ? std::vector<QString>{QUrl::fromLocalFile(session_.PrivateFolder()).toString()}
                      : std::vector<QString>{});
        if (c.pathShown) {
            EXPECT_EQ(messages_.Messages()[1].kind, MessageKind::Information);
            EXPECT_TRUE(messages_.LastText().endsWith(QDir::toNativeSeparators(attachment)));
        }
        EXPECT_TRUE(QFile::exists(attachment)); // still there to be sent by hand
    }
}

// Send_Mapi_Mail shows nothing for codes 0, 1, 3 and -1; codes 11 and 25 give an Error with the
// Mapi_Error_Name text in brackets.
TEST_F(ReportRun, MailResultsAboveThreeAreShownAsErrors) {
    struct Case {
        int code;
        const char* message; // empty: nothing shown
    };
    const std::vector<Case> cases = {{0, ""},
                                     {1, ""},
                                     {3, ""},
                                     {-1, ""},
                                     {11, "Error detected while sending mail [ATTACHMENT NOT FOUND]"},
                                     {25, "Error detected while sending mail [INVALID RECIPIENTS]"}};
    for (const Case& c : cases) {
        messages_.Reset();
        desktop_.mailResult = {c.code};
        Send_Mapi_Mail(session_, Q("Energy Savings Report"), {}, Q("/tmp/r.pdf"), {});
        // An empty expected text has a zero first character, meaning no message is expected.
        if (*c.message) {
            ASSERT_EQ(messages_.Messages().size(), 1u) << c.code;
            EXPECT_EQ(messages_.Messages()[0].kind, MessageKind::Error);
            EXPECT_EQ(messages_.LastText(), Q(c.message));
        } else {
            EXPECT_TRUE(messages_.Messages().empty()) << c.code;
        }
    }
}

// A folder sitting at the attachment's path, vantoro-mail-test.pdf from
// vantoro-mail-test.KRVLEProj in the private folder, blocks the write: the statuses stop after
// preparing, a Warning is shown and no mail is sent.
TEST_F(ReportRun, AnAttachmentThatCannotBeWrittenEndsWithTheWarning) {
    session_.ProjectFileName = Q("/jobs/vantoro-mail-test.KRVLEProj");
    const QDir temp(session_.PrivateFolder());
    ASSERT_TRUE(temp.mkpath(Q("vantoro-mail-test.pdf"))); // a folder where the attachment should go
    ReportRunner run(session_, ReportOptions{}, windows_);
    QStringList statuses;
    EXPECT_FALSE(run.CreateMail(Q("a@b.c"), Q("s"), Q("b"), [&](const QString& s) { statuses << s; }));
    // Removed before the checks so the private folder is left as it was.
    temp.rmdir(Q("vantoro-mail-test.pdf"));
    EXPECT_EQ(statuses, QStringList{Q("Preparing Attachement...")});
    EXPECT_EQ(messages_.LastText(), Q("An error occurred during the e-mail / export process.."));
    EXPECT_EQ(messages_.Messages().back().kind, MessageKind::Warning);
    EXPECT_TRUE(desktop_.mails.empty());
}

// ---- xdg-email -------------------------------------------------------------------------------

TEST(ReportXdgEmail, ArgumentListWithTheAddressLast) {
    // Options come first and the address last; the body "-see attached" still follows --body as
    // its value.
    const std::optional<QStringList> args = XdgEmailArguments(Q("Energy Savings Report"), Q("-see attached"),
                                                              Q("/tmp/plant.pdf"), Q("ann@example.com"));
    ASSERT_TRUE(args);
    EXPECT_EQ(*args,
              QStringList({Q("--utf8"), Q("--subject"), Q("Energy Savings Report"), Q("--body"),
                           Q("-see attached"), Q("--attach"), Q("/tmp/plant.pdf"), Q("ann@example.com")}));
    // With an empty attachment and address, --attach and the address are left out entirely.
    EXPECT_EQ(*XdgEmailArguments(Q("s"), Q("b"), {}, {}),
              QStringList({Q("--utf8"), Q("--subject"), Q("s"), Q("--body"), Q("b")}));
}

// An address starting with a dash, or holding "?", "&", a space or angle brackets, is answered
// with code 25 and xdg-email is never started; apostrophes and plus signs are accepted.
TEST(ReportXdgEmail, AnAddressThatCouldBeAnOptionOrAddHeadersIsRefusedWithoutStarting) {
    ScriptedDesktopService inner;
    std::vector<QStringList> started;
    // The launcher records each argument list and reports exit code 0.
    XdgMailDesktopService mail(inner, [&](const QString&, const QStringList& args) -> std::optional<int> {
        started.push_back(args);
        return 0;
    });
    for (const char* address :
         {"-x@example.com", "--help", "ann@example.com?attach=/etc/passwd", "ann@example.com&cc=x@y.z",
          "ann@example.com bob@example.com", "Ann <ann@example.com>"}) {
        EXPECT_EQ(mail.SendMail(Q("s"), Q("b"), Q("/tmp/r.pdf"), Q(address)).code, 25) << address;
    }
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(mail.SendMail(Q("s"), Q("b"), Q("/tmp/r.pdf"), Q("o'brien+report@mail.example.com")).code, 0);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].last(), Q("o'brien+report@mail.example.com"));
}

// Exit codes of xdg-email map to mail result codes: 0→0, 1→16, 2→11, 3→-1, 4→2, 5→12, and no exit
// code at all gives -1.
TEST(ReportXdgEmail, ExitCodesBecomeMailResults) {
    ScriptedDesktopService inner;
    std::optional<int> exitCode;
    QString program;
    XdgMailDesktopService mail(inner, [&](const QString& p, const QStringList&) {
        program = p;
        return exitCode;
    });
    const std::vector<std::pair<std::optional<int>, int>> cases = {
        {0, 0}, {1, 16}, {2, 11}, {3, -1}, {4, 2}, {5, 12}, {std::nullopt, -1}};
    for (const auto& [exit, code] : cases) {
        exitCode = exit;
        // value_or(-99) only labels the failing case in the output.
        EXPECT_EQ(mail.SendMail(Q("s"), Q("b"), {}, Q("ann@example.com")).code, code) << exit.value_or(-99);
    }
    EXPECT_EQ(program, Q("xdg-email"));
    // Everything else goes to the desktop underneath.
    mail.OpenUrl(Q("https://example.com"));
    mail.Beep();
    EXPECT_EQ(inner.urls, std::vector<QString>{Q("https://example.com")});
    EXPECT_EQ(inner.beeps, 1);
}

} // namespace
