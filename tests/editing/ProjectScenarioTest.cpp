// A whole project through the main window: a new pump project is entered step by step, saved,
// closed and opened again, and Step 4 shows the same figures.
#include "PersonActions.h"
#include "editing/ApplicationSelectionDialog.h"
#include "editing/ProjectForm.h"
#include "editing/SystemsTree.h"
#include "settings/Session.h"
#include "shell/MainWindow.h"
#include "shell/Startup.h"
#include "support/ToolOutput.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace {

// Fixture that drives the main window end to end. It builds a session over an in-memory settings
// store with scripted message, file-dialog and desktop services, and replaces the modal loops of
// the application-selection dialog and the project form so that each test body can work through
// whole projects without a person.
class ProjectScenario : public ::testing::Test {
protected:
    ProjectScenario() {
        // `owned.get()` is taken before `std::move` hands the store to the Session, so `store` is
        // a non-owning pointer that stays valid as long as `session` lives.
        auto owned = std::make_unique<MemorySettingsStore>();
        store = owned.get();
        // Not the first start: no question about updates.
        store->Write(QStringLiteral("PROGRAM"), QStringLiteral("KRVLVNT_32_1"), QStringLiteral("0"));
        // The scripted services are declared above `session` and `forms`, so they are destroyed
        // after them and the pointers handed over here stay valid for the whole fixture.
        session = std::make_unique<Session>(std::move(owned), &messages);
        session->SetFileDialogs(&files);
        session->SetDesktop(&desktop);
        // The program folder is the temporary directory, which is removed with the fixture.
        session->Settings.ProgramFolder = dir.path();
        forms = std::make_unique<ShellForms>(*session);
        session->Separators = Parameters::NumberSeparators{};

        // The application selection: a pump project.
        Main().SetDialogRunner([this](QDialog& dialog) {
            // The runner gets every dialog the main window runs and shows it first, so its
            // children can be found and clicked.
            dialog.show();
            // Only the application selection is answered; any other dialog falls through to the
            // rejection below.
            if (auto* select = dynamic_cast<ApplicationSelectionDialog*>(&dialog)) {
                select->SystemSelect()->setCurrentIndex(1);
                // `multiSystem` is read at the moment the dialog opens, so a test must set it
                // before triggering NewProject; true clicks BitBtn2, false clicks BitBtn1.
                select->findChild<QAbstractButton*>(QString::fromLatin1(multiSystem ? "BitBtn2" : "BitBtn1"))->click();
            }
            // A dialog that the click did not close is rejected, so the runner always returns, and
            // `dialog.result()` reports how the dialog ended.
            if (dialog.isVisible()) dialog.reject();
            return dialog.result();
        });
        // The project form: shown without a loop of its own while the person works in it.
        Form().RunModal = [this](QDialog& dialog) {
            // The form is shown and made active, and then the current `inForm` script runs
            // synchronously inside the form's modal call.
            dialog.show();
            QApplication::setActiveWindow(&dialog);
            // Each test assigns a new `inForm` before each trigger, so every opening of the form
            // runs its own steps.
            if (inForm) inForm();
            // The script must close the form itself, usually with CloseButton; otherwise this
            // records a failure, since no loop will ever end it.
            if (dialog.isVisible()) ADD_FAILURE() << "the person left the form open";
            return 0;
        };
    }

    ~ProjectScenario() override {
        // The third test leaves the project modified; the flag is cleared before the forms are
        // torn down, while the session and the services still exist.
        session->ProjectModified = false;
        forms.reset();
    }

    MainWindow& Main() { return forms->Form1(); }
    ProjectForm& Form() { return forms->FanForm(); }

    // Looks the action up by object name among the main window's children and triggers it, which
    // runs any dialog or form it opens to the end.
    void Trigger(const char* action) {
        QAction* a = Main().findChild<QAction*>(QString::fromLatin1(action));
        // An ASSERT in a void helper returns only from the helper, so the test goes on after a
        // missing action.
        ASSERT_NE(a, nullptr) << action;
        a->trigger();
    }

