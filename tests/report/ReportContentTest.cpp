// The report's records: the values of ArrayDS and the named objects, read from the results model.
#include "support/ChartTestSession.h"

#include "report/ReportContent.h"
#include "report/ReportOptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The fan and the project get known names, so the name fields have text to compare against.
class ReportContent : public ChartSession {
protected:
    ReportContent() {
        Fan().SetSystemName("Supply fan");
        session_.ProjectData.ProjectName = Q("Plant A");
    }

    // A multi-system project of `count` copies of the fan, on the project's utility values.
    void CopiesOfTheFan(int count) {
        // Systems 2 to `count` are copies of system 1, each under its own name. Both rate texts
        // are set to 0.10, so every record shows the same project rate.
        session_.ProjectType = 1;
        session_.Project.SetSystemCount(count);
        for (int k = 2; k <= count; ++k) {
            session_.Project.System(k)->Assign(Fan());
            session_.Project.System(k)->SetSystemName("Fan " + std::to_string(k));
        }
        session_.ProjectData.UtilityRateText = Q("0.10");
        session_.ProjectData.AltRateText = Q("0.10");
    }

    // Builds a fresh source on each call, so the record reflects the fan's current settings; a
    // source keeps a record once it has computed it.
    ReportRecord FirstRecord(const ReportOptions& options = {}) {
        ReportSource source(session_, options);
        return source.Load_Report_System(0);
    }
};

TEST_F(ReportContent, OperationBlockFollowsTheHoursMode) {
    struct Case {
        const char* what;
        uint16_t mode;
        std::vector<std::pair<const char*, const char*>> expected;
    };
    // Hours per day 24, days 7 and weeks 52 make 8,736 hours, counted as a full year of 8,760.
    const std::vector<Case> cases = {
        {"day, week and year",
         0,
         {{"Field_Opr_Label1", "Hours per Day of Operation:"},
          {"Field_Operation01", "24 Hours"},
          {"Field_Opr_Label2", "Days per Week of Operation:"},
          {"Field_Operation02", "7 Days"},
          {"Field_Opr_Label3", "Weeks per Year of Operation:"},
          {"Field_Operation03", "52 Weeks"},
          {"Field_TotHours_Label", "Total Hours:"},
          {"Field_TotalHours", "8760 Hours/Year"},
          {"Field_TimeFlow70", "25 %"},
          {"Field_TimeHFlow70", "2190"}}},
        {"hours per year",
         1,
         {{"Field_Opr_Label1", "Hours per Year of Operation:"},
          {"Field_Operation01", "6000 Hours"},
          {"Field_Opr_Label2", " "},
          {"Field_Operation02", " "},
          {"Field_Opr_Label3", " "},
          {"Field_Operation03", " "},
          {"Field_TotHours_Label", "Total Hours:"},
          {"Field_TotalHours", "6000 Hrs"},
          {"Field_TimeHFlow70", "1500"}}},
    };
    // The fourth duty point, at 70 % flow, takes 25 % of the time. That gives 8760 × 0.25 = 2190
    // hours in the day, week and year mode, and 6000 × 0.25 = 1500 hours in the hours per year
    // mode.
    SetDutyCycle({100, 90, 80, 70, 60, 50, 40, 30, 20, 10}, {5, 10, 10, 25, 20, 10, 10, 5, 5, 0});
    Fan().SetHoursPerYear(6000);
    for (const Case& c : cases) {
        // The mode changes between cases, and FirstRecord builds a new source each time, so no
        // record carries over.
        Fan().SetHoursMode(c.mode);
        const ReportRecord r = FirstRecord();
        for (const auto& [name, text] : c.expected)
            EXPECT_EQ(r.Variable(Q(name)), Q(text)) << c.what << ": " << name;
    }
}

