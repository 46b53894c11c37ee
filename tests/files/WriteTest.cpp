/*
 * Writes sessions to project files and checks the exact text of a written file, that reading it
 * back into a new session gives the same project, and how write failures are reported.
 * WriteAndReadBack pairs WriteProjectFile with ReadProjectFile in Load mode on a second session.
 * Fill and FillProjectData supply values that survive the decimals they are written with. The
 * round-trip tests spell out what the trip changes: rounding, upper-cased catalog numbers and
 * labels, line breaks turned into blanks, and shortened contact fields. The disk-full test relies
 * on POSIX file-size limits and is skipped elsewhere.
 */
#include "FileFixture.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

// Adds helpers that build writable sessions and a write-then-read step on top of FileTest.
class ProjectFileWrite : public FileTest {
protected:
    // Writes the session to the file `name` and reads it into a fresh session; null if either fails.
    std::unique_ptr<Session> WriteAndReadBack(const char* name) {
        const QString path = Path(QString::fromLatin1(name));
        // ADD_FAILURE marks the test failed but lets it continue; callers stop on the null result
        // with ASSERT_TRUE.
        if (!WriteProjectFile(*session, path)) {
            ADD_FAILURE() << "not written: " << name;
            return nullptr;
        }
        MemorySettingsStore* otherStore = nullptr;
        // A separate session with its own store, so nothing left in the writing session can make
        // the read look right.
        std::unique_ptr<Session> other = NewSession(otherStore);
        // Load mode, so the read values actually reach the other session and can be compared.
        const ReadResult r = ReadProjectFile(*other, path, ReadMode::Load);
        if (!r.ok) {
            ADD_FAILURE() << ReadFailureReason(r).toStdString();
            return nullptr;
        }
        return other;
    }

    // A system whose every value survives the decimals it is written with.
    static void Fill(EnergySystem& s, int seed) {
        // The seed makes each name unique; the 250-system test looks for "System 250".
        s.SetSystemName("System " + std::to_string(seed));
        s.SetAppType(seed % 3);
        // Seeds with seed % 3 == 2 get flow control 4, and the others alternate between 0 and 1.
        s.SetFlowControl(seed % 3 == 2 ? 4 : seed % 2);
        // Across-the-line is set exactly for flow control 4, so the two settings stay consistent.
        s.SetAcrossTheLine(s.FlowControl() == 4);
        s.SetMinHead(12.5f + float(seed));
        // seed % 100 keeps the power within the 5000 maximum: seed 99 gives 25.5 × 99 = 2524.5,
        // and seeds 100 and 200 give 0, which the reader also accepts.
        s.SetMotorHp(25.5f * float(seed % 100));
        s.SetMotorEfficiency(93.5f);
        // Seed 1 gets 0, the lowest value the reader accepts for this key.
        s.SetDriveMotorEfficiency(seed == 1 ? 0.0f : 94.5f);
        s.SetVoltageClass(seed % 3);
        s.SetMotorFla(30.5f);
        s.SetDemandRebate(2.25f);
        s.SetBypassRequired(uint16_t(seed % 2));
        s.SetCatalogNumber("vfd-" + std::to_string(seed));
        s.SetDriveCost(4200.0f + float(seed));
        // The quantity equals the seed; the 250-system test checks it reads back as 250.
        s.SetQuantity(uint16_t(seed));
        s.SetInstallCost(1500.0f);
        s.SetAutoCatalog(true);
        s.SetCatalogOverride(true);
        for (int j = 1; j <= 10; ++j) {
            s.SetUseAltRate(j, (j + seed) % 3 == 0);
            // The flow points are 95, 85, … 5 for j = 1..10, each within 0..100.
            s.SetFlowPercent(j, uint16_t(105 - 10 * j));
            // Five points of 20 sum to exactly 100, the most the duty cycle may total.
            s.SetTimePercent(j, uint16_t(j <= 5 ? 20 : 0));
            // Only point 1 gets a label; the reader returns it upper-cased as "PEAK".
            s.SetPointLabel(j, j == 1 ? "Peak" : "");
        }
        // 1 + seed % 24 stays within the accepted 1..24 hours per day.
        s.SetHoursPerDay(uint16_t(1 + seed % 24));
        s.SetDaysPerWeek(5);
        s.SetWeeksPerYear(48);
        s.SetHoursMode(uint16_t(seed % 2));
        s.SetHoursPerYear(6000);
        s.SetIncentive(12.5f);
        s.SetIncentiveOneTime(uint16_t(seed % 2));
        s.SetIncentiveUnit(1);
    }