    // Searches only the project form's children by object name. A missing name is reported
    // together with that name, and the null result is handed back to the caller.
    template <class T = QWidget> T* Find(const char* name) {
        T* w = Form().findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void Click(const char* name) { PersonActions::Click(Find<QAbstractButton>(name)); }
    void Enter(const char* name, const QString& text) { PersonActions::Enter(Find<QLineEdit>(name), text); }
    // Fields are entered one after another in the order listed.
    void EnterAll(std::initializer_list<std::pair<const char*, const char*>> fields) {
        for (const auto& [name, text] : fields) Enter(name, QString::fromUtf8(text));
    }
    // Sets the index directly, without keyboard or mouse input.
    void Choose(const char* list, int index) { Find<QComboBox>(list)->setCurrentIndex(index); }

    // The fan systems of the tree, in its order: "Supply Fan, Exhaust Fan".
    std::string FanNames() {
        QStringList names;
        // The first child of the first top-level item is taken as the fan category; both fans in
        // the multi-system tests are added with application index 0 and land there.
        QTreeWidgetItem* category = Find<SystemsTreeWidget>("tvwSystems")->topLevelItem(0)->child(0);
        for (int i = 0; i < category->childCount(); ++i) names << category->child(i)->text(0);
        return names.join(QStringLiteral(", ")).toStdString();
    }
    // Yields the object name of the current tab page, such as "Step3"; tests compare it after each
    // Continue.
    QString Page() { return Find<QTabWidget>("PageControl1")->currentWidget()->objectName(); }

    // Every results text that Step 4 and the system data show.
    std::map<QString, QString> Figures() { return Form().Estimation().Results().Texts; }

    QTemporaryDir dir;
    ScriptedMessageService messages;
    ScriptedFileDialogService files;
    ScriptedDesktopService desktop;
    MemorySettingsStore* store = nullptr;
    std::unique_ptr<Session> session;
    std::unique_ptr<ShellForms> forms;
    // Called from inside `Form().RunModal`; empty means the form opens and is checked as left
    // open.
    std::function<void()> inForm;
    // Read by the dialog runner when the application selection appears.
    bool multiSystem = false;
};

TEST_F(ProjectScenario, ANewPumpProjectSavedAndOpenedAgainShowsTheSameFigures) {
    Main().show();
    // The path is handed to the save dialog and then to the open dialog, so the same file makes
    // the round trip.
    const QString file = dir.filePath(QStringLiteral("Pump Station 4.KRVLEProj"));
    // Filled only inside the form script; the check after the trigger shows that the script
    // reached Step 4.
    std::map<QString, QString> entered;

    inForm = [&] {
        // A new project starts on the introduction.
        EXPECT_TRUE(Find("ProjectPanel")->isVisible());
        // BitBtn22 leaves the introduction panel for the project page that the entries below fill
        // in.
        Click("BitBtn22");
        EnterAll({
            {"ProjectName", "Pump Station 4"},
            {"ContactFor", "J. Smith"},
            {"CityFor", "Springfield"},
            {"StateFor", "IL"},
        });
        Click("Continue");

        EnterAll({
            {"UtilityName", "City Power"},
            {"A104", "0.12"},
            {"A105", "0.07"},
            {"A106", "8.5"},
            {"A107", "500"},
        });
        // This incentive choice is checked again after reopening, and it is what the later rebate
        // panel depends on.
        Click("Incentive02");
        Click("Continue");

        // An ASSERT inside the lambda returns only from the lambda; the form then stays open and
        // RunModal adds its own failure.
        ASSERT_EQ(Page(), QStringLiteral("Step3"));
        EXPECT_TRUE(Find("PumpFlowControl")->isVisible());
        Enter("SystemIndentification", QStringLiteral("Booster 4"));
        Choose("PumpFlowControl", 1); // throttling valve
        Choose("VoltageClass", 2);
        EnterAll({
            {"A108", "40"},
            {"A112", "7500"},
            {"A114", "1500"},
            {"A115", "2"},
            {"A192", "20"},
        });
        // The yearly rebate choice is what makes the Step 4 rebate panel visible, as checked
        // below.
        Click("rdoStp3_EditSyst_UtilMotrPowrRebtIntr_Yrly");
        Click("Peak70");
        Find<QComboBox>("ccbStp3_EditSyst_FlowPercLabl1")
            ->setEditText(QStringLiteral("PEAK")); // files keep point labels in capitals
        Click("Continue");

        ASSERT_EQ(Page(), QStringLiteral("Step4"));
        // Takes a snapshot of every result text keyed by label name, for comparison with the same
        // map after reopening.
        entered = Figures();
        EXPECT_EQ(Find<QLabel>("SystemIdLabel")->text().toStdString(), "Booster 4");
        EXPECT_EQ(Find<QLabel>("FlowType")->text().toStdString(), "Throttling Valve");
        // A figure other than "N/A" shows that the entries were enough for the calculation.
        EXPECT_NE(Find<QLabel>("Tot_Present_Kw3")->text().toStdString(), "N/A");
        // A yearly incentive shows its rebates in the later years.
        EXPECT_TRUE(Find("pnlStp4_SystCalc_UtilRebt")->isVisibleTo(Find("pnlStp4_SystCalc")));

        // Continue leads to the save controls. The answer is queued before BitBtn15, whose file
        // dialog takes it, and CloseButton then hides the form so RunModal can return.
        Click("Continue");
        files.Answer(file);
        Click("BitBtn15");
        Click("CloseButton");
    };
    // The whole script above runs inside this one call.
    Trigger("NewProject");
    ASSERT_FALSE(entered.empty());
    EXPECT_EQ(messages.LastText().toStdString(), "Project Saved!");
    EXPECT_FALSE(session->ProjectModified);
    EXPECT_EQ(session->SystemCount(), 1);

    // No save question is expected here, because the save cleared ProjectModified.
    Trigger("CloseProject");
    EXPECT_FALSE(session->ProjectActive);

    std::map<QString, QString> reopened;
    const QString pdf = dir.filePath(QStringLiteral("Pump Station 4.pdf"));
    inForm = [&] {
        EXPECT_TRUE(Find("MainPage")->isVisible());
        EXPECT_EQ(Find<QLineEdit>("ProjectName")->text().toStdString(), "Pump Station 4");
        QTabBar* bar = Find<QTabWidget>("PageControl1")->tabBar();
        // The tab is clicked through the tab bar, as a person would; index 3 is the fourth tab,
        // Step 4.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
        ASSERT_EQ(Page(), QStringLiteral("Step4"));
        reopened = Figures();
        // Numbers come back with one decimal, so "40" is shown as "40.0".
        EXPECT_EQ(Find<QLineEdit>("A108")->text().toStdString(), "40.0");
        EXPECT_EQ(Find<QLineEdit>("A107")->text().toStdString(), "500.0");
        EXPECT_TRUE(Find<QAbstractButton>("Incentive02")->isChecked());
        Click("Continue");
        // The customer's copy: the report exported to PDF.
        Choose("ExportSelection", 0);
        // Queued for the export's file dialog, which opens on Link2.
        files.Answer(pdf);
        Click("Link2");
        Click("CloseButton");
    };
    // Only the boxes shown while opening and exporting are counted from here on.
    messages.Reset();
    // This answer goes to the open dialog that Openfilebutton shows.
    files.Answer(file);
    Trigger("Openfilebutton");
    // Only where the export went.
    EXPECT_EQ(messages.LastText(),
              QStringLiteral("The report was exported to:\n") + QDir::toNativeSeparators(pdf));
    EXPECT_EQ(messages.Messages().size(), 1u) << messages.Messages().front().text.toStdString();
    EXPECT_TRUE(session->ProjectActive);
    EXPECT_FALSE(session->ProjectModified) << "looking at a project changes nothing";

    // `reopened[name]` inserts an empty text for a label that did not come back, so a lost figure
    // shows up as a mismatch named after its label.
    for (const auto& [name, text] : entered) EXPECT_EQ(reopened[name], text) << name.toStdString();

    // pdftotext writes to standard output when the output file is "-", so the report's text is
    // searched as a string.
    const QString text = RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    for (const char* label : {"Tot_Present_Kw3", "Tot_Kw_System3", "Tot_Kw_Saved3", "Present_Kw", "Kw_Saved",
                              "Tot_Energy_Saved_Year1", "Net_Cash_Flow_Year5", "PaybackLabel02"}) {
        const QString figure = reopened[QString::fromLatin1(label)];
        EXPECT_FALSE(figure.isEmpty()) << label;
        // Each figure must appear in the PDF exactly as Step 4 shows it.
        EXPECT_TRUE(text.contains(figure)) << label << ": " << figure.toStdString();
    }
}

TEST_F(ProjectScenario, AProjectOfSeveralSystemsKeepsItsSystemsInTheirOrder) {
    // Set before the project is started, so the selection dialog's BitBtn2 is clicked.
    multiSystem = true;
    Main().show();
    const QString file = dir.filePath(QStringLiteral("Plant Survey.KRVLEProj"));
    const char* const totals[] = {"Tot_Present_Kw3",  "Tot_Kw_System3",  "Tot_Kw_Saved3",
                                  "Tot_Present_Co23", "Tot_Co2_System3", "Tot_Co2_Saved3"};
    std::map<std::string, QString> entered;
    // The tree is looked up again on each call rather than kept.
    auto tree = [this] { return Find<SystemsTreeWidget>("tvwSystems"); };
    auto fans = [this] { return FanNames(); };

    inForm = [&] {
        Click("BitBtn22");
        Enter("ProjectName", QStringLiteral("Plant Survey"));
        Click("Continue");
        Enter("A104", QStringLiteral("0.11"));
        Click("Continue");
        ASSERT_EQ(Page(), QStringLiteral("Step3"));
        // This project-management panel appears in the multi-system case.
        ASSERT_TRUE(Find("pnlStp3_ProjMgmt")->isVisible());
        // Each entry gives the AppType index, the system name and the A108 power; both fans use
        // index 0, so they share one tree category.
        const std::tuple<int, const char*, const char*> systems[] = {
            {0, "Supply Fan", "20"}, {1, "Chiller Pump", "15"}, {2, "Tower", "30"}, {0, "Exhaust Fan", "10"}};
        for (const auto& [application, name, power] : systems) {
            Click("Add");
            Choose("AppType", application);
            EnterAll({{"SystemIndentification", name}, {"A108", power}});
            // bibAddSystem commits the system entered since Add; four commits give four systems.
            Click("bibAddSystem");
        }
        ASSERT_EQ(session->SystemCount(), 4);
        // The exhaust fan goes first.
        QTreeWidgetItem* category = tree()->topLevelItem(0)->child(0);
        // Selects Exhaust Fan, child 1, before moving it.
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {},
                          tree()->visualItemRect(category->child(1)).center());
        // The move goes through the tree's controller instead of a mouse drag, dropping onto child
        // 0 so the order becomes Exhaust, Supply.
        ASSERT_TRUE(tree()->Controller()->DragDrop(category->child(0)));
        // Called after the move made through the controller, before the order is read.
        Form().Overview().RefreshSelection();
        ASSERT_EQ(fans(), "Exhaust Fan, Supply Fan");

        Click("Continue");
        ASSERT_EQ(Page(), QStringLiteral("Step4"));
        // Totals are stored as the label texts Step 4 shows.
        for (const char* label : totals) entered[label] = Find<QLabel>(label)->text();
        Click("Continue");
        files.Answer(file);
        Click("BitBtn15");
        Click("CloseButton");
    };
    Trigger("NewProject");
    ASSERT_EQ(entered.size(), 6u);
    EXPECT_EQ(messages.LastText().toStdString(), "Project Saved!");
    Trigger("CloseProject");

