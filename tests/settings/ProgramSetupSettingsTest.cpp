#include "settings/ProgramSetupSettings.h"

#include "TestPrinters.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

QString Q(const char* text) {
    return QString::fromUtf8(text);
}

const QString kEuro = QString(QChar(0x20AC));
const QString kPound = QString(QChar(0x00A3));

// A session on a store in memory, with "." and "," as the user's separators.
class SetupSettingsTest : public ::testing::Test {
protected:
    SetupSettingsTest() : session_(NewSession(std::make_unique<MemorySettingsStore>())) {}

    std::unique_ptr<Session> NewSession(std::unique_ptr<MemorySettingsStore> store) {
        store_ = store.get();
        auto session = std::make_unique<Session>(std::move(store), &messages_);
        session->Separators = Parameters::NumberSeparators{};
        return session;
    }

    // The next program start, on what this one left in the store.
    void Restart() {
        auto copy = std::make_unique<MemorySettingsStore>(*store_);
        const Parameters::NumberSeparators separators = session_->Separators;
        session_ = NewSession(std::move(copy));
        session_->Separators = separators;
        Load_OPT2(*session_);
    }

    void Put(const char* group, const char* name, const QString& text) {
        store_->Write(Q(group), Q(name), text);
    }
    QString Stored(const char* group, const char* name) const { return store_->Value(Q(group), Q(name)); }
    bool IsStored(const char* group, const char* name) const { return store_->Contains(Q(group), Q(name)); }

    Session& S() { return *session_; }

    ScriptedMessageService messages_;
    MemorySettingsStore* store_ = nullptr;
    std::unique_ptr<Session> session_;
};

TEST_F(SetupSettingsTest, AnEmptyStoreStartsWithTheDefaultsAndStoresThemAll) {
    Load_OPT2(S());
    const SetupModel& setup = S().Setup;
    const ProgramSettings& settings = S().Settings;
    const ProjectAnalysis& project = S().Project;

    EXPECT_TRUE(setup.Hp);
    EXPECT_FALSE(setup.Kw);
    EXPECT_FALSE(project.MetricPower());
    EXPECT_TRUE(setup.English);
    EXPECT_FALSE(setup.Metric);
    EXPECT_FALSE(settings.MetricUnits);
    EXPECT_EQ(setup.WeightLabel, Q("Lbs"));

    EXPECT_EQ(settings.CurrencyMode, 1);
    EXPECT_EQ(settings.CurrencySymbol, Q("$"));
    EXPECT_EQ(setup.CheckedCurrency(), 1);
    EXPECT_FALSE(setup.Cur001 || setup.Cur003 || setup.Cur004);
    EXPECT_EQ(settings.CustomCurrency, Q("-"));

    EXPECT_EQ(project.Co2Source(), 0);
    EXPECT_TRUE(setup.Cfp01);
    EXPECT_DOUBLE_EQ(project.Co2FactorCoal(), 0.705);
    EXPECT_DOUBLE_EQ(project.Co2FactorGas(), 0.419);
    EXPECT_DOUBLE_EQ(project.Co2FactorOil(), 0.550);
    EXPECT_DOUBLE_EQ(project.Co2FactorUser(), 1.000);
    EXPECT_EQ(setup.CfpLbs1, Q("0.705"));
    EXPECT_EQ(setup.CfpLbs3, Q("0.550"));
    EXPECT_EQ(setup.CfpLbs, Q("1.000"));
    EXPECT_FLOAT_EQ(S().Params.ParamValue(41), 0.55f);

    EXPECT_TRUE(project.CumulativePayback());
    EXPECT_TRUE(setup.L3);
    EXPECT_FALSE(settings.AutoPowerUnit);
    EXPECT_FALSE(settings.AutoUpdateCheck);
    EXPECT_TRUE(settings.ReportCustomerBlock);
    EXPECT_TRUE(settings.ShowIntroScreen);
    EXPECT_EQ(settings.Custom1Title, Q("Custom 1"));
    EXPECT_EQ(settings.Custom2Title, Q("Custom 2"));
    EXPECT_EQ(setup.CustomTitle2, Q("Custom 2"));
    EXPECT_DOUBLE_EQ(project.Efficiency(1, 4, 6), 0.1767);
    EXPECT_EQ(setup.EfficiencyEdits[Parameters::mtOutletDamper][5], Q("0.1767"));

    const struct {
        const char* group;
        const char* name;
        const char* text;
    } stored[] = {
        {"PROGRAM", "PS", "0"},
        {"PROGRAM", "DS", "0"},
        {"PROGRAM", "CS", "1"},
        {"PROGRAM", "CC", "-"},
        {"PROGRAM", "L1", "1"},
        {"PROGRAM", "L2", "1"},
        {"PROGRAM", "L3", "1"},
        {"PROGRAM", "L4", "0"},
        {"PROGRAM", "L50", "0"},
        {"EFF", "CUSTOM1", "0"},
        {"EFF", "CUSTOM2", "0"},
        {"EFF", "CUSTOM1TITLE", "Custom 1"},
        {"EFF", "CUSTOM2TITLE", "Custom 2"},
        {"EFF", "DE50", "0.1767"},
        {"EFF", "IVE10", "0.0100"},
        {"EFF", "VAE90", "0.7683"},
        {"EFF", "C1E100", "1.0000"},
        {"EFF", "C2E10", "1.0000"},
        {"EFF", "VFDE100", "97.0"},
        {"EFF", "VFDE10", "97.0"},
        {"CARBONFP", "CFP", "0"},
        {"CARBONFP", "CFPDES", ""},
        {"CARBONFP", "CBFPCONV", "1.000"},
        {"CARBONFP", "CBFPCONV1", "0.705"},
        {"CARBONFP", "CBFPCONV2", "0.419"},
        {"CARBONFP", "CBFPCONV3", "0.550"},
        {"CUSTOMREP", "LOGOFN", ""},
        {"USER", "PREP", ""},
        {"USER", "CPINFO", ""},
    };
    for (const auto& v : stored) {
        ASSERT_TRUE(IsStored(v.group, v.name)) << v.group << "\\" << v.name;
        EXPECT_EQ(Stored(v.group, v.name), Q(v.text)) << v.group << "\\" << v.name;
    }
    for (const char* prefix : {"DE", "IVE", "VAE", "C1E", "C2E", "VFDE"})
        for (int flow = 100; flow >= 10; flow -= 10)
            EXPECT_TRUE(store_->Contains(Q("EFF"), Q(prefix) + QString::number(flow))) << prefix << flow;
}