    // The project form's utility values as every item carries them.
    void FillProjectData() {
        ProjectDataModel& d = session->ProjectData;
        d.UtilityName = QStringLiteral("Pacific Power");
        // Written with fewer decimals: "0.125" reads back as 0.13.
        d.UtilityRateText = QStringLiteral("0.125");
        d.AltRateText = QStringLiteral("0.08");
        d.DemandChargeText = QStringLiteral("11.5");
        d.ProjectRebateText = QStringLiteral("2500");
        d.DemandUnit = 1;
        d.RebateYearly = true;
        // Matches the 2.25 demand rebate that Fill gives each system.
        session->Params.SetParamValue(13, 2.25f); // the demand rebate per kW
    }
};

// Compares every line of a written file with the expected text, then reads the file back in
// CheckOnly mode.
TEST_F(ProjectFileWrite, TheLayoutOfAWrittenFile) {
    session->ProjectType = 0;
    session->Project.SetSystemCount(1);
    EnergySystem& s = *session->Project.System(1);
    s.SetSystemName("Supply fan");
    s.SetFlowControl(1);
    s.SetMotorHp(20);
    s.SetMotorEfficiency(95);
    s.SetMinHead(10);
    s.SetMotorFla(4);
    s.SetVoltageClass(2);
    s.SetCatalogNumber("VFD-20");
    s.SetDriveCost(3000);
    s.SetHoursPerDay(24);
    s.SetDaysPerWeek(7);
    s.SetWeeksPerYear(52);
    s.SetHoursPerYear(8760);
    session->ProjectData.UtilityName = QStringLiteral("City Power");
    session->ProjectData.UtilityRateText = QStringLiteral("0.1");
    session->ProjectData.AltRateText = QStringLiteral("0.1");
    session->ProjectData.Company = QStringLiteral("Acme");
    // The date line uses today's date in the system locale's short format, so the expected text is
    // built the same way.
    const QString date = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    // The outlet damper and throttling valve sections are written with the same row.
    const QString damper =
        QStringLiteral("1.0000,0.7683,0.5725,0.4098,0.2789,0.1767,0.1012,0.0490,0.0179,0.0033");
    const QString ones =
        QStringLiteral("1.0000,1.0000,1.0000,1.0000,1.0000,1.0000,1.0000,1.0000,1.0000,1.0000");

    const QStringList expected =
        QStringList{"[FILE INFO]",
                    "FILE TYPE  : VANTORO FILE 1.00.00",
                    "DATE       : " + date,
                    "[PROJECT]",
                    "[POWER]",
                    "HP",
                    "[CURRENCY MODE]",
                    "0",
                    "[CUSTOM CURRENCY]",
                    "[DIMENSION MODE]",
                    "0",
                    "[CARBON FOOTPRINT MODE]",
                    "0",
                    "[CARBON FOOTPRINT TITLE]",
                    "[CFP01]",
                    "0.705",
                    "[CFP02]",
                    "0.419",
                    "[CFP03]",
                    "0.550",
                    "[CFPC1]",
                    "1.000",
                    "[DRIVE EFFICIENCY]",
                    "97.0",
                    "[PROJECT-TYPE]",
                    "0",
                    "[CONTACT]",
                    "[COMPANY]",
                    "Acme",
                    "[TITLE]",
                    "[ADDRESS]",
                    "[CITY]",
                    "[STATE]",
                    "[ZIP]",
                    "[COUNTRY]",
                    "[TEL-AREA]",
                    "[TELNUM]",
                    "[FAXNUM]",
                    "[EMAIL]",
                    "[CUSTOM1 EFFICIENCY SELECTED]",
                    "0",
                    "[CUSTOM2 EFFICIENCY SELECTED]",
                    "0",
                    "[CUSTOM1 TITLE]",
                    "[CUSTOM2 TITLE]",
                    "[OUTLET DAMPER EFFICIENCY]",
                    damper,
                    "[INLET VANE EFFICIENCY]",
                    "1.0000,0.8100,0.6400,0.4900,0.3600,0.2500,0.1600,0.0910,0.0400,0.0100",
                    "[THROTTLING VALVE EFFICIENCY]",
                    damper,
                    "[CUSTOM1 EFFICIENCY]",
                    ones,
                    "[CUSTOM2 EFFICIENCY]",
                    ones} +
        Item(WriterKeys()) + QStringList{""};
    const QString path = Path("layout.KRVLEProj");
    ASSERT_TRUE(WriteProjectFile(*session, path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file is decoded as Latin-1 and split on CRLF. The expected lines end with an empty line
    // after the item, and the extra empty string is what split returns after the final CRLF.
    EXPECT_EQ(QString::fromLatin1(bytes).split(QStringLiteral("\r\n")), expected + QStringList{QString()});
    // A successful write shows no box.
    EXPECT_TRUE(messages.Messages().empty());

    // What the writer writes, the reader takes.
    EXPECT_TRUE(ReadProjectFile(*session, path, ReadMode::CheckOnly).ok);
}

// Three systems are shown in the order 3, 1, 2, and the file keeps that order. System k of the
// read-back project is therefore original system treeOrder[k - 1].
TEST_F(ProjectFileWrite, ReadingBackGivesTheSameProjectInTreeOrder) {
    session->ProjectType = 1;
    session->Project.SetSystemCount(3);
    for (int k = 1; k <= 3; ++k) Fill(*session->Project.System(k), k);
    session->SystemDisplayOrder = {3, 1, 2};
    FillProjectData();
    ProjectDataModel& d = session->ProjectData;
    d.ProjectName = QStringLiteral("Plant retrofit");
    d.Contact = QStringLiteral("J. Smith");
    // Fifty characters written; 45 come back, the length the company field is cut to.
    d.Company = QString(50, 'C');
    d.Title = QStringLiteral("Energy manager");
    d.City = QStringLiteral("Portland");
    // Read back as "Or", cut to two characters.
    d.StateCode = QStringLiteral("Oregon");
    d.Zip = QStringLiteral("97201");
    // Read back as "503", cut to three characters.
    d.TelArea = QStringLiteral("50355");
    d.Email = QStringLiteral("js@example.com");
    ProgramSettings& st = session->Settings;
    st.MetricUnits = true;
    st.CurrencyMode = 2;
    st.CustomCurrency = QStringLiteral("CHF");
    st.Co2Title = QStringLiteral("Wind");
    st.Custom1Selected = true;
    st.Custom1Title = QStringLiteral("Eddy current");
    st.Custom2Title = QStringLiteral("Hydraulic coupling");
    session->Project.SetMetricPower(true);
    session->Project.SetCo2Source(3);
    Parameters::ParameterRegistry& p = session->Params;
    p.SetParamValue(39, 0.812f);
    p.SetParamValue(38, 0.15f);
    p.SetParamValue(11, 96.5f);
    // Parameters 72..81 get 1.00, 0.95, … 0.55; the ParamText loop over 42..91 checks them among
    // others.
    for (int j = 0; j < 10; ++j) p.SetParamValue(72 + j, 1.0f - 0.05f * float(j));

    const std::unique_ptr<Session> other = WriteAndReadBack("round.KRVLEProj");
    ASSERT_TRUE(other);
    EXPECT_TRUE(messages.Messages().empty());

    ASSERT_EQ(other->Project.SystemCount(), 3);
    const int treeOrder[] = {3, 1, 2};
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        EnergySystem expected;
        // Starts from a copy of the original and applies only the changes the round trip is known
        // to make.
        expected.Assign(*session->Project.System(treeOrder[k - 1]));
        // The project form's utility values, upper-case catalog number and labels, no catalog flags.
        expected.SetUtilityName("Pacific Power");
        // 0.125 comes back rounded to 0.13.
        expected.SetUtilityRate(0.13f);
        expected.SetAltRate(0.08f);
        expected.SetDemandCharge(11.5f);
        expected.SetDemandUnit(1);
        expected.SetCatalogNumber("VFD-" + std::to_string(treeOrder[k - 1]));
        expected.SetPointLabel(1, "PEAK");
        expected.SetAutoCatalog(false);
        expected.SetCatalogOverride(false);
        bool equal = false;
        // Equals must report that it could compare the two systems, and the verdict arrives in
        // equal.
        ASSERT_TRUE(expected.Equals(*other->Project.System(k), equal));
        EXPECT_TRUE(equal) << other->Project.System(k)->SystemName();
    }

    const ProjectFileInfo& info = other->LoadedProjectInfo;
    EXPECT_EQ(info.ProjectType, 1);
    EXPECT_EQ(info.ProjectName, QStringLiteral("Plant retrofit"));
    EXPECT_EQ(info.Company, QString(45, 'C'));
    EXPECT_EQ(info.Title, QStringLiteral("Energy manager"));
    EXPECT_EQ(info.StateCode, QStringLiteral("Or"));
    EXPECT_EQ(info.TelArea, QStringLiteral("503"));
    EXPECT_EQ(info.Email, QStringLiteral("js@example.com"));
    EXPECT_EQ(info.UtilityName, QStringLiteral("Pacific Power"));
    EXPECT_FLOAT_EQ(info.UtilityRate, 0.13f);
    EXPECT_FLOAT_EQ(info.ProjectRebate, 2500.0f);
    // RebateYearly true comes back as RebateOneTime 0.
    EXPECT_EQ(info.RebateOneTime, 0);
    EXPECT_EQ(info.DemandUnit, 1);

    const ProgramSettings& ost = other->Settings;
    EXPECT_TRUE(ost.MetricUnits);
    // Metric units give the weight label "Kg" on reading.
    EXPECT_EQ(other->Setup.WeightLabel, QStringLiteral("Kg"));
    EXPECT_EQ(ost.CurrencyMode, 2);
    // Currency mode 2 sets the pound sign as the symbol on reading, alongside the custom currency
    // text.
    EXPECT_EQ(ost.CurrencySymbol, QStringLiteral("\u00a3"));
    EXPECT_EQ(ost.CustomCurrency, QStringLiteral("CHF"));
    EXPECT_EQ(ost.Co2Title, QStringLiteral("Wind"));
    EXPECT_TRUE(ost.Custom1Selected);
    EXPECT_FALSE(ost.Custom2Selected);
    EXPECT_EQ(ost.Custom1Title, QStringLiteral("Eddy current"));
    EXPECT_EQ(ost.Custom2Title, QStringLiteral("Hydraulic coupling"));
    EXPECT_TRUE(other->Project.MetricPower());
    EXPECT_EQ(other->Project.Co2Source(), 3);
    // Parameter 39 comes back as the coal factor and parameter 38 as the user factor, parsed from
    // text into doubles.
    EXPECT_DOUBLE_EQ(other->Project.Co2FactorCoal(), 0.812);
    EXPECT_DOUBLE_EQ(other->Project.Co2FactorUser(), 0.15);
    EXPECT_FLOAT_EQ(other->Params.ParamValue(11), 96.5f);
    for (int n = 42; n <= 91; ++n) EXPECT_EQ(other->Params.ParamText(n), p.ParamText(n)) << n;
}

// A factor read from a file is what the next save writes, and what confirming Program Setup keeps.
TEST_F(ProjectFileWrite, ACo2FactorReadFromAFileIsSavedAgain) {
    // Parameter 39 is written under [CFP01]; without it, the layout test shows the default 0.705.
    session->Params.SetParamValue(39, 0.812f);
    const QString first = Path("first.KRVLEProj");
    ASSERT_TRUE(WriteProjectFile(*session, first));
    MemorySettingsStore* otherStore = nullptr;
    auto other = NewSession(otherStore);
    ASSERT_TRUE(ReadProjectFile(*other, first, ReadMode::Load).ok);
    // The read keeps the factor both as the parameter's text and as Program Setup's first CFP
    // field.
    EXPECT_EQ(other->Params.ParamText(39), "0.812");
    EXPECT_EQ(other->Setup.CfpLbs1, QStringLiteral("0.812"));

    const QString second = Path("second.KRVLEProj");
    ASSERT_TRUE(WriteProjectFile(*other, second));
    QFile f(second);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Saving the read-back session writes 0.812 again, not the default.
    EXPECT_TRUE(f.readAll().contains("[CFP01]\r\n0.812\r\n"));
}

// 250 is the most systems the reader accepts, per the NSY rows of the validation table.
TEST_F(ProjectFileWrite, TwoHundredFiftySystemsReadBack) {
    session->ProjectType = 1;
    session->Project.SetSystemCount(250);
    for (int k = 1; k <= 250; ++k) Fill(*session->Project.System(k), k);
    const std::unique_ptr<Session> other = WriteAndReadBack("full.KRVLEProj");
    ASSERT_TRUE(other);
    ASSERT_EQ(other->Project.SystemCount(), 250);
    EXPECT_EQ(other->Project.System(250)->SystemName(), "System 250");
    EXPECT_EQ(other->Project.System(250)->Quantity(), 250);
}

// Line breaks in texts are written as blanks, so CR, LF and a CRLF pair each become a single
// blank. Commas and semicolons in point labels also become blanks, and catalog numbers and labels
// are upper-cased.
TEST_F(ProjectFileWrite, TextsWithLineBreaksAndLabelsWithSeparatorsReadBack) {
    session->ProjectType = 1;
    session->Project.SetSystemCount(1);
    EnergySystem& s = *session->Project.System(1);
    Fill(s, 1);
    s.SetSystemName("Fan\r\nnorth");
    s.SetCatalogNumber("a\nb");
    s.SetPointLabel(1, "low,mid");
    s.SetPointLabel(2, "x;y");
    s.SetPointLabel(3, "two\rlines");
    FillProjectData();
    session->ProjectData.UtilityName = QStringLiteral("Power\nCo");
    session->ProjectData.ProjectName = QStringLiteral("First line\r\nsecond line");
    session->ProjectData.Contact = QStringLiteral("J.\r\nSmith");
    session->Settings.Custom1Title = QStringLiteral("Eddy\ncurrent");

    const std::unique_ptr<Session> other = WriteAndReadBack("texts.KRVLEProj");
    ASSERT_TRUE(other);
    ASSERT_EQ(other->Project.SystemCount(), 1);
    const EnergySystem& o = *other->Project.System(1);
    EXPECT_EQ(o.SystemName(), "Fan north");
    EXPECT_EQ(o.CatalogNumber(), "A B");
    EXPECT_EQ(o.PointLabel(1), "LOW MID");
    EXPECT_EQ(o.PointLabel(2), "X Y");
    EXPECT_EQ(o.PointLabel(3), "TWO LINES");
    EXPECT_EQ(o.UtilityName(), "Power Co");
    EXPECT_EQ(other->LoadedProjectInfo.ProjectName, QStringLiteral("First line second line"));
    EXPECT_EQ(other->LoadedProjectInfo.Contact, QStringLiteral("J. Smith"));
    EXPECT_EQ(other->Settings.Custom1Title, QStringLiteral("Eddy current"));
}

TEST_F(ProjectFileWrite, AFileThatCannotBeCreatedShowsFileError) {
    // The folder does not exist, so the file cannot be created.
    const QString path = Path("no/such/folder/project.KRVLEProj");
    EXPECT_FALSE(WriteProjectFile(*session, path));
    ExpectOnlyTheFileErrorBox();
    ExpectTheReasonUnderIt(path);
    // A failed create leaves no file behind.
    EXPECT_FALSE(QFile::exists(path));
}

// Fills a disk after 4 KiB by lowering the process file-size limit. The failed save must leave the
// earlier file intact and no other file in the folder.
TEST_F(ProjectFileWrite, AFailureMidwayKeepsThePreviousFile) {
#ifdef Q_OS_UNIX
    const QString path = Path("project.KRVLEProj");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("previous content\r\n");
    }
    session->ProjectType = 1;
    session->Project.SetSystemCount(250);
    for (int k = 1; k <= 250; ++k) Fill(*session->Project.System(k), k);

    // Let the system refuse every byte past the first 4 KiB, as a full disk would.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Exceeding RLIMIT_FSIZE raises SIGXFSZ, which would end the process by default. Ignoring it
    // makes the oversized write fail with an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    // 250 filled systems take far more than 4096 bytes, so the write must fail partway.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = WriteProjectFile(*session, path);
    // The limit and handler are restored before any assertion, so a failing ASSERT cannot leave
    // the process limited.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    ExpectOnlyTheFileErrorBox();
    ExpectTheReasonUnderIt(path);
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("previous content\r\n"));
    // Hidden files are listed too, so no temporary file from the failed save may remain.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"project.KRVLEProj"});

    // With room again the same save replaces the file.
    messages.Reset();
    // With the limit restored, the same save now replaces the old content, and the result must
    // pass a CheckOnly read.
    ASSERT_TRUE(WriteProjectFile(*session, path));
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_TRUE(ReadProjectFile(*session, path, ReadMode::CheckOnly).ok);
#else
    GTEST_SKIP() << "needs a file size limit";
#endif
}

} // namespace
