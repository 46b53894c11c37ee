/*
 * Tests of the registry's number formatting and parsing, the names and setup settings of the
 * flow-control methods, the registration of the factory parameters against edits found by name,
 * the errors that registration reports, and the loading, showing and storing of efficiency curves.
 * In-memory types take the place of windows: FakeLocator hands out edits and records the form each
 * name was sought on, FakeEdits holds dialog curve texts keyed by method and point, and FakeStore
 * holds the settings group. The Curves fixture starts each test from start-up defaults with an
 * initialized registry, and Ctx bundles project, registry, edits, store and separators into the
 * context that every apply or store call takes.
 */
#include "engine/ParameterRegistry.h"
#include "engine/EnergyModel.h"
#include "engine/FlowControlCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

using namespace Parameters;

namespace {

// The cases trace the scale bands: up to 1 gives 0 decimals, above 1 up to 10 gives 1, above 10 up
// to 100 gives 2, above 100 up to 1000 gives 3, and anything larger gives 4, with 1e7 showing that
// the count stops there.
TEST(DefaultFormat, DecimalsFromScale) {
    const std::vector<std::pair<float, int>> cases = {{0.5f, 0}, {1, 0},   {1.5f, 1}, {10, 1},   {10.5f, 2},
                                                      {100, 2},  {101, 3}, {1000, 3}, {1001, 4}, {1e7f, 4}};
    for (auto [scale, decimals] : cases) EXPECT_EQ(DecimalsOfScale(scale), decimals) << scale;
}

TEST(DefaultFormat, FixedWithHalvesAwayFromZero) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // Halves round away from zero even where the double sits just below the half: 1.005 gives
    // "1.01", 0.125 gives "0.13" and -2.5 gives "-3". -0.004 rounds to a zero printed without a
    // sign, and 99.995 carries into a new digit.
    const std::vector<Case> cases = {
        {0.1, 2, "0.10"},
        {0.7683, 4, "0.7683"},
        {8760, 0, "8760"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {0.125, 2, "0.13"},
        {1.005, 2, "1.01"},
        {99.995, 2, "100.00"},
        {-0.004, 2, "0.00"},
        {0, 3, "0.000"},
        {1234567.891, 2, "1234567.89"},
        {1e-7, 2, "0.00"},
        {0.0033, 4, "0.0033"},
        {1000000, 0, "1000000"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << c.value;
    // A float parameter is read with its own precision: 2.675 typed is 2.675, not 2.67499...
    EXPECT_EQ(FormatFixed(2.675f, 2, 7), "2.68");
    // The third argument gives the float's precision, so 0.0179f is taken as typed before it is
    // rounded to four decimals.
    EXPECT_EQ(FormatFixed(0.0179f, 4, 7), "0.0179");
    // NaN prints as "NAN" whatever the decimals.
    EXPECT_EQ(FormatFixed(std::nan(""), 2), "NAN");
}

TEST(DefaultFormat, ParseNumberWithTheUserSeparators) {
    struct Case {
        const char* text;
        const char* decimal;
        const char* thousands;
        bool ok;
        double value;
    };
    // Each case pairs a text with its decimal and thousands separators. Surrounding spaces are
    // accepted, while trailing letters, empty text and a second decimal point are refused. "0,8"
    // fails because the comma is neither separator when the thousands separator is an apostrophe.
    // A no-break space works as a thousands separator.
    const std::vector<Case> cases = {
        {"1,5", ",", ".", true, 1.5},        {"1.234,5", ",", ".", true, 1234.5},
        {"1,234.5", ".", ",", true, 1234.5}, {"1\u00a0234,5", ",", "\u00a0", true, 1234.5},
        {"-3", ".", ",", true, -3},          {" 12.5 ", ".", ",", true, 12.5},
        {"1.5x", ".", ",", false, 0},        {"", ".", ",", false, 0},
        {"abc", ".", ",", false, 0},         {"1.2.3", ".", ",", false, 0},
        {"0,8", ".", "'", false, 0},
    };
    for (const Case& c : cases) {
        double v = 0;
        EXPECT_EQ(ParseNumber(c.text, NumberSeparators{c.decimal, c.thousands}, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
    // When both separators are asked as the same character, Resolve falls back to "." for the
    // decimal and "," for thousands, so parsing never meets an ambiguous pair.
    const NumberSeparators same = NumberSeparators::Resolve(",", ",");
    EXPECT_EQ(same.Decimal, ".");
    EXPECT_EQ(same.Thousands, ",");
}

// A thousands separator counts only between groups of three digits: "0,08" typed as a price in
// an English locale is no number (it was read as 8), and the same holds with the German roles.
TEST(DefaultFormat, ThousandsSeparatorOnlyBetweenGroupsOfThree) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const NumberSeparators english{".", ","};
    const NumberSeparators german{",", "."};
    // With English roles a comma only joins groups of exactly three digits after a lead group of
    // at most three: "1234,567" has a four-digit lead, "12,3456" a four-digit group, and "1.234,5"
    // a comma after the decimal point. An exponent may follow a grouped number, so "1,234e2" gives
    // 123400.
    const std::vector<Case> englishCases = {
        {"1,234", true, 1234},   {"12,345.5", true, 12345.5}, {"1,234,567", true, 1234567},
        {"-1,234", true, -1234}, {" 123,456 ", true, 123456}, {"0.08", true, 0.08},
        {"0,08", false, 0},      {"1,23", false, 0},          {"12,3456", false, 0},
        {",5", false, 0},        {"1,,234", false, 0},        {"1.234,5", false, 0},
        {"1234,567", false, 0},  {"1,234.5,6", false, 0},     {"1,234e2", true, 123400},
    };
    // The German roles mirror the English ones: "1.23,5" has a two-digit group and ".5,1" starts
    // with a separator, so both are refused.
    const std::vector<Case> germanCases = {
        {"1.234,5", true, 1234.5}, {"1.234.567", true, 1234567}, {"0,08", true, 0.08},
        {"0,5", true, 0.5},        {"1.23,5", false, 0},         {"12.3456,5", false, 0},
        {".5,1", false, 0},        {"1..234,5", false, 0},       {"1,234.5", false, 0},
    };
    for (const auto& [separators, cases] :
         {std::pair{english, englishCases}, std::pair{german, germanCases}}) {
        for (const Case& c : cases) {
            // v starts at -1 so that a refused text can be seen to leave the output untouched,
            // which the ParseNumber cases above do not check.
            double v = -1;
            EXPECT_EQ(ParseEditNumber(c.text, separators, v), c.ok)
                << c.text << " with " << separators.Decimal;
            if (c.ok) {
                EXPECT_DOUBLE_EQ(v, c.value) << c.text;
            } else {
                EXPECT_EQ(v, -1) << c.text << ": a refused text leaves the value alone";
            }
        }
    }
}

TEST(DefaultMethods, NamesAndSettings) {
    // The second argument names Custom 1 and the third names Custom 2; an empty name falls back to
    // "Custom n", and an unknown type such as 7 gives an empty string.
    EXPECT_EQ(MethodName(mtCustom1, "", "B"), "Custom 1");
    EXPECT_EQ(MethodName(mtCustom1, "Louvre", ""), "Louvre");
    EXPECT_EQ(MethodName(mtCustom2, "A", ""), "Custom 2");
    EXPECT_EQ(MethodName(mtOutletDamper), "Outlet Damper");
    EXPECT_EQ(MethodName(mtNone), "None (Across-the-Line)");
    EXPECT_EQ(MethodName(mtDrive), "Adjustable Speed Drive");
    EXPECT_EQ(MethodName(7), "");
    // The same flow-control index 0 maps to an inlet vane when the first argument is 0 and to a
    // throttling valve when it is 1.
    EXPECT_EQ(MethodTypeOfFlowControl(0, 0), mtInletVane);
    EXPECT_EQ(MethodTypeOfFlowControl(1, 0), mtThrottlingValve);

    // EfficiencySettings refuses mtNone and type 7. For the drive it fills column 1, further
    // applications 2 and 3, parameter 11 at the tenth point, and "97.0" as the first default text.
    SetupEfficiencySettings s;
    EXPECT_FALSE(EfficiencySettings(mtNone, s));
    EXPECT_FALSE(EfficiencySettings(7, s));
    ASSERT_TRUE(EfficiencySettings(mtDrive, s));
    EXPECT_EQ(s.Column, 1);
    EXPECT_EQ(s.FurtherApplications, (std::array<int, 2>{2, 3}));
    EXPECT_EQ(s.Params[9], 11);
    EXPECT_EQ(s.DefaultTexts[0], "97.0");
    ASSERT_TRUE(EfficiencySettings(mtThrottlingValve, s));
    EXPECT_EQ(s.PrimaryApplication, 2);
    EXPECT_EQ(s.Column, 3);
    EXPECT_EQ(s.Prefix, "VAE");
    EXPECT_EQ(s.DefaultTexts[1], "0.7683");
}

// Edits found by name, as the windows will provide them.
struct FakeEdit : IParamEdit {
    std::string text;
    std::string Text() const override { return text; }
    void SetText(const std::string& t) override { text = t; }
};

// A name set in missing or notAnEdit yields the matching failure. Any other name gets an edit
// created on first use and has its form recorded, so the size of edits equals the number of
// distinct names looked up.
struct FakeLocator : IParamEditLocator {
    std::map<std::string, FakeEdit> edits;
    std::map<std::string, ParamForm> forms;
    std::string missing, notAnEdit;
    EditLookup Find(ParamForm form, const std::string& name, IParamEdit*& edit) override {
        if (name == missing) return EditLookup::NotFound;
        if (name == notAnEdit) return EditLookup::NotAnEdit;
        forms[name] = form;
        edit = &edits[name];
        return EditLookup::Found;
    }
};

TEST(DefaultRegistry, FactoryParametersAndTheirEdits) {
    ParameterRegistry params;
    FakeLocator locator;
    ASSERT_TRUE(params.InitParameters([](const std::string& m) { FAIL() << m; }, &locator));
    EXPECT_EQ(locator.edits.size(), 93u); // one edit per parameter
    // The project-wide A-numbered parameters are sought on the project form, and the curve and
    // setup names on the setup dialog.
    EXPECT_EQ(locator.forms["A104"], ParamForm::ProjectForm);
    EXPECT_EQ(locator.forms["A193"], ParamForm::ProjectForm);
    EXPECT_EQ(locator.forms["VfdE100"], ParamForm::SetupDialog);
    EXPECT_EQ(locator.forms["CfpLbs"], ParamForm::SetupDialog);
    EXPECT_EQ(locator.forms["DE10"], ParamForm::SetupDialog);
    EXPECT_EQ(locator.forms["C2E100"], ParamForm::SetupDialog);

    // ParamText formats with the decimals from each parameter's scale: parameter 4 shows two
    // decimals, parameter 37 none.
    EXPECT_EQ(params.ParamText(4), "0.10");
    EXPECT_EQ(params.ParamText(43), "0.7683");
    EXPECT_EQ(params.ParamText(37), "8760");
    EXPECT_EQ(params.ParamText(39), "0.705");
    EXPECT_EQ(params.ParamDefaultText(11), "97.0");
    EXPECT_EQ(params.ParamMax(8), 5000.0f);
    EXPECT_EQ(params.ParamValue(20), 24.0f); // time % of point 5
    EXPECT_EQ(params.ParamValue(30), 60.0f); // flow % of point 5
    // Indices 0 and 94 read as zero.
    EXPECT_EQ(params.ParamValue(0), 0.0f);
    EXPECT_EQ(params.ParamValue(94), 0.0f);

    // 0.125 shown with two decimals rounds half away from zero to "0.13"; ShowParamDefault then
    // writes the factory text back.
    params.SetParamValue(4, 0.125f);
    params.ShowParam(4);
    EXPECT_EQ(locator.edits["A104"].text, "0.13");
    params.ShowParamDefault(4);
    EXPECT_EQ(locator.edits["A104"].text, "0.10");
    // EditValue parses the edit's text with "." as the decimal, so "15,5" breaks the
    // group-of-three rule and the second argument, -1, comes back.
    locator.edits["A108"].text = "15.5";
    EXPECT_EQ(params.EditValue(8, -1), 15.5);
    locator.edits["A108"].text = "15,5";
    EXPECT_EQ(params.EditValue(8, -1), -1);
    // The default written depends on the second argument: parameter 19 with 1 shows "17", and
    // parameter 35 with 2 shows "10".
    params.ShowDutyDefault(19, 1);
    EXPECT_EQ(locator.edits["A119"].text, "17");
    params.ShowDutyDefault(35, 2);
    EXPECT_EQ(locator.edits["A135"].text, "10");
}

TEST(DefaultRegistry, SetUpErrors) {
    struct Case {
        const char* what;
        std::function<bool(ParameterRegistry&)> act;
        const char* message;
    };
    // Each case adds one bad registration to a fresh registry; the call returns false and reports
    // a message naming the function, plus the parameter number for New_Prm.
    const std::vector<Case> cases = {
        {"min not below max",
         [](ParameterRegistry& p) { return p.New_Prm(5, 1, 2, 2, 1, ParamForm::None, ""); },
         "Default.NewPrm(): Invalid Parameter; Num = 5"},
        {"default outside",
         [](ParameterRegistry& p) { return p.New_Prm(6, 11, 0, 10, 1, ParamForm::None, ""); },
         "Default.NewPrm(): Invalid Parameter; Num = 6"},
        {"scale below 1",
         [](ParameterRegistry& p) { return p.New_Prm(7, 1, 0, 10, 0.5f, ParamForm::None, ""); },
         "Default.NewPrm(): Invalid Parameter; Num = 7"},
        {"empty pattern",
         [](ParameterRegistry& p) { return p.New_Prm_Efficiency(mtOutletDamper, "", 100, 10); },
         "Default.New_Prm_Efficiency(): Invalid Parameter"},
        {"zero step",
         [](ParameterRegistry& p) { return p.New_Prm_Efficiency(mtOutletDamper, "DE%d", 100, 0); },
         "Default.New_Prm_Efficiency(): Invalid Parameter"},
        {"no curve", [](ParameterRegistry& p) { return p.New_Prm_Efficiency(mtDrive, "X%d", 100, 10); },
         "Default.New_Prm_Efficiency(): Invalid EfficiencyType"},
        {"bad row", [](ParameterRegistry& p) { return p.New_Prm_Flow(16, 4); },
         "Default.New_Prm_Flow(): Invalid Parameter"},
        {"bad first index", [](ParameterRegistry& p) { return p.New_Prm_Flow(17, 1); },
         "Default.New_Prm_Flow(): Invalid FirstIndex"},
    };
    for (const Case& c : cases) {
        ParameterRegistry params;
        std::string message;
        // message keeps only the last report, so an empty message proves that InitParameters
        // itself reported nothing before the case runs.
        params.InitParameters([&](const std::string& m) { message = m; });
        ASSERT_TRUE(message.empty());
        EXPECT_FALSE(c.act(params)) << c.what;
        EXPECT_EQ(message, c.message) << c.what;
    }

    // Controls that the form lacks stop the registration at the first one.
    for (auto [missing, notAnEdit, expected] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"A113", "", "Default.New_Prm(): FindComponent() Failed; Num = 13"},
             {"", "CfpLbs2", "Default.New_Prm(): cmpEdit Type Cast Failed; Num = 40"}}) {
        ParameterRegistry params;
        FakeLocator locator;
        locator.missing = missing;
        locator.notAnEdit = notAnEdit;
        std::vector<std::string> messages;
        // Exactly one message arrives, so registration stops at the first failing lookup; the
        // numbers 13 and 40 are those of the parameters whose edits are A113 and CfpLbs2.
        EXPECT_FALSE(params.InitParameters([&](const std::string& m) { messages.push_back(m); }, &locator));
        EXPECT_EQ(messages, std::vector<std::string>{expected});
        EXPECT_FALSE(params.IsInitialized());
    }
}

// The Setup dialog's curve edits and the "EFF" settings group, in memory.
struct FakeEdits : IEfficiencyEdits {
    std::map<std::pair<int, int>, std::string> texts;
    // A point never written reads as "1", so a dialog read of an untouched point parses as 1.
    std::string EfficiencyText(int type, int point) const override {
        auto it = texts.find({type, point});
        return it == texts.end() ? std::string("1") : it->second;
    }
    void SetEfficiencyText(int type, int point, const std::string& t) override { texts[{type, point}] = t; }
};

struct FakeStore : IEfficiencyStore {
    std::map<std::string, std::string> values;
    // A missing name returns the default passed in.
    std::string ReadEfficiency(const std::string& name, const std::string& def) override {
        auto it = values.find(name);
        return it == values.end() ? def : it->second;
    }
    void WriteEfficiency(const std::string& name, const std::string& t) override { values[name] = t; }
};

class Curves : public ::testing::Test {
protected:
    // Unlike EngineFixture, no curves are loaded here; each test applies them itself in
    // kLoadOrder, and the empty reporter ignores messages.
    void SetUp() override {
        Energy::ApplyStartupDefaults(project);
        ASSERT_TRUE(params.InitParameters({}));
    }
    EfficiencyContext Ctx(NumberSeparators seps = {}) { return {&project, &params, &edits, &store, seps}; }
    ProjectAnalysis project;
    ParameterRegistry params;
    FakeEdits edits;
    FakeStore store;
};

TEST_F(Curves, FactoryValuesReachEveryApplicationOfTheMethod) {
    for (int type : kLoadOrder) ASSERT_TRUE(ApplyEfficiency(Ctx(), type, CurveApply::FromFactory));
    EXPECT_EQ(project.Efficiency(1, 4, 6), 0.1767); // fan, outlet damper, 50 %
    EXPECT_EQ(project.Efficiency(1, 3, 6), 0.25);   // fan, inlet vane
    EXPECT_EQ(project.Efficiency(2, 3, 6), 0.1767); // pump, throttling valve
    EXPECT_EQ(project.Efficiency(2, 4, 6), 0.0);    // pumps have no damper curve
    EXPECT_EQ(project.Efficiency(2, 5, 3), 1.0);    // custom 1 copied to pumps
    // The drive's tenth point, 97, reaches all three applications.
    for (int app = 1; app <= 3; ++app) EXPECT_EQ(project.Efficiency(app, 1, 10), 97.0);
    EXPECT_EQ(project.Efficiency(3, 3, 1), 0.0); // cooling towers: drive and none only
    // mtNone has no curve to apply, so the call fails.
    EXPECT_FALSE(ApplyEfficiency(Ctx(), mtNone, CurveApply::FromFactory));
}

TEST_F(Curves, StoredValuesAndTheirRepair) {
    store.values["DE50"] = "0.2";
    store.values["DE40"] = "0,1"; // not a real: the default goes back to the store
    store.values["VFDE100"] = "95.5";
    for (int type : kLoadOrder) ASSERT_TRUE(ApplyEfficiency(Ctx(), type, CurveApply::FromStore));
    EXPECT_EQ(project.Efficiency(1, 4, 6), 0.2);
    // A stored value also updates the registry parameter, here number 47.
    EXPECT_EQ(params.ParamValue(47), 0.2f);
    // The refused "0,1" falls back to the factory 0.1012, which lands both in the table and in the
    // store.
    EXPECT_EQ(project.Efficiency(1, 4, 7), 0.1012);
    EXPECT_EQ(store.values["DE40"], "0.1012");
    EXPECT_EQ(project.Efficiency(2, 1, 1), 95.5); // the drive's first point, copied to pumps
    // Loading the parameters afterwards gives the same table (in float precision).
    for (int type : kLoadOrder) ASSERT_TRUE(ApplyEfficiency(Ctx(), type, CurveApply::FromParameters));
    // Parameters are floats, so the reloaded point equals 0.2f widened, not 0.2.
    EXPECT_EQ(project.Efficiency(1, 4, 6), double(0.2f));
}

TEST_F(Curves, DialogShowAndStore) {
    // The results go unchecked because this loop only fills the table.
    for (int type : kLoadOrder) ApplyEfficiency(Ctx(), type, CurveApply::FromFactory);
    ASSERT_TRUE(ApplyEfficiency(Ctx(), mtOutletDamper, CurveApply::ShowInDialog));
    // Ctx() with default separators shows the factory texts with a "." decimal.
    EXPECT_EQ(edits.EfficiencyText(mtOutletDamper, 2), "0.7683");
    ASSERT_TRUE(ApplyEfficiency(Ctx(), mtDrive, CurveApply::ShowInDialog));
    EXPECT_EQ(edits.EfficiencyText(mtDrive, 1), "97.0");

    // Typed with the user's comma; a text that does not parse keeps its point.
    edits.texts[{mtInletVane, 6}] = "0,3";
    edits.texts[{mtInletVane, 7}] = "abc";
    // The value is kept to show that the refused "abc" leaves point 7 as it was.
    const double before = project.Efficiency(1, 3, 7);
    ASSERT_TRUE(ApplyEfficiency(Ctx(NumberSeparators{",", "."}), mtInletVane, CurveApply::FromDialog));
    EXPECT_EQ(project.Efficiency(1, 3, 6), 0.3);
    EXPECT_EQ(project.Efficiency(1, 3, 7), before);

    // What the program showed reads back the same where the point groups thousands.
    ASSERT_TRUE(ApplyEfficiency(Ctx(), mtOutletDamper, CurveApply::ShowInDialog));
    ASSERT_TRUE(ApplyEfficiency(Ctx(NumberSeparators{",", "."}), mtOutletDamper, CurveApply::FromDialog));
    // The text shown with a "." decimal, read under German separators, leaves the point at 0.7683.
    EXPECT_EQ(project.Efficiency(1, 4, 2), 0.7683);

    // Storing from the dialog writes the typed text unchanged, so point 6 of the inlet vane is
    // kept as "0,3" under IVE50.
    ASSERT_TRUE(StoreEfficiency(Ctx(), mtInletVane, CurveStore::FromDialog));
    EXPECT_EQ(store.values["IVE50"], "0,3");
    ASSERT_TRUE(StoreEfficiency(Ctx(), mtDrive, CurveStore::FromParameters));
    EXPECT_EQ(store.values["VFDE10"], "97.0");
    // The store was empty, and the two stores of ten points each give 20 entries.
    EXPECT_EQ(store.values.size(), 20u);
}

} // namespace
