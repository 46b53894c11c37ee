// A project of several systems in the project form: the systems tree and its tabs, adding,
// updating, opening and removing systems, reordering by drag and drop, and the Step 4 list.
#include "ProjectFormFixture.h"

#include "editing/SystemsTree.h"
#include "files/ProjectFile.h"
#include "files/ProjectFileOpen.h"
#include "results/ListItems.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

// Fixture for projects of several systems. It builds them in the session or through the form, and
// reads the systems tree, its tabs, the Step 4 list and the session back as plain values for
// comparison.
class ProjectOverviewTest : public ProjectFormTest {
protected:
    // A project with the systems already in it (application, name, power), entered again.
    void OpenProject(std::initializer_list<std::tuple<int, const char*, float>> systems) {
        // Type 1 is the project of several systems. The count is set first, so System(k) exists
        // for k from 1 to the number of tuples.
        session->ProjectType = 1;
        session->ProjectActive = true;
        session->Project.SetSystemCount(int(systems.size()));
        // k is pre-incremented, so the first tuple fills System(1); systems are numbered from 1.
        int k = 0;
        for (const auto& [application, name, power] : systems) {
            SystemAnalysis& s = *session->Project.System(++k);
            // Each system first takes the new-system defaults through a fresh EnergySystem, so
            // only the three given fields differ between systems.
            EnergySystem fresh;
            Energy::ApplyNewSystemDefaults(fresh);
            s.Assign(fresh);
            s.SetAppType(application);
            s.SetSystemName(name);
            s.SetMotorPower(power, false);
        }
        // Reentering rebuilds the form from the session, and Step 3 shows the tree. The log is
        // then emptied, so any message a test checks comes from its own actions.
        Reenter();
        ClickTab(3);
        messages.Reset();
    }

    // Adds the system on the form through the overview, as a person does.
    void AddSystem(int application, const QString& name, const QString& power = QStringLiteral("10")) {
        // Add opens the add view; Choose, Enter and the power in A108 fill it, and bibAddSystem
        // stores the system, the same sequence a person follows.
        Click("Add");
        Choose("AppType", application);
        Enter("SystemIndentification", name);
        Enter("A108", power);
        Click("bibAddSystem");
    }

    // Once a system exists, category 0 is Fan Systems, 1 Pump Systems and 2 Cooling Tower Systems.
    // Node(c, i) is the i-th system in that category's shown order.
    QTreeWidget* Tree() const { return Find<QTreeWidget>("tvwSystems"); }
    QTreeWidgetItem* Root() const { return Tree()->topLevelItem(0); }
    QTreeWidgetItem* Category(int c) const { return Root()->child(c); }
    QTreeWidgetItem* Node(int c, int i) const { return Category(c)->child(i); }

    // The tree as text: "Project|Fan Systems: A, B|Pump Systems: C|Cooling Tower Systems:".
    std::string TreeText() const {
        QStringList parts{Root()->text(0)};
        for (int c = 0; c < Root()->childCount(); ++c) {
            QStringList names;
            for (int i = 0; i < Category(c)->childCount(); ++i) names << Node(c, i)->text(0);
            // A category with no systems ends at its colon with no space after it, as in "Cooling
            // Tower Systems:".
            parts << Category(c)->text(0) + QLatin1Char(':') +
                         (names.isEmpty() ? QString() : QLatin1Char(' ') + names.join(QStringLiteral(", ")));
        }
        return parts.join(QLatin1Char('|')).toStdString();
    }

    void ClickNode(QTreeWidgetItem* item) {
        // The item is scrolled into view first, because visualItemRect gives viewport coordinates
        // and a row outside the viewport cannot be clicked.
        Tree()->scrollToItem(item);
        QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, Tree()->visualItemRect(item).center());
    }

    // Presses on `dragged`, moves the mouse to `target` and lets go there, as a person drags. True
    // when the tree showed over the target that the system may be dropped there.
    bool Drag(QTreeWidgetItem* dragged, QTreeWidgetItem* target) {
        QWidget* viewport = Tree()->viewport();
        Tree()->scrollToItem(dragged);
        QTest::mousePress(viewport, Qt::LeftButton, {}, Tree()->visualItemRect(dragged).center());
        const QPoint to = Tree()->visualItemRect(target).center();
        QTest::mouseMove(viewport, to);
        // The cursor is read before the release, because releasing ends the drag and sets the
        // arrow cursor back.
        const bool allowed = viewport->cursor().shape() == Qt::DragMoveCursor;
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
        return allowed;
    }

    // The tabs of tpcSystems that a person can see, and the one in front.
    std::vector<std::string> VisibleTabs() const {
        auto* tabs = Find<QTabWidget>("tpcSystems");
        std::vector<std::string> names;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabVisible(i)) names.push_back(tabs->widget(i)->objectName().toStdString());
        return names;
    }
    std::string FrontTab() const {
        return Find<QTabWidget>("tpcSystems")->currentWidget()->objectName().toStdString();
    }

    std::vector<std::string> DefinedSystems() const {
        auto* list = Find<QComboBox>("cboDefinedSystems");
        std::vector<std::string> items;
        for (int i = 0; i < list->count(); ++i) items.push_back(list->itemText(i).toStdString());
        return items;
    }

    // Names come in index order, 1 to SystemCount, which is the stored order rather than the
    // tree's display order.
    std::vector<std::string> SystemNames() const {
        std::vector<std::string> names;
        for (int k = 1; k <= session->SystemCount(); ++k)
            names.push_back(session->Project.System(k)->SystemName());
        return names;
    }
};

