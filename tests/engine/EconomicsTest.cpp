// Life-cycle figures: a table of cases worked by hand, each also put to LibreOffice Calc's NPV and
// IRR (headless), and the cash flow's tie to the program's own five-year table.
#include "EngineFixture.h"

#include "engine/LifeCycleEconomics.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Economics::CashFlowBasis;
using Economics::Figures;
using Economics::Settings;

struct Case {
    const char* name;
    CashFlowBasis basis;
    Settings settings;
    double npv;
    std::optional<double> irr;
    std::optional<double> payback; // none: beyond the period
    std::optional<double> sir;
};

Settings Rates(int years, double discount, double escalation) {
    Settings s;
    s.PeriodYears = years;
    s.DiscountRate = discount;
    s.Escalation = escalation;
    return s;
}

CashFlowBasis Plain(double investment, double savings) {
    CashFlowBasis b;
    b.Investment = investment;
    b.EnergySavings = savings;
    return b;
}

// Worked by hand with UPV(N, d) = (1 - (1 + d)^-N) / d and UPV*(N, d, e) = k (1 - k^N) / (1 - k),
// k = (1 + e) / (1 + d); the rates by hand iteration to 1e-9.
std::vector<Case> Cases() {
    std::vector<Case> cases;
    // 15 x 2,500 undiscounted; the rate solves 2,500 UPV(15, r) = 10,000.
    cases.push_back({"ZeroDiscount", Plain(10000, 2500), Rates(15, 0, 0), 27500, 0.2400882297, 4.0, 3.75});
    // 2,500 UPV(15, 30 %) = 8,170.53 < 10,000: never paid back; the rate is the flows' own.
    cases.push_back({"HighDiscount", Plain(10000, 2500), Rates(15, 0.30, 0), -1829.4719405932, 0.2400882297,
                     std::nullopt, 0.8170528059});
    // 2,500 UPV*(15, 5 %, 4 %) = 34,765.9991; paid back in year 5: 4 + 1,005.17 / 2,418.85.
    cases.push_back({"Escalation", Plain(10000, 2500), Rates(15, 0.05, 0.04), 24765.9991003739, 0.2896917589,
                     4.0989587924, 3.4765999100});
    // 15 x 500 is less than the investment even undiscounted: a negative rate.
    cases.push_back({"NeverPaysBack", Plain(10000, 500), Rates(15, 0.05, 0), -4810.1709809097, -0.0339784956,
                     std::nullopt, 0.5189829019});
    // -100, +250 (demand savings 450 less upkeep 200), -200: the present value is
    // -100 + 250 x - 200 x^2 with x = 1 / (1 + r), which has no real root (62,500 < 80,000). The
    // balance turns positive in year 1 but falls back below 0: not paid back.
    {
        CashFlowBasis b;
        b.Investment = 100;
        b.DemandSavings = 450;
        b.Maintenance = 200;
        cases.push_back({"NoRateOfReturn", b, Rates(2, 0.05, 0), -43.3106575964, std::nullopt, std::nullopt,
                         std::nullopt});
        // (the SIR exists: 56.69 / 100; checked below with the NPV)
        cases.back().sir = 0.5668934240;
    }
    // Every part of a cash flow over 30 years: 48,000 net, year 1 adds the escalated demand savings
    // and the demand rebate; every year the yearly rebate less the upkeep.
    {
        CashFlowBasis b;
        b.Investment = 50000;
        b.OneTimeRebates = 2000;
        b.EnergySavings = 6000;
        b.DemandSavings = 1500;
        b.FirstYearRebates = 1000;
        b.YearlyRebates = 250;
        b.Maintenance = 500;
        Settings s = Rates(30, 0.05, 0.02);
        s.Basis = Economics::RateBasis::Nominal;
        cases.push_back({"ThirtyYears", b, s, 69068.3337804973, 0.1448449244, 9.1204534544, 2.4389236204});
    }
    // The worked example of docs/ECONOMICS.md.
    {
        CashFlowBasis b;
        b.Investment = 13000;
        b.OneTimeRebates = 1000;
        b.EnergySavings = 2500;
        b.DemandSavings = 300;
        b.Maintenance = 100;
        cases.push_back({"WorkedExample", b, Rates(15, 0.05, 0.02), 17225.6797539894, 0.2137919872,
                         5.3321341365, 2.4354733128});
    }
    // Rebates larger than the investment: nothing to pay back, no ratio, and no sign change.
    {
        CashFlowBasis b = Plain(1000, 300);
        b.OneTimeRebates = 1500;
        cases.push_back({"RebatesPayForIt", b, Rates(3, 0.05, 0), 500 + 300 * 2.7232480293, std::nullopt, 0.0,
                         std::nullopt});
    }
    return cases;
}

