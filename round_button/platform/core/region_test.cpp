/*
 * Checks which pixels a Region built from one ellipse reports as visible, with probes on both
 * sides of its outline. Empty regions, boxes without area and the figure stored by GraphicsPath
 * are covered as well.
 */
#include "Quillon/Platform/region.h"

#include <gtest/gtest.h>

namespace Quillon::Platform {
namespace {

Region EllipseRegion(Rectangle rect) {
    GraphicsPath path;
    path.AddEllipse(rect);
    return Region(path);
}

TEST(Region, EllipseInteriorByPixelCentres) {
    const Region region = EllipseRegion({3, 3, 44, 44});
    EXPECT_TRUE(region.IsVisible(25, 25));
    // The centre (3.5, 25.5) gives (-21.5 / 22)² + (0.5 / 22)², about 0.96, so it is inside;
    // column 2 gives more than 1.
    EXPECT_TRUE(region.IsVisible(3, 25));   // leftmost column, centre row
    EXPECT_TRUE(region.IsVisible(46, 25));  // rightmost column
    EXPECT_FALSE(region.IsVisible(2, 25));
    EXPECT_FALSE(region.IsVisible(47, 25));
    EXPECT_FALSE(region.IsVisible(3, 3));  // corner of the bounding box
    EXPECT_FALSE(region.IsVisible(0, 0));
    EXPECT_FALSE(region.IsVisible(49, 49));
}

TEST(Region, FollowsTheEllipseOfARectangle) {
    const Region region = EllipseRegion({3, 3, 69, 17});
    EXPECT_TRUE(region.IsVisible(37, 11));
    // With half-axes 34.5 and 8.5 about (37.5, 11.5), pixel (5, 11) gives about 0.86, while (5, 4)
    // gives about 1.54.
    EXPECT_TRUE(region.IsVisible(5, 11));
    EXPECT_FALSE(region.IsVisible(37, 2));
    EXPECT_FALSE(region.IsVisible(5, 4));
}

TEST(Region, EmptyAndDegenerateEllipsesCoverNothing) {
    EXPECT_FALSE(Region().IsVisible(0, 0));
    EXPECT_FALSE(EllipseRegion({3, 3, 0, 10}).IsVisible(3, 5));
    // The centre of pixel (2, 2) is exactly the middle of this box, 3 - 0.5 = 2.5, so only the
    // size check keeps it outside.
    EXPECT_FALSE(EllipseRegion({3, 3, -1, -1}).IsVisible(2, 2));
}

TEST(GraphicsPath, AddEllipseKeepsTheBoundingBox) {
    GraphicsPath path;
    path.AddEllipse({3, 3, 44, 44});
    ASSERT_EQ(path.Figures().size(), 1u);
    EXPECT_EQ(path.Figures()[0], (EllipseFigure{3, 3, 44, 44}));
    EXPECT_DOUBLE_EQ(path.Figures()[0].CenterX(), 25.0);
}

}  // namespace
}  // namespace Quillon::Platform