using Names = std::vector<std::string>;

// ---- The tree and its tabs ------------------------------------------------------------------------

TEST_F(ProjectOverviewTest, AnEmptyProjectHasNoCategoriesUntilItsFirstSystem) {
    // A new project of several systems starts with one placeholder category. Adding the first
    // system replaces it with the three categories, selects the new node, makes it current and
    // marks the project modified.
    StartMultiProject();
    EXPECT_TRUE(Shown("pnlStp3_ProjMgmt"));
    EXPECT_FALSE(Shown("pnlStp3_EditSyst"));
    EXPECT_EQ(TreeText(), "Project: <No Name>|No Systems Defined:");
    EXPECT_EQ(Text("SystemCounterLabel"), "0");
    EXPECT_FALSE(Shown("cboDefinedSystems"));

    Click("Add");
    EXPECT_TRUE(Shown("pnlStp3_EditSyst"));
    EXPECT_TRUE(Shown("bibAddSystem"));
    EXPECT_FALSE(Shown("bibUpdateSystem"));
    // Continue is hidden while the add view is open and comes back once the system is added.
    EXPECT_FALSE(Shown("Continue"));
    Choose("AppType", atPump);
    Enter("SystemIndentification", QStringLiteral("Booster"));
    Click("bibAddSystem");

    EXPECT_TRUE(Shown("pnlStp3_ProjMgmt"));
    EXPECT_TRUE(Shown("Continue"));
    EXPECT_EQ(TreeText(), "Project: <No Name>|Fan Systems:|Pump Systems: Booster|Cooling Tower Systems:");
    EXPECT_EQ(Text("SystemCounterLabel"), "1");
    // Node(1, 0) is Booster, the only pump.
    EXPECT_TRUE(Node(1, 0)->isSelected());
    EXPECT_EQ(session->CurrentSystem, 1);
    EXPECT_TRUE(session->ProjectModified);
    EXPECT_EQ(Text("lblStp3_ProjMgmt_SystIden_Valu"), "Booster");
    EXPECT_TRUE(messages.Messages().empty());

    // The root follows the project name.
    ClickTab(1);
    Enter("ProjectName", QStringLiteral("North Plant"));
    EXPECT_EQ(Root()->text(0).toStdString(), "North Plant");
}

TEST_F(ProjectOverviewTest, TheSelectionDecidesTheTabsAndTheCurrentSystem) {
    // Fan C is system 3 but the second node under Fan Systems, because nodes are grouped by
    // application.
    OpenProject({{atFan, "Fan A", 10}, {atPump, "Pump B", 7.5}, {atFan, "Fan C", 15}});
    EXPECT_EQ(TreeText(),
              "Project: <No Name>|Fan Systems: Fan A, Fan C|Pump Systems: Pump B|Cooling Tower Systems:");
    // The last system starts selected.
    EXPECT_TRUE(Node(0, 1)->isSelected());
    EXPECT_EQ(session->CurrentSystem, 3);
    EXPECT_EQ(VisibleTabs(), (Names{"ttsMainSystemData", "ttsDutyCycleData"}));

    ClickNode(Root());
    EXPECT_EQ(VisibleTabs(), Names{"ttsNavigation"});
    EXPECT_EQ(session->CurrentSystem, -1);

    // A category shows its summary tab, captioned with the category's own text.
    ClickNode(Category(0));
    EXPECT_EQ(VisibleTabs(), Names{"ttsApplTypeAggr"});
    auto* tabs = Find<QTabWidget>("tpcSystems");
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()).toStdString(), "Fan Systems:");
    EXPECT_EQ(Text("lblApplTypeAggr_NumbOfSyst_Valu"), "2");
    // The total adds the powers of the category's systems: Fan A's 10 and Fan C's 15 give 25 HP.
    // The pump category holds only Pump B's 7.5.
    EXPECT_EQ(Text("lblApplTypeAggr_TotlPowr_Valu"), "25 HP");
    ClickNode(Category(1));
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()).toStdString(), "Pump Systems:");
    EXPECT_EQ(Text("lblApplTypeAggr_TotlPowr_Valu"), "7.5 HP");
    // Selecting a category chooses its application for the next system.
    EXPECT_EQ(Text("AppType"), "Pump");

    // A system: its data, and the lines its application and hours mode call for.
    auto line = [this](const char* name) { return Find(name)->isVisibleTo(Find("ttsMainSystemData")); };
    // Hours mode 1 is set in the data before the click; the click reads it and hides the days and
    // weeks lines.
    session->Project.System(2)->SetHoursMode(1);
    ClickNode(Node(1, 0));
    EXPECT_EQ(session->CurrentSystem, 2);
    EXPECT_EQ(FrontTab(), "ttsMainSystemData");
    EXPECT_EQ(Text("lblStp3_ProjMgmt_SystIden_Valu"), "Pump B");
    EXPECT_TRUE(line("pnlStp3_ProjMgmt_FlowMiniHead"));
    EXPECT_TRUE(line("pnlStp3_ProjMgmt_FlowType"));
    EXPECT_FALSE(line("pnlStp3_ProjMgmt_DaysPerWeek"));
    EXPECT_FALSE(line("pnlStp3_ProjMgmt_WeekPerYear"));
    ClickNode(Node(0, 0));
    EXPECT_FALSE(line("pnlStp3_ProjMgmt_FlowMiniHead"));
    EXPECT_TRUE(line("pnlStp3_ProjMgmt_DaysPerWeek"));
    // The application is changed in the data only, so clicking another node and back makes the tab
    // read system 1 afresh. It is set back to fan so the later steps see the original project.
    session->Project.System(1)->SetAppType(atCoolingTower);
    ClickNode(Node(0, 1));
    ClickNode(Node(0, 0));
    EXPECT_FALSE(line("pnlStp3_ProjMgmt_FlowType"));
    session->Project.System(1)->SetAppType(atFan);

    // The duty-cycle tab stays in front from one system to the next, not after the root.
    tabs->setCurrentWidget(Find("ttsDutyCycleData"));
    ClickNode(Node(0, 1));
    EXPECT_EQ(FrontTab(), "ttsDutyCycleData");
    EXPECT_EQ(session->CurrentSystem, 3);
    ClickNode(Root());
    ClickNode(Node(0, 1));
    EXPECT_EQ(FrontTab(), "ttsMainSystemData");

    // The navigation tab's button leads to Step 1.
    ClickNode(Root());
    Click("BitBtn25");
    EXPECT_EQ(Page(), "Step1");
}