std::vector<double> Flows(const Figures& f) {
    std::vector<double> flows;
    for (const auto& row : f.Years) flows.push_back(row.CashFlow);
    return flows;
}

void ExpectNear(double expected, double actual, double relative, const std::string& what) {
    EXPECT_NEAR(actual, expected, relative * std::max(1.0, std::fabs(expected))) << what;
}

TEST(Economics, HandWorkedCases) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const Figures f = Economics::Evaluate(c.basis, c.settings);
        ASSERT_EQ(f.Years.size(), size_t(c.settings.PeriodYears + 1));
        ExpectNear(c.npv, f.NetPresentValue, 1e-9, "NPV");
        EXPECT_EQ(f.InternalRate.has_value(), c.irr.has_value());
        if (c.irr && f.InternalRate) ExpectNear(*c.irr, *f.InternalRate, 1e-8, "IRR");
        EXPECT_EQ(f.DiscountedPayback.has_value(), c.payback.has_value());
        if (c.payback && f.DiscountedPayback) ExpectNear(*c.payback, *f.DiscountedPayback, 1e-8, "payback");
        EXPECT_EQ(f.SavingsToInvestment.has_value(), c.sir.has_value());
        if (c.sir && f.SavingsToInvestment) ExpectNear(*c.sir, *f.SavingsToInvestment, 1e-8, "SIR");
        // The running balance ends at the NPV, and the rate found makes the flows worth 0.
        ExpectNear(c.npv, f.Years.back().CumulativeDiscounted, 1e-9, "balance");
        if (f.InternalRate) {
            EXPECT_NEAR(Economics::PresentValue(Flows(f), *f.InternalRate), 0, 1e-6);
        }
        EXPECT_EQ(f.Used, c.settings);
    }
}

TEST(Economics, WorkedExampleYearlyTable) {
    const Case example = Cases()[6];
    ASSERT_STREQ(example.name, "WorkedExample");
    const Figures f = Economics::Evaluate(example.basis, example.settings);
    struct Row {
        int year;
        double savings, escalated, factor, discounted, cumulative;
    };
    for (const Row& r :
         {Row{0, 1000, 1000, 1, -12000, -12000}, Row{1, 2700, 2756, 0.9524, 2624.76, -9375.24},
          Row{5, 2400, 2660.20, 0.7835, 2084.34, -673.00}, Row{6, 2400, 2715.41, 0.7462, 2026.28, 1353.28},
          Row{15, 2400, 3264.67, 0.4810, 1570.36, 17225.68}}) {
        SCOPED_TRACE(r.year);
        const Economics::YearRow& y = f.Years[r.year];
        EXPECT_EQ(y.Year, r.year);
        EXPECT_NEAR(y.Savings, r.savings, 0.005);
        EXPECT_NEAR(y.EscalatedSavings, r.escalated, 0.005);
        EXPECT_NEAR(y.DiscountFactor, r.factor, 0.00005);
        EXPECT_NEAR(y.Discounted, r.discounted, 0.005);
        EXPECT_NEAR(y.CumulativeDiscounted, r.cumulative, 0.005);
    }
}

