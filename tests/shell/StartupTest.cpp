// The start of the program: the command line, what the main window does when it is first shown,
// the first-run question, the update notice and the last-resort error handler.
#include "ShellFixture.h"

#include "editing/ProjectForm.h"
#include "shell/FormulaCalculatorDialog.h"
#include "shell/SplashScreen.h"
#include "shell/Startup.h"

#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>

#include <stdexcept>

namespace {

using Startup = ShellTest;

QTimer* Timer(MainWindow& form, const char* name) {
    return form.findChild<QTimer*>(QString::fromLatin1(name));
}

TEST(StartupArguments, AllWordsMakeOneFileAndSettingsAreTakenOut) {
    struct Case {
        QStringList arguments;
        const char* file;
        const char* settings;
        bool error;
    } cases[] = {
        {{}, "", "", false},
        {{"C:\\My", "Projects\\Boiler", "feed.KRVLEProj"},
         "C:\\My Projects\\Boiler feed.KRVLEProj",
         "",
         false},
        {{"/home/a/x.KRVLEProj"}, "/home/a/x.KRVLEProj", "", false},
        // A file manager passes the path as one word, blanks and all.
        {{"/home/a/My  Projects/Boiler feed.KRVLEProj"},
         "/home/a/My  Projects/Boiler feed.KRVLEProj",
         "",
         false},
        {{"--settings", "/tmp/s.ini", "a", "b"}, "a b", "/tmp/s.ini", false},
        {{"a", "--settings=/tmp/s.ini"}, "a", "/tmp/s.ini", false},
        {{"--settings"}, "", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join('|').toStdString());
        const StartupOptions options = ParseStartupArguments(c.arguments);
        EXPECT_EQ(BuildCommandLineFile(options.FileWords).toStdString(), c.file);
        EXPECT_EQ(options.SettingsPath.toStdString(), c.settings);
        EXPECT_EQ(!options.Error.isEmpty(), c.error);
    }
}

// Start-up builds only the main window and what it needs at once; every other window is built
// when it is first opened, and the same one opens every time after.
TEST_F(Startup, EachWindowIsBuiltWhenFirstOpenedAndThenKept) {
    ShellForms forms(*session);
    MainWindow& main = forms.Form1();
    store->Write(QStringLiteral("PROGRAM"), QStringLiteral("KRVLVNT_32_1"), "0"); // no first-run question
    main.show();
    auto built = [&main] {
        QStringList names;
        for (QDialog* d : main.findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) names << d->objectName();
        names.sort();
        return names;
    };
    EXPECT_EQ(built(), QStringList{"TProxyForm"}); // holds the proxy settings loaded at show

    // Runs the command and gives the modal window it opened, closed again.
    auto open = [&main](const char* command, const std::function<void(QDialog&)>& inside = {}) {
        QPointer<QDialog> shown;
        QTimer::singleShot(0, &main, [&] {
            shown = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!shown) return;
            if (inside) inside(*shown);
            shown->close();
        });
        QAction* action = main.findChild<QAction*>(QString::fromLatin1(command));
        EXPECT_TRUE(action && action->isEnabled()) << command;
        if (action) action->trigger();
        return shown;
    };
    struct Opening {
        const char* command;
        const char* window;
    };
    for (const Opening& o :
         {Opening{"About1", "TAboutBox"}, Opening{"ProgramSetup", "TMultip"}, Opening{"Formular2", "TFm"},
          Opening{"dxBarButton16", "TFm2"}, Opening{"NewProject", "TAppSel2"}}) {
        SCOPED_TRACE(o.command);
        EXPECT_FALSE(built().contains(QString::fromLatin1(o.window)));
        const QPointer<QDialog> first = open(o.command);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->objectName(), o.window);
        EXPECT_EQ(open(o.command), first);
    }
    EXPECT_EQ(&forms.Fm2(), main.findChild<FormulaCalculatorDialog*>(QStringLiteral("TFm2")));
    EXPECT_FALSE(built().contains(QStringLiteral("TFanForm")));

    // The project form comes with the first project, here a file, and shows what was read.
    files.Answer(WriteProject(QStringLiteral("plant.KRVLEProj"), 1, 2, QStringLiteral("Whole plant")));
    QString nameField, statusBar;
    const QPointer<QDialog> projectForm = open("Openfilebutton", [&](QDialog& d) {
        nameField = d.findChild<QLineEdit*>(QStringLiteral("ProjectName"))->text();
        statusBar = main.findChild<QLabel*>(QStringLiteral("StatusPanel1"))->text();
    });
    ASSERT_NE(projectForm, nullptr);
    EXPECT_EQ(projectForm->objectName(), "TFanForm");
    EXPECT_EQ(nameField, "Whole plant");
    EXPECT_EQ(statusBar, "Project Name: Whole plant");
    EXPECT_EQ(static_cast<QDialog*>(&forms.FanForm()), projectForm.data());
    EXPECT_EQ(open("ActiveProject"), projectForm);
    EXPECT_TRUE(messages.Messages().empty()) << messages.LastText().toStdString();
}

