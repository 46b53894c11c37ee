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
        const OpenResult opened = OpenProject(*session, file);
        EXPECT_TRUE(opened.ok) << opened.message.toStdString();
        form->LoadCustomerInfo();
        form->Update_System_Counter();
        if (projectType == 0) form->Transfer_Record_To_System(1);
        session->ProjectModified = false;
        form->ShowModal();
        messages.Reset();
        return written;
    }

    // Closes the form, as the main window's Save finds it, and saves the project again.
    QStringList CloseAndSave() {
        form->close();
        const QString saved = dir.filePath(QStringLiteral("saved.KRVLEProj"));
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
    QString file;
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

} // namespace
