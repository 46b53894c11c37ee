#include "FileFixture.h"

#include "engine/FlowControlCurves.h"
#include "files/ProjectFileFormat.h"

#include <QFile>

#include <cmath>
#include <functional>

namespace {

class ProjectFileRead : public FileTest {
protected:
    static QStringList Items(int count) {
        QStringList lines;
        for (int k = 1; k <= count; ++k) lines << Item({QStringLiteral("APP=System %1").arg(k)});
        return lines;
    }
};

TEST_F(ProjectFileRead, AFileOfTheCurrentLayout) {
    const ReadResult r = ReadProjectFile(*session, DataFile("three_systems.KRVLEProj"), ReadMode::Load);
    ASSERT_TRUE(r.ok) << ReadFailureReason(r).toStdString();
    EXPECT_EQ(r.items, 3);
    EXPECT_TRUE(messages.Messages().empty());

    ProjectAnalysis& project = session->Project;
    ASSERT_EQ(project.SystemCount(), 3);
    EXPECT_EQ(project.System(1)->SystemName(), "Zuluft Halle 2");
    EXPECT_EQ(project.System(2)->SystemName(), "K\u00fchlwasserpumpe");
    EXPECT_EQ(project.System(3)->AppType(), 2);
    EXPECT_TRUE(project.System(3)->AcrossTheLine());
    const SystemAnalysis& fan = *project.System(1);
    EXPECT_EQ(fan.FlowControl(), 1);
    EXPECT_FLOAT_EQ(fan.MotorHp(), 20.0f);
    EXPECT_EQ(fan.CatalogNumber(), "VFD-20-400");
    EXPECT_EQ(fan.PointLabel(1), "SOMMER");
    EXPECT_EQ(fan.PointLabel(10), "WINTER");
    EXPECT_TRUE(fan.UseAltRate(4));
    EXPECT_FALSE(fan.UseAltRate(8));
    EXPECT_EQ(fan.TimePercent(3), 15);
    EXPECT_EQ(fan.Quantity(), 2);
    EXPECT_EQ(fan.BypassRequired(), 1);
    EXPECT_FLOAT_EQ(fan.DemandCharge(), 12.5f);
    EXPECT_EQ(fan.DemandUnit(), 1);
    EXPECT_EQ(fan.UtilityName(), "Stadtwerke S\u00fcd");

    const ProjectFileInfo& info = session->LoadedProjectInfo;
    EXPECT_EQ(info.ProjectType, 1);
    EXPECT_EQ(info.ProjectName, QStringLiteral("Caf\u00e9 M\u00fcller \u2013 L\u00fcftung"));
    EXPECT_EQ(info.Contact, QStringLiteral("Fran\u00e7ois D\u0153uf"));
    EXPECT_TRUE(info.FaxNumber.isEmpty());
    EXPECT_EQ(info.UtilityName, QStringLiteral("Stadtwerke S\u00fcd"));
    EXPECT_FLOAT_EQ(info.ProjectRebate, 2500.0f);
    EXPECT_EQ(info.RebateOneTime, 0);
    EXPECT_FLOAT_EQ(info.Incentive, 40.0f);

    EXPECT_TRUE(project.MetricPower());
    EXPECT_TRUE(session->Settings.MetricUnits);
    EXPECT_EQ(session->Settings.CurrencySymbol, QStringLiteral("\u20ac"));
    EXPECT_EQ(session->Settings.Co2Title, QStringLiteral("Strommix \u2013 \u00d6kostrom"));
    EXPECT_EQ(project.Co2Source(), 3);
    EXPECT_DOUBLE_EQ(project.Co2FactorUser(), 0.12);
}

TEST_F(ProjectFileRead, AFileOfTheOlderSingleSystemLayout) {
    const ReadResult r = ReadProjectFile(*session, DataFile("older_single_system.KRVLEProj"), ReadMode::Load);
    ASSERT_TRUE(r.ok) << ReadFailureReason(r).toStdString();
    ASSERT_EQ(session->Project.SystemCount(), 1);

    const SystemAnalysis& pump = *session->Project.System(1);
    EXPECT_EQ(pump.AppType(), 1);
    EXPECT_EQ(pump.HoursPerDay(), 16);
    EXPECT_EQ(pump.DaysPerWeek(), 5);
    EXPECT_EQ(pump.WeeksPerYear(), 50);
    EXPECT_FLOAT_EQ(pump.UtilityRate(), 0.12f);
    EXPECT_FLOAT_EQ(pump.MotorHp(), 75.0f);
    EXPECT_FLOAT_EQ(pump.MotorEfficiency(), 94.5f);
    EXPECT_FLOAT_EQ(pump.DriveMotorEfficiency(), 94.5f); // taken from the motor efficiency
    EXPECT_FLOAT_EQ(pump.Incentive(), 15.0f);
    EXPECT_FLOAT_EQ(pump.DriveCost(), 8500.0f);
    EXPECT_EQ(pump.IncentiveOneTime(), 0);
    const uint16_t times[] = {0, 5, 10, 20, 30, 20, 10, 5, 0, 0};
    for (int j = 1; j <= 10; ++j) EXPECT_EQ(pump.TimePercent(j), times[j - 1]) << j;

    const ProjectFileInfo& info = session->LoadedProjectInfo;
    EXPECT_EQ(info.ProjectType, 0);
    EXPECT_EQ(info.Contact, QStringLiteral("Anna Berger"));
    EXPECT_EQ(info.Title, QStringLiteral("Plant Engineer"));
    EXPECT_EQ(info.Company, QStringLiteral("M\u00fchlenwerke AG"));
    EXPECT_EQ(info.Address, QStringLiteral("Industriestra\u00dfe 5"));
    EXPECT_EQ(info.Zip, QStringLiteral("8005"));
    EXPECT_EQ(info.TelNumber, QStringLiteral("044 555 12 12"));
    EXPECT_TRUE(info.FaxNumber.isEmpty());
    EXPECT_EQ(info.Email, QStringLiteral("anna@example.com"));
    EXPECT_EQ(info.ProjectName, QStringLiteral("Cooling water pumps"));
    EXPECT_FLOAT_EQ(info.UtilityRate, 0.12f);
    EXPECT_EQ(info.IncentiveOneTime, 0);

    const ProgramSettings& settings = session->Settings;
    EXPECT_EQ(settings.Custom1Title, QStringLiteral("Low-loss valve"));
    EXPECT_EQ(settings.Custom2Title, QStringLiteral("Old throttle"));
    EXPECT_TRUE(settings.Custom1Selected);
    EXPECT_FALSE(settings.Custom2Selected);
    EXPECT_EQ(settings.CurrencyMode, 2);
    EXPECT_EQ(settings.CurrencySymbol, QStringLiteral("\u00a3"));
    EXPECT_FALSE(settings.MetricUnits);
    EXPECT_FLOAT_EQ(session->Params.ParamValue(11), 96.5f);
    EXPECT_EQ(store->Value("EFF", "VFDE100"), QStringLiteral("96.5"));
    EXPECT_EQ(store->Value("EFF", "VAE100"), QStringLiteral("1.0000"));
    EXPECT_EQ(store->Value("EFF", "VAE10"), QStringLiteral("0.0050"));
    EXPECT_FLOAT_EQ(session->Params.ParamValue(63), 0.78f);
    // The throttling valve curve belongs to pumps (application 2), present-method column 3.
    EXPECT_NEAR(session->Project.Efficiency(2, 3, 2), 0.78, 1e-6);
}

TEST_F(ProjectFileRead, TheThreeUnitSectionsComeTogetherOrAsTheOlderPair) {
    struct UnitCase {
        bool currency, dimension, power;
        bool ok;
        int systems;
    };
    const UnitCase cases[] = {
        {true, true, true, true, 2},    {false, false, false, true, 2}, {true, false, true, true, 1},
        {true, true, false, false, 0},  {false, true, true, false, 0},  {false, true, false, false, 0},
        {true, false, false, false, 0}, {false, false, true, false, 0},
    };
    for (const UnitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.currency << c.dimension << c.power);
        session = NewSession(store);
        session->Settings.CurrencyMode = 2;
        session->Settings.MetricUnits = true;
        session->Project.SetMetricPower(true);
        QStringList lines;
        if (c.currency)
            lines << "[CURRENCY MODE]"
                  << "2";
        if (c.dimension)
            lines << "[DIMENSION MODE]"
                  << "1";
        if (c.power)
            lines << "[POWER]"
                  << "KW";
        lines << Item({"APP=one"}) << Item({"APP=two"});
        messages.Reset();
        const ReadResult r = Read(lines);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_TRUE(messages.Messages().empty());
        if (!c.ok) {
            EXPECT_EQ(r.failure, ReadFailure::PartialUnitSections);
            continue;
        }
        EXPECT_EQ(session->Project.SystemCount(), c.systems);
        if (!c.currency) {
            // None given: dollars, English units, HP.
            EXPECT_EQ(session->Settings.CurrencyMode, 1);
            EXPECT_EQ(session->Settings.CurrencySymbol, QStringLiteral("$"));
            EXPECT_FALSE(session->Settings.MetricUnits);
            EXPECT_FALSE(session->Project.MetricPower());
        } else if (!c.dimension) {
            EXPECT_EQ(session->LoadedProjectInfo.ProjectType, 0);
            EXPECT_FALSE(session->Settings.MetricUnits);
        }
    }
}