// Every click in the tree shows its selection afresh, even on the node that is already selected.
TEST_F(ProjectOverviewTest, AClickOnTheSelectedNodeShowsItAgain) {
    // The first pass uses Fan C's node and the second the fan category. In each, a change of
    // AppType left with AddSystemGoBack lingers until the same node is clicked again, which
    // restores Fan.
    OpenProject({{atFan, "Fan A", 10}, {atFan, "Fan B", 20}});
    for (QTreeWidgetItem* node : {Node(0, 1), Category(0)}) {
        SCOPED_TRACE(node->text(0).toStdString());
        ClickNode(node);
        Click("Add");
        Choose("AppType", atPump);
        Click("AddSystemGoBack");
        ASSERT_TRUE(node->isSelected());
        ASSERT_EQ(Text("AppType"), "Pump");
        ClickNode(node);
        EXPECT_EQ(Text("AppType"), "Fan");
    }
    ClickNode(Node(0, 1));
    // Changing the power in the data does not update the label until the selected node is clicked
    // again.
    session->Project.System(2)->SetMotorPower(40, false);
    ClickNode(Node(0, 1));
    EXPECT_EQ(Text("lblStp3_ProjMgmt_MotrPowr_Valu"), "40 HP");
}

// The drive lines are the four a person can fill; no line stands for a value nobody can enter.
TEST_F(ProjectOverviewTest, TheSystemTabShowsTheDriveLinesThatCanBeFilled) {
    OpenProject({{atFan, "Fan A", 10}});
    QStringList captions;
    // Every label in the main-data tab is collected, shown or not, so the check is about which
    // lines exist.
    for (const QLabel* label : Find("ttsMainSystemData")->findChildren<QLabel*>()) captions << label->text();
    for (const char* caption : {"Drive Cost:", "Install Cost:", "Utility Rebate:", "# Systems:"})
        EXPECT_TRUE(captions.contains(QString::fromLatin1(caption))) << caption;
    EXPECT_FALSE(captions.contains(QStringLiteral("Catalog #:")));
}

// ---- The system list ------------------------------------------------------------------------------

