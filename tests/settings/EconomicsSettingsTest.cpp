// Program Setup's life-cycle values in the store's group ECON: read with their ranges, written
// with "." whatever the user's separators, and only what changed when the dialog says what it showed.
#include "settings/ProgramSetupSettings.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

QString Q(const char* text) {
    return QString::fromUtf8(text);
}

class EconomicsSettingsTest : public ::testing::Test {
protected:
    EconomicsSettingsTest() {
        auto owned = std::make_unique<MemorySettingsStore>();
        store_ = owned.get();
        session_ = std::make_unique<Session>(std::move(owned), &messages_);
    }
    void Put(const char* name, const char* text) { store_->Write(Q("ECON"), Q(name), Q(text)); }
    QString Stored(const char* name) const { return store_->Value(Q("ECON"), Q(name)); }

    ScriptedMessageService messages_;
    MemorySettingsStore* store_ = nullptr;
    std::unique_ptr<Session> session_;
};

TEST_F(EconomicsSettingsTest, AnEmptyStoreGivesTheDefaults) {
    Load_OPT2(*session_);
    const EconomicsState& e = session_->Economics;
    EXPECT_EQ(e.Program, Economics::Settings{});
    EXPECT_EQ(e.Program.PeriodYears, 15);
    EXPECT_DOUBLE_EQ(e.Program.DiscountRate, 0.05);
    EXPECT_DOUBLE_EQ(e.Program.Escalation, 0.02);
    EXPECT_FALSE(e.ReportPage);
    EXPECT_FALSE(e.Project);
}

TEST_F(EconomicsSettingsTest, StoredValuesAndTheirRanges) {
    struct Case {
        const char* name;
        const char* text;
        Economics::Settings expected;
    };
    auto with = [](auto member, auto value) {
        Economics::Settings s;
        s.*member = value;
        return s;
    };
    using S = Economics::Settings;
    const Case cases[] = {
        {"PERIOD", "30", with(&S::PeriodYears, 30)},
        {"PERIOD", "1", with(&S::PeriodYears, 1)},
        {"PERIOD", "31", S{}},
        {"PERIOD", "0", S{}},
        {"PERIOD", "ten", S{}},
        {"DISCOUNT", "7.5", with(&S::DiscountRate, 0.075)},
        {"DISCOUNT", "0", with(&S::DiscountRate, 0.0)},
        {"DISCOUNT", "-1", S{}},
        {"DISCOUNT", "7,5", S{}},
        {"DISCOUNT", "1e1", S{}},
        {"ESCALATION", "-99", with(&S::Escalation, -0.99)},
        {"ESCALATION", "-100", S{}},
        {"ESCALATION", "100.5", S{}},
        {"MAINTENANCE", "-250.75", with(&S::MaintenanceChange, -250.75)},
        {"MAINTENANCE", "x", S{}},
        {"NOMINAL", "1", with(&S::Basis, Economics::RateBasis::Nominal)},
        {"NOMINAL", "0", S{}},
    };
    for (const Case& c : cases) {
        for (const char* name : {"PERIOD", "DISCOUNT", "ESCALATION", "MAINTENANCE", "NOMINAL"})
            store_->Remove(Q("ECON"), Q(name));
        Put(c.name, c.text);
        Load_OPT2(*session_);
        const Economics::Settings& got = session_->Economics.Program;
        EXPECT_EQ(got.PeriodYears, c.expected.PeriodYears) << c.name << "=" << c.text;
        EXPECT_DOUBLE_EQ(got.DiscountRate, c.expected.DiscountRate) << c.name << "=" << c.text;
        EXPECT_DOUBLE_EQ(got.Escalation, c.expected.Escalation) << c.name << "=" << c.text;
        EXPECT_DOUBLE_EQ(got.MaintenanceChange, c.expected.MaintenanceChange) << c.name << "=" << c.text;
        EXPECT_EQ(got.Basis, c.expected.Basis) << c.name << "=" << c.text;
    }
}

TEST_F(EconomicsSettingsTest, SavedWithAPointAndOnlyWhatChanged) {
    Load_OPT2(*session_);
    const EconomicsState shown = session_->Economics;
    session_->Economics.Program.DiscountRate = 0.0725;
    session_->Economics.ReportPage = true;
    Put("PERIOD", "20"); // another window's change since
    EconomicsSettings::Save(*session_, &shown);
    EXPECT_EQ(Stored("DISCOUNT"), Q("7.25"));
    EXPECT_EQ(Stored("PAGE"), Q("1"));
    EXPECT_EQ(Stored("PERIOD"), Q("20"));
    EXPECT_FALSE(store_->Contains(Q("ECON"), Q("ESCALATION")));

    EconomicsSettings::Save(*session_);
    EXPECT_EQ(Stored("PERIOD"), Q("15"));
    EXPECT_EQ(Stored("ESCALATION"), Q("2"));
    EXPECT_EQ(Stored("MAINTENANCE"), Q("0"));
    EXPECT_EQ(Stored("NOMINAL"), Q("0"));
}

TEST(EconomicsTexts, PercentAndAmountTexts) {
    EXPECT_EQ(EconomicsSettings::PercentText(0.05), Q("5"));
    EXPECT_EQ(EconomicsSettings::PercentText(0.0725), Q("7.25"));
    EXPECT_EQ(EconomicsSettings::PercentText(-0.015), Q("-1.5"));
    EXPECT_EQ(EconomicsSettings::PercentText(0), Q("0"));
    EXPECT_EQ(EconomicsSettings::AmountText(-120.5), Q("-120.5"));
    EXPECT_EQ(EconomicsSettings::AmountText(1e9), Q("1000000000"));
    EXPECT_EQ(EconomicsSettings::BasisText(Economics::RateBasis::Nominal), Q("nominal"));
}

} // namespace
