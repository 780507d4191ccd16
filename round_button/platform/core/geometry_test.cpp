/*
 * Pins down the integer arithmetic of Rectangle: how Inflate moves the sides, even past zero size,
 * and which edges Contains counts as inside. The edge cases run as one parameterised test against
 * a single rectangle.
 */
#include "Quillon/Platform/geometry.h"

#include <gtest/gtest.h>

namespace Quillon::Platform {
namespace {

TEST(Rectangle, InflateShrinksOnEverySideWithoutClamping) {
    Rectangle r{3, 3, 44, 44};
    r.Inflate(-2, -2);
    EXPECT_EQ(r, (Rectangle{5, 5, 40, 40}));
    r.Inflate(-2, -2);
    EXPECT_EQ(r, (Rectangle{7, 7, 36, 36}));

    // The size may go negative: 2 - 4 = -2 and 1 - 4 = -3, while X and Y still move by 2.
    Rectangle small{3, 3, 2, 1};
    small.Inflate(-2, -2);
    EXPECT_EQ(small, (Rectangle{5, 5, -2, -3}));
    // A negative size grows back by the same sums: the width is -2 + 8 = 6, but the height is -3 +
    // 2 = -1.
    small.Inflate(4, 1);
    EXPECT_EQ(small, (Rectangle{1, 4, 6, -1}));
}

struct ContainsCase {
    const char* name;
    Point point;
    bool inside;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ContainsCase.
void PrintTo(const ContainsCase& c, std::ostream* out) { *out << c.name; }

class RectangleContains : public ::testing::TestWithParam<ContainsCase> {};

TEST_P(RectangleContains, LeftAndTopEdgesInsideRightAndBottomOutside) {
    const Rectangle r{0, 0, 50, 40};
    EXPECT_EQ(r.Contains(GetParam().point), GetParam().inside);
    EXPECT_EQ(r.Contains(GetParam().point.X, GetParam().point.Y), GetParam().inside);
}

INSTANTIATE_TEST_SUITE_P(Edges, RectangleContains,
                         ::testing::Values(ContainsCase{"Origin", {0, 0}, true},
                                           ContainsCase{"LastPixel", {49, 39}, true},
                                           ContainsCase{"RightEdge", {50, 0}, false},
                                           ContainsCase{"BottomEdge", {0, 40}, false},
                                           ContainsCase{"LeftOfIt", {-1, 5}, false},
                                           ContainsCase{"AboveIt", {5, -1}, false},
                                           ContainsCase{"BelowTheLastPixel", {49, 40}, false}));

TEST(Rectangle, EmptyOrNegativeContainsNothing) {
    EXPECT_FALSE((Rectangle{0, 0, 0, 10}).Contains(0, 0));
    // Here x = 4 already fails x >= 5.
    EXPECT_FALSE((Rectangle{5, 5, -2, 4}).Contains(4, 6));
}

}  // namespace
}  // namespace Quillon::Platform