TEST_F(SetupSettingsTest, AStoreThatCannotBeReadOrWrittenStartsWithTheDefaults) {
    class FailingStore : public ISettingsStore {
    public:
        bool Read(const QString&, const QString&, QString&) override { return false; }
        bool Write(const QString&, const QString&, const QString&) override { return false; }
    };
    auto store = std::make_unique<FailingStore>();
    Session session(std::move(store), &messages_);
    Load_OPT2(session);
    Load_OPT(session);
    Save_Opt(session);
    EXPECT_EQ(session.Settings.CurrencySymbol, kEuro); // Load_OPT's dialog default
    Load_OPT2(session);
    EXPECT_EQ(session.Settings.CurrencySymbol, Q("$"));
    EXPECT_FALSE(session.Project.MetricPower());
    EXPECT_DOUBLE_EQ(session.Project.Co2FactorCoal(), 0.705);
    EXPECT_EQ(session.Settings.Custom1Title, Q("Custom 1"));
    EXPECT_DOUBLE_EQ(session.Project.Efficiency(1, 4, 6), 0.1767);
}

// ---- flags -----------------------------------------------------------------------------------

struct FlagCase {
    const char* name;
    const char* group;
    const char* value;
    const char* stored; // nullptr: missing
    bool expected;
    std::function<bool(const Session&)> read;
};

void PrintTo(const FlagCase& c, std::ostream* os) {
    *os << c.group << "\\" << c.value << " = " << (c.stored ? c.stored : "(missing)");
}

class StartUpFlagTest : public SetupSettingsTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(StartUpFlagTest, ReadsTheFlagAndStoresItBackAsOneOrZero) {
    const FlagCase& c = GetParam();
    if (c.stored) Put(c.group, c.value, Q(c.stored));
    Load_OPT2(S());
    EXPECT_EQ(c.read(S()), c.expected);
    EXPECT_EQ(Stored(c.group, c.value), c.expected ? Q("1") : Q("0"));
}

const auto kCumulative = [](const Session& s) { return s.Project.CumulativePayback() && s.Setup.L3; };
const auto kNotCumulative = [](const Session& s) { return s.Project.CumulativePayback() || s.Setup.L3; };

INSTANTIATE_TEST_SUITE_P(
    Flags, StartUpFlagTest,
    ::testing::Values(FlagCase{"L3_2", "PROGRAM", "L3", "2", true, kCumulative},
                      FlagCase{"L3_x", "PROGRAM", "L3", "x", true, kCumulative},
                      FlagCase{"L3_minus1", "PROGRAM", "L3", "-1", false, kNotCumulative},
                      FlagCase{"L3_0", "PROGRAM", "L3", "0", false, kNotCumulative},
                      FlagCase{"L1_x", "PROGRAM", "L1", "x", true,
                               [](const Session& s) { return s.Settings.ReportCustomerBlock && s.Setup.L1; }},
                      FlagCase{"L2_0", "PROGRAM", "L2", "0", false,
                               [](const Session& s) { return s.Settings.ShowIntroScreen || s.Setup.L2; }},
                      FlagCase{"L4_x", "PROGRAM", "L4", "x", false,
                               [](const Session& s) { return s.Settings.AutoPowerUnit || s.Setup.L4; }},
                      FlagCase{"L4_3", "PROGRAM", "L4", "3", true,
                               [](const Session& s) { return s.Settings.AutoPowerUnit && s.Setup.L4; }},
                      FlagCase{"L50_1", "PROGRAM", "L50", "1", true,
                               [](const Session& s) { return s.Settings.AutoUpdateCheck && s.Setup.L50; }},
                      FlagCase{"PS_1", "PROGRAM", "PS", "1", true,
                               [](const Session& s) {
                                   return s.Project.MetricPower() && s.Setup.Kw && !s.Setup.Hp &&
                                          PowerUnitText(s.Project.MetricPower()) == Q("kW");
                               }},
                      FlagCase{"DS_5", "PROGRAM", "DS", "5", true,
                               [](const Session& s) {
                                   return s.Settings.MetricUnits && s.Setup.Metric && !s.Setup.English &&
                                          s.Setup.WeightLabel == Q("Kg");
                               }},
                      FlagCase{"CUSTOM2_1", "EFF", "CUSTOM2", "1", true,
                               [](const Session& s) {
                                   return s.Settings.Custom2Selected && s.Setup.Cust2Select;
                               }}),
    [](const ::testing::TestParamInfo<FlagCase>& info) { return std::string(info.param.name); });

// ---- CO2 ---------------------------------------------------------------------------------------

struct FactorCase {
    const char* value;
    const char* stored;
    double expected;
    const char* storedAfter;
    int param;
    double (ProjectAnalysis::*factor)() const;
};

void PrintTo(const FactorCase& c, std::ostream* os) {
    *os << c.value << " = \"" << c.stored << "\"";
}

class StartUpFactorTest : public SetupSettingsTest, public ::testing::WithParamInterface<FactorCase> {};

TEST_P(StartUpFactorTest, AFactorThatIsNoRealTakesItsDefaultInTheStoreToo) {
    const FactorCase& c = GetParam();
    Put("CARBONFP", c.value, Q(c.stored));
    Load_OPT2(S());
    EXPECT_DOUBLE_EQ((S().Project.*c.factor)(), c.expected);
    EXPECT_FLOAT_EQ(S().Params.ParamValue(c.param), static_cast<float>(c.expected));
    EXPECT_EQ(Stored("CARBONFP", c.value), Q(c.storedAfter));
}