TEST_F(ProjectOverviewTest, RemovingASystemClosesTheGapAndKeepsTheTreeOrder) {
    // Systems 1, 3 and 4 are unnamed and appear as "<No Name>: " followed by their index in three
    // digits.
    OpenProject({{atFan, "", 10}, {atFan, "Second", 10}, {atFan, "", 10}, {atPump, "", 10}});
    EXPECT_EQ(TreeText(), "Project: <No Name>|Fan Systems: <No Name>: 001, Second, <No Name>: 003|"
                          "Pump Systems: <No Name>: 004|Cooling Tower Systems:");
    // The first fan goes last; the order now differs from the indexes.
    ASSERT_TRUE(Drag(Node(0, 0), Node(0, 2)));
    // Dragging system 1 onto the third fan puts it after that node, so the display order lists
    // indexes 2, 3, 1, 4.
    EXPECT_EQ(session->SystemDisplayOrder, (std::vector<int>{2, 3, 1, 4}));

    ClickNode(Node(0, 0)); // "Second", system 2
    messages.Answer(MessageResult::No);
    Click("Remove");
    EXPECT_EQ(messages.LastText().toStdString(), "Delete system?");
    EXPECT_EQ(session->SystemCount(), 4) << "only Yes removes";

    // With Yes, system 2 goes: 3 and 4 become 2 and 3, and 1 stays. The display order 2, 3, 1, 4
    // without 2 is 3, 1, 4, renumbered to 2, 1, 3, which keeps the old tree order.
    messages.Answer(MessageResult::Yes);
    Click("Remove");
    EXPECT_EQ(session->SystemCount(), 3);
    EXPECT_EQ(Text("SystemCounterLabel"), "3");
    EXPECT_EQ(SystemNames(), (Names{"", "", ""}));
    // Unnamed systems are named by their new index; the tree keeps its order.
    EXPECT_EQ(TreeText(), "Project: <No Name>|Fan Systems: <No Name>: 002, <No Name>: 001|"
                          "Pump Systems: <No Name>: 003|Cooling Tower Systems:");
    EXPECT_EQ(session->SystemDisplayOrder, (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(DefinedSystems(), (Names{"<No Name>: 002", "<No Name>: 001", "<No Name>: 003"}));
    EXPECT_TRUE(session->ProjectModified);
    // The pump, once system 4, is now system 3.
    EXPECT_EQ(session->Project.System(3)->AppType(), atPump);
}

TEST_F(ProjectOverviewTest, RemovingTheLastSystemLeavesNoCategoriesAndNoFigures) {
    // With a single system, pressing Delete on its selected node removes it once Yes is answered.
    // The tree falls back to the placeholder and the Step 4 total to N/A.
    OpenProject({{atFan, "Only", 10}});
    ClickTab(4);
    ASSERT_NE(Text("Tot_Present_Kw"), "N/A");
    ClickTab(3);
    ClickNode(Node(0, 0));
    messages.Answer(MessageResult::Yes);
    QTest::keyClick(Tree(), Qt::Key_Delete);
    EXPECT_EQ(session->SystemCount(), 0);
    EXPECT_EQ(TreeText(), "Project: <No Name>|No Systems Defined:");
    EXPECT_EQ(Text("Tot_Present_Kw"), "N/A");
    EXPECT_EQ(Text("SystemCounterLabel"), "0");

    // With none left, removing says so.
    messages.Reset();
    Click("Remove");
    EXPECT_EQ(Texts(), Names{"No systems have been defined"});
    ClickTab(4);
    EXPECT_FALSE(Shown("cboDefinedSystems"));
}

TEST_F(ProjectOverviewTest, TheButtonsAskForASelectionWhereTheTreeHasNone) {
    // With the root selected, Edit, Remove and Calc each ask for a system and leave the overview
    // shown.
    OpenProject({{atFan, "A", 10}, {atFan, "B", 10}});
    ClickNode(Root());
    const std::string select = "Please select a system by clicking on the \"System Name\"";
    for (const char* button : {"Edit", "Remove", "Calc"}) {
        messages.Reset();
        Click(button);
        EXPECT_EQ(Texts(), Names{select}) << button;
        EXPECT_TRUE(Shown("pnlStp3_ProjMgmt")) << button;
    }
    // A double click with nothing selected does nothing and says nothing.
    messages.Reset();
    // The double click is aimed at the viewport's bottom edge rather than at an item's centre.
    QTest::mouseDClick(Tree()->viewport(), Qt::LeftButton, {},
                       QPoint(Tree()->viewport()->width() / 2, Tree()->viewport()->height() - 4));
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_TRUE(Shown("pnlStp3_ProjMgmt"));
    EXPECT_EQ(session->SystemCount(), 2);
}

TEST_F(ProjectOverviewTest, EditingStoresTheChangesAndMovesANewApplicationToItsCategory) {
    OpenProject({{atFan, "A", 10}, {atFan, "B", 10}, {atPump, "P", 10}});
    ClickNode(Node(0, 0));
    // Modified is cleared first, so the check after the update proves that the update set it.
    session->ProjectModified = false;
    // A double click on a system node opens the edit view with the update button and EditMode
    // true.
    QTest::mouseDClick(Tree()->viewport(), Qt::LeftButton, {}, Tree()->visualItemRect(Node(0, 0)).center());
    ASSERT_TRUE(Shown("pnlStp3_EditSyst"));
    EXPECT_TRUE(Shown("bibUpdateSystem"));
    EXPECT_FALSE(Shown("bibAddSystem"));
    EXPECT_TRUE(form->EditMode());
    EXPECT_EQ(Text("SystemIndentification"), "A");

    Choose("AppType", atPump);
    Enter("SystemIndentification", QStringLiteral("A as pump"));
    Click("bibUpdateSystem");
    EXPECT_TRUE(Shown("pnlStp3_ProjMgmt"));
    // Changing A to pump moves its node to the end of Pump Systems, while its index, 1, is kept.
    EXPECT_EQ(TreeText(),
              "Project: <No Name>|Fan Systems: B|Pump Systems: P, A as pump|Cooling Tower Systems:");
    EXPECT_TRUE(Node(1, 1)->isSelected());
    EXPECT_EQ(session->CurrentSystem, 1) << "its index stays";
    EXPECT_EQ(session->Project.System(1)->AppType(), atPump);
    EXPECT_TRUE(session->ProjectModified);

    // Go Back cancels: nothing is stored.
    QTest::keyClick(Tree(), Qt::Key_Return);
    ASSERT_TRUE(Shown("bibUpdateSystem"));
    Enter("SystemIndentification", QStringLiteral("Dropped"));
    Click("BitBtn11");
    EXPECT_TRUE(Shown("pnlStp3_ProjMgmt"));
    EXPECT_EQ(session->Project.System(1)->SystemName(), "A as pump");
    EXPECT_EQ(Text("TotalDutyCycle"), "100 %");
}

TEST_F(ProjectOverviewTest, TheTwoHundredFiftiethSystemIsTheLast) {
    StartMultiProject();
    // form->AddSystem adds 249 systems without the add view; the 250th goes through the form and
    // is accepted without a message.
    for (int k = 1; k <= 249; ++k) ASSERT_TRUE(form->AddSystem()) << k;
    AddSystem(atPump, QStringLiteral("Last"));
    EXPECT_EQ(session->SystemCount(), 250);
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(Text("lblStp3_ProjMgmt_SystIden_Valu"), "Last");
    EXPECT_EQ(Text("SystemCounterLabel"), "250");
    // Unnamed systems carry their index.
    EXPECT_EQ(Node(0, 6)->text(0).toStdString(), "<No Name>: 007");
    EXPECT_EQ(Node(0, 122)->text(0).toStdString(), "<No Name>: 123");

    const std::string before = TreeText();
    // Modified is cleared so the refused add is shown to change nothing: the same count, the same
    // tree, and the flag still false.
    session->ProjectModified = false;
    AddSystem(atFan, QStringLiteral("One too many"));
    EXPECT_EQ(Texts(), Names{"Maximum number of systems reached."});
    EXPECT_EQ(session->SystemCount(), 250);
    EXPECT_EQ(TreeText(), before);
    EXPECT_FALSE(session->ProjectModified);
}

TEST_F(ProjectOverviewTest, ThePopUpMenuHoldsTheListCommands) {
    OpenProject({{atFan, "A", 10}});
    auto* menu = Find<QMenu>("ppmSystems");
    QStringList texts;
    // Separators read as a dash, so the whole menu compares as one string; the ampersands mark
    // mnemonics.
    for (QAction* a : menu->actions()) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(texts.join(QLatin1Char('|')).toStdString(),
              "&Add System|&Edit System|System Calculation|-|Remove System");
    // The alternate button selects the node under it and opens the menu there.
    ClickNode(Root());
    const QPoint at = Tree()->visualItemRect(Node(0, 0)).center();
    // A context-menu event of mouse kind at the node's centre, sent to the viewport, must select
    // that node, making system 1 current, and open the menu.
    QContextMenuEvent press(QContextMenuEvent::Mouse, at, Tree()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(Tree()->viewport(), &press);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(session->CurrentSystem, 1);
    menu->hide();
    // The menu is hidden, then its third action, System Calculation, is triggered directly. It
    // opens Step 4's calculation of the selected system.
    menu->actions().at(2)->trigger();
    EXPECT_EQ(Page(), "Step4");
    EXPECT_TRUE(Shown("pnlStp4_SystCalc"));
    EXPECT_EQ(Text("SystemIdLabel"), "A");
}

// ---- Reordering -----------------------------------------------------------------------------------

TEST_F(ProjectOverviewTest, ASystemMovesOnlyWithinItsCategory) {
    OpenProject({{atFan, "F1", 10}, {atFan, "F2", 10}, {atFan, "F3", 10}, {atPump, "P1", 10}});
    // Modified is cleared so the later check shows that a move alone marks the project modified.
    session->ProjectModified = false;
    const std::string fans = "Project: <No Name>|Fan Systems: ";
    const std::string rest = "|Pump Systems: P1|Cooling Tower Systems:";

    // Onto a later node it goes after it; onto an earlier one, before it.
    ASSERT_TRUE(Drag(Node(0, 1), Node(0, 2)));
    EXPECT_EQ(TreeText(), fans + "F1, F3, F2" + rest);
    EXPECT_TRUE(Node(0, 2)->isSelected());
    EXPECT_EQ(session->CurrentSystem, 2);
    ASSERT_TRUE(Drag(Node(0, 2), Node(0, 0)));
    EXPECT_EQ(TreeText(), fans + "F2, F1, F3" + rest);
    EXPECT_EQ(session->SystemDisplayOrder, (std::vector<int>{2, 1, 3, 4}));
    EXPECT_EQ(DefinedSystems(), (Names{"F2", "F1", "F3", "P1"}));

    // Not onto a pump, a category, the root, or itself.
    EXPECT_FALSE(Drag(Node(0, 1), Node(1, 0)));
    EXPECT_FALSE(Drag(Node(0, 1), Category(0)));
    EXPECT_FALSE(Drag(Node(0, 1), Root()));
    ClickNode(Node(0, 1));
    // DragDrop is called on the controller directly, with the selected node, F1, as its own
    // target, and returns false.
    EXPECT_FALSE(static_cast<SystemsTreeWidget*>(Tree())->Controller()->DragDrop(Node(0, 1)));
    EXPECT_EQ(TreeText(), fans + "F2, F1, F3" + rest);

    // A move changes no system and no index, only the project's order.
    EXPECT_EQ(SystemNames(), (Names{"F1", "F2", "F3", "P1"}));
    EXPECT_TRUE(session->ProjectModified);
}

TEST_F(ProjectOverviewTest, ASystemIsDraggedWithTheMouse) {
    OpenProject({{atFan, "F1", 10}, {atFan, "F2", 10}, {atFan, "F3", 10}, {atPump, "P1", 10}});
    auto* tree = static_cast<SystemsTreeWidget*>(Tree());
    QWidget* viewport = tree->viewport();
    const std::string fans = "Project: <No Name>|Fan Systems: ";
    const std::string rest = "|Pump Systems: P1|Cooling Tower Systems:";
    auto at = [tree](QTreeWidgetItem* item) { return tree->visualItemRect(item).center(); };

    // On the way the pointer tells where the system may go; the selection stays on it.
    QTreeWidgetItem* f3 = Node(0, 2);
    // Pressing on F3 starts the drag at once.
    QTest::mousePress(viewport, Qt::LeftButton, {}, at(f3));
    EXPECT_TRUE(tree->Dragging());
    // The path goes over the pump node, its category and the root, each refused, then over F2 and
    // F1, both allowed. DropTarget is the item only where the cursor allows the drop.
    const std::pair<QTreeWidgetItem*, Qt::CursorShape> way[] = {
        {Node(1, 0), Qt::ForbiddenCursor}, {Category(1), Qt::ForbiddenCursor}, {Root(), Qt::ForbiddenCursor},
        {Node(0, 1), Qt::DragMoveCursor},  {Node(0, 0), Qt::DragMoveCursor},
    };
    for (const auto& [item, cursor] : way) {
        QTest::mouseMove(viewport, at(item));
        EXPECT_EQ(viewport->cursor().shape(), cursor) << item->text(0).toStdString();
        EXPECT_EQ(tree->DropTarget(), cursor == Qt::DragMoveCursor ? item : nullptr);
        EXPECT_TRUE(f3->isSelected());
    }
    // Released on F1, F3 lands before it, giving display order 3, 1, 2, 4. The drag state is
    // cleared, DragTag is back to 0 and the arrow cursor is back.
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at(Node(0, 0)));
    EXPECT_EQ(TreeText(), fans + "F3, F1, F2" + rest);
    EXPECT_FALSE(tree->Dragging());
    EXPECT_EQ(tree->DragTag(), 0);
    EXPECT_EQ(viewport->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(Node(0, 0)->isSelected());
    EXPECT_EQ(session->CurrentSystem, 3);
    EXPECT_EQ(session->SystemDisplayOrder, (std::vector<int>{3, 1, 2, 4}));

    // Let go where it started, or after Escape: nothing moves and the project is as it was.
    session->ProjectModified = false;
    // Moving away, coming back to the start node and releasing there drops nothing.
    QTest::mousePress(viewport, Qt::LeftButton, {}, at(Node(0, 1)));
    QTest::mouseMove(viewport, at(Node(0, 2)));
    QTest::mouseMove(viewport, at(Node(0, 1)));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at(Node(0, 1)));
    QTest::mousePress(viewport, Qt::LeftButton, {}, at(Node(0, 1)));
    QTest::mouseMove(viewport, at(Node(0, 2)));
    // Escape ends the drag while the button is still held, so the later release on the third node
    // drops nothing.
    QTest::keyClick(tree, Qt::Key_Escape);
    EXPECT_FALSE(tree->Dragging());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at(Node(0, 2)));
    EXPECT_EQ(TreeText(), fans + "F3, F1, F2" + rest);
    EXPECT_EQ(SystemNames(), (Names{"F1", "F2", "F3", "P1"}));
    EXPECT_FALSE(session->ProjectModified);
}

// A new order is a change of the project: it stands when the form is entered again, the file
// lists the systems in it, and that file opened again starts in it.
TEST_F(ProjectOverviewTest, ANewOrderIsKeptAndSaved) {
    OpenProject({{atFan, "F1", 10}, {atFan, "F2", 10}, {atFan, "F3", 10}, {atPump, "P1", 10}});
    const std::string moved =
        "Project: <No Name>|Fan Systems: F3, F1, F2|Pump Systems: P1|Cooling Tower Systems:";
    session->ProjectModified = false;
    // F3 dropped on F1 goes first among the fans.
    ASSERT_TRUE(Drag(Node(0, 2), Node(0, 0)));
    ASSERT_EQ(TreeText(), moved);
    EXPECT_TRUE(session->ProjectModified);

    form->close();
    // The order and the selection survive leaving and entering the form; the selected node is P1,
    // system 4.
    Reenter();
    ClickTab(3);
    EXPECT_EQ(TreeText(), moved);
    EXPECT_EQ(session->SystemDisplayOrder, (std::vector<int>{3, 1, 2, 4}));
    EXPECT_EQ(DefinedSystems(), (Names{"F3", "F1", "F2", "P1"}));
    EXPECT_EQ(SystemNames(), (Names{"F1", "F2", "F3", "P1"}));
    EXPECT_EQ(session->CurrentSystem, 4);
    EXPECT_TRUE(Node(1, 0)->isSelected());

    form->close();
    for (int k = 1; k <= 4; ++k) {
        session->Project.System(k)->SetHoursPerDay(24);
        session->Project.System(k)->SetDaysPerWeek(7);
        session->Project.System(k)->SetWeeksPerYear(52);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("order.KRVLEProj"));
    ASSERT_TRUE(WriteProjectFile(*session, path));
    // The leading :: calls the free OpenProject, not the fixture's helper of the same name.
    const OpenResult opened = ::OpenProject(*session, path);
    ASSERT_TRUE(opened.ok) << opened.message.toStdString();
    form->LoadCustomerInfo();
    form->ShowModal();
    ClickTab(3);
    // Read back, the systems are stored in the saved display order. So the indexes follow it, the
    // display order is the plain 1 to 4, and the project starts unmodified.
    EXPECT_EQ(SystemNames(), (Names{"F3", "F1", "F2", "P1"}));
    EXPECT_EQ(TreeText(), moved);
    EXPECT_EQ(session->SystemDisplayOrder, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(session->ProjectModified);
}

TEST_F(ProjectOverviewTest, OnlyASystemNodeStartsADragAndTheRootNeverCollapses) {
    OpenProject({{atFan, "F1", 10}, {atFan, "F2", 10}});
    auto* tree = static_cast<SystemsTreeWidget*>(Tree());
    // Clicking the root or a category sets no drag tag, and neither does a right click on a
    // system.
    for (QTreeWidgetItem* item : {Root(), Category(0)}) {
        ClickNode(item);
        EXPECT_EQ(tree->DragTag(), 0);
    }
    QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, tree->visualItemRect(Node(0, 1)).center());
    EXPECT_EQ(tree->DragTag(), 0);
    ClickNode(Node(0, 1));
    // A left click on F2 sets the tag to that node's absolute index in the tree, which is 3 here.
    EXPECT_EQ(tree->DragTag(), tree->AbsoluteIndex(Node(0, 1)));
    EXPECT_EQ(tree->DragTag(), 3);

    // Collapsing the root is undone at once, while a category collapses normally.
    Root()->setExpanded(false);
    EXPECT_TRUE(Root()->isExpanded());
    Category(0)->setExpanded(false);
    EXPECT_FALSE(Category(0)->isExpanded());
}

// ---- Step 4 -----------------------------------------------------------------------------------------

TEST_F(ProjectOverviewTest, Step4ListsTheSystemsInTreeOrderAndOpensThem) {
    OpenProject({{atFan, "F1", 10}, {atPump, "P1", 20}, {atFan, "F2", 30}});
    // With P1 selected, the Step 4 list shows it and lists the systems in tree order, fans first,
    // even though P1 is system 2.
    ClickNode(Node(1, 0));
    ClickTab(4);
    EXPECT_EQ(DefinedSystems(), (Names{"F1", "F2", "P1"}));
    EXPECT_EQ(Text("cboDefinedSystems"), "P1");

    // Choosing another system selects it in the tree.
    auto* list = Find<QComboBox>("cboDefinedSystems");
    list->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which Qt sends only for a person's choice, so the
    // signal is emitted by hand.
    emit list->activated(0);
    EXPECT_EQ(session->CurrentSystem, 1);
    EXPECT_TRUE(Node(0, 0)->isSelected());

    // Edit/View opens it with the update buttons; Go Back returns to Step 4.
    Click("BitBtn13");
    EXPECT_EQ(Page(), "Step3");
    EXPECT_TRUE(Shown("bibUpdateSystem"));
    EXPECT_TRUE(form->ReturnToEstimation());
    Click("BitBtn11");
    EXPECT_EQ(Page(), "Step4");
    EXPECT_FALSE(form->ReturnToEstimation());
    EXPECT_TRUE(Shown("pnlStp4_Over"));

    // Edit/View and Update store the change.
    Click("BitBtn13");
    // A108 holds the motor power; Update stores 12 into system 1.
    Enter("A108", QStringLiteral("12"));
    Click("bibUpdateSystem");
    EXPECT_FLOAT_EQ(session->Project.System(1)->MotorHp(), 12.0f);

    // System Calculation shows the chosen system.
    ClickTab(4);
    Click("BitBtn12");
    EXPECT_TRUE(Shown("pnlStp4_SystCalc"));
    EXPECT_EQ(Text("SystemIdLabel"), "F1");
}

TEST_F(ProjectOverviewTest, Step4WithoutSystemsOffersToAddOne) {
    // With no systems, BitBtn12 and BitBtn14 each ask once whether to add one, and No keeps Step
    // 4. Yes to BitBtn13's question opens the add view on Step 3.
    StartMultiProject();
    ClickTab(4);
    for (const char* button : {"BitBtn12", "BitBtn14"}) {
        messages.Reset();
        messages.Answer(MessageResult::No);
        Click(button);
        ASSERT_EQ(messages.Messages().size(), 1u) << button;
        EXPECT_EQ(messages.LastText().toStdString(),
                  "This project does not contain any systems, would you like to add a system to the active "
                  "project?");
        EXPECT_EQ(Page(), "Step4") << button;
    }
    messages.Answer(MessageResult::Yes);
    Click("BitBtn13");
    EXPECT_EQ(Page(), "Step3");
    EXPECT_TRUE(Shown("pnlStp3_EditSyst"));
    EXPECT_TRUE(Shown("bibAddSystem"));
}

// After a system was edited and then removed as the last one, the offer to add a system still
// opens the add view, and adding there stores a system.
TEST_F(ProjectOverviewTest, TheOfferToAddASystemOpensTheAddViewAfterAnEdit) {
    struct Case {
        const char* leaveEdit; // bibUpdateSystem or BitBtn11
        const char* ask;       // a button, or "double click" on the tree
        int step;              // where the question is asked
    };
    // Six pairs, each joining a way out of the edit view with a way of being offered a new system.
    const Case cases[] = {
        {"bibUpdateSystem", "Edit", 3},         {"BitBtn11", "Edit", 3},
        {"bibUpdateSystem", "double click", 3}, {"BitBtn11", "double click", 3},
        {"bibUpdateSystem", "BitBtn12", 4},     {"BitBtn11", "BitBtn13", 4},
    };
    OpenProject({{atFan, "Only", 10}});
    // Each pass adds Only back at its end, so the next pass again starts with one system.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.leaveEdit) + " then " + c.ask);
        ClickTab(3);
        ClickNode(Node(0, 0));
        Click("Edit");
        ASSERT_TRUE(Shown("bibUpdateSystem"));
        Click(c.leaveEdit);
        messages.Answer(MessageResult::Yes);
        Click("Remove");
        ASSERT_EQ(session->SystemCount(), 0);

        ClickTab(c.step);
        messages.Reset();
        messages.Answer(MessageResult::Yes);
        if (std::string(c.ask) == "double click") {
            // With no systems, the tree's single category is the placeholder, which is clicked and
            // then double clicked.
            ClickNode(Category(0));
            QTest::mouseDClick(Tree()->viewport(), Qt::LeftButton, {},
                               Tree()->visualItemRect(Category(0)).center());
        } else {
            Click(c.ask);
        }
        ASSERT_EQ(messages.Messages().size(), 1u);
        EXPECT_EQ(Page(), "Step3");
        EXPECT_TRUE(Shown("bibAddSystem"));
        EXPECT_FALSE(Shown("bibUpdateSystem"));
        // EditMode must be false: the earlier edit must leave nothing behind that would turn the
        // add into an update.
        EXPECT_FALSE(form->EditMode());

        Enter("SystemIndentification", QStringLiteral("Only"));
        Click("bibAddSystem");
        EXPECT_EQ(session->SystemCount(), 1);
        EXPECT_TRUE(Shown("pnlStp3_ProjMgmt"));
        EXPECT_EQ(TreeText(), "Project: <No Name>|Fan Systems: Only|Pump Systems:|Cooling Tower Systems:");
    }
}