TEST_F(ReportContent, VariablesCarryTheResultsPageTextsByNameInAnyCase) {
    // Sets the second duty point to the alternate rate, which the rate fields below read back.
    Fan().SetUseAltRate(2, true);
    const ReportRecord r = FirstRecord();
    const std::vector<std::pair<const char*, const char*>> sameAsLabel = {
        {"Application_Name", "SystemIdLabel"},
        {"Application_Name5", "SystemIdLabel"},
        {"System_Id03", "FlowType"},
        {"Field_DriveData01", "Equipment_Cost"},
        {"Field_MotorData04", "lblStp3_ProjMgmt_MotrEffc_Valu"},
        {"Field_Savings02", "Present_Kw"},
        {"Field_SavingsTotal", "Kw_Saved"},
        {"Field_SavingsTotal01", "Tot_Opr_Hours"},
        {"Field_SavingsTotalTotal", "Tot_Kw_Saved"},
        {"Field_EstimationTotal03", "Tot_Multi"},
        {"Field_SimplePaybackTime", "PaybackLabel02"},
        {"Field_Total_Cfp02", "Tot_Co2_System"},
        {"Field_TotalPaybackY102", "Tot_Install_Cost"},
        {"Field_TotalPaybackY304", "Tot_Energy_Saved_Year3"},
        {"Field_TotalPaybackTotal05", "Net_Cash_Flow_Year5"},
        {"Field_TotalPaybackTTotal01", "Net_Cash_Flow_Total_5Year"},
        {"PaybPerYear_ExpnTotl_FlowCtrl_5YearSum", "lblStp5_PaybPerYear_ExpnTotl_FlowCtrl_5YearSum"},
        {"FlowPercentLabel3_Value", "lblStp3_ProjMgmt_FlowPercLabl3_Valu"},
    };
    for (const auto& [variable, label] : sameAsLabel) {
        // Asserted first, so a label that is not in the model fails here rather than passing as
        // two empty strings compared.
        ASSERT_TRUE(r.Results.HasText(Q(label))) << label;
        EXPECT_EQ(r.Variable(Q(variable)), r.Results.Text(Q(label))) << variable;
    }
    EXPECT_EQ(r.Variable(Q("Application_Name")), Q("Supply fan"));
    // Names in lower or upper case find the same variable as their mixed-case form.
    EXPECT_EQ(r.Variable(Q("field_savingstotal01")), Q("8,760 Hrs"));
    EXPECT_EQ(r.Variable(Q("FIELD_UTILITYDATA01")), Q("$ 0.10"));
    EXPECT_EQ(r.Variable(Q("Field_Flow90")), Q("90 %"));
    EXPECT_EQ(r.Variable(Q("Field_Rate90")), Q("A")); // point 2 is on the alternate rate
    EXPECT_EQ(r.Variable(Q("Field_Rate100")), Q("B"));
    // A field that exists but has no text, and a name no field has, both give an empty string
    // rather than an error.
    EXPECT_EQ(r.Variable(Q("Field_Catalog01Label")), QString());
    EXPECT_EQ(r.Variable(Q("No_Such_Field")), QString());
    EXPECT_EQ(r.TextBox(Q("summary_page_energy_saved_label")), r.Results.Text(Q("Tot_Kw_Saved3")));
    EXPECT_EQ(r.TextBox(Q("Project_Name_Field")), Q("Plant A"));
}

TEST_F(ReportContent, YearlyRebateCellsStayEmptyForAOneTimeIncentive) {
    Fan().SetIncentive(25);
    Fan().SetIncentiveUnit(1);
    // Runs first with the incentive marked one-time (1), then yearly (0).
    for (const uint16_t oneTime : {uint16_t(1), uint16_t(0)}) {
        Fan().SetIncentiveOneTime(oneTime);
        const ReportRecord r = FirstRecord();
        EXPECT_EQ(r.Variable(Q("Field_TotalPaybackY103")), Q("$ 25")); // year 1 always
        for (int year = 2; year <= 5; ++year) {
            const QString cell = r.Variable(Q("Field_TotalPaybackY") + QString::number(year) + Q("03"));
            // With a one-time incentive, only year 1 holds the amount; otherwise years 2 to 5
            // repeat it.
            EXPECT_EQ(cell, oneTime ? QString() : Q("$ 25")) << "one-time " << oneTime << ", year " << year;
        }
    }
}

