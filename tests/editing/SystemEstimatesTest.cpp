// The rules behind the system definition's estimates and its duty-cycle check.
#include "editing/SystemEstimates.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(MotorEfficiency, StepsAtTheBoundsOfEachPowerRange) {
    const struct {
        double hp, percent;
    } cases[] = {{0.5, 87.9}, {5, 87.9},   {5.01, 91.5}, {15, 91.5},  {15.5, 93.6}, {40, 93.6},
                 {41, 94.5},  {100, 94.5}, {101, 95.2},  {200, 95.2}, {201, 95.8},  {5000, 95.8}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(EstimateMotorEfficiency(c.hp), c.percent) << c.hp << " HP";
}

TEST(FullLoadCurrent, InterpolatesTheCodeTableAndScalesToTheVoltage) {
    const struct {
        double hp, volts, amps;
    } cases[] = {
        {12, 480, (14 + 2 * 1.4) * 0.96}, // between 10 HP (14 A) and 15 HP (21 A)
        {10, 460, 14},                    // on a row
        {10, 208, 14 * 2.2},
        {10, 240, 14 * 1.92},
        {10, 575, 14 * 0.8},
        {10, 999, 14},                    // a voltage without a factor
        {0.25, 460, 0.6},                 // below the table: the line through its first two rows
        {499, 460, 515 + 49 * 75.0 / 50}, // the last interval
    };
    for (const auto& c : cases) {
        const std::optional<double> amps = EstimateFullLoadCurrent(c.hp, c.volts);
        ASSERT_TRUE(amps.has_value()) << c.hp;
        EXPECT_NEAR(*amps, c.amps, 1e-9) << c.hp << " HP at " << c.volts << " V";
    }
    EXPECT_FALSE(EstimateFullLoadCurrent(500, 460).has_value());
    EXPECT_FALSE(EstimateFullLoadCurrent(600, 480).has_value());
}

std::array<DutyRow, kDutyRows> FanDutyCycle() {
    const int flows[] = {100, 90, 80, 70, 60, 50, 40, 30, 20, 10};
    const int times[] = {1, 2, 9, 17, 24, 17, 13, 11, 6, 0};
    std::array<DutyRow, kDutyRows> rows{};
    for (int i = 0; i < kDutyRows; ++i) rows[size_t(i)] = {flows[i], times[i], false};
    return rows;
}

TEST(DutyCycle, TheDefaultIsValidAndPlotsOnlyPointsWithTime) {
    const DutyCycleVerdict v = EvaluateDutyCycle(FanDutyCycle());
    EXPECT_TRUE(v.Valid());
    EXPECT_EQ(v.Total, 100);
    ASSERT_EQ(v.Bars.size(), 9u);
    EXPECT_DOUBLE_EQ(v.Bars.front().Flow, 100);
    EXPECT_DOUBLE_EQ(v.Bars.back().Flow, 20);
    EXPECT_EQ(v.BarWidthPercent(), 60);
}

TEST(DutyCycle, TheFirstRowWithADuplicateIsReported) {
    auto rows = FanDutyCycle();
    rows[4].Flow = 90; // row 5 repeats row 2
    rows[7].Flow = 20; // row 8 repeats row 9
    EXPECT_EQ(EvaluateDutyCycle(rows).DuplicateRow, 2);
    rows[4].AltRate = true;
    EXPECT_EQ(EvaluateDutyCycle(rows).DuplicateRow, 8);
    rows[7].Flow = 0;
    rows[8].Flow = 0; // two rows without flow are no duplicate
    const DutyCycleVerdict v = EvaluateDutyCycle(rows);
    EXPECT_EQ(v.DuplicateRow, 0);
    // The alternate-rate row at 90 % adds its time to the bar of the normal one.
    ASSERT_EQ(v.Bars.size(), 6u);
    EXPECT_DOUBLE_EQ(v.Bars[1].Flow, 90);
    EXPECT_DOUBLE_EQ(v.Bars[1].Time, 2 + 24);
    EXPECT_EQ(v.BarWidthPercent(), 42);
}

TEST(DutyCycle, AWrongTotalFailsWithoutADuplicate) {
    auto rows = FanDutyCycle();
    rows[9].Time = 5;
    const DutyCycleVerdict v = EvaluateDutyCycle(rows);
    EXPECT_EQ(v.Total, 105);
    EXPECT_TRUE(v.TotalFailed());
    EXPECT_FALSE(v.Valid());
    EXPECT_EQ(v.Bars.size(), 10u);
    EXPECT_EQ(v.BarWidthPercent(), 66);
}

} // namespace
