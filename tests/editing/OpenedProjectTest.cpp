// A project file opened into the project form: what the file holds is shown, and saved again as it
// was, until the person edits it.
#include "ProjectFormFixture.h"

#include "files/ProjectFile.h"
#include "files/ProjectFileOpen.h"
#include "results/ListItems.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

class OpenedProjectTest : public ProjectFormTest {
protected:
    // Adds a 20 HP system that runs all year to the project in the session.
    SystemAnalysis& NewSystem(int application, const char* name) {
        ProjectAnalysis& project = session->Project;
        project.SetSystemCount(project.SystemCount() + 1);
        SystemAnalysis& s = *project.System(project.SystemCount());
        EnergySystem fresh;
        Energy::ApplyNewSystemDefaults(fresh);
        s.Assign(fresh);
        s.SetAppType(application);
        s.SetSystemName(name);
        s.SetMotorHp(20);
        s.SetMotorEfficiency(95);
        s.SetHoursPerDay(24);
        s.SetDaysPerWeek(7);
        s.SetWeeksPerYear(52);
        return s;
    }

    // Writes the project of the session to a file and opens that file as the main window does.
    // The file's lines, without the date it was written on.
    QStringList WriteAndOpen(int projectType) {
        session->ProjectType = projectType;
        file = dir.filePath(QStringLiteral("opened.KRVLEProj"));
        EXPECT_TRUE(WriteProjectFile(*session, file));
        const QStringList written = Lines(file);
        Open(file);
        return written;
    }

    void Open(const QString& path) {
        const OpenResult opened = OpenProject(*session, path);
        EXPECT_TRUE(opened.ok) << opened.message.toStdString();
        form->LoadCustomerInfo();
        form->Update_System_Counter();
        if (session->ProjectType == 0) form->Transfer_Record_To_System(1);
        session->ProjectModified = false;
        form->ShowModal();
        messages.Reset();
        desktop.beeps = 0;
    }

    // Closes the form, as the main window's Save finds it, and saves the project again.
    QStringList CloseAndSave() {
        form->close();
        saved = dir.filePath(QStringLiteral("saved.KRVLEProj"));
        EXPECT_TRUE(WriteProjectFile(*session, saved));
        return Lines(saved);
    }

    static QStringList Lines(const QString& path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        lines.removeIf([](const QString& line) { return line.startsWith(QStringLiteral("DATE ")); });
        return lines;
    }

    void ClickSystemNode(int category, int index) {
        auto* tree = Find<QTreeWidget>("tvwSystems");
        QTreeWidgetItem* node = tree->topLevelItem(0)->child(category)->child(index);
        ASSERT_NE(node, nullptr);
        tree->scrollToItem(node);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
    }

    QTemporaryDir dir;
    QString file, saved;
};

// A cooling tower shows no flow-control choice, so the form never takes one from it: looking at
// it and going back keeps what the file gave it, and its results with it.
TEST_F(OpenedProjectTest, EditingACoolingTowerAndGoingBackStoresNothing) {
    for (int flowControl : {fcInletVaneOrValve, fcCustom2}) {
        SCOPED_TRACE(flowControl);
        session->Project.SetSystemCount(0);
        NewSystem(atFan, "Supply fan").SetFlowControl(fcOutletDamper);
        SystemAnalysis& tower = NewSystem(atCoolingTower, "Tower");
        tower.SetFlowControl(flowControl);
        tower.SetAcrossTheLine(false);
        const QStringList written = WriteAndOpen(1);
        ASSERT_TRUE(written.contains(QStringLiteral("FLW=%1").arg(flowControl)));
        const double energy = session->Project.System(2)->AnnualEnergy(3);

        ClickTab(3);
        ClickSystemNode(2, 0);
        ASSERT_EQ(session->CurrentSystem, 2);
        Click("Edit");
        ASSERT_TRUE(Shown("BitBtn11"));
        Click("BitBtn11");
        EXPECT_EQ(session->Project.System(2)->FlowControl(), flowControl);
        EXPECT_EQ(session->Project.System(2)->AnnualEnergy(3), energy);
        EXPECT_FALSE(session->ProjectModified);
        EXPECT_EQ(CloseAndSave(), written);
    }
}

// The same in a project of one system, where every step change stores the form: a cooling tower
// keeps its flow control, while a system that becomes one, or a new one, has none (4).
TEST_F(OpenedProjectTest, StepsThroughASingleCoolingTowerStoreItsFlowControlUnchanged) {
    SystemAnalysis& tower = NewSystem(atCoolingTower, "Tower");
    tower.SetFlowControl(fcCustom2);
    tower.SetAcrossTheLine(false);
    const QStringList written = WriteAndOpen(0);
    ASSERT_TRUE(written.contains(QStringLiteral("FLW=3")));
    ClickTab(3);
    Click("GoBack");
    ClickTab(4);
    EXPECT_EQ(session->Project.System(1)->FlowControl(), fcCustom2);
    EXPECT_FALSE(session->ProjectModified);
    EXPECT_EQ(CloseAndSave(), written);

    // Made a fan and a tower again, it has none.
    form->ShowModal();
    ClickTab(3);
    Choose("AppType", atFan);
    ClickTab(2);
    Choose("AppType", atCoolingTower);
    ClickTab(3);
    ClickTab(2);
    EXPECT_EQ(session->Project.System(1)->FlowControl(), fcNone);

    // A new tower project starting from this form has none either.
    StartProject(atCoolingTower);
    Click("Continue");
    Click("Continue");
    Click("Continue");
    EXPECT_EQ(session->Project.System(1)->FlowControl(), fcNone);
}

