#include "engine/EnergyModel.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Energy;

namespace {

struct Recorder {
    std::vector<int> codes;
    static void Hear(void* data, EnergySystem*, int code) {
        static_cast<Recorder*>(data)->codes.push_back(code);
    }
};

// Every field set to a value that differs from the cleared state.
void Fill(EnergySystem& s) {
    s.SetAcrossTheLine(true);
    s.SetUseAltRate(3, true);
    s.SetCatalogOverride(true);
    s.SetAutoCatalog(true);
    s.SetAppType(1);
    s.SetFlowControl(2);
    s.SetDemandUnit(1);
    s.SetVoltageClass(2);
    s.SetIncentiveUnit(1);
    s.SetInstallCost(500);
    s.SetDriveMotorEfficiency(93);
    s.SetDriveCost(4000);
    s.SetMinHead(12.5f);
    s.SetDetailed({80, 7, 9, 20});
    s.SetMotorEfficiency(94);
    s.SetMotorFla(27);
    s.SetMotorKw(15);
    s.SetAltRate(0.05f);
    s.SetDemandCharge(7);
    s.SetDemandRebate(2);
    s.SetIncentive(30);
    s.SetUtilityRate(0.12f);
    s.SetSystemName("Cooling water pump");
    s.SetCatalogNumber("KV-4000");
    s.SetPointLabel(2, "night");
    s.SetUtilityName("City Power");
    s.SetBypassRequired(1);
    for (int j = 1; j <= 10; ++j) {
        s.SetFlowPercent(j, uint16_t(105 - 5 * j));
        s.SetTimePercent(j, 10);
    }
    s.SetQuantity(4);
    s.SetIncentiveOneTime(1);
    s.SetDaysPerWeek(5);
    s.SetHoursPerDay(16);
    s.SetHoursPerYear(4000);
    s.SetHoursMode(1);
    s.SetWeeksPerYear(50);
}

TEST(System, SettersNotifyRealChangesOnly) {
    EnergySystem s;
    Recorder r;
    ASSERT_TRUE(s.AddListener(&Recorder::Hear, &r));
    s.SetUtilityRate(0.1f);
    s.SetUtilityRate(0.1f);     // equal: nothing
    s.SetDriveCost(-1);         // negative floats are refused
    s.SetFlowPercent(11, 50);   // point out of range
    s.SetFlowPercent(0, 50);    //
    s.SetPointLabel(1, "Peak"); //
    s.SetPointLabel(1, "peak"); // labels compare case-sensitively
    s.SetMinHead(3);            // plain field: no notification
    EXPECT_EQ(r.codes, (std::vector<int>{ccUtilityRate, ccPointLabel, ccPointLabel}));
    EXPECT_EQ(s.DriveCost(), 0.0f);
    EXPECT_EQ(s.MinHead(), 3.0f);
    EXPECT_EQ(s.FlowPercent(11), 0);
    EXPECT_EQ(s.PointLabel(0), "");
}

TEST(System, MotorPowerKeepsHpAndKwTogether) {
    EnergySystem s;
    Recorder r;
    s.AddListener(&Recorder::Hear, &r);
    s.SetMotorHp(20);
    EXPECT_EQ(s.MotorKw(), float(20 * 0.746));
    s.SetMotorKw(15);
    EXPECT_EQ(s.MotorHp(), float(15 / 0.746));
    s.SetMotorPower(30, false);
    EXPECT_EQ(s.MotorHp(), 30.0f);
    s.SetMotorPower(11, true);
    EXPECT_EQ(s.MotorKw(), 11.0f);
    EXPECT_EQ(r.codes, (std::vector<int>{ccMotorHp, ccMotorKw, ccMotorHp, ccMotorKw}));
}

TEST(System, ListenersInOrderWithoutDuplicates) {
    EnergySystem s;
    Recorder a, b;
    EXPECT_FALSE(s.AddListener(nullptr, &a));
    EXPECT_TRUE(s.AddListener(&Recorder::Hear, &a));
    EXPECT_TRUE(s.AddListener(&Recorder::Hear, &b));
    EXPECT_TRUE(s.AddListener(&Recorder::Hear, &a)); // already there: not added again
    std::vector<Recorder*> order;
    struct Probe {
        std::vector<Recorder*>* order;
        Recorder* who;
    };
    Probe pa{&order, &a}, pb{&order, &b};
    auto hear = [](void* data, EnergySystem*, int) {
        auto* p = static_cast<Probe*>(data);
        p->order->push_back(p->who);
    };
    s.AddListener(hear, &pb);
    s.AddListener(hear, &pa);
    s.SetQuantity(2);
    EXPECT_EQ(a.codes.size(), 1u);
    EXPECT_EQ(b.codes.size(), 1u);
    EXPECT_EQ(order, (std::vector<Recorder*>{&b, &a}));
}

TEST(System, AssignCopiesEverythingInItsOrder) {
    EnergySystem source, target;
    Fill(source);
    Recorder r;
    target.AddListener(&Recorder::Hear, &r);
    ASSERT_TRUE(target.Assign(source));
    bool equal = false;
    ASSERT_TRUE(target.Equals(source, equal));
    EXPECT_TRUE(equal);
    EXPECT_EQ(target.SystemName(), "Cooling water pump");
    EXPECT_EQ(target.MotorKw(), 15.0f);
    EXPECT_EQ(target.MotorHp(), source.MotorHp());
    // Notified fields in the copy order: the rates and the application first, the point lists last.
    ASSERT_GE(r.codes.size(), 3u);
    EXPECT_EQ(r.codes[0], ccAltRate);
    EXPECT_EQ(r.codes[1], ccAppType);
    EXPECT_EQ(r.codes[2], ccDaysPerWeek);
    EXPECT_EQ(r.codes.back(), ccTimePercent); // point 10 of the point loop

    // Assigning again changes nothing and notifies nobody.
    r.codes.clear();
    target.Assign(source);
    EXPECT_TRUE(r.codes.empty());
}

TEST(System, EqualsSeesEveryField) {
    EnergySystem a, b;
    Fill(a);
    b.Assign(a);
    using Change = void (*)(EnergySystem&);
    const std::vector<std::pair<const char*, Change>> changes = {
        {"MinHead", [](EnergySystem& s) { s.SetMinHead(1); }},
        {"CatalogNumber", [](EnergySystem& s) { s.SetCatalogNumber("X"); }},
        {"VoltageClass", [](EnergySystem& s) { s.SetVoltageClass(0); }},
        {"AutoCatalog", [](EnergySystem& s) { s.SetAutoCatalog(false); }},
        {"UseAltRate", [](EnergySystem& s) { s.SetUseAltRate(10, true); }},
        {"PointLabel", [](EnergySystem& s) { s.SetPointLabel(10, "x"); }},
        {"TimePercent", [](EnergySystem& s) { s.SetTimePercent(10, 11); }},
        {"HoursPerYear", [](EnergySystem& s) { s.SetHoursPerYear(1); }},
        {"UtilityName", [](EnergySystem& s) { s.SetUtilityName("Other"); }},
        {"MotorFla", [](EnergySystem& s) { s.SetMotorFla(1); }},
        {"DesignHead",
         [](EnergySystem& s) {
             s.SetDetailed({1, 7, 9, 20});
         }},
        {"MinSpeed",
         [](EnergySystem& s) {
             s.SetDetailed({80, 7, 9, 21});
         }},
    };
    for (const auto& [name, change] : changes) {
        EnergySystem c;
        c.Assign(a);
        change(c);
        bool equal = true;
        ASSERT_TRUE(c.Equals(a, equal));
        EXPECT_FALSE(equal) << name;
    }
}

TEST(System, ClearResetsEveryFieldAndNotifies) {
    EnergySystem s;
    Fill(s);
    Recorder r;
    s.AddListener(&Recorder::Hear, &r);
    ASSERT_TRUE(s.Clear());
    EnergySystem fresh;
    bool equal = false;
    s.Equals(fresh, equal);
    EXPECT_TRUE(equal);
    EXPECT_FALSE(r.codes.empty());
    EXPECT_NE(std::find(r.codes.begin(), r.codes.end(), ccFlowPercent), r.codes.end());
}

TEST(System, ClearsResultsGrouping) {
    for (int code : {6, 7, 8, 9, 10, 12, 14, 16, 17, 19, 20, 22, 27, 33, 35, 37})
        EXPECT_TRUE(ClearsResults(code)) << code;
    for (int code : {1, 13, 15, 36}) EXPECT_FALSE(ClearsResults(code)) << code;
}

} // namespace