using P = ProjectAnalysis;
INSTANTIATE_TEST_SUITE_P(
    Factors, StartUpFactorTest,
    ::testing::Values(FactorCase{"CBFPCONV1", "0,8", 0.705, "0.705", 39, &P::Co2FactorCoal},
                      FactorCase{"CBFPCONV1", "0.8", 0.8, "0.800", 39, &P::Co2FactorCoal},
                      FactorCase{"CBFPCONV2", "", 0.419, "0.419", 40, &P::Co2FactorGas},
                      FactorCase{"CBFPCONV3", "oil", 0.55, "0.550", 41, &P::Co2FactorOil},
                      FactorCase{"CBFPCONV", "1.25", 1.25, "1.250", 38, &P::Co2FactorUser}));

// A hand-edited or planted store: factors beyond their parameter's range 0 .. 2 would make every
// result's CO2 infinite or negative.
class HostileFactorTest : public StartUpFactorTest {};

TEST_P(HostileFactorTest, AFactorOutsideItsRangeIsClampedInTheStoreToo) {
    const FactorCase& c = GetParam();
    Put("CARBONFP", c.value, Q(c.stored));
    Load_OPT2(S());
    EXPECT_DOUBLE_EQ((S().Project.*c.factor)(), c.expected);
    EXPECT_FLOAT_EQ(S().Params.ParamValue(c.param), static_cast<float>(c.expected));
    EXPECT_EQ(Stored("CARBONFP", c.value), Q(c.storedAfter));
}

INSTANTIATE_TEST_SUITE_P(
    Factors, HostileFactorTest,
    ::testing::Values(FactorCase{"CBFPCONV1", "1e308", 2, "2.000", 39, &P::Co2FactorCoal},
                      FactorCase{"CBFPCONV2", "-1e308", 0, "0.000", 40, &P::Co2FactorGas},
                      FactorCase{"CBFPCONV3", "1e999", 0.55, "0.550", 41, &P::Co2FactorOil},
                      FactorCase{"CBFPCONV", "nan", 1, "1.000", 38, &P::Co2FactorUser},
                      FactorCase{"CBFPCONV", "inf", 1, "1.000", 38, &P::Co2FactorUser},
                      FactorCase{"CBFPCONV", "-0.001", 0, "0.000", 38, &P::Co2FactorUser},
                      FactorCase{"CBFPCONV", "2.5", 2, "2.000", 38, &P::Co2FactorUser}));

TEST_F(SetupSettingsTest, StoredTextsLongerThanTheirEditsAreCut) {
    const QString huge(50 * 1024 * 1024, QLatin1Char('x')); // 50 MB, as found in an attacked store
    const struct {
        const char* group;
        const char* name;
        qsizetype limit;
        qsizetype storedLimit; // what the next start reads
        std::function<QString(const Session&)> read;
    } cases[] = {
        {"USER", "PREP", kMaxReportMemo, kMaxReportMemo,
         [](const Session& s) { return s.Setup.PrBy.join(QString()); }},
        {"USER", "CPINFO", kMaxReportMemo, kMaxReportMemo,
         [](const Session& s) { return s.Setup.CompanyInfo.join(QString()); }},
        {"CARBONFP", "CFPDES", kMaxCo2Title, kMaxCo2Title,
         [](const Session& s) { return s.Settings.Co2Title; }},
        {"CARBONFP", "CFPDES", kMaxCo2Title, kMaxCo2Title, [](const Session& s) { return s.Setup.CfpDes; }},
        {"CUSTOMREP", "LOGOFN", kMaxLogoFileName, kMaxLogoFileName,
         [](const Session& s) { return s.Settings.LogoFileName; }},
        {"PROGRAM", "CC", 10, 10, [](const Session& s) { return s.Setup.CurrCustom; }},
        {"PROGRAM", "CC", 5, 10, [](const Session& s) { return s.Settings.CustomCurrency; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.group) + "/" + c.name);
        session_ = NewSession(std::make_unique<MemorySettingsStore>());
        Put(c.group, c.name, huge);
        Load_OPT2(S());
        EXPECT_EQ(c.read(S()), huge.left(c.limit));
        EXPECT_EQ(Stored(c.group, c.name).size(), c.storedLimit);
    }
}

TEST_F(SetupSettingsTest, TheCo2SourceChecksItsButtonAndAnUnknownSourceBecomesCoal) {
    const struct {
        const char* stored;
        int checked;
        const char* storedAfter;
    } cases[] = {{nullptr, 0, "0"}, {"1", 1, "1"}, {"3", 3, "3"}, {"9", 0, "0"}, {"-1", 0, "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(missing)");
        session_ = NewSession(std::make_unique<MemorySettingsStore>());
        if (c.stored) Put("CARBONFP", "CFP", Q(c.stored));
        Put("CARBONFP", "CFPDES", Q("Wind"));
        Load_OPT2(S());
        EXPECT_EQ(S().Setup.CheckedCo2Source(), c.checked);
        EXPECT_EQ(S().Project.Co2Source(), c.checked);
        EXPECT_EQ(Stored("CARBONFP", "CFP"), Q(c.storedAfter));
        EXPECT_EQ(S().Settings.Co2Title, Q("Wind"));
        EXPECT_EQ(S().Setup.CfpDes, Q("Wind"));
    }
}

TEST_F(SetupSettingsTest, AFactorTypedWithTheUsersCommaIsStoredWithAPointAndKeptAtTheNextStart) {
    S().Separators = Parameters::NumberSeparators::Resolve(",", ".");
    Put("CARBONFP", "CBFPCONV2", Q("0.500"));
    Load_OPT2(S());
    // The program's own "0.500" is no thousands-grouped 500.
    EXPECT_DOUBLE_EQ(S().Project.Co2FactorGas(), 0.5);
    EXPECT_FLOAT_EQ(S().Params.ParamValue(40), 0.5f);

    S().Setup.CfpLbs1 = Q("0,8");
    Save_Opt(S());
    EXPECT_DOUBLE_EQ(S().Project.Co2FactorCoal(), 0.8);
    EXPECT_EQ(Stored("CARBONFP", "CBFPCONV1"), Q("0.800"));

    Restart();
    EXPECT_DOUBLE_EQ(S().Project.Co2FactorCoal(), 0.8);
    EXPECT_EQ(Stored("CARBONFP", "CBFPCONV1"), Q("0.800"));
    EXPECT_DOUBLE_EQ(S().Project.Co2FactorGas(), 0.5);
}