    std::map<std::string, QString> reopened;
    QStringList defined;
    const QString pdf = dir.filePath(QStringLiteral("Plant Survey.pdf"));
    inForm = [&] {
        QTabBar* bar = Find<QTabWidget>("PageControl1")->tabBar();
        // Tab index 2 is Step 3, where the tree is.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
        EXPECT_EQ(fans(), "Exhaust Fan, Supply Fan");
        EXPECT_EQ(Find<QLabel>("SystemCounterLabel")->text().toStdString(), "4");
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
        for (const char* label : totals) reopened[label] = Find<QLabel>(label)->text();
        auto* list = Find<QComboBox>("cboDefinedSystems");
        // Collects the defined-systems list in its order; fans come first in their new order, then
        // the rest in the order they were entered.
        for (int i = 0; i < list->count(); ++i) defined << list->itemText(i);
        Click("Continue");
        Choose("ExportSelection", 0);
        files.Answer(pdf);
        Click("Link2");
        Click("CloseButton");
    };
    messages.Reset();
    files.Answer(file);
    Trigger("Openfilebutton");
    // Only where the export went.
    EXPECT_EQ(messages.LastText(),
              QStringLiteral("The report was exported to:\n") + QDir::toNativeSeparators(pdf));
    EXPECT_EQ(messages.Messages().size(), 1u) << messages.Messages().front().text.toStdString();
    EXPECT_EQ(reopened, entered);
    EXPECT_EQ(defined.join(QStringLiteral(", ")).toStdString(),
              "Exhaust Fan, Supply Fan, Chiller Pump, Tower");
    // The file lists the systems in the tree's order, which is now their index order.
    EXPECT_EQ(session->Project.System(1)->SystemName(), "Exhaust Fan");
    EXPECT_EQ(session->Project.System(2)->SystemName(), "Supply Fan");