TEST(Economics, InternalRateEdges) {
    EXPECT_FALSE(Economics::InternalRate({}));
    EXPECT_FALSE(Economics::InternalRate({0, 0, 0}));
    EXPECT_FALSE(Economics::InternalRate({-100, -5, 0}));
    EXPECT_FALSE(Economics::InternalRate({100, 5}));
    // Exactly paid back undiscounted: 0 %.
    EXPECT_NEAR(Economics::InternalRate({-200, 100, 100}).value_or(-1), 0, 1e-12);
    // A tiny investment with large savings: 999,900 %.
    EXPECT_NEAR(Economics::InternalRate({-1, 10000}).value_or(-1), 9999, 1e-8 * 9999);
    // Savings at once, a cost later (a loan): the rate is still the root, 10 %.
    EXPECT_NEAR(Economics::InternalRate({1000, -1100}).value_or(-1), 0.10, 1e-12);
}

TEST(Economics, SettingsHeldToTheirRanges) {
    Settings s;
    EXPECT_EQ(s.PeriodYears, 15);
    EXPECT_EQ(s.DiscountRate, 0.05);
    EXPECT_EQ(s.Escalation, 0.02);
    EXPECT_EQ(s.MaintenanceChange, 0.0);
    EXPECT_EQ(s.Basis, Economics::RateBasis::Real);
    s.PeriodYears = 0;
    s.DiscountRate = -1;
    s.Escalation = std::nan("");
    EXPECT_EQ(Economics::Held(s).PeriodYears, 1);
    EXPECT_EQ(Economics::Held(s).DiscountRate, 0.05);
    EXPECT_EQ(Economics::Held(s).Escalation, 0.02);
    s.PeriodYears = 31;
    EXPECT_EQ(Economics::Evaluate(Plain(1, 1), s).Years.size(), 31u);
}

// The cases' cash flows in a spreadsheet with Calc's own NPV and IRR, converted to CSV by
// LibreOffice; one column per case.
class CalcCrossCheck : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vantoro-economics-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        if (!HasFailure()) std::filesystem::remove_all(folder_);
    }

    static std::string Cell(double v) {
        std::ostringstream s;
        s.precision(17);
        s << "<table:table-cell office:value-type=\"float\" office:value=\"" << v << "\"/>";
        return s.str();
    }
    static std::string Formula(const std::string& f) {
        return "<table:table-cell table:formula=\"of:=" + f + "\"/>";
    }

    // Row 1: NPV(d; years 1..N) + year 0; row 2: IRR(years 0..N); rows 3...: the flows.
    std::vector<std::vector<std::string>> Run(const std::vector<Case>& cases) {
        size_t rows = 0;
        std::vector<std::vector<double>> flows;
        for (const Case& c : cases) {
            flows.push_back(Flows(Economics::Evaluate(c.basis, c.settings)));
            rows = std::max(rows, flows.back().size());
        }
        std::ostringstream doc;
        doc << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
               "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
               "xmlns:of=\"urn:oasis:names:tc:opendocument:xmlns:of:1.2\" office:version=\"1.2\" "
               "office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">"
               "<office:body><office:spreadsheet><table:table table:name=\"Flows\">";
        auto column = [](size_t i) { return std::string(1, char('A' + i)); };
        doc << "<table:table-row>";
        for (size_t i = 0; i < cases.size(); ++i) {
            std::ostringstream rate;
            rate.precision(17);
            rate << cases[i].settings.DiscountRate;
            const std::string c = column(i);
            doc << Formula("NPV(" + rate.str() + ";[." + c + "4:." + c + std::to_string(flows[i].size() + 2) +
                           "])+[." + c + "3]");
        }
        doc << "</table:table-row><table:table-row>";
        for (size_t i = 0; i < cases.size(); ++i) {
            const std::string c = column(i);
            doc << Formula("IRR([." + c + "3:." + c + std::to_string(flows[i].size() + 2) + "])");
        }
        doc << "</table:table-row>";
        for (size_t r = 0; r < rows; ++r) {
            doc << "<table:table-row>";
            for (const auto& f : flows)
                doc << (r < f.size() ? Cell(f[r]) : std::string("<table:table-cell/>"));
            doc << "</table:table-row>";
        }
        doc << "</table:table></office:spreadsheet></office:body></office:document>\n";
        const auto sheet = folder_ / "flows.fods";
        std::ofstream(sheet) << doc.str();

        const std::string command =
            "soffice -env:UserInstallation=file://" + (folder_ / "profile").string() +
            " --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false' "
            "--outdir " +
            (folder_ / "out").string() + " " + sheet.string() + " >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream csv(folder_ / "out" / "flows.csv");
        std::vector<std::vector<std::string>> table;
        for (std::string line; std::getline(csv, line);) {
            std::vector<std::string> fields;
            std::stringstream in(line);
            for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
            table.push_back(fields);
        }
        return table;
    }

    // A cell as Calc shows it: "12.5%" is 0.125; an error ("Err:523") is none.
    static std::optional<double> Number(const std::string& text) {
        if (text.empty() || text.rfind("Err:", 0) == 0) return std::nullopt;
        const bool percent = text.back() == '%';
        const double v = std::stod(percent ? text.substr(0, text.size() - 1) : text);
        return percent ? v / 100 : v;
    }

    std::filesystem::path folder_;
};

