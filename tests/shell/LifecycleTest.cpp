// The life of the active project in the main window: new, active project, open, save, save as,
// close, recent files and exit.
#include "ShellFixture.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>

namespace {

// Information box that Save and Save As show when no project is active. The refused-type test also
// expects it from the save that follows a refused open.
const std::string kNoProjectActive =
    "There is currently no project active. Start a new project by clicking on the \"New Project\" button.";
// Shown before anything is written when the chosen name ends in another extension. It always comes
// before the replace question or "Project Saved!", so scripts queue an Ok for it first.
const std::string kExtensionWarning =
    "The Extension specified does not match the program's file extension, the program will automatically "
    "update the specified extension to the correct extension.";
// Warning text when an opened file reads but holds a project type the program does not take.
// Neither the project form, the recent files nor the caption change after it.
const std::string kInvalidInformation = "The file you are trying to open does not contain valid information";

using Lifecycle = ShellTest;

// ---- Status bar ------------------------------------------------------------------------------

struct PanelCase {
    // Used by PrintTo and as the instance name in the suite below, so it must be a valid test name
    // with no spaces.
    const char* name;
    bool active;
    // ProjectType as the cases use it: 0 shows Single, 1 shows Multi, and -1 falls to <Not
    // Defined>.
    int type;
    // Length of the generated name; 32 letters are shown whole, any longer name is cut to 32 plus
    // "...".
    int nameLength;
    const char* panel1; // with the name written as letters a, b, c, ...
    const char* panel2;
    const char* panel3;
};
// Lets failure output print the case by its name instead of dumping the struct's raw bytes.
void PrintTo(const PanelCase& c, std::ostream* os) {
    *os << c.name;
}

// Each case gets a fresh ShellTest fixture, so the session fields set below start from its
// defaults.
class StatusPanels : public ShellTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(StatusPanels, ShowNameTypeAndState) {
    const PanelCase& c = GetParam();
    QString name;
    // Letters repeat after z, so 33 letters give a to z then abcdefg; the expected panel keeps the
    // first 32, "a…zabcdef", and appends "...".
    for (int i = 0; i < c.nameLength; ++i) name += QChar('a' + i % 26);
    // The fields are set straight on the session, with no command run; Update_Status_Panels must
    // read them afresh to produce the texts below.
    session->ProjectActive = c.active;
    session->ProjectType = c.type;
    session->ProjectData.ProjectName = name;
    form->Update_Status_Panels();
    EXPECT_EQ(PanelText("StatusPanel1"), c.panel1);
    EXPECT_EQ(PanelText("StatusPanel2"), c.panel2);
    EXPECT_EQ(PanelText("StatusPanel3"), c.panel3);
    // The state panel's text colour tracks the active flag alone: red while active, black
    // otherwise, whatever the type or name.
    EXPECT_EQ(Panel("StatusPanel3")->palette().color(QPalette::WindowText),
              c.active ? QColor(Qt::red) : QColor(Qt::black));
}

// InactiveShowsNoName shows name and type are hidden while inactive even when set. OtherType shows
// an active project with an unknown type still reads "Active".
INSTANTIATE_TEST_SUITE_P(
    Cases, StatusPanels,
    ::testing::Values(PanelCase{"NoProject", false, 0, 0, "Project Name: <No Name>",
                                "Project Type: <Not Defined>", "Not Active"},
                      PanelCase{"InactiveShowsNoName", false, 1, 3, "Project Name: <No Name>",
                                "Project Type: <Not Defined>", "Not Active"},
                      PanelCase{"Single", true, 0, 32, "Project Name: abcdefghijklmnopqrstuvwxyzabcdef",
                                "Project Type: Single System Project", "Active"},
                      PanelCase{"MultiCutAfter32", true, 1, 33,
                                "Project Name: abcdefghijklmnopqrstuvwxyzabcdef...",
                                "Project Type: Multi System Project", "Active"},
                      PanelCase{"FortyCharacters", true, 1, 40,
                                "Project Name: abcdefghijklmnopqrstuvwxyzabcdef...",
                                "Project Type: Multi System Project", "Active"},
                      PanelCase{"OtherType", true, -1, 0, "Project Name: <No Name>",
                                "Project Type: <Not Defined>", "Active"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- New and Active Project ------------------------------------------------------------------

TEST_F(Lifecycle, NewProjectStartsWhatTheSelectionDialogStarted) {
    Start();
    // Leftovers of an earlier project (name, three systems, file and caption) that a new project
    // is expected to clear.
    session->ProjectData.ProjectName = QStringLiteral("Old name");
    session->Project.SetSystemCount(3);
    session->ProjectFileName = Path(QStringLiteral("old.KRVLEProj"));
    form->setWindowTitle(QStringLiteral("Korvale Vantoro: old.KRVLEProj"));
    // Script for the selection dialog: index 1 in its system list, then BitBtn1, which the panel
    // below shows as the single-system choice.
    person.push_back([](QDialog& d) {
        auto* app = static_cast<ApplicationSelectionDialog&>(d).SystemSelect();
        app->setCurrentIndex(1);
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    });
    Trigger("NewProject");

    // Only the selection dialog appears; a new project asks no save question because nothing was
    // marked modified.
    EXPECT_EQ(shownDialogs, QStringList{QStringLiteral("TAppSel2")});
    EXPECT_TRUE(session->ProjectActive);
    EXPECT_FALSE(session->ProjectReopened);
    EXPECT_FALSE(session->ProjectModified);
    // The combo index lands in NewProjectApplication, while the button pressed decides
    // ProjectType; the two are separate choices.
    EXPECT_EQ(session->ProjectType, 0);
    EXPECT_EQ(session->NewProjectApplication, 1);
    // Three systems from before drop to 0.
    EXPECT_EQ(session->SystemCount(), 0);
    EXPECT_TRUE(session->ProjectFileName.isEmpty());
    EXPECT_EQ(form->windowTitle().toStdString(), "Korvale Vantoro");
    // The form is cleared before it is shown modal, so the new project opens on empty fields.
    EXPECT_EQ(projectForm->calls, (QStringList{"ClearInfoClick", "ShowModal"}));
    EXPECT_EQ(PanelText("StatusPanel1"), "Project Name: <No Name>");
    EXPECT_EQ(PanelText("StatusPanel2"), "Project Type: Single System Project");
    EXPECT_EQ(PanelText("StatusPanel3"), "Active");
}

TEST_F(Lifecycle, CancellingTheSelectionStartsNothingEvenWithAStalePendingFlag) {
    Start();
    // An active multi-system project is in place, so the cancel below is seen to end it.
    StartProject(1);
    projectForm->calls.clear();
    // A leftover true flag must not make the command start a project when the dialog is cancelled.
    session->NewProjectPending = true;
    person.push_back(Clicks({QStringLiteral("ESCCANCEL")}));
    Trigger("NewProject");
    // Cancelling still ends the earlier project: it is no longer active although nothing new
    // began.
    EXPECT_FALSE(session->ProjectActive);
    EXPECT_TRUE(projectForm->calls.isEmpty());
    // The status bar is not refreshed on this path.
    EXPECT_EQ(PanelText("StatusPanel3"), "Active");
}

TEST_F(Lifecycle, ActiveProjectReentersTheProjectOrOffersANewOne) {
    Start();
    // The queued reply answers the next message box; Cancel here must show no dialog afterwards.
    messages.Answer(MessageResult::Cancel);
    Trigger("ActiveProject");
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].kind, MessageKind::Confirmation);
    EXPECT_EQ(messages.Messages()[0].buttons, MessageButtons::YesCancel);
    EXPECT_EQ(Texts()[0], "There is currently no project active. Would you like to start a new project?");
    EXPECT_TRUE(shownDialogs.isEmpty());

    // Yes starts a new project; a click on the state panel is the same command.
    messages.Answer(MessageResult::Yes);
    // BitBtn2 in the selection dialog starts a multi-system project, as ProjectType 1 below
    // confirms.
    person.push_back(Clicks({QStringLiteral("BitBtn2")}));
    // A click on the state panel runs the same command as ActiveProject and meets the same Yes
    // answer.
    QTest::mouseClick(Panel("StatusPanel3"), Qt::LeftButton);
    EXPECT_TRUE(session->ProjectActive);
    EXPECT_EQ(session->ProjectType, 1);

    // Once a project is active the command asks nothing: the message count stays at the two boxes
    // already shown, and only ShowModal is called.
    projectForm->calls.clear();
    Trigger("ActiveProject");
    EXPECT_TRUE(session->ProjectReopened);
    EXPECT_EQ(projectForm->calls, QStringList{"ShowModal"});
    EXPECT_EQ(messages.Messages().size(), 2u);
}

// ---- Save and Save As ------------------------------------------------------------------------

struct SaveAsCase {
    const char* name;
    const char* chosen; // relative to the test folder
    // The file that must exist afterwards, relative to the test folder; it is the sole file there
    // or in a.b.
    const char* written;
    // Whether the extension warning precedes "Project Saved!".
    bool warned;
};
void PrintTo(const SaveAsCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveAsNames : public ShellTest, public ::testing::WithParamInterface<SaveAsCase> {};

TEST_P(SaveAsNames, AlwaysWriteTheProgramsExtension) {
    const SaveAsCase& c = GetParam();
    // Folder with a dot in its name, for the case whose chosen path runs through it.
    QDir(dir.path()).mkpath(QStringLiteral("a.b"));
    Start();
    StartProject(0);
    // Marked modified so the save can be seen to clear the flag.
    session->ProjectModified = true;
    // Drops earlier boxes so Texts() holds only this save's messages.
    messages.Reset();
    // The path the save dialog will return, before the extension is set.
    files.Answer(Path(QString::fromLatin1(c.chosen)));
    Trigger("SaveAs");

    const QString written = Path(QString::fromLatin1(c.written));
    std::vector<std::string> expected;
    if (c.warned) expected.push_back(kExtensionWarning);
    expected.push_back("Project Saved!");
    EXPECT_EQ(Texts(), expected);
    EXPECT_TRUE(QFileInfo(written).isFile());
    // One file across the test folder and a.b means the chosen name itself was never written
    // beside the corrected one.
    EXPECT_EQ(
        QDir(dir.path()).entryList(QDir::Files).size() + QDir(Path("a.b")).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(session->ProjectFileName, written);
    EXPECT_FALSE(session->ProjectModified);
    // The saved file heads the recent files in memory and in the store's FHIS/H1.
    EXPECT_EQ(session->RecentFiles[0], written);
    EXPECT_EQ(store->Value(QStringLiteral("FHIS"), QStringLiteral("H1")), written);
    // The folder of the written file becomes the folder later save dialogs open in.
    EXPECT_EQ(form->SaveFolder(), QFileInfo(written).absolutePath());
    // Save As leaves the caption alone.
    EXPECT_EQ(form->windowTitle().toStdString(), "Korvale Vantoro");
}

// OnlyTheLastExtensionCounts turns "my.plant.txt" into "my.plant.KRVLEProj"; the lower and upper
// case spellings get no warning but are written with the program's spelling.
INSTANTIATE_TEST_SUITE_P(
    Names, SaveAsNames,
    ::testing::Values(SaveAsCase{"OtherExtensionIsReplaced", "plant.txt", "plant.KRVLEProj", true},
                      SaveAsCase{"OnlyTheLastExtensionCounts", "my.plant.txt", "my.plant.KRVLEProj", true},
                      SaveAsCase{"NoExtensionIsAdded", "plant", "plant.KRVLEProj", false},
                      SaveAsCase{"AnyLetterCaseIsWrittenAsSpelled", "plant.krvleproj", "plant.KRVLEProj",
                                 false},
                      SaveAsCase{"UpperCase", "plant.KRVLEPROJ", "plant.KRVLEProj", false},
                      SaveAsCase{"DotInTheFolderIsNoExtension", "a.b/plant", "a.b/plant.KRVLEProj", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lifecycle, SaveAsAsksTheDialogWithTheProgramsFilterAndProposedName) {
    Start();
    StartProject(0);
    // No answer is queued, so this first dialog returns nothing and nothing is saved.
    Trigger("SaveAs"); // cancelled
    session->ProjectFileName = Path(QStringLiteral("pump.station.KRVLEProj"));
    Trigger("SaveAs");
    ASSERT_EQ(files.Requests().size(), 2u);
    const auto& first = files.Requests()[0];
    EXPECT_EQ(first.kind.toStdString(), "save");
    EXPECT_EQ(first.title.toStdString(), "Save Korvale Energy File");
    EXPECT_EQ(first.filter.toStdString(), "Korvale Energy File Files (*.KRVLEProj)");
    // With no file yet, the dialog proposes a fixed default name.
    EXPECT_EQ(first.proposedName.toStdString(), "Korvale Energy Project");
    EXPECT_EQ(first.folder, dir.path());
    // Only the last extension is removed from the project's file: "pump.station.KRVLEProj"
    // proposes "pump.station".
    EXPECT_EQ(files.Requests()[1].proposedName.toStdString(), "pump.station");
    // Two cancelled dialogs show no message box at all.
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(Lifecycle, SaveAsOverAnExistingFileOnlyWhenTheAnswerIsYes) {
    Start();
    StartProject(0);
    const QString existing = Path(QStringLiteral("plant.KRVLEProj"));
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    // The question carries the path in native separators and a carriage return between its two
    // sentences.
    const std::string question =
        QDir::toNativeSeparators(existing).toStdString() + " already exists!\rDo you want to replace it";

    // "plant.txt" becomes "plant.KRVLEProj", the existing file, so the warning (Ok) comes before
    // the replace question (No).
    files.Answer(Path(QStringLiteral("plant.txt")));
    messages.Answer(MessageResult::Ok);
    messages.Answer(MessageResult::No);
    Trigger("SaveAs");
    EXPECT_EQ(Texts(), (std::vector<std::string>{kExtensionWarning, question}));
    EXPECT_EQ(messages.Messages()[1].kind, MessageKind::Warning);
    EXPECT_EQ(messages.Messages()[1].buttons, MessageButtons::YesNo);
    QFile kept(existing);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // No keeps the old contents byte for byte.
    EXPECT_EQ(kept.readAll(), QByteArray("keep"));
    kept.close();
    // A declined replace sets no project file and adds no recent file.
    EXPECT_TRUE(session->ProjectFileName.isEmpty());
    EXPECT_TRUE(session->RecentFiles[0].isEmpty());

    messages.Reset();
    // The existing name is picked directly; its extension already matches, so only the question is
    // asked.
    files.Answer(existing);
    messages.Answer(MessageResult::Yes);
    Trigger("SaveAs");
    EXPECT_EQ(Texts(), (std::vector<std::string>{question, "Project Saved!"}));
    EXPECT_EQ(session->ProjectFileName, existing);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // Yes overwrote the old contents.
    EXPECT_NE(kept.readAll(), QByteArray("keep"));
}

// An existing file whose extension differs from the program's only in letter case is the file the
// person means: Save As asks about it and writes it, never a sibling beside it.
struct SaveAsExistingCase {
    const char* name;
    // Files created with the text "keep" before the save, so any overwrite shows.
    QStringList existing;
    const char* chosen;
    // Reply to the replace question.
    MessageResult answer;
    // Must equal one of the existing names; the question names this file.
    const char* target; // the file asked about; written on Yes
    bool warned;
};
void PrintTo(const SaveAsExistingCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveAsOverExisting : public ShellTest, public ::testing::WithParamInterface<SaveAsExistingCase> {};

TEST_P(SaveAsOverExisting, AsksAboutThePersonsFileAndWritesIt) {
    const SaveAsExistingCase& c = GetParam();
    {
        QFile probe(Path(QStringLiteral("probe")));
        ASSERT_TRUE(probe.open(QIODevice::WriteOnly));
    }
    // The probe was made in lower case; if the upper case name also exists the file system ignores
    // case, and these cases need distinct names.
    if (QFileInfo::exists(Path(QStringLiteral("PROBE"))))
        GTEST_SKIP() << "letter case is not told apart here";
    // Removed so the folder listing below holds only the files the case made.
    QFile::remove(Path(QStringLiteral("probe")));
    for (const QString& name : c.existing) {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    Start();
    StartProject(0);
    messages.Reset();
    files.Answer(Path(QString::fromLatin1(c.chosen)));
    // The warning's Ok is queued only when the warning is expected, so the replace answer meets
    // the replace question.
    if (c.warned) messages.Answer(MessageResult::Ok);
    messages.Answer(c.answer);
    Trigger("SaveAs");

    const QString target = Path(QString::fromLatin1(c.target));
    const bool written = c.answer == MessageResult::Yes;
    std::vector<std::string> expected;
    if (c.warned) expected.push_back(kExtensionWarning);
    expected.push_back(QDir::toNativeSeparators(target).toStdString() +
                       " already exists!\rDo you want to replace it");
    if (written) expected.push_back("Project Saved!");
    EXPECT_EQ(Texts(), expected);
    // After sorting, the folder lists exactly the names created before, so no sibling with the
    // program's spelling appeared.
    QStringList files = QDir(dir.path()).entryList(QDir::Files);
    QStringList before = c.existing;
    files.sort();
    before.sort();
    EXPECT_EQ(files, before);
    for (const QString& name : c.existing) {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Each file still reads "keep" unless it is the target and the answer was Yes.
        EXPECT_EQ(f.readAll() == "keep", !written || Path(name) != target) << name.toStdString();
    }
    EXPECT_EQ(session->ProjectFileName, written ? target : QString());
    EXPECT_EQ(session->RecentFiles[0], written ? target : QString());
}

// ThePersonsSpellingFirst and ThenTheProgramsSpelling fix the order among several case variants:
// the exact chosen spelling wins, then the program's. NameWithoutExtension and ProgramsSpelling
// with only "plant.krvleproj" both land on it.
INSTANTIATE_TEST_SUITE_P(Names, SaveAsOverExisting,
                         ::testing::Values(SaveAsExistingCase{"ChosenFile",
                                                              {"plant.krvleproj"},
                                                              "plant.krvleproj",
                                                              MessageResult::Yes,
                                                              "plant.krvleproj",
                                                              false},
                                           SaveAsExistingCase{"ChosenFileKeptOnNo",
                                                              {"plant.krvleproj"},
                                                              "plant.krvleproj",
                                                              MessageResult::No,
                                                              "plant.krvleproj",
                                                              false},
                                           SaveAsExistingCase{"NameWithoutExtension",
                                                              {"plant.krvleproj"},
                                                              "plant",
                                                              MessageResult::Yes,
                                                              "plant.krvleproj",
                                                              false},
                                           SaveAsExistingCase{"ProgramsSpelling",
                                                              {"plant.krvleproj"},
                                                              "plant.KRVLEProj",
                                                              MessageResult::Yes,
                                                              "plant.krvleproj",
                                                              false},
                                           SaveAsExistingCase{"OtherExtension",
                                                              {"plant.KRVLEPROJ"},
                                                              "plant.txt",
                                                              MessageResult::No,
                                                              "plant.KRVLEPROJ",
                                                              true},
                                           SaveAsExistingCase{"ThePersonsSpellingFirst",
                                                              {"plant.krvleproj", "plant.KrvleProj"},
                                                              "plant.KrvleProj",
                                                              MessageResult::Yes,
                                                              "plant.KrvleProj",
                                                              false},
                                           SaveAsExistingCase{"ThenTheProgramsSpelling",
                                                              {"plant.krvleproj", "plant.KRVLEProj"},
                                                              "plant",
                                                              MessageResult::Yes,
                                                              "plant.KRVLEProj",
                                                              false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same name in other letters is another project.
TEST_F(Lifecycle, SaveAsBesideANameInOtherLettersWritesANewFile) {
    // A file whose name differs only in the first letter's case.
    const QString other = Path(QStringLiteral("Plant.KRVLEProj"));
    {
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // On a file system that ignores case the check name already exists, so the case cannot be set
    // up.
    if (QFileInfo::exists(Path(QStringLiteral("plant.KRVLEProj"))))
        GTEST_SKIP() << "letter case is not told apart here";
    Start();
    StartProject(0);
    messages.Reset();
    // "plant" becomes "plant.KRVLEProj", which differs from "Plant.KRVLEProj" before the
    // extension, so no question is asked.
    files.Answer(Path(QStringLiteral("plant")));
    Trigger("SaveAs");
    EXPECT_EQ(Texts(), std::vector<std::string>{"Project Saved!"});
    EXPECT_EQ(session->ProjectFileName, Path(QStringLiteral("plant.KRVLEProj")));
    // The other file was created empty and stays so.
    EXPECT_EQ(QFileInfo(other).size(), 0);
}

struct RefusedCase {
    const char* name;
    bool active;
    int type;
    // Count given to SetSystemCount before each command.
    int systems;
    const char* text; // the box, or "" when the save goes on to the dialog
    // Kind of the refusal box; unused when text is empty.
    MessageKind kind;
};
void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveRefused : public ShellTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(SaveRefused, SaveAndSaveAsCheckTheProjectFirst) {
    const RefusedCase& c = GetParam();
    Start();
    // Both commands pass the same checks, run one after the other on the same fixture.
    for (const char* command : {"btnSave", "SaveAs"}) {
        SCOPED_TRACE(command);
        messages.Reset();
        // Earlier requests from the first command are counted out, so each command's own dialog
        // request is measured.
        const size_t asked = files.Requests().size();
        // The state is set again each time because the first command may have changed it.
        session->ProjectActive = c.active;
        session->ProjectType = c.type;
        session->Project.SetSystemCount(c.systems);
        Trigger(command);
        // A non-empty text means the command must stop with that box and an Ok button.
        if (*c.text) {
            ASSERT_EQ(messages.Messages().size(), 1u);
            EXPECT_EQ(messages.LastText().toStdString(), c.text);
            EXPECT_EQ(messages.Messages()[0].kind, c.kind);
            EXPECT_EQ(messages.Messages()[0].buttons, MessageButtons::Ok);
            EXPECT_EQ(files.Requests().size(), asked);
        } else {
            EXPECT_TRUE(messages.Messages().empty());
            // With no project file, Save as well as Save As goes to the save dialog, which is left
            // unanswered.
            EXPECT_EQ(files.Requests().size(), asked + 1);
        }
    }
}

// Only a multi-system project with no systems is refused for its content; a single-system project
// with none is still saved, and the refusal is a Confirmation box with only Ok.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveRefused,
    ::testing::Values(RefusedCase{"NoProject", false, 0, 1, kNoProjectActive.c_str(),
                                  MessageKind::Information},
                      RefusedCase{"MultiWithoutSystems", true, 1, 0,
                                  "This project does not contain any systems!", MessageKind::Confirmation},
                      RefusedCase{"SingleWithoutSystemIsSaved", true, 0, 0, "", MessageKind::Information},
                      RefusedCase{"MultiWithASystem", true, 1, 1, "", MessageKind::Information}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lifecycle, SaveWritesToTheProjectsFileWithoutTouchingTheRecentFiles) {
    Start();
    StartProject(1);
    session->Project.SetSystemCount(2);
    // Both systems get data so the read-back below has content to check.
    FillSystem(*session, 1);
    FillSystem(*session, 2);
    session->ProjectData.ProjectName = QStringLiteral("Cooling water");
    QDir(dir.path()).mkpath(QStringLiteral("saved"));
    const QString file = Path(QStringLiteral("saved/water.KRVLEProj"));
    session->ProjectFileName = file;
    session->ProjectModified = true;
    Trigger("btnSave");
    EXPECT_EQ(Texts(), std::vector<std::string>{"Project Saved!"});
    EXPECT_FALSE(session->ProjectModified);
    // The project has a file, so Save asks no dialog.
    EXPECT_TRUE(files.Requests().empty());
    // Unlike Save As, Save adds nothing to the recent files.
    EXPECT_TRUE(session->RecentFiles[0].isEmpty());
    // Save updates the open folder, not only the save folder, to the file's folder.
    EXPECT_EQ(form->OpenFolder(), Path(QStringLiteral("saved")));

    // What was written reads back.
    ScriptedMessageService quiet;
    // A separate session with its own memory store and quiet messages reads the file, so nothing
    // of the writer's state helps.
    Session reader(std::make_unique<MemorySettingsStore>(), &quiet);
    ASSERT_TRUE(ReadProjectFile(reader, file, ReadMode::Load).ok);
    EXPECT_EQ(reader.LoadedProjectInfo.ProjectName.toStdString(), "Cooling water");
    EXPECT_EQ(reader.LoadedProjectInfo.ProjectType, 1);
    EXPECT_EQ(reader.SystemCount(), 2);
}

// ---- Asking before a project is left ---------------------------------------------------------

struct LeaveCase {
    const char* name;
    // Object name of the command triggered.
    const char* command;
    // Reply to "Save active project?".
    MessageResult answer;
    bool saveAsCancelled; // the project has no file: Yes leads to the Save As dialog
    // Whether the command carried on past the question.
    bool goesOn;
};
void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.name;
}

class LeavingAModifiedProject : public ShellTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingAModifiedProject, AsksToSaveAndGoesOnUnlessCancelled) {
    const LeaveCase& c = GetParam();
    Start();
    StartProject(0);
    session->ProjectData.ProjectName = QStringLiteral("Boiler feed");
    const QString file = Path(QStringLiteral("boiler.KRVLEProj"));
    // With no file, Yes leads to the save dialog; nothing is queued for it, so it is cancelled.
    if (!c.saveAsCancelled) session->ProjectFileName = file;
    session->ProjectModified = true;
    messages.Reset();
    projectForm->calls.clear();
    shownDialogs.clear();

    messages.Answer(c.answer);
    // Only NewProject shows the selection dialog; this click cancels it so the command ends there.
    person.push_back(Clicks({QStringLiteral("ESCCANCEL")})); // New: the selection is then cancelled
    Trigger(c.command);

    ASSERT_FALSE(messages.Messages().empty());
    EXPECT_EQ(messages.Messages()[0].text.toStdString(), "Save active project?");
    EXPECT_EQ(messages.Messages()[0].kind, MessageKind::Confirmation);
    EXPECT_EQ(messages.Messages()[0].buttons, MessageButtons::YesNoCancel);
    // The file is written only on Yes with a file already set.
    const bool saved = c.answer == MessageResult::Yes && !c.saveAsCancelled;
    EXPECT_EQ(QFileInfo(file).isFile(), saved);
    const bool askedForName = c.answer == MessageResult::Yes && c.saveAsCancelled;
    // An Open that goes on asks the open dialog once, which also goes unanswered.
    const bool askedForFile = c.goesOn && std::string(c.command) == "Openfilebutton";
    ASSERT_EQ(files.Requests().size(), size_t(askedForName) + size_t(askedForFile));
    if (askedForName) {
        EXPECT_EQ(files.Requests()[0].kind.toStdString(), "save");
    }
    // Every command that goes on leaves no project active: Close by itself, New and Open because
    // their dialogs are cancelled.
    if (c.goesOn) {
        EXPECT_FALSE(session->ProjectActive);
    } else {
        // Staying keeps the project active, still modified, and shows no dialog.
        EXPECT_TRUE(session->ProjectActive);
        EXPECT_TRUE(session->ProjectModified);
        EXPECT_TRUE(shownDialogs.isEmpty());
    }
}

// No drops the changes and goes on; Cancel, or Yes with a cancelled save dialog, stays.
INSTANTIATE_TEST_SUITE_P(
    Answers, LeavingAModifiedProject,
    ::testing::Values(
        LeaveCase{"CloseYesSaves", "CloseProject", MessageResult::Yes, false, true},
        LeaveCase{"CloseYesWithCancelledSaveAsStays", "CloseProject", MessageResult::Yes, true, false},
        LeaveCase{"CloseNoDropsTheChanges", "CloseProject", MessageResult::No, false, true},
        LeaveCase{"CloseCancelStays", "CloseProject", MessageResult::Cancel, false, false},
        LeaveCase{"NewYesWithCancelledSaveAsStays", "NewProject", MessageResult::Yes, true, false},
        LeaveCase{"NewCancelStays", "NewProject", MessageResult::Cancel, false, false},
        LeaveCase{"OpenYesWithCancelledSaveAsStays", "Openfilebutton", MessageResult::Yes, true, false},
        LeaveCase{"OpenCancelStays", "Openfilebutton", MessageResult::Cancel, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Yes to "Save active project?" goes on only once the project is written; a save that did not
// happen stops the command and leaves the project as it was.
enum class SaveOutcome { Saved, SaveAsCancelled, FileError, NoSystems };
struct LeaveAfterYesCase {
    std::string name;
    const char* command; // "Quit" closes the main window
    // How the save after Yes ends.
    SaveOutcome outcome;
};
void PrintTo(const LeaveAfterYesCase& c, std::ostream* os) {
    *os << c.name;
}

class YesToSave : public ShellTest, public ::testing::WithParamInterface<LeaveAfterYesCase> {};

TEST_P(YesToSave, GoesOnOnlyWhenTheProjectWasWritten) {
    const LeaveAfterYesCase& c = GetParam();
    QDir(dir.path()).mkpath(QStringLiteral("projects"));
    Start();
    // NoSystems uses a multi-system project, the only kind whose save is refused for having no
    // systems.
    StartProject(c.outcome == SaveOutcome::NoSystems ? 1 : 0);
    QString file = Path(QStringLiteral("projects/boiler.KRVLEProj"));
    // With no file, Yes goes to the save dialog, which is left unanswered.
    if (c.outcome == SaveOutcome::SaveAsCancelled) file.clear();
    // A folder that was never created, so writing fails.
    if (c.outcome == SaveOutcome::FileError) file = Path(QStringLiteral("missing/boiler.KRVLEProj"));
    session->ProjectFileName = file;
    session->ProjectData.ProjectName = QStringLiteral("Boiler feed");
    // A caption set beforehand, to show it is left alone when the command stops.
    form->setWindowTitle(QStringLiteral("Korvale Vantoro: boiler.KRVLEProj"));
    session->ProjectModified = true;
    messages.Reset();
    projectForm->calls.clear();
    shownDialogs.clear();

    messages.Answer(MessageResult::Yes);
    Trigger(c.command);

    std::vector<std::string> expected{"Save active project?"};
    if (c.outcome == SaveOutcome::Saved) expected.push_back("Project Saved!");
    if (c.outcome == SaveOutcome::FileError) expected.push_back("FILE ERROR !");
    if (c.outcome == SaveOutcome::NoSystems) expected.push_back("This project does not contain any systems!");
    // A file error names the file and the system's reason on the lines under it.
    std::vector<std::string> firstLines;
    // Only the first line of each box is compared, since the file error adds more lines.
    for (const std::string& text : Texts()) firstLines.push_back(text.substr(0, text.find('\n')));
    EXPECT_EQ(firstLines, expected);
    const bool goesOn = c.outcome == SaveOutcome::Saved;
    // The good path holds a file only when the save went through.
    EXPECT_EQ(QFileInfo(Path(QStringLiteral("projects/boiler.KRVLEProj"))).isFile(), goesOn);
    const bool saveAsAsked = c.outcome == SaveOutcome::SaveAsCancelled;
    const bool openAsked = goesOn && std::string(c.command) == "Openfilebutton";
    // A cancelled save dialog is one request; an Open that goes on adds its own open dialog.
    EXPECT_EQ(files.Requests().size(), size_t(saveAsAsked) + size_t(openAsked));
    EXPECT_EQ(shownDialogs.contains(QStringLiteral("TAppSel2")),
              goesOn && std::string(c.command) == "NewProject");
    // The main window hides only when Quit goes on.
    EXPECT_EQ(form->isVisible(), !goesOn || std::string(c.command) != "Quit");
    // The project folder is stored in PROGRAM/PROJECTPATH only by a Quit that goes on.
    EXPECT_EQ(store->Contains(QStringLiteral("PROGRAM"), QStringLiteral("PROJECTPATH")),
              goesOn && std::string(c.command) == "Quit");
    if (goesOn) {
        EXPECT_FALSE(session->ProjectModified);
        // After Quit the active flag is not checked.
        if (std::string(c.command) != "Quit") {
            EXPECT_FALSE(session->ProjectActive);
        }
    } else {
        // A failed save leaves everything as before: active, modified, the same file, caption and
        // state panel, and no project form call.
        EXPECT_TRUE(session->ProjectActive);
        EXPECT_TRUE(session->ProjectModified);
        EXPECT_EQ(session->ProjectFileName, file);
        EXPECT_EQ(form->windowTitle().toStdString(), "Korvale Vantoro: boiler.KRVLEProj");
        EXPECT_EQ(PanelText("StatusPanel3"), "Active");
        EXPECT_TRUE(projectForm->calls.isEmpty());
    }
}

// Builds 16 cases, every command with every outcome, named like "Quit_FileError" by command and
// outcome.
std::vector<LeaveAfterYesCase> LeaveAfterYesCases() {
    const std::pair<const char*, SaveOutcome> outcomes[] = {{"Saved", SaveOutcome::Saved},
                                                            {"SaveAsCancelled", SaveOutcome::SaveAsCancelled},
                                                            {"FileError", SaveOutcome::FileError},
                                                            {"NoSystems", SaveOutcome::NoSystems}};
    std::vector<LeaveAfterYesCase> cases;
    // Each pair is unpacked as its name and its value.
    for (const char* command : {"NewProject", "Openfilebutton", "CloseProject", "Quit"})
        for (const auto& [outcome, value] : outcomes)
            cases.push_back({std::string(command) + "_" + outcome, command, value});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(CommandsAndOutcomes, YesToSave, ::testing::ValuesIn(LeaveAfterYesCases()),
                         [](const auto& info) { return info.param.name; });

TEST_F(Lifecycle, AnUnmodifiedProjectIsLeftWithoutAQuestion) {
    Start();
    StartProject(1);
    session->ProjectFileName = Path(QStringLiteral("x.KRVLEProj"));
    form->setWindowTitle(QStringLiteral("Korvale Vantoro: x.KRVLEProj"));
    session->ProjectData.ProjectName = QStringLiteral("Kept in memory");
    // The project was never marked modified, so Close asks nothing.
    Trigger("CloseProject");
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_FALSE(session->ProjectActive);
    EXPECT_TRUE(session->ProjectFileName.isEmpty());
    EXPECT_EQ(form->windowTitle().toStdString(), "Korvale Vantoro");
    EXPECT_EQ(PanelText("StatusPanel3"), "Not Active");
    EXPECT_EQ(PanelText("StatusPanel1"), "Project Name: <No Name>");
    // Closing clears the file name but keeps the project name in memory; the panel hides it only
    // because nothing is active.
    EXPECT_EQ(session->ProjectData.ProjectName, "Kept in memory");
}

// The status bar speaks of the project in front: while its form is open, after it closes, and of
// none once it is closed.
TEST_F(Lifecycle, TheStatusBarFollowsTheProjectInFront) {
    // The first file is shown as a single-system project, the second as a multi-system one, per
    // the expected panels.
    const QString first = WriteProject(QStringLiteral("a.KRVLEProj"), 0, 1, QStringLiteral("First"));
    const QString second = WriteProject(QStringLiteral("b.KRVLEProj"), 1, 2, QStringLiteral("Second"));
    Start();
    auto panels = [this] {
        return std::vector<std::string>{PanelText("StatusPanel1"), PanelText("StatusPanel2"),
                                        PanelText("StatusPanel3")};
    };
    const std::vector<std::string> none{"Project Name: <No Name>", "Project Type: <Not Defined>",
                                        "Not Active"};
    const std::vector<std::string> firstShown{"Project Name: First", "Project Type: Single System Project",
                                              "Active"};
    const std::vector<std::string> secondShown{"Project Name: Second", "Project Type: Multi System Project",
                                               "Active"};
    std::vector<std::string> inForm;
    // Records the panels while the project form is shown, so each step checks them during and
    // after the form.
    projectForm->whileShown = [&] { inForm = panels(); };

    struct Step {
        const char* command;
        QString file; // answered in the open dialog
        // Refers to the vectors above, which outlive the steps array.
        const std::vector<std::string>& shown;
    };
    const Step steps[] = {{"Openfilebutton", first, firstShown},
                          {"Openfilebutton", second, secondShown},
                          {"HIS2", {}, firstShown}, // the first file, now second in the recent files
                          {"ActiveProject", {}, firstShown}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.command);
        inForm.clear();
        if (!step.file.isEmpty()) files.Answer(step.file);
        Trigger(step.command);
        EXPECT_EQ(inForm, step.shown);
        EXPECT_EQ(panels(), step.shown);
    }

    Trigger("CloseProject");
    EXPECT_EQ(panels(), none);

    // A new multi-system project shows no name while its form is open.
    StartProject(1);
    EXPECT_EQ(inForm, (std::vector<std::string>{"Project Name: <No Name>",
                                                "Project Type: Multi System Project", "Active"}));
    // No step on this path may show a message box.
    EXPECT_TRUE(messages.Messages().empty()) << messages.LastText().toStdString();
}

TEST_F(Lifecycle, ExitAsksForAModifiedProjectAndRemembersTheProjectFolder) {
    QDir(dir.path()).mkpath(QStringLiteral("projects"));
    Start();
    StartProject(0);
    // Given a file path; the stored project folder below is its folder.
    form->Set_Dialog_Folders(Path(QStringLiteral("projects/a.KRVLEProj")));
    session->ProjectModified = true;

    // Cancel refuses the close event and stores no project folder.
    messages.Answer(MessageResult::Cancel);
    QCloseEvent refused;
    QApplication::sendEvent(form.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());
    EXPECT_FALSE(store->Contains(QStringLiteral("PROGRAM"), QStringLiteral("PROJECTPATH")));

    // No accepts the close and only then stores the folder.
    messages.Answer(MessageResult::No);
    QCloseEvent allowed;
    QApplication::sendEvent(form.get(), &allowed);
    EXPECT_TRUE(allowed.isAccepted());
    EXPECT_EQ(store->Value(QStringLiteral("PROGRAM"), QStringLiteral("PROJECTPATH")),
              Path(QStringLiteral("projects")));
    // Each close event asks once, since the project stays modified after the refusal.
    EXPECT_EQ(messages.Messages().size(), 2u);
}

// ---- Open ------------------------------------------------------------------------------------

TEST_F(Lifecycle, OpenShowsTheProjectByItsTypeAndRemembersTheFile) {
    QDir(dir.path()).mkpath(QStringLiteral("in"));
    // A single-system project file with one system inside the "in" folder.
    const QString single =
        WriteProject(QStringLiteral("in/fan.KRVLEProj"), 0, 1, QStringLiteral("Supply fan"));
    const QString multi =
        WriteProject(QStringLiteral("in/plant.KRVLEProj"), 1, 3, QStringLiteral("Whole plant"));
    Start();

    files.Answer(single);
    Trigger("Openfilebutton");
    // One open dialog, answered with the file.
    ASSERT_EQ(files.Requests().size(), 1u);
    EXPECT_EQ(files.Requests()[0].kind.toStdString(), "open");
    EXPECT_EQ(files.Requests()[0].title.toStdString(), "Open Korvale Vantoro File");
    EXPECT_EQ(files.Requests()[0].filter.toStdString(), "Energy Files (*.KRVLEProj)");
    EXPECT_EQ(files.Requests()[0].folder, dir.path());
    EXPECT_TRUE(messages.Messages().empty()) << messages.LastText().toStdString();
    // Only the single-system open moves the first record to the system before showing the form;
    // the multi-system open below does not.
    EXPECT_EQ(projectForm->calls, (QStringList{"LoadCustomerInfo", "Update_System_Counter",
                                               "Transfer_Record_To_System(1)", "ShowModal"}));
    EXPECT_TRUE(session->ProjectActive);
    EXPECT_TRUE(session->ProjectReopened);
    EXPECT_FALSE(session->ProjectModified);
    EXPECT_EQ(session->ProjectFileName, single);
    EXPECT_EQ(session->SystemCount(), 1);
    // The caption adds the file name without its folder.
    EXPECT_EQ(form->windowTitle().toStdString(), "Korvale Vantoro: fan.KRVLEProj");
    EXPECT_EQ(PanelText("StatusPanel1"), "Project Name: Supply fan");
    EXPECT_EQ(PanelText("StatusPanel2"), "Project Type: Single System Project");
    EXPECT_EQ(session->RecentFiles[0], single);
    // The folder of the opened file becomes the open folder.
    EXPECT_EQ(form->OpenFolder(), Path(QStringLiteral("in")));

    projectForm->calls.clear();
    files.Answer(multi);
    Trigger("Openfilebutton");
    EXPECT_EQ(projectForm->calls, (QStringList{"LoadCustomerInfo", "Update_System_Counter", "ShowModal"}));
    EXPECT_EQ(session->SystemCount(), 3);
    EXPECT_EQ(form->windowTitle().toStdString(), "Korvale Vantoro: plant.KRVLEProj");
    EXPECT_EQ(PanelText("StatusPanel2"), "Project Type: Multi System Project");
    // Each open puts its file first, so the newest is in front.
    EXPECT_EQ(session->RecentFiles.mid(0, 2), (QStringList{multi, single}));
}

TEST_F(Lifecycle, AFileWithoutAProjectTypeIsReportedAndNeitherShownNorRemembered) {
    const QString file = WriteProject(QStringLiteral("typeless.KRVLEProj"), 0, 1);
    // The project type section is edited so the file no longer holds a project type the program
    // takes.
    EditFile(file, "[PROJECT-TYPE]\r\n0\r\n", nullptr);
    Start();
    files.Answer(file);
    Trigger("Openfilebutton");
    // One box, and no project form is shown.
    EXPECT_EQ(Texts(), std::vector<std::string>{kInvalidInformation});
    EXPECT_FALSE(projectForm->calls.contains(QStringLiteral("ShowModal")));
    EXPECT_TRUE(session->RecentFiles[0].isEmpty());
    EXPECT_EQ(PanelText("StatusPanel3"), "Not Active");
    EXPECT_EQ(PanelText("StatusPanel2"), "Project Type: <Not Defined>");
    EXPECT_EQ(form->windowTitle().toStdString(), "Korvale Vantoro");
}

// A file that reads but holds no project of either type is refused before anything is loaded,
// whether it comes through the open dialog or the recent files.
class RefusedProjectType : public ShellTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RefusedProjectType, ChangesNeitherTheProjectNorItsFile) {
    const std::string command = GetParam();
    // A multi-system project with two systems, opened first so its data must survive the refused
    // open.
    const QString kept = WriteProject(QStringLiteral("plant.KRVLEProj"), 1, 2, QStringLiteral("Whole plant"));
    const QString typeless =
        WriteProject(QStringLiteral("typeless.KRVLEProj"), 0, 1, QStringLiteral("Typeless"));
    EditFile(typeless, "[PROJECT-TYPE]\r\n0\r\n", nullptr);
    QFile f(typeless);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The refused file's bytes are kept to prove no later save rewrites it.
    const QByteArray typelessBytes = f.readAll();
    f.close();
    Start();
    files.Answer(kept);
    Trigger("Openfilebutton");
    // Puts the refused file first in the recent files, so HIS1 opens it.
    form->Add_To_History(typeless);
    const QStringList recent = session->RecentFiles;
    messages.Reset();
    projectForm->calls.clear();

    // Only the open dialog needs an answer; HIS1 takes its file from the recent files.
    if (command == "Openfilebutton") files.Answer(typeless);
    Trigger(command.c_str());

    EXPECT_EQ(Texts(), std::vector<std::string>{kInvalidInformation});
    EXPECT_EQ(messages.Messages()[0].kind, MessageKind::Warning);
    EXPECT_TRUE(projectForm->calls.isEmpty());
    // The earlier project's file, caption, type, systems and name are all untouched.
    EXPECT_EQ(session->ProjectFileName, kept);
    EXPECT_EQ(form->windowTitle().toStdString(), "Korvale Vantoro: plant.KRVLEProj");
    EXPECT_EQ(session->ProjectType, 1);
    EXPECT_EQ(session->SystemCount(), 2);
    EXPECT_EQ(session->ProjectData.ProjectName.toStdString(), "Whole plant");
    EXPECT_EQ(session->RecentFiles, recent);
    // Like any open that did not succeed, it leaves no project active: a save writes nothing.
    EXPECT_FALSE(session->ProjectActive);
    EXPECT_EQ(PanelText("StatusPanel3"), "Not Active");
    // With nothing active, Save must refuse and leave the refused file as it was.
    Trigger("btnSave");
    EXPECT_EQ(messages.LastText().toStdString(), kNoProjectActive);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll() == typelessBytes) << "the refused file was written";
}

INSTANTIATE_TEST_SUITE_P(Commands, RefusedProjectType, ::testing::Values("Openfilebutton", "HIS1"),
                         [](const auto& info) { return std::string(info.param); });

// A file of the older layout names no project type: it is a single-system project.
TEST_F(Lifecycle, TheOlderLayoutOpensAsASingleSystemProject) {
    // Path to a project file written in the older layout, under the test data folder given at
    // build time.
    const QString older = QStringLiteral(VANTORO_TEST_DATA_DIR "/older_single_system.KRVLEProj");
    // Stored before Start so HIS1 names the file when the menu is built.
    store->Write(QStringLiteral("FHIS"), QStringLiteral("H1"), older);
    Start();
    for (const char* command : {"Openfilebutton", "HIS1"}) {
        SCOPED_TRACE(command);
        // Inactive with the multi type, so the open must itself set type 0.
        session->ProjectActive = false;
        session->ProjectType = 1;
        projectForm->calls.clear();
        files.Answer(older);
        Trigger(command);
        EXPECT_TRUE(messages.Messages().empty()) << messages.LastText().toStdString();
        EXPECT_TRUE(session->ProjectActive);
        EXPECT_EQ(session->ProjectType, 0);
        EXPECT_EQ(session->ProjectFileName, older);
        EXPECT_EQ(session->SystemCount(), 1);
        EXPECT_TRUE(projectForm->calls.contains(QStringLiteral("ShowModal")));
    }
}

TEST_F(Lifecycle, AFailedOrCancelledOpenLeavesNoProjectActive) {
    const QString broken = WriteProject(QStringLiteral("broken.KRVLEProj"), 1, 2);
    // The edit makes the file fail to read with an application type error.
    EditFile(broken, "ATP=0", "ATP=3");
    Start();
    StartProject(0);
    // A file of the project before the failed open.
    session->ProjectFileName = Path(QStringLiteral("earlier.KRVLEProj"));

    files.Answer(broken);
    Trigger("Openfilebutton");
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_TRUE(messages.LastText().startsWith(QStringLiteral("APPLICATION TYPE ERROR: LINE ")))
        << messages.LastText().toStdString();
    EXPECT_FALSE(session->ProjectActive);
    EXPECT_EQ(PanelText("StatusPanel3"), "Not Active");
    // A failed open adds nothing to the recent files.
    EXPECT_TRUE(session->RecentFiles[0].isEmpty());

    StartProject(0);
    // No answer is queued, so the dialog returns nothing.
    Trigger("Openfilebutton"); // the dialog is cancelled
    EXPECT_FALSE(session->ProjectActive);
    EXPECT_EQ(PanelText("StatusPanel3"), "Not Active");
}

// ---- Recent files ----------------------------------------------------------------------------

TEST_F(Lifecycle, RecentFilesShowEachExistingFileOnceAndKeepTheOthersStored) {
    const QString a = WriteProject(QStringLiteral("a.KRVLEProj"), 0, 1);
    const QString b = WriteProject(QStringLiteral("b.KRVLEProj"), 0, 1);
    const QString gone = Path(QStringLiteral("gone.KRVLEProj"));
    // A duplicate of a and a file never written, to test what the menu hides.
    const QString history[] = {a, a, gone, b};
    // Written to the store before Start, which builds the menu from it.
    for (int n = 0; n < 4; ++n)
        store->Write(QStringLiteral("FHIS"), QStringLiteral("H%1").arg(n + 1), history[n]);
    Start();

    auto item = [&](int n) { return form->findChild<QAction*>(QStringLiteral("HIS%1").arg(n)); };
    EXPECT_TRUE(item(1)->isVisible());
    EXPECT_EQ(item(1)->text(), QDir::toNativeSeparators(a));
    // The duplicate (2) and the missing file (3) are hidden; the other items show their path in
    // native separators.
    EXPECT_FALSE(item(2)->isVisible());
    EXPECT_FALSE(item(3)->isVisible());
    EXPECT_TRUE(item(4)->isVisible());
    EXPECT_EQ(item(4)->text(), QDir::toNativeSeparators(b));
    // Only the copy in memory was cleared.
    EXPECT_EQ(session->RecentFiles, (QStringList{a, QString(), gone, b}));
    EXPECT_EQ(store->Value(QStringLiteral("FHIS"), QStringLiteral("H2")), a);

    // b moves to the front and its old slot is dropped: {a, "", gone, b} becomes {b, a, "", gone}.
    form->Add_To_History(b);
    EXPECT_EQ(session->RecentFiles, (QStringList{b, a, QString(), gone}));
    // Adding rewrites all four stored entries from memory.
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(store->Value(QStringLiteral("FHIS"), QStringLiteral("H%1").arg(n + 1)),
                  session->RecentFiles[n]);
    EXPECT_TRUE(item(1)->isVisible());
    EXPECT_TRUE(item(2)->isVisible());
    // Item 4 now names the missing file and stays hidden.
    EXPECT_FALSE(item(4)->isVisible());
}

TEST_F(Lifecycle, ARecentFileOpensWithoutReorderingTheList) {
    const QString a = WriteProject(QStringLiteral("a.KRVLEProj"), 0, 1, QStringLiteral("First"));
    const QString b = WriteProject(QStringLiteral("b.KRVLEProj"), 1, 2, QStringLiteral("Second"));
    store->Write(QStringLiteral("FHIS"), QStringLiteral("H1"), a);
    store->Write(QStringLiteral("FHIS"), QStringLiteral("H2"), b);
    Start();
    Trigger("HIS2");
    EXPECT_TRUE(messages.Messages().empty()) << messages.LastText().toStdString();
    EXPECT_TRUE(session->ProjectActive);
    EXPECT_EQ(session->ProjectFileName, b);
    EXPECT_EQ(session->ProjectType, 1);
    EXPECT_EQ(projectForm->calls, (QStringList{"LoadCustomerInfo", "Update_System_Counter", "ShowModal"}));
    EXPECT_EQ(PanelText("StatusPanel1"), "Project Name: Second");
    EXPECT_EQ(form->windowTitle().toStdString(), "Korvale Vantoro: b.KRVLEProj");
    // Opening from the recent files keeps their order: a still first, b second.
    EXPECT_EQ(session->RecentFiles.mid(0, 2), (QStringList{a, b}));

    // Deleted since the menu was built.
    ASSERT_TRUE(QFile::remove(a));
    Trigger("HIS1");
    EXPECT_EQ(Texts(), std::vector<std::string>{"File does not exist!"});
    // The missing recent file is an Error box, and no project stays active.
    EXPECT_EQ(messages.Messages()[0].kind, MessageKind::Error);
    EXPECT_FALSE(session->ProjectActive);
    EXPECT_EQ(PanelText("StatusPanel3"), "Not Active");
}

// ---- Tools and help --------------------------------------------------------------------------

TEST_F(Lifecycle, CalculatorStartsTheFirstInstalledCalculatorWithoutArguments) {
    Start();
    // The finder knows two calculator names; the expected launch shows which one is tried first.
    form->SetExecutableFinder([](const QString& name) {
        return name == "kcalc" || name == "xcalc" ? QStringLiteral("/usr/bin/") + name : QString();
    });
    Trigger("BtnCalc");
#ifdef Q_OS_WIN
    const std::string expected = "calc.exe";
#else
    // On other systems the path comes from the finder.
    const std::string expected = "/usr/bin/kcalc";
#endif
    ASSERT_EQ(desktop.programs.size(), 1u);
    EXPECT_EQ(desktop.programs[0].first.toStdString(), expected);
    // The program is started with no arguments.
    EXPECT_TRUE(desktop.programs[0].second.isEmpty());
    EXPECT_TRUE(messages.Messages().empty());
#ifndef Q_OS_WIN
    // When the finder finds nothing, nothing is started and an information box says so.
    form->SetExecutableFinder([](const QString&) { return QString(); });
    Trigger("BtnCalc");
    EXPECT_EQ(desktop.programs.size(), 1u);
    EXPECT_EQ(Texts(), std::vector<std::string>{"No calculator program was found on this computer."});
    EXPECT_EQ(messages.Messages()[0].kind, MessageKind::Information);
#endif
}

TEST_F(Lifecycle, HelpWebAndAboutCommands) {
    Start();
    Trigger("Contents1");
    Trigger("btnHomePage");
    Trigger("About1");
    // The fake desktop records each request: one help topic, one web address, and the About
    // dialog.
    EXPECT_EQ(desktop.helpTopics, std::vector<QString>{"HLP_CONTENTS"});
    EXPECT_EQ(desktop.urls, std::vector<QString>{"https://www.korvale.com"});
    EXPECT_EQ(shownDialogs, QStringList{"TAboutBox"});
}

TEST_F(Lifecycle, MenuCommandsCarryTheirShortcuts) {
    // The shortcut each menu command must carry.
    const std::pair<const char*, QKeySequence> shortcuts[] = {
        {"NewProject", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"ActiveProject", QKeySequence(Qt::CTRL | Qt::Key_A)},
        {"Openfilebutton", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"SaveAs", QKeySequence(Qt::Key_F3)},
        {"btnSave", QKeySequence(Qt::Key_F2)},
        {"ProgramSetup", QKeySequence(Qt::Key_F5)},
        {"Quit", QKeySequence(Qt::ALT | Qt::Key_X)},
        {"Contents1", QKeySequence(Qt::Key_F1)}};
    for (const auto& [name, keys] : shortcuts) {
        QAction* action = form->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        EXPECT_EQ(action->shortcut(), keys) << name;
    }
    // The formula calculators and Program Setup are there once their windows are given.
    EXPECT_FALSE(form->findChild<QAction*>(QStringLiteral("Formular2"))->isEnabled());
    EXPECT_FALSE(form->findChild<QAction*>(QStringLiteral("dxBarButton16"))->isEnabled());
    QAction* setup = form->findChild<QAction*>(QStringLiteral("ProgramSetup"));
    EXPECT_FALSE(setup->isEnabled());
    int shown = 0;
    // Once the setup window is given, the command runs the callback exactly once.
    form->SetProgramSetup([&shown] { ++shown; });
    Trigger("ProgramSetup");
    EXPECT_EQ(shown, 1);
}

} // namespace