TEST_F(ReportContent, CustomerBlockOnlyWhenTheSettingIsOn) {
    session_.ProjectData.Contact = Q("J. Smith");
    session_.ProjectData.City = Q("Springfield");
    session_.ProjectData.StateCode = Q("IL");
    session_.ProjectData.Zip = Q("62704");
    // Each setting gets a new source, so the block is decided when the source reads the settings.
    for (const bool on : {true, false}) {
        session_.Settings.ReportCustomerBlock = on;
        ReportSource source(session_, ReportOptions{});
        EXPECT_EQ(source.Load_Report_System(0).TextBox(Q("Customer_Info_Field")),
                  on ? Q("J. Smith\nSpringfield, IL 62704") : QString());
        for (const char* object : {"Shape2", "To_Field"})
            EXPECT_EQ(source.ObjectVisible(Q(object)), on) << object;
    }
}

TEST(ReportPreparedFor, EachLineOnlyWhenItsFirstFieldIsFilled) {
    struct Case {
        const char *contact, *title, *company, *address, *city, *state, *zip;
        QStringList lines;
    };
    // Cases: with no state, the comma keeps its following blank ("Springfield,  62704"); with no
    // city, the whole city line drops even though state and zip are filled; with every field
    // filled, there are five lines.
    const std::vector<Case> cases = {
        {"J. Smith", "", "", "", "Springfield", "IL", "62704", {"J. Smith", "Springfield, IL 62704"}},
        {"", "", "", "", "Springfield", "", "62704", {"Springfield,  62704"}},
        {"", "", "", "", "", "IL", "62704", {}},
        {"A", "B", "C", "D", "E", "F", "1", {"A", "B", "C", "D", "E, F 1"}},
    };
    for (const Case& c : cases) {
        ProjectDataModel d;
        d.Contact = Q(c.contact);
        d.Title = Q(c.title);
        d.Company = Q(c.company);
        d.Address = Q(c.address);
        d.City = Q(c.city);
        d.StateCode = Q(c.state);
        d.Zip = Q(c.zip);
        EXPECT_EQ(BuildPreparedFor(d), c.lines) << c.contact << "/" << c.city;
    }
}

TEST_F(ReportContent, UtilityIncentiveLineOnlyInAProjectOfOneSystem) {
    Fan().SetIncentive(25);
    const ReportRecord single = FirstRecord();
    EXPECT_EQ(single.TextBox(Q("Summury_Page_Utility_Incentive_Label")), Q("25.0 $/HP"));

    // With two systems, both the utility incentive text and its label object disappear.
    CopiesOfTheFan(2);
    ReportSource source(session_, ReportOptions{});
    EXPECT_EQ(source.Load_Report_System(0).TextBox(Q("Summury_Page_Utility_Incentive_Label")), QString());
    EXPECT_FALSE(source.ObjectVisible(Q("Utility_Label_Main")));
}

TEST_F(ReportContent, RecordsFollowTheTreeOrderAndAreComputedOnce) {
    CopiesOfTheFan(3);
    // The tree order 3, 1, 2 maps record 0 to system 3 and record 2 to system 2.
    session_.SystemDisplayOrder = {3, 1, 2};
    ReportSource source(session_, ReportOptions{});
    ASSERT_EQ(source.RecordCount(), 3);
    EXPECT_EQ(source.SystemOfRecord(0), 3);
    EXPECT_EQ(source.SystemOfRecord(2), 2);
    EXPECT_EQ(source.Load_Report_System(0).Variable(Q("Application_Name")), Q("Fan 3"));
    EXPECT_EQ(source.Load_Report_System(1).Variable(Q("Application_Name")), Q("Supply fan"));

    // A record asked for again is the one computed before, even when its system changed since.
    const QString before = source.Load_Report_System(1).Variable(Q("Field_DriveData01"));
    Fan().SetDriveCost(9999);
    // The same address twice shows that the source hands back its stored record instead of
    // building a new one, which is why the changed drive cost does not show.
    EXPECT_EQ(&source.Load_Report_System(1), &source.Load_Report_System(1));
    EXPECT_EQ(source.Load_Report_System(1).Variable(Q("Field_DriveData01")), before);
}

