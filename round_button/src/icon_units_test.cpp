#include "icon_units.h"

#include <gtest/gtest.h>

#include <limits>

namespace Quillon::IconUnits {
namespace {

TEST(IconUnits, UnitIsTheSinglePrecisionQuotient) {
    EXPECT_EQ(Unit(50, 12.0), 4.16666651f);
    EXPECT_LT(static_cast<double>(Unit(50, 12.0)), 50.0 / 12.0);
    EXPECT_EQ(Unit(60, 12.0), 5.0f);
    EXPECT_EQ(Unit(23, 12.0), 1.91666663f);
    EXPECT_EQ(Unit(50, 10.0), 5.0f);
}

TEST(IconUnits, ScaleTruncatesTheDoubleProduct) {
    // Below 50/12, so 6 units give 24 where exact arithmetic gives 25.
    EXPECT_EQ(Scale(Unit(50, 12.0), 6.0), 24);
    // 5.0 x 4.8 is 24.0 in double precision; a wider product would give 23.
    EXPECT_EQ(Scale(5.0f, 4.8), 24);
    EXPECT_EQ(Scale(Unit(50, 12.0), 3.6), 14);
    EXPECT_EQ(Scale(-2.5f, 3.0), -7);  // toward zero
}

TEST(IconUnits, TruncateHandlesEveryFloat) {
    EXPECT_EQ(Truncate(8.9f), 8);
    EXPECT_EQ(Truncate(-0.5f), 0);
    EXPECT_EQ(Truncate(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(Truncate(std::numeric_limits<float>::infinity()),
              std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(Truncate(-1e20f), std::numeric_limits<std::int32_t>::min());
}

}  // namespace
}  // namespace Quillon::IconUnits
