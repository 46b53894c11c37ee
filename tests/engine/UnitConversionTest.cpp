#include "engine/UnitConversion.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace UnitConversion;

TEST(UnitConversion, FactorsByCode) {
    EXPECT_DOUBLE_EQ(HpToKw(4, 1), 0.7457);
    EXPECT_DOUBLE_EQ(HpToKw(3, 1), 0.746);
    EXPECT_DOUBLE_EQ(HpToKw(0, 1), 0.746); // any code but 4 is the rating factor
    EXPECT_DOUBLE_EQ(KwToHp(3, 0.746), 1.0);
    EXPECT_NEAR(KwToHp(3, 15), 20.107, 0.0005);
    EXPECT_NEAR(HpToKw(4, KwToHp(3, 15)), 14.994, 0.0005);
}

TEST(UnitConversion, SafeDivide) {
    EXPECT_TRUE(std::isnan(SafeDivide(10, 0)));
    EXPECT_DOUBLE_EQ(SafeDivide(9.8, 0.98), 10.0);
    EXPECT_DOUBLE_EQ(SafeDivide(0, 2), 0.0);
}