// A project with settings that differ from a fresh session's in every value the file carries.
QStringList SettingsFile() {
    return {"[POWER]",
            "KW",
            "[CURRENCY MODE]",
            "3",
            "[CUSTOM CURRENCY]",
            "Fr.",
            "[DIMENSION MODE]",
            "1",
            "[CARBON FOOTPRINT MODE]",
            "2",
            "[CARBON FOOTPRINT TITLE]",
            "Hydro",
            "[CFP01]",
            "0.8",
            "[CFP02]",
            "0.5",
            "[CFP03]",
            "0.6",
            "[CFPC1]",
            "0.05",
            "[DRIVE EFFICIENCY]",
            "96.5",
            "[CUSTOM1 EFFICIENCY SELECTED]",
            "1",
            "[CUSTOM2 EFFICIENCY SELECTED]",
            "0",
            "[CUSTOM2 TITLE]",
            "Bypass damper",
            "[OUTLET DAMPER EFFICIENCY]",
            "1,0.9,0.8,0.7,0.6,0.5,0.4,0.3,0.2,0.1",
            "[CUSTOM1 EFFICIENCY]",
            "1,0.95,0.9,0.85,0.8,0.75,0.7,0.65,0.6,0.55"};
}

TEST_F(ProjectFileRead, LoadAppliesAndStoresTheProjectSettings) {
    session->Settings.Custom1Title = QStringLiteral("Kept title");
    ASSERT_TRUE(Read(SettingsFile()).ok);

    const ProgramSettings& st = session->Settings;
    const SetupModel& setup = session->Setup;
    const ProjectAnalysis& project = session->Project;
    EXPECT_EQ(st.CurrencyMode, 3);
    EXPECT_EQ(st.CurrencySymbol, QStringLiteral("Fr."));
    EXPECT_EQ(setup.CheckedCurrency(), 3);
    EXPECT_EQ(setup.CurrCustom, QStringLiteral("Fr."));
    EXPECT_TRUE(setup.Kw && !setup.Hp && setup.Metric && !setup.English);
    EXPECT_EQ(project.Co2Source(), 2);
    EXPECT_EQ(setup.CheckedCo2Source(), 2);
    EXPECT_EQ(st.Co2Title, QStringLiteral("Hydro"));
    EXPECT_EQ(setup.CfpDes, QStringLiteral("Hydro"));
    EXPECT_DOUBLE_EQ(project.Co2FactorCoal(), 0.8);
    EXPECT_DOUBLE_EQ(project.Co2FactorUser(), 0.05);
    EXPECT_EQ(st.Custom1Title, QStringLiteral("Kept title"));
    EXPECT_EQ(st.Custom2Title, QStringLiteral("Bypass damper"));
    EXPECT_TRUE(st.Custom1Selected);

    const std::pair<const char*, const char*> stored[] = {
        {"PROGRAM/PS", "1"},
        {"PROGRAM/DS", "1"},
        {"PROGRAM/CS", "3"},
        {"PROGRAM/CC", "Fr."},
        {"CARBONFP/CFP", "2"},
        {"CARBONFP/CFPDES", "Hydro"},
        {"CARBONFP/CBFPCONV1", "0.800"},
        {"CARBONFP/CBFPCONV2", "0.500"},
        {"CARBONFP/CBFPCONV3", "0.600"},
        {"CARBONFP/CBFPCONV", "0.050"},
        {"EFF/CUSTOM1", "1"},
        {"EFF/CUSTOM2", "0"},
        {"EFF/DE100", "1.0000"},
        {"EFF/DE10", "0.1000"},
        {"EFF/C1E50", "0.7500"},
        {"EFF/VFDE100", "96.5"},
        {"EFF/VFDE10", "96.5"},
    };
    for (const auto& [key, value] : stored) {
        const QStringList parts = QString::fromLatin1(key).split('/');
        EXPECT_EQ(store->Value(parts[0], parts[1]), QString::fromLatin1(value)) << key;
    }
    // Curves the file does not carry are not stored.
    EXPECT_FALSE(store->Contains("EFF", "IVE100"));
    EXPECT_FLOAT_EQ(session->Params.ParamValue(51), 0.1f);
}