// A placeholder system of a file (quantity 0) is shown and stored as it is; the "# Systems" edit
// still holds what the person types to its own range.
TEST_F(OpenedProjectTest, APlaceholderSystemKeepsItsQuantityOf0UntilThePersonTypesOne) {
    NewSystem(atFan, "Supply fan");
    NewSystem(atFan, "Spare fan").SetQuantity(0);
    const QStringList written = WriteAndOpen(1);
    ASSERT_TRUE(written.contains(QStringLiteral("NSY=0")));
    ClickTab(3);
    ClickSystemNode(0, 1);
    ASSERT_EQ(session->CurrentSystem, 2);
    Click("Edit");
    EXPECT_EQ(Text("A115"), "0");
    Click("bibUpdateSystem");
    EXPECT_EQ(session->Project.System(2)->Quantity(), 0);
    EXPECT_FALSE(session->ProjectModified);

    Click("Edit");
    Enter("A115", QStringLiteral("0"));
    EXPECT_EQ(Text("A115"), "1");
    EXPECT_EQ(desktop.beeps, 1);
    Click("bibUpdateSystem");
    EXPECT_EQ(session->Project.System(2)->Quantity(), 1);
}

// The key filters hold what a person types; a text that a file brings is shown and saved as it
// stands, and typing into it filters only the new keys.
TEST_F(OpenedProjectTest, CustomerTextsOfAFileAreShownAndSavedAsTheyStand) {
    ProjectDataModel& d = session->ProjectData;
    d.ProjectName = QStringLiteral("Plant [North]");
    d.Contact = QStringLiteral("J. Smith = buyer");
    d.TelArea = QStringLiteral("0 1");
    d.TelNumber = QStringLiteral("555 0101");
    d.FaxNumber = QStringLiteral("(555) 0102 ext. 3");
    d.Zip = QStringLiteral("62704-1234");
    d.UtilityName = QStringLiteral("City [Power]");
    NewSystem(atFan, "Fan [A]");
    const QStringList written = WriteAndOpen(0);

    EXPECT_EQ(Text("ProjectName"), "Plant [North]");
    EXPECT_EQ(Text("ContactFor"), "J. Smith = buyer");
    EXPECT_EQ(Text("AreaCodeFor"), "0 1");
    EXPECT_EQ(Text("TelFor"), "555 0101");
    EXPECT_EQ(Text("FaxFor"), "(555) 0102 ext. 3");
    EXPECT_EQ(Text("ZipFor"), "62704-1234");
    EXPECT_EQ(Text("UtilityName"), "City [Power]");
    EXPECT_EQ(Text("SystemIndentification"), "Fan [A]");
    EXPECT_FALSE(session->ProjectModified);

    // Through every step and back.
    for (int step = 1; step <= 5; ++step) ClickTab(step);
    ClickTab(1);
    EXPECT_EQ(CloseAndSave(), written);

    // What the person types still passes the filters: the file's text stays around it.
    form->ShowModal();
    ClickTab(1);
    auto* tel = Find<QLineEdit>("TelFor");
    tel->setFocus(Qt::MouseFocusReason);
    tel->end(false);
    QTest::keyClicks(tel, QStringLiteral("x-9 "));
    EXPECT_EQ(Text("TelFor"), "555 0101-9");
    EXPECT_EQ(d.TelNumber.toStdString(), "555 0101-9");
    auto* zip = Find<QLineEdit>("ZipFor");
    zip->setFocus(Qt::MouseFocusReason);
    zip->end(false);
    QTest::keyClicks(zip, QStringLiteral("5"));
    EXPECT_EQ(Text("ZipFor"), "62704-1234") << "longer than the edit takes: no more keys";
    zip->selectAll();
    QTest::keyClicks(zip, QStringLiteral("1a2-3456789"));
    EXPECT_EQ(Text("ZipFor"), "12345");
}

// The demand rebate per kW is utility information: what the person types, while adding any system,
// is the project's, saved with every system and applied to each one calculated.
TEST_F(OpenedProjectTest, TheDemandRebateTypedForANewSystemIsTheProjects) {
    StartMultiProject();
    Click("Add");
    auto* rebate = Find<QLineEdit>("A113");
    EXPECT_TRUE(rebate->toolTip().contains(QStringLiteral("whole project")))
        << rebate->toolTip().toStdString();
    Choose("AppType", atPump);
    Enter("SystemIndentification", QStringLiteral("Booster"));
    Click("bibAddSystem");
    ASSERT_EQ(session->Project.System(1)->DemandRebate(), 0.0f);
    // A fan: listed, and saved, before the pump.
    Click("Add");
    Choose("AppType", atFan);
    Enter("SystemIndentification", QStringLiteral("Supply fan"));
    Enter("A113", QStringLiteral("100"));
    EXPECT_EQ(Text("A113"), "100.00");
    Click("bibAddSystem");
    EXPECT_EQ(session->Project.System(2)->DemandRebate(), 100.0f);

    const QStringList lines = CloseAndSave();
    EXPECT_EQ(lines.filter(QStringLiteral("DMR=")), QStringList(2, QStringLiteral("DMR=100.00")));

    // Opened again, the project has it for every system.
    Open(saved);
    EXPECT_EQ(Text("A113"), "100.00");
    ClickTab(3);
    ClickSystemNode(1, 0);
    ASSERT_EQ(session->CurrentSystem, 2);
    EXPECT_EQ(session->Project.System(2)->DemandRebate(), 100.0f);
}

} // namespace