TEST_F(Startup, ShowingTheWindowReadsAndWritesTheProgramValues) {
    QDir(dir.path()).mkpath(QStringLiteral("projects"));
    store->Write(QStringLiteral("PROGRAM"), QStringLiteral("PROJECTPATH"), Path(QStringLiteral("projects")));
    store->Write(QStringLiteral("FHIS"), QStringLiteral("H3"), QStringLiteral("/nowhere/c.KRVLEProj"));
    Start();
    EXPECT_EQ(form->windowTitle().toStdString(), "Korvale Vantoro");
    EXPECT_EQ(store->Value(QStringLiteral("PROGRAM"), QStringLiteral("PROGRAMPATH")), dir.path());
    EXPECT_EQ(store->Value(QStringLiteral("PROGRAM"), QStringLiteral("PROGRAMVERSION")).toStdString(),
              "1.00.00");
    EXPECT_EQ(form->OpenFolder(), Path(QStringLiteral("projects")));
    EXPECT_EQ(form->SaveFolder(), Path(QStringLiteral("projects")));
    EXPECT_EQ(session->RecentFiles[2].toStdString(), "/nowhere/c.KRVLEProj");
    // The settings were loaded, which stores them all again.
    EXPECT_TRUE(store->Contains(QStringLiteral("PROGRAM"), QStringLiteral("CS")));
    EXPECT_TRUE(Timer(*form, "SplashTimer")->isActive());
    EXPECT_EQ(PanelText("StatusPanel1"), "Project Name: <No Name>");
    EXPECT_EQ(PanelText("StatusPanel3"), "Not Active");
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(Startup, AProjectFolderThatIsGoneFallsBackToTheDocumentsNotTheProgramFolder) {
    session->Settings.ProgramFolder = Path(QStringLiteral("program"));
    session->Settings.DocumentsFolder = Path(QStringLiteral("Documents"));
    store->Write(QStringLiteral("PROGRAM"), QStringLiteral("PROJECTPATH"), Path(QStringLiteral("gone")));
    Start();
    EXPECT_EQ(form->OpenFolder(), Path(QStringLiteral("Documents")));
    EXPECT_EQ(form->SaveFolder(), Path(QStringLiteral("Documents")));
}

TEST_F(Startup, AFileWordsSplitByBlanksIsOpenedWholeAfterTheFirstRun) {
    QDir(dir.path()).mkpath(QStringLiteral("My Projects"));
    const QString file =
        WriteProject(QStringLiteral("My Projects/Boiler feed.KRVLEProj"), 0, 1, QStringLiteral("Boiler"));
    form->SetCommandLineFile(BuildCommandLineFile(file.split(QLatin1Char(' '))));
    Start(false);
    EXPECT_TRUE(messages.Messages().empty()) << messages.LastText().toStdString();
    EXPECT_TRUE(session->ProjectActive);
    EXPECT_EQ(session->ProjectFileName, file);
    EXPECT_EQ(form->windowTitle().toStdString(), "Korvale Vantoro: Boiler feed.KRVLEProj");
    EXPECT_EQ(PanelText("StatusPanel1"), "Project Name: Boiler");
    EXPECT_TRUE(projectForm->calls.contains(QStringLiteral("ShowModal")));
    // Opened from the command line, not added to the recent files.
    EXPECT_TRUE(session->RecentFiles[0].isEmpty());
    EXPECT_FALSE(Timer(*form, "Timer1")->isActive());
    // No automatic checks chosen: no notice.
    EXPECT_TRUE(Panel("STATUSPANEL4")->isHidden());
}

TEST_F(Startup, AFileThatDoesNotExistIsIgnoredAtStart) {
    form->SetCommandLineFile(Path(QStringLiteral("missing.KRVLEProj")));
    Start(false);
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_FALSE(session->ProjectActive);
    EXPECT_TRUE(projectForm->calls.isEmpty());
}

struct FirstRunCase {
    const char* name;
    QStringList clicks; // in the automatic-updates dialog
    bool automatic;
};
void PrintTo(const FirstRunCase& c, std::ostream* os) {
    *os << c.name;
}

class FirstRun : public ShellTest, public ::testing::WithParamInterface<FirstRunCase> {};

TEST_P(FirstRun, AsksAboutUpdatesInsteadOfOpeningTheFile) {
    const FirstRunCase& c = GetParam();
    const QString file = WriteProject(QStringLiteral("a.KRVLEProj"), 0, 1);
    form->SetCommandLineFile(file);
    store->Write(QStringLiteral("PROGRAM"), QStringLiteral("L50"), QStringLiteral("1"));
    Start(true);
    EXPECT_FALSE(session->ProjectActive);
    EXPECT_TRUE(projectForm->calls.isEmpty());
    ASSERT_TRUE(Timer(*form, "Timer1")->isActive());
    EXPECT_TRUE(shownDialogs.isEmpty());

    person.push_back([&c](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Automatic Updates");
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("SoftwareTitle"))->text().toStdString(),
                  "Korvale Vantoro");
        EXPECT_TRUE(d.findChild<QRadioButton*>(QStringLiteral("R2"))->isChecked());
        Clicks(c.clicks)(d);
    });
    form->Timer1Timer();
    EXPECT_FALSE(Timer(*form, "Timer1")->isActive());
    EXPECT_EQ(shownDialogs, QStringList{"TAutoUpdateSelection"});
    EXPECT_EQ(session->Settings.AutoUpdateCheck, c.automatic);
    EXPECT_EQ(store->Value(QStringLiteral("PROGRAM"), QStringLiteral("L50")), c.automatic ? "1" : "0");
    EXPECT_EQ(store->Value(QStringLiteral("PROGRAM"), QStringLiteral("KRVLVNT_32_1")), "0");
    EXPECT_EQ(session->Setup.L50, c.automatic);
    EXPECT_EQ(Panel("STATUSPANEL4")->isHidden(), !c.automatic);
    EXPECT_EQ(Timer(*form, "CheckUpdateStartTimer")->isActive(), c.automatic);
    if (c.automatic) {
        EXPECT_EQ(PanelText("STATUSPANEL4"), "Checking for updates...");
    }
    EXPECT_FALSE(session->ProjectActive);
}