TEST_F(ProjectFileRead, LoadedCurvesReachTheEfficiencyTable) {
    ProjectAnalysis& project = session->Project;
    // Start from the curves as the settings hold them.
    for (int type : Parameters::kLoadOrder)
        Parameters::ApplyEfficiency(session->Curves(), type, Parameters::CurveApply::FromStore);
    ASSERT_NE(project.Efficiency(1, 4, 10), 0.1);
    ASSERT_NE(project.Efficiency(1, 1, 1), 96.5);

    ASSERT_TRUE(Read(Units() + SettingsFile().mid(20)).ok);
    // Outlet damper: fans, column 4; custom 1: fans and pumps, column 5; the drive: every application,
    // column 1.
    EXPECT_NEAR(project.Efficiency(1, 4, 10), 0.1, 1e-6);
    EXPECT_NEAR(project.Efficiency(1, 5, 2), 0.95, 1e-6);
    EXPECT_NEAR(project.Efficiency(2, 5, 2), 0.95, 1e-6);
    for (int app = 1; app <= 3; ++app) EXPECT_NEAR(project.Efficiency(app, 1, 5), 96.5, 1e-6) << app;
}

TEST_F(ProjectFileRead, CheckOnlyLeavesSystemsStoreAndParametersAlone) {
    session->Project.SetSystemCount(1);
    session->Project.System(1)->SetSystemName("Before");
    session->Params.SetParamValue(42, 0.5f);

    const ReadResult r =
        Read(SettingsFile() + QStringList{"[CONTACT]", "Reader"} + Item({"APP=After", "UMR=7"}),
             ReadMode::CheckOnly);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.items, 1);
    EXPECT_EQ(session->Project.SystemCount(), 1);
    EXPECT_EQ(session->Project.System(1)->SystemName(), "Before");
    EXPECT_EQ(store->Count(), 0);
    EXPECT_FLOAT_EQ(session->Params.ParamValue(42), 0.5f);
    EXPECT_EQ(session->Project.Co2Source(), 0);
    EXPECT_NE(session->Settings.CurrencySymbol, QStringLiteral("Fr."));
    // These four are set as soon as their sections are read, and the record is filled in both modes.
    EXPECT_TRUE(session->Project.MetricPower());
    EXPECT_EQ(session->Settings.CurrencyMode, 3);
    EXPECT_EQ(session->Settings.CustomCurrency, QStringLiteral("Fr."));
    EXPECT_TRUE(session->Settings.MetricUnits);
    EXPECT_EQ(session->LoadedProjectInfo.Contact, QStringLiteral("Reader"));
    EXPECT_FLOAT_EQ(session->LoadedProjectInfo.Incentive, 7.0f);
}