TEST_F(ReportContent, ProjectTotalsAreTheSameOnEveryRecord) {
    CopiesOfTheFan(3);
    // System 3 gets a rate of its own, yet its record still prints the project's $ 0.10, and its
    // totals match those of record 0.
    session_.Project.System(3)->SetUtilityRate(0.3f); // overruled by the project's rate
    ReportSource source(session_, ReportOptions{});
    const QString total = source.Load_Report_System(0).TextBox(Q("Summary_Page_Energy_Saved_Per_Year_Label"));
    EXPECT_EQ(source.Load_Report_System(2).TextBox(Q("Summary_Page_Energy_Saved_Per_Year_Label")), total);
    EXPECT_EQ(source.Load_Report_System(2).Variable(Q("Field_UtilityData01")), Q("$ 0.10"));
}

TEST_F(ReportContent, ChosenGraphsFillThePicturesInBoxOrder) {
    ReportOptions options;
    // With graphs 2, 4 and 6 off, graphs 1, 3 and 5 fill the first three picture boxes in order.
    // The fourth box gets graph 0 and no source. The mixed case of the names shows that the lookup
    // ignores case.
    for (int graph : {2, 4, 6}) options.SetGraph(graph, false);
    ReportSource source(session_, options);
    const std::vector<std::pair<const char*, int>> expected = {
        {"ENERGY_PICTURE1", 1}, {"Energy_Picture2", 3}, {"energy_picture3", 5}, {"ENERGY_PICTURE4", 0}};
    for (const auto& [name, graph] : expected) {
        const ReportPicture p = source.Picture(Q(name));
        EXPECT_EQ(p.Graph, graph) << name;
        EXPECT_EQ(p.Source == ReportPicture::Kind::None, graph == 0) << name;
    }
    EXPECT_EQ(source.Picture(Q("fpvSummary_PaybackPerYear")).Source, ReportPicture::Kind::ProjectPayback);
}

TEST_F(ReportContent, LogoOnlyWhenTheFileExists) {
    QTemporaryDir dir;
    const QString logo = dir.filePath(Q("logo.png"));
    session_.Settings.LogoFileName = logo;
    // The source is built before the logo file exists. The same source answers None first and File
    // after the write, so existence is checked when the picture is asked for.
    ReportSource source(session_, ReportOptions{});
    EXPECT_EQ(source.Picture(Q("Company_Logo_Field")).Source, ReportPicture::Kind::None);
    QFile file(logo);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The bytes are not a real picture; only the file's existence is tested here.
    file.write("png");
    file.close();
    const ReportPicture p = source.Picture(Q("Company_Logo_Field"));
    EXPECT_EQ(p.Source, ReportPicture::Kind::File);
    EXPECT_EQ(p.FileName, logo);
}

TEST_F(ReportContent, BaseNameOfTheProjectFile) {
    // An empty file name gives the fixed default name. Only the last suffix is dropped
    // ("plant.v2"), backslash folders are stripped as well as slash ones, and a name with no
    // suffix stays as it is.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"", "Korvale Energy Project"},
        {"/home/ann/jobs/plant.KRVLEProj", "plant"},
        {"C:\\jobs\\plant.v2.KRVLEProj", "plant.v2"},
        {"plant", "plant"},
    };
    for (const auto& [file, name] : cases) {
        session_.ProjectFileName = Q(file);
        EXPECT_EQ(Report_Base_Name(session_), Q(name)) << file;
    }
}

} // namespace