INSTANTIATE_TEST_SUITE_P(Choices, FirstRun,
                         ::testing::Values(FirstRunCase{"Yes", {"R1", "CloseB"}, true},
                                           FirstRunCase{"No", {"R2", "CloseB"}, false},
                                           FirstRunCase{"ClosedWithoutChoosing", {"CloseB"}, false},
                                           FirstRunCase{"LeftWithEscape", {}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Startup, TheUpdateNoticeFollowsTheSilentCheck) {
    store->Write(QStringLiteral("PROGRAM"), QStringLiteral("L50"), QStringLiteral("1"));
    Start();
    QLabel* notice = Panel("STATUSPANEL4");
    EXPECT_FALSE(notice->isHidden());
    EXPECT_EQ(notice->text().toStdString(), "Checking for updates...");
    ASSERT_TRUE(Timer(*form, "CheckUpdateStartTimer")->isActive());

    // A click while the check waits to start.
    QTest::mouseClick(notice, Qt::LeftButton);
    EXPECT_EQ(Texts(), std::vector<std::string>{"Automatic Update is currently running."});
    EXPECT_TRUE(updates.checks.empty());

    updates.available = true;
    session->Settings.ManualUpdateCheck = true;
    form->CheckUpdateStartTimerTimer();
    EXPECT_EQ(updates.checks, std::vector<bool>{true});
    EXPECT_FALSE(session->Settings.ManualUpdateCheck);
    EXPECT_EQ(notice->text().toStdString(), "Update Available");
    EXPECT_EQ(notice->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(notice->toolTip().toStdString(), "Click here to download update.");
    ASSERT_TRUE(Timer(*form, "FlashTimer")->isActive());
    form->FlashTimerTimer();
    EXPECT_EQ(notice->text().toStdString(), "");
    form->FlashTimerTimer();
    EXPECT_EQ(notice->text().toStdString(), "Update Available");

    // Now the click asks the update check to talk to the person.
    QTest::mouseClick(notice, Qt::LeftButton);
    EXPECT_FALSE(Timer(*form, "FlashTimer")->isActive());
    EXPECT_EQ(updates.checks, (std::vector<bool>{true, false}));
    EXPECT_TRUE(session->Settings.ManualUpdateCheck);

    updates.available = false;
    form->CheckUpdateStartTimerTimer();
    EXPECT_TRUE(notice->isHidden());
}

TEST_F(Startup, TheSplashScreenGoesOnAClickOrWithItsTimer) {
    auto* clicked = new SplashScreen;
    clicked->show();
    QTest::mouseClick(clicked, Qt::LeftButton);
    EXPECT_FALSE(clicked->isVisible());
    delete clicked;

    QPointer<SplashScreen> splash = new SplashScreen;
    EXPECT_EQ(splash->size(), QSize(513, 340));
    splash->show();
    form->SetSplash(splash);
    Start();
    form->SplashTimerTimer();
    EXPECT_FALSE(Timer(*form, "SplashTimer")->isActive());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());
    EXPECT_TRUE(form->isVisible());
}

TEST(FatalErrors, AnEscapedErrorIsShownAndEndsTheProgram) {
    ScriptedMessageService messages;
    int ended = 0;
    const bool result = RunGuarded([]() -> bool { throw std::runtime_error("Division by zero"); }, messages,
                                   [&ended] { ++ended; });
    EXPECT_FALSE(result);
    EXPECT_EQ(ended, 1);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.LastText().toStdString(), "Exception Error: Division by zero Program Aborted!");
    EXPECT_EQ(messages.Messages()[0].kind, MessageKind::Error);

    messages.Reset();
    EXPECT_TRUE(RunGuarded([] { return true; }, messages, [&ended] { ++ended; }));
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(messages.Messages().empty());
}

} // namespace