TEST_F(SetupSettingsTest, AnEmptiedOrUnreadableFactorKeepsTheFactorInForce) {
    Load_OPT2(S());
    S().Setup.CfpLbs = Q("1.25");
    S().Setup.CfpLbs3 = Q("0.6");
    Save_Opt(S());
    ASSERT_DOUBLE_EQ(S().Project.Co2FactorUser(), 1.25);
    S().ProjectModified = false;

    S().Setup.CfpLbs = QString();
    S().Setup.CfpLbs3 = Q("1.2.3");
    Save_Opt(S());
    EXPECT_DOUBLE_EQ(S().Project.Co2FactorUser(), 1.25);
    EXPECT_DOUBLE_EQ(S().Project.Co2FactorOil(), 0.6);
    EXPECT_EQ(Stored("CARBONFP", "CBFPCONV"), Q("1.250"));
    EXPECT_EQ(Stored("CARBONFP", "CBFPCONV3"), Q("0.600"));
    EXPECT_FALSE(S().ProjectModified);

    Restart();
    EXPECT_DOUBLE_EQ(S().Project.Co2FactorUser(), 1.25);
    EXPECT_DOUBLE_EQ(S().Project.Co2FactorOil(), 0.6);
}

// ---- currency --------------------------------------------------------------------------------

struct CurrencyCase {
    const char* cs; // nullptr: missing
    const char* cc; // nullptr: missing
    int mode;
    QString symbol;
    const char* customCurrency;
    const char* storedCs;
};

void PrintTo(const CurrencyCase& c, std::ostream* os) {
    *os << "CS = " << (c.cs ? c.cs : "(missing)") << ", CC = " << (c.cc ? c.cc : "(missing)");
}

class StartUpCurrencyTest : public SetupSettingsTest, public ::testing::WithParamInterface<CurrencyCase> {};

// The symbol is the one confirmed at the end of start-up: the custom text up to 10 characters.
TEST_P(StartUpCurrencyTest, TheModeChoosesSymbolAndButtonAndAModeOutOfRangeIsDollars) {
    const CurrencyCase& c = GetParam();
    if (c.cs) Put("PROGRAM", "CS", Q(c.cs));
    if (c.cc) Put("PROGRAM", "CC", Q(c.cc));
    Load_OPT2(S());
    EXPECT_EQ(S().Settings.CurrencyMode, c.mode);
    EXPECT_EQ(S().Setup.CheckedCurrency(), c.mode);
    EXPECT_EQ(S().Settings.CurrencySymbol, c.symbol);
    EXPECT_EQ(S().Settings.CustomCurrency, Q(c.customCurrency));
    EXPECT_EQ(S().Setup.CurrCustom, Q(c.cc ? c.cc : "-"));
    EXPECT_EQ(Stored("PROGRAM", "CS"), Q(c.storedCs));
    EXPECT_EQ(Stored("PROGRAM", "CC"), Q(c.cc ? c.cc : "-"));
}

INSTANTIATE_TEST_SUITE_P(Modes, StartUpCurrencyTest,
                         ::testing::Values(CurrencyCase{nullptr, nullptr, 1, Q("$"), "-", "1"},
                                           CurrencyCase{"7", nullptr, 1, Q("$"), "-", "1"},
                                           CurrencyCase{"-1", nullptr, 1, Q("$"), "-", "1"},
                                           CurrencyCase{"x", nullptr, 1, Q("$"), "-", "1"},
                                           CurrencyCase{"0", nullptr, 0, kEuro, "-", "0"},
                                           CurrencyCase{"2", nullptr, 2, kPound, "-", "2"},
                                           CurrencyCase{"3", "EURO!", 3, Q("EURO!"), "EURO!", "3"},
                                           CurrencyCase{"3", "EUROPA", 3, Q("EUROPA"), "EUROP", "3"},
                                           CurrencyCase{"1", "EUROPA", 1, Q("$"), "EUROP", "1"}));

TEST_F(SetupSettingsTest, ConfirmingACustomCurrencyKeepsTenCharactersForTheSymbolAndFiveForTheCurrency) {
    Load_OPT2(S());
    S().Setup.CheckCurrency(3);
    S().Setup.CurrCustom = Q("ABCDEFGHIJKL");
    Save_Opt(S());
    EXPECT_EQ(S().Settings.CurrencyMode, 3);
    EXPECT_EQ(S().Settings.CurrencySymbol, Q("ABCDEFGHIJ"));
    EXPECT_EQ(S().Settings.CustomCurrency, Q("ABCDE"));
    EXPECT_EQ(Stored("PROGRAM", "CC"), Q("ABCDEFGHIJKL"));
    EXPECT_EQ(Stored("PROGRAM", "CS"), Q("3"));

    S().Setup.CheckCurrency(-1); // no button: euro
    Save_Opt(S());
    EXPECT_EQ(S().Settings.CurrencyMode, 0);
    EXPECT_EQ(S().Settings.CurrencySymbol, kEuro);
    EXPECT_EQ(Stored("PROGRAM", "CS"), Q("0"));
}

// ---- reload ----------------------------------------------------------------------------------

TEST_F(SetupSettingsTest, ReloadingAnEmptyStoreUsesTheDialogDefaultsAndWritesNothing) {
    const SetupModel before = S().Setup;
    Load_OPT(S());
    const SetupModel& setup = S().Setup;
    EXPECT_TRUE(S().Project.MetricPower());
    EXPECT_TRUE(setup.Kw && !setup.Hp);
    EXPECT_TRUE(S().Settings.MetricUnits);
    EXPECT_TRUE(setup.Metric && !setup.English);
    EXPECT_EQ(setup.WeightLabel, Q("Kg"));
    EXPECT_EQ(S().Settings.CurrencyMode, 0);
    EXPECT_EQ(S().Settings.CurrencySymbol, kEuro);
    EXPECT_EQ(setup.CheckedCurrency(), 0);
    EXPECT_TRUE(S().Settings.ReportCustomerBlock);
    EXPECT_TRUE(S().Settings.ShowIntroScreen);
    EXPECT_TRUE(S().Project.CumulativePayback());
    EXPECT_TRUE(S().Settings.AutoPowerUnit);
    EXPECT_FALSE(S().Settings.AutoUpdateCheck);
    // The preference check boxes are the dialog's to fill when it opens.
    EXPECT_EQ(setup.L1, before.L1);
    EXPECT_EQ(setup.L4, before.L4);
    EXPECT_EQ(setup.L50, before.L50);
    EXPECT_EQ(store_->Count(), 0);
}

