// Step 1 and the texts of the form: key filters, the prepared-for block, clearing and loading.
#include "ProjectFormFixture.h"

#include "editing/FormHelpers.h"
#include "files/ProjectFile.h"
#include "files/ProjectFileOpen.h"

#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QToolTip>

#include <functional>

namespace {

using CustomerStep = ProjectFormTest;

struct KeyCase {
    const char* field;
    const char* typed;
    const char* kept;
};
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.field << " <- '" << c.typed << "'";
}

class CustomerStepKeys : public ProjectFormTest, public ::testing::WithParamInterface<KeyCase> {
protected:
    QLineEdit* Field(const char* name) const {
        if (auto* list = form->findChild<QComboBox*>(QString::fromLatin1(name))) return list->lineEdit();
        return Find<QLineEdit>(name);
    }
};

TEST_P(CustomerStepKeys, RefusedKeysNeverArriveWhetherTypedOrPasted) {
    const KeyCase& c = GetParam();
    StartProject();
    form->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(2);
    QLineEdit* edit = Field(c.field);
    ASSERT_NE(edit, nullptr);
    edit->setFocus();

    edit->clear();
    PersonActions::Type(edit, QString::fromUtf8(c.typed));
    EXPECT_EQ(edit->text().toStdString(), c.kept) << "typed";

    edit->clear();
    QGuiApplication::clipboard()->setText(QString::fromUtf8(c.typed));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text().toStdString(), c.kept) << "pasted";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CustomerStepKeys,
    ::testing::Values(KeyCase{"ProjectName", "[Plant]", "Plant"}, KeyCase{"CompanyFor", "A=B [C]", "AB C"},
                      KeyCase{"ZipFor", "62a7-04", "62704"}, KeyCase{"StateFor", "I[L]X", "IL"},
                      KeyCase{"AreaCodeFor", "2-1x7", "217"}, KeyCase{"TelFor", "555-01a42", "555-0142"},
                      KeyCase{"FaxFor", "(555) 0199", "5550199"},
                      KeyCase{"UtilityName", "Power=[Co]", "PowerCo"},
                      KeyCase{"SystemIndentification", "[Fan 2]", "Fan 2"}, KeyCase{"A104", "0,1a2", "0,12"},
                      KeyCase{"A108", "-1.5e3", "-1.53"},
                      KeyCase{"ccbStp3_EditSyst_FlowPercLabl1", "Peak;1,2", "Peak12"},
                      // A project file is Windows-1252: what it cannot hold is refused as well.
                      KeyCase{"ProjectName", "水泵 Ω ✓ Müller €", "   Müller €"},
                      KeyCase{"CompanyFor", "Café 😀 “Nord”", "Café  “Nord”"},
                      KeyCase{"UtilityName", "Städtische [Werke] ✓", "Städtische Werke "},
                      KeyCase{"SystemIndentification", "Pumpe Ω2", "Pumpe 2"},
                      KeyCase{"ccbStp3_EditSyst_FlowPercLabl1", "Spitze ✓;", "Spitze "}));

TEST_F(CustomerStep, TextAProjectFileCannotHoldIsRefusedWithAHintAndTheFileReadsBackTheEdit) {
    StartProject();
    QLineEdit* name = Find<QLineEdit>("ProjectName");
    EXPECT_EQ(name->accessibleDescription(), FileTextHint());
    name->setFocus();
    QToolTip::hideText();
    PersonActions::Type(name, QStringLiteral("Plant "));
    EXPECT_NE(QToolTip::text(), FileTextHint()) << "a text the file holds needs no hint";
    PersonActions::Type(name, QStringLiteral("水泵 Ω ✓ Müller €"));
    EXPECT_EQ(QToolTip::text(), FileTextHint());
    const QString shown = name->text();
    EXPECT_EQ(shown, QStringLiteral("Plant    Müller €"));
    EXPECT_EQ(session->ProjectData.ProjectName, shown);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("name.KRVLEProj"));
    ASSERT_TRUE(WriteProjectFile(*session, file));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("\r\nPlant    M\xFCller \x80\r\n"));

    name->setText(QStringLiteral("other"));
    const OpenResult opened = OpenProject(*session, file);
    ASSERT_TRUE(opened.ok) << opened.message.toStdString();
    form->LoadCustomerInfo();
    EXPECT_EQ(name->text(), shown);
}