    const QString text = RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // Starting at -1 makes a missing name fail: `indexOf` returns -1, and -1 is not greater than
    // -1.
    int last = -1;
    // Each name must appear after the one before it, so the report keeps the tree's order.
    for (const char* name : {"Exhaust Fan", "Supply Fan", "Chiller Pump", "Tower"}) {
        const int at = text.indexOf(QString::fromLatin1(name));
        EXPECT_GT(at, last) << name;
        last = at;
    }
    // Every Step 4 total must appear verbatim in the exported text.
    for (const auto& [label, figure] : reopened) EXPECT_TRUE(text.contains(figure)) << label;
}

// Dragging a system to a new place in a saved project is a change: closing the project asks to
// save it, and the order is still there when the project is entered again before that.
TEST_F(ProjectScenario, ANewOrderOfTheSystemsIsAChangeToSave) {
    multiSystem = true;
    Main().show();
    const QString file = dir.filePath(QStringLiteral("Order.KRVLEProj"));
    auto tree = [this] { return Find<SystemsTreeWidget>("tvwSystems"); };
    auto fans = [this] { return FanNames(); };
    // Steps are counted from 1; `toStep(5)` clicks tab index 4.
    auto toStep = [this](int step) {
        QTabBar* bar = Find<QTabWidget>("PageControl1")->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(step - 1).center());
    };

    inForm = [&] {
        // After the introduction, the test goes straight to Step 3 by its tab, without Continue.
        Click("BitBtn22");
        toStep(3);
        for (const char* name : {"Supply Fan", "Exhaust Fan"}) {
            Click("Add");
            Choose("AppType", 0);
            Enter("SystemIndentification", QString::fromLatin1(name));
            Click("bibAddSystem");
        }
        // Step 5 holds the save controls; the queued file answer goes to BitBtn15's dialog.
        toStep(5);
        files.Answer(file);
        Click("BitBtn15");
        Click("CloseButton");
    };
    Trigger("NewProject");
    ASSERT_EQ(messages.LastText().toStdString(), "Project Saved!");
    ASSERT_FALSE(session->ProjectModified);

    // The second opening goes through ActiveProject, which opens the project already in the
    // session rather than a file.
    inForm = [&] {
        toStep(3);
        ASSERT_EQ(fans(), "Supply Fan, Exhaust Fan");
        QTreeWidgetItem* category = tree()->topLevelItem(0)->child(0);
        QWidget* viewport = tree()->viewport();
        // A real press, move and release on the viewport, unlike the controller call in the test
        // before.
        QTest::mousePress(viewport, Qt::LeftButton, {}, tree()->visualItemRect(category->child(1)).center());
        QTest::mouseMove(viewport, tree()->visualItemRect(category->child(0)).center());
        QTest::mouseRelease(viewport, Qt::LeftButton, {},
                            tree()->visualItemRect(category->child(0)).center());
        ASSERT_EQ(fans(), "Exhaust Fan, Supply Fan");
        toStep(5);
        Click("CloseButton");
    };
    Trigger("ActiveProject");
    // The drag alone marks the project modified.
    EXPECT_TRUE(session->ProjectModified);

    std::string shown;
    inForm = [&] {
        toStep(3);
        // A third opening must show the order the drag left, before anything is saved.
        shown = fans();
        toStep(5);
        Click("CloseButton");
    };
    Trigger("ActiveProject");
    EXPECT_EQ(shown, "Exhaust Fan, Supply Fan");

    messages.Reset();
    // Answering Cancel to the save question keeps the project open, so ProjectActive stays true.
    messages.Answer(MessageResult::Cancel);
    Trigger("CloseProject");
    EXPECT_EQ(messages.LastText().toStdString(), "Save active project?");
    EXPECT_TRUE(session->ProjectActive);
}

} // namespace