TEST_F(ProjectOverviewTest, EveryControlOfTheOverviewHasAnAccessibleName) {
    OpenProject({{atFan, "A", 10}, {atPump, "B", 10}});
    // Root, category and system each show different controls, so each is checked. Only visible
    // controls that take focus need a name.
    for (QTreeWidgetItem* item : {Root(), Category(0), Node(0, 0)}) {
        ClickNode(item);
        for (QWidget* w : Find("pnlStp3_ProjMgmt")->findChildren<QWidget*>()) {
            if (!w->isVisible() || w->focusPolicy() == Qt::NoFocus) continue;
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            ASSERT_NE(a, nullptr);
            EXPECT_FALSE(a->text(QAccessible::Name).isEmpty())
                << w->metaObject()->className() << " " << w->objectName().toStdString();
        }
    }
}

TEST_F(ProjectOverviewTest, PickingAFlowControlTabRecalculatesTheCurrentSystem) {
    OpenProject({{atFan, "A", 10}});
    // The flow-control tabs are read by caption; index 2 is Throttling Valve Control.
    auto* bar = Find<QTabBar>("ctcFlowControl");
    QStringList tabs;
    for (int i = 0; i < bar->count(); ++i) tabs << bar->tabText(i);
    EXPECT_EQ(tabs.join(QLatin1Char('|')).toStdString(),
              "Inlet Vane Control|Outlet Damper Control|"
              "Throttling Valve Control|Custom 1|Custom 2|No Speed Control");
    ClickNode(Node(0, 0));
    const std::string power = Text("lblStp3_ProjMgmt_MotrPowr_Valu");
    // The label keeps the old power after a change in the data. Choosing a tab recalculates the
    // current system and shows 40 HP.
    session->Project.System(1)->SetMotorPower(40, false);
    EXPECT_EQ(Text("lblStp3_ProjMgmt_MotrPowr_Valu"), power);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    EXPECT_EQ(Text("lblStp3_ProjMgmt_MotrPowr_Valu"), "40 HP");
}

} // namespace