TEST_F(ProjectFileRead, KeysLandInTheirFields) {
    const QStringList keys{"APP=first",
                           "app=Mixed Case Name",
                           "UNM=Power & Light",
                           "CAT=vfd-20",
                           "MEF=93.5",
                           "FLW=4",
                           "ASD=1",
                           "ASC=1",
                           "URB=1200.5",
                           "URI=0",
                           "MHP=20",
                           "FPL=low,,,,,,,,,high;",
                           "PRS=0,1,0,0,0,0,0,0,0,1;x",
                           "NSY=3",
                           "CHU=1",
                           "URP=1",
                           "UMI=0"};
    ASSERT_TRUE(Read(Units() + Item(keys) + Item({"APP=second"})).ok);
    const SystemAnalysis& s = *session->Project.System(1);
    EXPECT_EQ(s.SystemName(), "Mixed Case Name");
    EXPECT_EQ(s.UtilityName(), "Power & Light");
    EXPECT_EQ(s.CatalogNumber(), "VFD-20");
    EXPECT_FLOAT_EQ(s.MotorEfficiency(), 93.5f);
    EXPECT_FLOAT_EQ(s.DriveMotorEfficiency(), 93.5f);
    EXPECT_EQ(s.FlowControl(), 4);
    EXPECT_TRUE(s.AcrossTheLine());
    EXPECT_FALSE(s.AutoCatalog());
    EXPECT_FALSE(s.CatalogOverride());
    EXPECT_FLOAT_EQ(s.MotorHp(), 20.0f);
    EXPECT_EQ(s.Quantity(), 3);
    EXPECT_EQ(s.PointLabel(1), "LOW");
    EXPECT_EQ(s.PointLabel(10), "HIGH");
    EXPECT_TRUE(s.UseAltRate(2));
    EXPECT_TRUE(s.UseAltRate(10));
    EXPECT_EQ(s.DemandUnit(), 1);
    EXPECT_EQ(s.IncentiveUnit(), 1);
    EXPECT_EQ(s.IncentiveOneTime(), 0);
    // The next item starts from the new-system defaults.
    const SystemAnalysis& second = *session->Project.System(2);
    EXPECT_EQ(second.SystemName(), "second");
    EXPECT_EQ(second.FlowControl(), 0);
    EXPECT_EQ(second.Quantity(), 1);

    const ProjectFileInfo& info = session->LoadedProjectInfo;
    EXPECT_EQ(info.UtilityName, QStringLiteral("Power & Light"));
    EXPECT_FLOAT_EQ(info.ProjectRebate, 1200.5f);
    EXPECT_EQ(info.RebateOneTime, 0);
    EXPECT_EQ(info.DemandUnit, 1);
    EXPECT_EQ(info.IncentiveUnit, 1);
    EXPECT_EQ(info.IncentiveOneTime, 0);
}