TEST_F(CalcCrossCheck, NpvAndIrrAgreeWithLibreOffice) {
    const std::vector<Case> cases = Cases();
    const auto table = Run(cases);
    ASSERT_GE(table.size(), 2u);
    ASSERT_GE(table[0].size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const Figures f = Economics::Evaluate(cases[i].basis, cases[i].settings);
        const auto npv = Number(table[0][i]);
        ASSERT_TRUE(npv) << table[0][i];
        ExpectNear(*npv, f.NetPresentValue, 1e-9, "NPV");
        const auto irr = i < table[1].size() ? Number(table[1][i]) : std::nullopt;
        EXPECT_EQ(irr.has_value(), f.InternalRate.has_value()) << (i < table[1].size() ? table[1][i] : "");
        if (irr && f.InternalRate) ExpectNear(*irr, *f.InternalRate, 1e-7, "IRR");
    }
}

class EconomicsOfProject : public EngineFixture {};

// With nothing discounted, escalated or added, years 0..5 are exactly the five-year table: their
// sum is the table's net total, for a system and for the project with its rebate.
TEST_F(EconomicsOfProject, FiveYearsUndiscountedAreTheFiveYearTable) {
    project.SetCumulativePayback(false);
    SystemAnalysis& fan = AddWorkedExampleFan(1);
    fan.SetDemandCharge(8);
    fan.SetDemandRebate(20);
    fan.SetIncentiveUnit(1);
    fan.SetIncentive(400);
    SystemAnalysis& second = AddWorkedExampleFan(2);
    second.SetQuantity(3);
    second.SetIncentiveUnit(1);
    second.SetIncentiveOneTime(0); // yearly
    second.SetIncentive(150);
    project.SetProjectRebate(700);
    const Settings flat = Rates(5, 0, 0);

    struct Of {
        const char* name;
        CashFlowBasis basis;
        double netTotal;
    };
    for (int oneTime : {1, 0}) {
        project.SetRebateOneTime(int16_t(oneTime));
        for (const Of& of : {Of{"first", Economics::SystemBasis(fan, 0), fan.NetByYearQty(3, 7)},
                             Of{"second", Economics::SystemBasis(second, 0), second.NetByYearQty(3, 7)},
                             Of{"project", Economics::ProjectBasis(project, 0), project.NetByYear(3, 7)}}) {
            SCOPED_TRACE(std::string(of.name) + (oneTime ? " one-time" : " yearly"));
            const Figures f = Economics::Evaluate(of.basis, flat);
            EXPECT_NEAR(f.NetPresentValue, of.netTotal, 1e-6);
            EXPECT_NE(of.netTotal, 0.0);
        }
    }
    // The project is its systems plus its rebate; upkeep counts every drive.
    CashFlowBasis sum = Economics::SystemBasis(fan, 100);
    sum += Economics::SystemBasis(second, 100);
    const CashFlowBasis whole = Economics::ProjectBasis(project, 100);
    EXPECT_EQ(whole.Maintenance, 400.0);
    EXPECT_EQ(sum.Maintenance, 400.0);
    EXPECT_NEAR(whole.EnergySavings, sum.EnergySavings, 1e-9);
    EXPECT_NEAR(whole.YearlyRebates, sum.YearlyRebates + 700, 1e-9);
}

} // namespace