TEST_F(CustomerStep, TheNameAndTheCustomerAreTheProjectsData) {
    StartProject();
    int renamed = 0;
    form->OnProjectNameChanged = [&renamed] { ++renamed; };
    Enter("ProjectName", QStringLiteral("Plant 7"));
    Enter("ContactFor", QStringLiteral("J. Smith"));
    EXPECT_EQ(session->ProjectData.ProjectName.toStdString(), "Plant 7");
    EXPECT_EQ(session->ProjectData.Contact.toStdString(), "J. Smith");
    EXPECT_EQ(form->ProjectName().toStdString(), "Plant 7");
    EXPECT_EQ(renamed, 7);
    EXPECT_TRUE(session->ProjectModified);
    Click("Continue");
    Click("Continue");
    Click("Continue");
    EXPECT_EQ(Text("ProjectNameLabel"), "Plant 7");
}

struct PreparedCase {
    const char* name;
    const char* contact;
    const char* title;
    const char* city;
    const char* state;
    const char* zip;
    std::vector<std::string> lines;
};
void PrintTo(const PreparedCase& c, std::ostream* os) {
    *os << c.name;
}

class CustomerStepPreparedFor : public ProjectFormTest, public ::testing::WithParamInterface<PreparedCase> {};

TEST_P(CustomerStepPreparedFor, EachLineOnlyWhenItsFieldIsFilled) {
    const PreparedCase& c = GetParam();
    StartProject();
    Enter("ContactFor", QString::fromLatin1(c.contact));
    Enter("TitleFor", QString::fromLatin1(c.title));
    Enter("CityFor", QString::fromLatin1(c.city));
    Enter("StateFor", QString::fromLatin1(c.state));
    Enter("ZipFor", QString::fromLatin1(c.zip));
    Click("Continue");
    std::vector<std::string> lines;
    for (const QString& line : form->Customer().PreparedForLines()) lines.push_back(line.toStdString());
    EXPECT_EQ(lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CustomerStepPreparedFor,
    ::testing::Values(PreparedCase{"ContactAndTown",
                                   "J. Smith",
                                   "",
                                   "Springfield",
                                   "IL",
                                   "62704",
                                   {"J. Smith", "Springfield, IL 62704"}},
                      PreparedCase{"NoStateLeavesItsPlace",
                                   "",
                                   "Manager",
                                   "Springfield",
                                   "",
                                   "62704",
                                   {"Manager", "Springfield,  62704"}},
                      PreparedCase{"ZipWithoutCity", "J. Smith", "", "", "IL", "62704", {"J. Smith"}},
                      PreparedCase{"Nothing", "", "", "", "", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CustomerStep, ClearingFilledFieldsModifiesTheProject) {
    StartProject();
    form->ClearInfoClick();
    EXPECT_FALSE(session->ProjectModified) << "nothing was filled";

    Enter("CompanyFor", QStringLiteral("Acme"));
    Enter("ZipFor", QStringLiteral("12345"));
    session->ProjectModified = false;
    Click("ClearInfo");
    EXPECT_TRUE(session->ProjectModified);
    EXPECT_EQ(Text("CompanyFor"), "");
    EXPECT_EQ(Text("ZipFor"), "");
    EXPECT_TRUE(session->ProjectData.Company.isEmpty());
}

TEST_F(CustomerStep, LoadingAFilesCustomerLeavesTheProjectUnmodified) {
    ProjectFileInfo& in = session->LoadedProjectInfo;
    in.ProjectName = QStringLiteral("Mill Road");
    in.Contact = QStringLiteral("A. Jones");
    in.Zip = QStringLiteral("10001");
    in.UtilityName = QStringLiteral("City Power");
    in.UtilityRate = 0.15f;
    in.ProjectRebate = 750;
    in.RebateOneTime = 0;
    in.IncentiveOneTime = 0;
    in.IncentiveUnit = 1;
    in.DemandUnit = 1;
    in.ProjectType = 0;
    session->ProjectModified = true;
    form->LoadCustomerInfo();
    EXPECT_FALSE(session->ProjectModified);
    EXPECT_EQ(session->ProjectType, 0);
    EXPECT_EQ(Text("ProjectName"), "Mill Road");
    EXPECT_EQ(Text("ContactFor"), "A. Jones");
    EXPECT_EQ(Text("ZipFor"), "10001");
    EXPECT_EQ(Text("UtilityName"), "City Power");
    EXPECT_EQ(Text("A104"), "0.15");
    EXPECT_EQ(Text("A107"), "750.0");
    EXPECT_EQ(Text("KvaKw"), "KVA");
    EXPECT_TRUE(Find<QAbstractButton>("Incentive02")->isChecked());
    EXPECT_TRUE(Find<QAbstractButton>("rdoStp3_EditSyst_UtilMotrPowrRebtIntr_Yrly")->isChecked());
    EXPECT_EQ(Text("cboStp3_EditSyst_UtilMotrPowrRebt_Unit"), "$/system");
    EXPECT_EQ(session->ProjectData.UtilityRateText.toStdString(), "0.15");
}

TEST_F(CustomerStep, RestoringTheUtilityInformationBringsBackItsDefaults) {
    StartProject();
    Click("Continue");
    Enter("UtilityName", QStringLiteral("City Power"));
    Enter("A104", QStringLiteral("0.2"));
    Enter("A107", QStringLiteral("100"));
    Click("Incentive02");
    Choose("KvaKw", 1);
    Click("bibStp2_Rstr");
    EXPECT_EQ(Text("UtilityName"), "");
    EXPECT_EQ(Text("A104"), "0.10");
    EXPECT_EQ(Text("A107"), "0.0");
    EXPECT_EQ(Text("KvaKw"), "KW");
    EXPECT_TRUE(Find<QAbstractButton>("Incentive01")->isChecked());
    EXPECT_FALSE(session->ProjectData.RebateYearly);
}

// In a multi-system project the utility values belong to no one system, so no comparison of a
// stored system notices them: each change the person makes on Step 2 marks the project itself,
// while showing a system or the project from code leaves it alone.
TEST_F(CustomerStep, EveryUtilityChangeOfThePersonModifiesAMultiSystemProject) {
    session->ProjectType = 1;
    session->ProjectActive = true;
    session->Project.SetSystemCount(1);
    form->ShowModal();
    Click("Continue");
    ASSERT_EQ(Page(), "Step2");

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<Change> changes = {
        {"A104", [this] { Enter("A104", QStringLiteral("0.2")); }},
        {"A105", [this] { Enter("A105", QStringLiteral("0.05")); }},
        {"A106", [this] { Enter("A106", QStringLiteral("12")); }},
        {"A107", [this] { Enter("A107", QStringLiteral("100")); }},
        {"KvaKw",
         [this] {
             auto* list = Find<QComboBox>("KvaKw");
             list->setFocus(Qt::TabFocusReason);
             QTest::keyClick(list, list->currentIndex() == 0 ? Qt::Key_Down : Qt::Key_Up);
         }},
        {"bibStp2_Rstr", [this] { Click("bibStp2_Rstr"); }},
    };
    for (const Change& change : changes) {
        session->ProjectModified = false;
        change.make();
        EXPECT_TRUE(session->ProjectModified) << change.what;
    }

    EnergySystem& shown = *session->Project.System(1);
    shown.SetDemandUnit(1);
    shown.SetUtilityRate(0.3f);
    shown.SetAltRate(0.04f);
    session->ProjectModified = false;
    form->Transfer_Record_To_System(1);
    form->Edits().Set_Fields(0);
    EXPECT_EQ(Text("KvaKw"), "KVA");
    EXPECT_EQ(Text("A104"), "0.30");
    EXPECT_FALSE(session->ProjectModified);
}

} // namespace