TEST_F(ProjectFileRead, EveryReadStartsFromAnEmptyRecord) {
    ASSERT_TRUE(Read(Units() +
                     QStringList{"[PROJECT-TYPE]", "1", "[PROJECT]", "  Name with blanks", "[STATE]", "Texas",
                                 "[TEL-AREA]", "5125", "[CONTACT]", QString(46, 'x')} +
                     Item({"UNM=Utility", "URI=0", "UMR=5"}))
                    .ok);
    ProjectFileInfo& info = session->LoadedProjectInfo;
    EXPECT_EQ(info.ProjectName, QStringLiteral("  Name with blanks"));
    EXPECT_EQ(info.StateCode, QStringLiteral("Te"));
    EXPECT_EQ(info.TelArea, QStringLiteral("512"));
    EXPECT_EQ(info.Contact, QString(45, 'x'));
    EXPECT_EQ(info.ProjectType, 1);

    // Without a PROJECT-TYPE the read succeeds and leaves the type "not given".
    ASSERT_TRUE(Read(Units() + QStringList{"[PROJECT]", "   "}).ok);
    EXPECT_EQ(info.ProjectType, -1);
    EXPECT_TRUE(info.ProjectName.isEmpty());
    EXPECT_TRUE(info.UtilityName.isEmpty());
    EXPECT_EQ(info.RebateOneTime, 1);
    EXPECT_EQ(info.IncentiveOneTime, 1);
    EXPECT_EQ(info.Incentive, 0.0f);
}

TEST_F(ProjectFileRead, TwoHundredFiftyItemsAndNotOneMore) {
    ReadResult r = Read(Units() + Items(250));
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(session->Project.SystemCount(), 250);
    EXPECT_EQ(session->Project.System(1)->SystemName(), "System 1");
    EXPECT_EQ(session->Project.System(250)->SystemName(), "System 250");

    for (ReadMode mode : {ReadMode::CheckOnly, ReadMode::Load}) {
        r = Read(Units() + Items(251), mode);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.failure, ReadFailure::TooManyItems);
        EXPECT_EQ(ReadFailureReason(r), QStringLiteral("more than 250 system items"));
        EXPECT_TRUE(messages.Messages().empty());
    }
}