TEST_F(SetupSettingsTest, ReloadingTakesChangedValuesButNeitherTitlesNorTheCo2Source) {
    Load_OPT2(S());
    Put("PROGRAM", "PS", Q("1"));
    Put("PROGRAM", "L4", Q("1"));
    Put("PROGRAM", "CS", Q("2"));
    Put("EFF", "CUSTOM1", Q("1"));
    Put("EFF", "CUSTOM1TITLE", Q("Fan Bypass"));
    Put("EFF", "DE50", Q("0.3"));
    Put("CARBONFP", "CFP", Q("2"));
    Put("CARBONFP", "CFPDES", Q("Wind"));
    Put("CARBONFP", "CBFPCONV1", Q("0.9"));
    Put("CUSTOMREP", "LOGOFN", Q("/logos/k.png"));
    Put("USER", "PREP", Q("Jane\r\nSales"));
    Load_OPT(S());

    EXPECT_TRUE(S().Project.MetricPower());
    EXPECT_TRUE(S().Settings.AutoPowerUnit);
    EXPECT_FALSE(S().Setup.L4);
    EXPECT_EQ(S().Settings.CurrencySymbol, kPound);
    EXPECT_TRUE(S().Settings.Custom1Selected && S().Setup.Cust1Select);
    EXPECT_NEAR(S().Project.Efficiency(1, 4, 6), 0.3, 1e-6); // through its float parameter
    EXPECT_DOUBLE_EQ(S().Project.Co2FactorCoal(), 0.9);
    EXPECT_EQ(S().Settings.LogoFileName, Q("/logos/k.png"));
    EXPECT_EQ(S().Setup.PrBy, (QStringList{Q("Jane"), Q("Sales")}));

    EXPECT_EQ(S().Settings.Custom1Title, Q("Custom 1"));
    EXPECT_EQ(S().Project.Co2Source(), 0);
    EXPECT_EQ(S().Settings.Co2Title, QString());
}

TEST_F(SetupSettingsTest, ReloadingAModeOutOfRangeMakesStoreVariablesButtonsAndSymbolEuro) {
    Load_OPT2(S()); // dollars
    for (const char* cs : {"7", "-2"}) {
        SCOPED_TRACE(cs);
        Put("PROGRAM", "CS", Q(cs));
        Load_OPT(S());
        EXPECT_EQ(Stored("PROGRAM", "CS"), Q("0"));
        EXPECT_EQ(S().Settings.CurrencyMode, 0);
        EXPECT_EQ(S().Settings.CurrencySymbol, kEuro);
        EXPECT_TRUE(S().Setup.Cur001);
        EXPECT_FALSE(S().Setup.Cur002);
    }
}

// ---- confirming the dialog -----------------------------------------------------------------

