// The counting rules on samples alone: whole percents, the nearest point, the hours per year.

#include "measurements/DutyCycleImport.h"

#include <gtest/gtest.h>

using namespace Measurements;

namespace {

using Shares = std::array<int, kDutyPoints>;

TEST(WholePercents, AddUpToHundredByLargestRemainder) {
    struct Case {
        std::array<std::int64_t, kDutyPoints> weights;
        Shares shares;
    };
    const Case cases[] = {
        {{1, 1, 1}, {34, 33, 33}}, // ties go to the earlier point
        {{1, 2, 9, 17, 24, 17, 13, 11, 6, 0}, {1, 2, 9, 17, 24, 17, 13, 11, 6, 0}},
        {{4, 996}, {0, 100}}, // a trace rounds away
        {{1, 1, 1, 1, 1, 1, 1}, {15, 15, 14, 14, 14, 14, 14}},
        {{2, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {67, 0, 0, 0, 0, 0, 0, 0, 0, 33}},
        {{}, {}}, // nothing to share
    };
    for (const Case& c : cases) {
        const Shares shares = WholePercents(c.weights);
        EXPECT_EQ(shares, c.shares);
    }
}

std::vector<DutySample> Minutes(std::initializer_list<std::pair<int, double>> rows) {
    std::vector<DutySample> samples;
    std::int64_t line = 2;
    for (const auto& [minute, value] : rows) samples.push_back({std::int64_t(minute) * 60000, value, line++});
    return samples;
}

TEST(CountDutyCycle, EachIntervalGoesToTheNearestPoint) {
    DutyCycleResult result;
    LogError error;
    // 95 is halfway between 100 and 90: the earlier point takes it; 4 is nearest 10; 130 % is 100.
    ASSERT_TRUE(CountDutyCycle(Minutes({{0, 95}, {10, 4}, {20, 130}, {30, 85.1}, {40, 0}}),
                               DutyImportOptions{}, QStringLiteral("x.csv"), result, error));
    EXPECT_EQ(result.Shares, (Shares{50, 25, 0, 0, 0, 0, 0, 0, 0, 25}));
    EXPECT_DOUBLE_EQ(result.Hours[0], 20.0 / 60);
}

TEST(CountDutyCycle, OffThresholdAndHoursPerYear) {
    DutyImportOptions o;
    o.OffThreshold = 12;
    DutyCycleResult result;
    LogError error;
    // Running 30 of 40 covered minutes; the 12 at the threshold is off.
    ASSERT_TRUE(CountDutyCycle(Minutes({{0, 50}, {10, 12}, {20, 50}, {30, 60}, {40, 60}}), o,
                               QStringLiteral("x.csv"), result, error));
    EXPECT_EQ(result.Shares, (Shares{0, 0, 0, 0, 33, 67, 0, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(result.Summary.OffHours, 10.0 / 60);
    EXPECT_EQ(result.Summary.HoursPerYear(), 6570);
}

} // namespace