// NSY is the number of identical systems of one item, 0..250. An item of 0 is a placeholder: it
// loads with its own per-system results, and its share of every total is 0.
TEST_F(ProjectFileRead, NumberOfIdenticalSystemsFrom0To250) {
    const struct {
        const char* line;
        int quantity; // -1: refused
    } cases[] = {{"NSY=0", 0},   {"NSY=1", 1},    {"NSY=2", 2},    {"NSY=250", 250},
                 {"NSY=-1", -1}, {"NSY=251", -1}, {"NSY=0.0", -1}, {"NSY=1E2", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        messages.Reset();
        QStringList keys = WriterKeys();
        keys[keys.indexOf("NSY=1")] = QString::fromLatin1(c.line);
        const QStringList lines = Units() + Item(keys) + Item(WriterKeys());
        const ReadResult r = Read(lines);
        if (c.quantity < 0) {
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.line, lines.indexOf(QString::fromLatin1(c.line)) + 1);
            EXPECT_EQ(messages.LastText().left(24).toStdString(), "NUMBER OF SYSTEMS ERROR:");
            continue;
        }
        ASSERT_TRUE(r.ok) << messages.LastText().toStdString();
        ProjectAnalysis& project = session->Project;
        ASSERT_EQ(project.SystemCount(), 2);
        SystemAnalysis& placeholder = *project.System(1);
        SystemAnalysis& other = *project.System(2);
        EXPECT_EQ(placeholder.Quantity(), c.quantity);
        // The same system per unit, whatever the quantity.
        ASSERT_GT(other.AnnualEnergy(3), 0);
        EXPECT_DOUBLE_EQ(placeholder.AnnualEnergy(3), other.AnnualEnergy(3));
        EXPECT_DOUBLE_EQ(placeholder.AnnualEnergyQty(3), c.quantity * other.AnnualEnergy(3));
        EXPECT_DOUBLE_EQ(placeholder.CostSavingsQty(1), c.quantity * other.CostSavings(1));
        const auto near = [](double a, double b) { return std::abs(a - b) <= 1e-9 * std::abs(b); };
        EXPECT_PRED2(near, project.AnnualEnergy(3), (c.quantity + 1) * other.AnnualEnergy(3));
        EXPECT_PRED2(near, project.CostSavings(1), (c.quantity + 1) * other.CostSavings(1));
    }
}

TEST_F(ProjectFileRead, LineEndsOfAnyKindAndTheEndOfFileCharacter) {
    const QByteArray crlf = Bytes(Units() + Item({"APP=One", "HPD=12"}));
    QByteArray lf = crlf, cr = crlf;
    lf.replace("\r\n", "\n");
    cr.replace("\r\n", "\r");
    for (const QByteArray& bytes : {crlf, lf, cr, crlf.chopped(2)}) {
        ASSERT_TRUE(ReadProjectData(*session, bytes, ReadMode::Load).ok);
        EXPECT_EQ(session->Project.System(1)->HoursPerDay(), 12);
    }
    // HPD stands on line 9 whichever line end the file uses.
    lf.replace("HPD=12", "HPD=99");
    EXPECT_FALSE(ReadProjectData(*session, lf, ReadMode::CheckOnly).ok);
    EXPECT_EQ(messages.LastText(), QStringLiteral("HOURS PER DAY ERROR: LINE 9."));

    // Ctrl-Z ends the text: what follows it is never read.
    messages.Reset();
    const QByteArray withEof = Bytes(Units()) + "\x1A" + Bytes({"[CFP01]", "9"});
    EXPECT_TRUE(ReadProjectData(*session, withEof, ReadMode::CheckOnly).ok);
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(ProjectFileRead, EveryTextKeyIsCutToItsEditsLength) {
    // Far beyond every edit; ten of them still make a line the reader takes.
    const QString huge(64 << 10, QLatin1Char('n'));
    struct Case {
        const char* key;
        int length;
        std::function<std::string(const SystemAnalysis&)> field;
    };
    const Case cases[] = {
        {"APP=", ProjectFile::kSystemNameLength, [](const SystemAnalysis& s) { return s.SystemName(); }},
        {"CAT=", ProjectFile::kCatalogNumberLength,
         [](const SystemAnalysis& s) { return s.CatalogNumber(); }},
        {"UNM=", ProjectFile::kUtilityNameLength, [](const SystemAnalysis& s) { return s.UtilityName(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(Read(Units() + Item({c.key + huge})).ok);
        EXPECT_EQ(c.field(*session->Project.System(1)).size(), size_t(c.length));
    }
    EXPECT_EQ(session->LoadedProjectInfo.UtilityName.size(), ProjectFile::kUtilityNameLength);

    // Every label of a list, not only the first.
    const QString labels = QStringList(10, huge).join(QLatin1Char(',')) + QLatin1Char(';');
    ASSERT_TRUE(Read(Units() + Item({QStringLiteral("FPL=") + labels})).ok);
    for (int j = 1; j <= 10; ++j)
        EXPECT_EQ(session->Project.System(1)->PointLabel(j).size(), size_t(ProjectFile::kPointLabelLength))
            << j;
}

TEST_F(ProjectFileRead, AFileThatCannotBeOpenedIsAFileError) {
    const ReadResult r = ReadProjectFile(*session, Path("missing.KRVLEProj"), ReadMode::CheckOnly);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failure, ReadFailure::FileError);
    ExpectOnlyTheFileErrorBox();
}

} // namespace