struct ChangeCase {
    const char* name;
    std::function<void(SetupModel&)> change;
    bool modifies;
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

class ConfirmTest : public SetupSettingsTest, public ::testing::WithParamInterface<ChangeCase> {
protected:
    void SetUp() override {
        Put("USER", "PREP", Q("Jane"));
        Put("CARBONFP", "CFPDES", Q("Wind"));
        Load_OPT2(S());
    }
};

TEST_P(ConfirmTest, OnlyChangesThatTouchTheProjectSetProjectModified) {
    const ChangeCase& c = GetParam();
    S().ProjectModified = false;
    c.change(S().Setup);
    Save_Opt(S());
    EXPECT_EQ(S().ProjectModified, c.modifies);

    // Once set, the flag is never cleared here.
    S().ProjectModified = true;
    Save_Opt(S());
    EXPECT_TRUE(S().ProjectModified);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ConfirmTest,
    ::testing::Values(
        ChangeCase{"Nothing", [](SetupModel&) {}, false},
        ChangeCase{"Euro", [](SetupModel& m) { m.CheckCurrency(0); }, true},
        ChangeCase{"Kw",
                   [](SetupModel& m) {
                       m.Kw = true;
                       m.Hp = false;
                   },
                   true},
        ChangeCase{"Metric",
                   [](SetupModel& m) {
                       m.Metric = true;
                       m.English = false;
                   },
                   true},
        ChangeCase{"Oil", [](SetupModel& m) { m.CheckCo2Source(2); }, true},
        ChangeCase{"CoalFactor", [](SetupModel& m) { m.CfpLbs1 = Q("0.800"); }, true},
        ChangeCase{"UserFactor", [](SetupModel& m) { m.CfpLbs = Q("0.5"); }, true},
        ChangeCase{"SameFactorOtherText", [](SetupModel& m) { m.CfpLbs1 = Q("0.7050"); }, false},
        ChangeCase{"UnreadableFactor", [](SetupModel& m) { m.CfpLbs2 = Q("abc"); }, false},
        ChangeCase{"CustomSymbolNotInUse", [](SetupModel& m) { m.CurrCustom = Q("CHF"); }, true},
        ChangeCase{"Co2Description", [](SetupModel& m) { m.CfpDes = Q("Sun"); }, true},
        ChangeCase{"IntroScreen", [](SetupModel& m) { m.L2 = false; }, false},
        ChangeCase{"Payback", [](SetupModel& m) { m.L3 = false; }, false},
        ChangeCase{"CustomTitle", [](SetupModel& m) { m.CustomTitle1 = Q("Bypass"); }, false},
        ChangeCase{"Curve", [](SetupModel& m) { m.EfficiencyEdits[4][5] = Q("0.2"); }, false},
        ChangeCase{"PreparedBy", [](SetupModel& m) { m.PrBy = {Q("Joe")}; }, false}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

TEST_F(SetupSettingsTest, ConfirmingUnchangedSetsProjectModifiedWhenTheStoredTextsDifferFromTheDialog) {
    const struct {
        const char* group;
        const char* name;
        const char* text;
    } cases[] = {{"PROGRAM", "CC", "EUR"}, {"CARBONFP", "CFPDES", "Wind"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load_OPT2(S());
        S().ProjectModified = false;
        Save_Opt(S());
        ASSERT_FALSE(S().ProjectModified);

        Put(c.group, c.name, Q(c.text)); // written meanwhile, as the project file reader does
        Save_Opt(S());
        EXPECT_TRUE(S().ProjectModified);
    }
}

TEST_F(SetupSettingsTest, ConfirmingStoresTheDialogAndUpdatesVariablesAndProject) {
    Load_OPT2(S());
    SetupModel& m = S().Setup;
    m.Kw = true;
    m.Hp = false;
    m.Metric = true;
    m.English = false;
    m.CheckCo2Source(3);
    m.CfpDes = Q("Wind");
    m.CfpLbs = Q("0.250");
    m.L1 = false;
    m.L3 = false;
    m.L50 = true;
    m.Cust1Select = true;
    m.LogoFileN = Q("/logos/k.png");
    m.CompanyInfo = {Q("Korvale Inc."), Q("Main Street 1")};
    Save_Opt(S());

    EXPECT_TRUE(S().Project.MetricPower());
    EXPECT_TRUE(S().Settings.MetricUnits);
    EXPECT_EQ(m.WeightLabel, Q("Kg"));
    EXPECT_EQ(S().Project.Co2Source(), 3);
    EXPECT_DOUBLE_EQ(S().Project.Co2FactorUser(), 0.25);
    EXPECT_EQ(S().Settings.Co2Title, Q("Wind"));
    EXPECT_FALSE(S().Settings.ReportCustomerBlock);
    EXPECT_FALSE(S().Project.CumulativePayback());
    EXPECT_TRUE(S().Settings.AutoUpdateCheck);
    EXPECT_TRUE(S().Settings.Custom1Selected);
    EXPECT_EQ(S().Settings.LogoFileName, Q("/logos/k.png"));

    const struct {
        const char* group;
        const char* name;
        const char* text;
    } stored[] = {{"PROGRAM", "PS", "1"},
                  {"PROGRAM", "DS", "1"},
                  {"CARBONFP", "CFP", "3"},
                  {"CARBONFP", "CFPDES", "Wind"},
                  {"CARBONFP", "CBFPCONV", "0.250"},
                  {"PROGRAM", "L1", "0"},
                  {"PROGRAM", "L3", "0"},
                  {"PROGRAM", "L50", "1"},
                  {"EFF", "CUSTOM1", "1"},
                  {"CUSTOMREP", "LOGOFN", "/logos/k.png"},
                  {"USER", "CPINFO", "Korvale Inc.\r\nMain Street 1"}};
    for (const auto& v : stored) EXPECT_EQ(Stored(v.group, v.name), Q(v.text)) << v.group << "\\" << v.name;

    const QStringList companyInfo = m.CompanyInfo;
    Restart();
    EXPECT_TRUE(S().Project.MetricPower());
    EXPECT_EQ(S().Project.Co2Source(), 3);
    EXPECT_EQ(S().Setup.CompanyInfo, companyInfo);
    EXPECT_FALSE(S().ProjectModified);
}

TEST_F(SetupSettingsTest, ConfirmingTellsTheProjectFormTheNewListTexts) {
    std::vector<QStringList> methodNames, unitTexts;
    S().OnCustomMethodNamesChanged = [&](const QString& a, const QString& b) {
        methodNames.push_back({a, b});
    };
    S().OnIncentiveUnitTextsChanged = [&](const QString& a, const QString& b) {
        unitTexts.push_back({a, b});
    };
    Load_OPT2(S());
    ASSERT_EQ(methodNames.size(), 1u);
    EXPECT_EQ(methodNames.back(), (QStringList{Q("Custom 1"), Q("Custom 2")}));
    EXPECT_EQ(unitTexts.back(), (QStringList{Q("$/HP"), Q("$/system")}));

    S().Setup.CustomTitle1 = Q("Fan Bypass");
    S().Setup.CustomTitle2 = QString();
    S().Setup.CheckCurrency(0);
    S().Setup.Kw = true;
    S().Setup.Hp = false;
    Save_Opt(S());
    EXPECT_EQ(methodNames.back(), (QStringList{Q("Fan Bypass"), Q("Custom 2")}));
    EXPECT_EQ(unitTexts.back(), (QStringList{kEuro + Q("/kW"), kEuro + Q("/system")}));
    EXPECT_EQ(S().Settings.Custom2Title, QString());
    EXPECT_EQ(Stored("EFF", "CUSTOM2TITLE"), QString());

    S().Setup.CheckCurrency(3);
    S().Setup.CurrCustom = Q("CHF");
    S().Setup.Kw = false;
    S().Setup.Hp = true;
    Save_Opt(S());
    EXPECT_EQ(unitTexts.back(), (QStringList{Q("CHF/HP"), Q("CHF/system")}));
    EXPECT_EQ(IncentiveUnitTexts(S()).PerPowerUnit, Q("CHF/HP"));
    EXPECT_EQ(CustomMethodNames(S()).Custom1, Q("Fan Bypass"));
}

TEST_F(SetupSettingsTest, TitlesAreCutToThirtyCharacters) {
    const QString longTitle = Q("Variable Inlet Guide Vanes With Bypass");
    Put("EFF", "CUSTOM1TITLE", longTitle);
    Load_OPT2(S());
    EXPECT_EQ(S().Settings.Custom1Title, longTitle.left(30));
    EXPECT_EQ(S().Setup.CustomTitle1, longTitle.left(30));
    EXPECT_EQ(Stored("EFF", "CUSTOM1TITLE"), longTitle.left(30));
}

TEST_F(SetupSettingsTest, MultiLineReportTextsKeepTheirLinesAndCrLfBreaks) {
    Put("USER", "PREP", Q("Jane Doe\r\nSales Engineer\r\n\r\nKorvale"));
    Put("USER", "CPINFO", Q("Korvale Inc.\nMain Street 1\n"));
    Load_OPT2(S());
    EXPECT_EQ(S().Setup.PrBy, (QStringList{Q("Jane Doe"), Q("Sales Engineer"), QString(), Q("Korvale")}));
    EXPECT_EQ(S().Setup.CompanyInfo, (QStringList{Q("Korvale Inc."), Q("Main Street 1")}));
    EXPECT_EQ(Stored("USER", "PREP"), Q("Jane Doe\r\nSales Engineer\r\n\r\nKorvale"));
    EXPECT_EQ(Stored("USER", "CPINFO"), Q("Korvale Inc.\r\nMain Street 1"));
}

// ---- curves ----------------------------------------------------------------------------------

struct CurveCase {
    const char* value;
    const char* stored;
    std::vector<int> applications;
    int column;
    double expected;
    const char* storedAfter;
};

void PrintTo(const CurveCase& c, std::ostream* os) {
    *os << c.value << " = \"" << c.stored << "\"";
}

class StartUpCurveTest : public SetupSettingsTest, public ::testing::WithParamInterface<CurveCase> {};

TEST_P(StartUpCurveTest, StoredValuesFillTheEfficiencyTable) {
    const CurveCase& c = GetParam();
    Put("EFF", c.value, Q(c.stored));
    Load_OPT2(S());
    for (int app : c.applications)
        EXPECT_DOUBLE_EQ(S().Project.Efficiency(app, c.column, 6), c.expected) << "application " << app;
    EXPECT_EQ(Stored("EFF", c.value), Q(c.storedAfter));
}

INSTANTIATE_TEST_SUITE_P(Curves, StartUpCurveTest,
                         ::testing::Values(CurveCase{"DE50", "0.2", {1}, 4, 0.2, "0.2000"},
                                           CurveCase{"DE50", "0,2", {1}, 4, 0.1767, "0.1767"},
                                           CurveCase{"IVE50", "0.3", {1}, 3, 0.3, "0.3000"},
                                           CurveCase{"VAE50", "0.4", {2}, 3, 0.4, "0.4000"},
                                           CurveCase{"C1E50", "0.5", {1, 2}, 5, 0.5, "0.5000"},
                                           CurveCase{"C2E50", "x", {1, 2}, 6, 1.0, "1.0000"},
                                           CurveCase{"C2E50", "0.6", {1, 2}, 6, 0.6, "0.6000"}));

// Points of a hand-edited or planted store beyond the curve's range 0 .. 1; a number too large to
// read takes its default like any other unreadable text.
INSTANTIATE_TEST_SUITE_P(HostileCurves, StartUpCurveTest,
                         ::testing::Values(CurveCase{"DE50", "1e308", {1}, 4, 1.0, "1.0000"},
                                           CurveCase{"IVE50", "-1e308", {1}, 3, 0.0, "0.0000"},
                                           CurveCase{"C1E50", "1.5", {1, 2}, 5, 1.0, "1.0000"},
                                           CurveCase{"VAE50", "1e999", {2}, 3, 0.1767, "0.1767"},
                                           CurveCase{"C2E50", "nan", {1, 2}, 6, 1.0, "1.0000"}));

// Start-up ends by storing the dialog: the curves it showed must read back unchanged in a
// locale whose thousands separator is the point.
TEST_F(SetupSettingsTest, StartUpKeepsTheCurvesWhereThePointGroupsThousands) {
    S().Separators = Parameters::NumberSeparators::Resolve(",", ".");
    Load_OPT2(S());
    Restart();
    EXPECT_DOUBLE_EQ(S().Project.Efficiency(1, 4, 6), 0.1767);
    EXPECT_DOUBLE_EQ(S().Project.Efficiency(1, 1, 1), 97.0);
    EXPECT_FLOAT_EQ(S().Params.ParamValue(11), 97.0f);
    EXPECT_EQ(Stored("EFF", "DE50"), Q("0.1767"));
}

TEST_F(SetupSettingsTest, TheDriveEfficiencyReachesEveryApplicationAndParameter11) {
    for (int flow = 100; flow >= 10; flow -= 10)
        Put("EFF", qPrintable(Q("VFDE") + QString::number(flow)), Q("95.5"));
    Load_OPT2(S());
    for (int app = 1; app <= 3; ++app)
        for (int j = 1; j <= 10; ++j)
            EXPECT_DOUBLE_EQ(S().Project.Efficiency(app, 1, j), 95.5) << app << " " << j;
    EXPECT_FLOAT_EQ(S().Params.ParamValue(11), 95.5f);
    EXPECT_EQ(S().Setup.EfficiencyEdits[Parameters::mtDrive][0], Q("95.5"));
}

TEST_F(SetupSettingsTest, ACurveTypedInTheDialogIsStoredAsTypedAndUsedWhenItReads) {
    Load_OPT2(S());
    S().Setup.EfficiencyEdits[Parameters::mtOutletDamper][5] = Q("0.25");
    S().Setup.EfficiencyEdits[Parameters::mtOutletDamper][6] = Q("abc");
    Save_Opt(S());
    EXPECT_EQ(Stored("EFF", "DE50"), Q("0.25"));
    EXPECT_EQ(Stored("EFF", "DE40"), Q("abc"));
    EXPECT_DOUBLE_EQ(S().Project.Efficiency(1, 4, 6), 0.25);
    EXPECT_DOUBLE_EQ(S().Project.Efficiency(1, 4, 7), 0.1012);
    EXPECT_FLOAT_EQ(S().Params.ParamValue(47), 0.25f);

    Restart();
    EXPECT_DOUBLE_EQ(S().Project.Efficiency(1, 4, 6), 0.25);
    EXPECT_DOUBLE_EQ(S().Project.Efficiency(1, 4, 7), 0.1012);
    EXPECT_EQ(Stored("EFF", "DE40"), Q("0.1012"));
}

// A curve point as the dialog confirms it: with the user's decimal comma, or beyond its range.
struct TypedCurveCase {
    int type;
    int point;
    const char* typed;
    const char* storedName;
    const char* stored;
    double used;
};

void PrintTo(const TypedCurveCase& c, std::ostream* os) {
    *os << c.storedName << " typed \"" << c.typed << "\"";
}

class TypedCurveTest : public SetupSettingsTest, public ::testing::WithParamInterface<TypedCurveCase> {};

TEST_P(TypedCurveTest, IsStoredWithAPointWithinItsRangeAndReadBackAtTheNextStart) {
    const TypedCurveCase& c = GetParam();
    S().Separators = Parameters::NumberSeparators::Resolve(",", ".");
    Load_OPT2(S());
    Parameters::SetupEfficiencySettings points;
    ASSERT_TRUE(Parameters::EfficiencySettings(c.type, points));
    const int last = c.type == Parameters::mtDrive ? Parameters::kCurvePoints : c.point;
    for (int j = c.point; j <= last; ++j)
        S().Setup.EfficiencyEdits[size_t(c.type)][size_t(j - 1)] = Q(c.typed);
    Save_Opt(S());
    EXPECT_EQ(Stored("EFF", c.storedName), Q(c.stored));
    EXPECT_DOUBLE_EQ(S().Project.Efficiency(points.PrimaryApplication, points.Column, c.point), c.used);
    EXPECT_FLOAT_EQ(S().Params.ParamValue(points.Params[size_t(c.point - 1)]), float(c.used));

    Restart();
    EXPECT_DOUBLE_EQ(S().Project.Efficiency(points.PrimaryApplication, points.Column, c.point), c.used);
    EXPECT_DOUBLE_EQ(Stored("EFF", c.storedName).toDouble(), c.used);
}

INSTANTIATE_TEST_SUITE_P(
    Typed, TypedCurveTest,
    ::testing::Values(TypedCurveCase{Parameters::mtOutletDamper, 6, "0,3", "DE50", "0.3000", 0.3},
                      TypedCurveCase{Parameters::mtDrive, 1, "95,5", "VFDE100", "95.5", 95.5},
                      TypedCurveCase{Parameters::mtCustom1, 3, "0,125", "C1E80", "0.1250", 0.125},
                      TypedCurveCase{Parameters::mtInletVane, 6, "0.3", "IVE50", "0.3", 0.3}, // kept as typed
                      // Held to the range: a drive of 0 % would save everything.
                      TypedCurveCase{Parameters::mtDrive, 1, "0", "VFDE100", "50.0", 50},
                      TypedCurveCase{Parameters::mtDrive, 1, "150", "VFDE10", "100.0", 100},
                      TypedCurveCase{Parameters::mtOutletDamper, 6, "7", "DE50", "1.0000", 1},
                      TypedCurveCase{Parameters::mtThrottlingValve, 2, "1,5", "VAE90", "1.0000", 1},
                      TypedCurveCase{Parameters::mtCustom2, 10, "-0.5", "C2E10", "0.0000", 0}));

// ---- a real file -----------------------------------------------------------------------------

TEST(SetupSettingsFileTest, StartUpRepairsAnIniFileWrittenByHand) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(Q("settings.ini"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[PROGRAM]\r\nCS=7\r\nCC=EURO!\r\n[CARBONFP]\r\nCBFPCONV1=0,8\r\n[USER]\r\nPREP="
                "\"A\\r\\nB\"\r\n");
    }
    ScriptedMessageService messages;
    {
        Session session(std::make_unique<QtSettingsStore>(path), &messages);
        Load_OPT2(session);
        EXPECT_EQ(session.Settings.CurrencySymbol, Q("$"));
        EXPECT_EQ(session.Settings.CustomCurrency, Q("EURO!"));
        EXPECT_DOUBLE_EQ(session.Project.Co2FactorCoal(), 0.705);
        EXPECT_EQ(session.Setup.PrBy, (QStringList{Q("A"), Q("B")}));
    }
    QtSettingsStore store(path);
    const struct {
        const char* group;
        const char* name;
        const char* text;
    } expected[] = {{"PROGRAM", "CS", "1"},
                    {"PROGRAM", "CC", "EURO!"},
                    {"CARBONFP", "CBFPCONV1", "0.705"},
                    {"USER", "PREP", "A\r\nB"},
                    {"EFF", "VFDE10", "97.0"}};
    for (const auto& e : expected) {
        QString read;
        EXPECT_TRUE(store.Read(Q(e.group), Q(e.name), read)) << e.name;
        EXPECT_EQ(read, Q(e.text)) << e.name;
    }
}

// ---- helpers ---------------------------------------------------------------------------------

TEST(SetupTextTest, MemoLinesSplitAtAnyBreakAndAFinalBreakAddsNoLine) {
    const struct {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a", {Q("a")}},
        {"a\r\nb", {Q("a"), Q("b")}},
        {"a\nb\rc", {Q("a"), Q("b"), Q("c")}},
        {"a\r\n", {Q("a")}},
        {"a\r\n\r\nb", {Q("a"), QString(), Q("b")}},
    };
    for (const auto& c : cases) EXPECT_EQ(MemoLines(Q(c.text)), c.lines) << c.text;
    EXPECT_EQ(MemoText({Q("a"), QString(), Q("b")}), Q("a\r\n\r\nb"));
}

TEST(SetupTextTest, SetupNumbersReadTheProgramsOwnFormThenTheUsers) {
    const Parameters::NumberSeparators german = Parameters::NumberSeparators::Resolve(",", ".");
    const Parameters::NumberSeparators english = Parameters::NumberSeparators::Resolve(".", ",");
    const struct {
        const char* text;
        const Parameters::NumberSeparators* separators;
        bool ok;
        double value;
    } cases[] = {
        {"0.705", &german, true, 0.705},  {"0,705", &german, true, 0.705}, {"1.234,5", &german, true, 1234.5},
        {"0.705", &english, true, 0.705}, {"1,000", &english, true, 1000}, {"", &english, false, 0},
        {"abc", &german, false, 0},
    };
    for (const auto& c : cases) {
        double v = -1;
        EXPECT_EQ(ParseSetupNumber(Q(c.text), *c.separators, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
}

} // namespace
