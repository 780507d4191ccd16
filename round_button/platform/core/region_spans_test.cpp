/*
 * Checks ComputeRegionSpans against a slow reference: its rectangles are painted into a grid of
 * counters, which is then compared pixel by pixel with Region::IsVisible and with a corner test
 * written out here. Each shape runs through the same parameterised test, and a separate test
 * covers sizes without pixels.
 */
#include "core/region_spans.h"

#include <gtest/gtest.h>

#include <vector>

namespace Quillon::Platform {
namespace {

// Every pixel as the rectangles paint it: 0 outside, 1 inside; overlaps count.
std::vector<int> Cover(const std::vector<Rectangle>& rects, Size size) {
    // The cast comes first so that the product is computed in std::size_t. The grid has no bounds
    // checks, so the rectangles must lie within size.
    std::vector<int> cover(static_cast<std::size_t>(size.Width) * size.Height, 0);
    for (const Rectangle& r : rects) {
        for (std::int32_t y = r.Y; y < r.Bottom(); ++y) {
            for (std::int32_t x = r.X; x < r.Right(); ++x) {
                // Counting instead of setting a flag exposes overlaps: a pixel painted twice holds
                // 2 and matches neither 0 nor 1.
                ++cover[static_cast<std::size_t>(y) * size.Width + x];
            }
        }
    }
    return cover;
}

bool CornerInside(const Region& region, double x, double y) {
    bool inside = false;
    for (const EllipseFigure& e : region.Figures()) {
        if (!(e.Width > 0) || !(e.Height > 0)) continue;
        const double dx = (x - e.CenterX()) / (e.Width / 2);
        const double dy = (y - e.CenterY()) / (e.Height / 2);
        if (dx * dx + dy * dy <= 1.0) inside = !inside;
    }
    return inside;
}

struct Case {
    const char* name;
    std::vector<Rectangle> ellipses;
    Size size;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class RegionSpansTest : public ::testing::TestWithParam<Case> {};

// The rectangles hold exactly the pixels that the region says are visible,
// each once, and the interior exactly those whose four corners are inside.
TEST_P(RegionSpansTest, MatchesThePixelTestOfTheRegion) {
    const Case& c = GetParam();
    GraphicsPath path;
    for (const Rectangle& e : c.ellipses) path.AddEllipse(e);
    const Region region(path);
    const RegionSpans spans = ComputeRegionSpans(region, c.size);
    const std::vector<int> pixels = Cover(spans.Pixels, c.size);
    const std::vector<int> interior = Cover(spans.Interior, c.size);
    int visible = 0;
    for (std::int32_t y = 0; y < c.size.Height; ++y) {
        for (std::int32_t x = 0; x < c.size.Width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * c.size.Width + x;
            const bool in = region.IsVisible(x, y);
            visible += in ? 1 : 0;
            ASSERT_EQ(pixels[i], in ? 1 : 0) << "pixel " << x << "," << y;
            // The centre is required as well as the corners, since ComputeRegionSpans intersects
            // the corner runs with the row of visible pixels.
            const bool whole = in && CornerInside(region, x, y) && CornerInside(region, x + 1, y) &&
                               CornerInside(region, x, y + 1) && CornerInside(region, x + 1, y + 1);
            ASSERT_EQ(interior[i], whole ? 1 : 0) << "interior " << x << "," << y;
        }
    }
    for (const Rectangle& r : spans.Pixels) {
        EXPECT_GT(r.Width, 0);
        EXPECT_GT(r.Height, 0);
    }
    // Merging rows and runs must pay off, with fewer rectangles than pixels. Shapes without
    // visible pixels are left out, as 0 < 0 would fail.
    if (visible > 0) {
        EXPECT_LT(spans.Pixels.size(), static_cast<std::size_t>(visible));
    }
}

// TallThin is one pixel wide: every centre in column 10 is inside, giving the single band {10, 0,
// 1, 60}, but its corners touch the ellipse only at y = 30, so the interior is empty. In the ring,
// pixel (20, 20) is hit by both ellipses and so is not visible.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RegionSpansTest,
    ::testing::Values(Case{"Circle", {{3, 3, 44, 44}}, {50, 50}},
                      Case{"OddCircle", {{0, 0, 7, 7}}, {7, 7}},
                      Case{"WideEllipse", {{2, 5, 116, 30}}, {120, 40}},
                      Case{"TallThin", {{10, 0, 1, 60}}, {21, 60}},
                      Case{"PartlyOutside", {{-20, -10, 60, 40}}, {30, 30}},
                      Case{"RingByAlternateRule", {{0, 0, 40, 40}, {10, 10, 20, 20}}, {40, 40}},
                      Case{"Overlapping", {{0, 0, 30, 30}, {15, 5, 30, 20}}, {45, 30}},
                      Case{"NoArea", {{5, 5, 0, 10}, {3, 3, -4, 4}}, {20, 20}},
                      Case{"Empty", {}, {10, 10}}));

TEST(RegionSpans, NoPixelsForAnEmptyControl) {
    GraphicsPath path;
    path.AddEllipse({0, 0, 10, 10});
    // One side of zero or less is enough for an empty result, so the width and the height are
    // tried in turn.
    EXPECT_TRUE(ComputeRegionSpans(Region(path), {0, 10}).Pixels.empty());
    EXPECT_TRUE(ComputeRegionSpans(Region(path), {10, -1}).Interior.empty());
}

}  // namespace
}  // namespace Quillon::Platform
