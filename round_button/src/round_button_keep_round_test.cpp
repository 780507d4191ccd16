// KeepRound: the largest circle centred in a control that is not square.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "Quillon/Platform/testing/recording_graphics.h"
#include "orbkey_probe.h"

namespace Quillon {
namespace {

using Platform::Point;
using Platform::Rectangle;
using Platform::Testing::RecordingGraphics;
using Testing::EllipseRegion;
using Testing::ProbeKey;

// Checks the centred square of KeepRound by setting sizes, painting into a recorder and comparing
// rectangles, regions and icon points. The parameterised test paints a second button at the
// circle's own size, and Shifted moves that button's icon points by the expected offset, so the
// icon is checked without repeating its scaling. The other tests cover the default, later changes
// and the requests sent to the host.
std::vector<Point> Shifted(std::vector<Point> points, Point by) {
    for (Point& p : points) p = Point{p.X + by.X, p.Y + by.Y};
    return points;
}

TEST(OrbKeyKeepRound, OffByDefaultTheEllipseFillsTheControl) {
    ProbeKey key;
    EXPECT_FALSE(key.KeepRound());
    key.Size({80, 50});
    EXPECT_EQ(key.BaseRect, (Rectangle{3, 3, 74, 44}));
    EXPECT_EQ(*key.Region(), EllipseRegion({3, 3, 74, 44}));
}

struct RoundCase {
    Platform::Size size;
    Rectangle base;  // the circle's rectangle
    Point offset;    // of the centred square
};

void PrintTo(const RoundCase& c, std::ostream* out) {
    *out << c.size.Width << "x" << c.size.Height;
}

class OrbKeyKeepsRound : public ::testing::TestWithParam<RoundCase> {};

// Region, outline, painting, icon and hit test follow the centred circle.
TEST_P(OrbKeyKeepsRound, CircleCentredInTheSize) {
    const RoundCase& c = GetParam();
    ProbeKey square;  // the same button at the circle's size, for its icon
    square.Size({std::min(c.size.Width, c.size.Height), std::min(c.size.Width, c.size.Height)});
    RecordingGraphics squareG;
    // The icon points are filled in by a painting pass, so the reference button has to be painted
    // too.
    square.Paint(squareG);

    ProbeKey key;
    key.Size(c.size);
    // Set after the size, so the setter itself has to rebuild the outline.
    key.KeepRound(true);
    EXPECT_TRUE(key.KeepRound());
    EXPECT_EQ(key.BaseRect, c.base);
    EXPECT_EQ(*key.Region(), EllipseRegion(c.base));
    const Point centre{c.base.X + c.base.Width / 2, c.base.Y + c.base.Height / 2};
    EXPECT_TRUE(key.Region()->IsVisible(centre));
    // At 80 x 50 this is (17, 25), which the wide ellipse would contain and the circle must not.
    EXPECT_FALSE(key.Region()->IsVisible(c.base.X - 1, centre.Y)) << "left of the circle";
    EXPECT_FALSE(key.Region()->IsVisible(centre.X, c.base.Y - 1)) << "above it";

    RecordingGraphics g;
    key.Paint(g);
    // Guards the indexing below; the calls are ring, edge, disc and then the icon.
    ASSERT_GE(g.calls.size(), 4u);
    EXPECT_EQ(g.calls[0].rect, c.base) << "the ring";
    Rectangle disc = c.base;
    disc.Inflate(-2, -2);
    EXPECT_EQ(g.calls[2].rect, disc);
    EXPECT_EQ(key.RightArrow, Shifted(square.RightArrow, c.offset)) << "the icon lies in it";
}

// Odd differences round down: 81 - 50 = 31 gives offset 15, and the inset of 3 puts the circle at
// 18.
INSTANTIATE_TEST_SUITE_P(Sizes, OrbKeyKeepsRound,
                         ::testing::Values(RoundCase{{80, 50}, {18, 3, 44, 44}, {15, 0}},
                                           RoundCase{{50, 81}, {3, 18, 44, 44}, {0, 15}},
                                           RoundCase{{50, 50}, {3, 3, 44, 44}, {0, 0}},
                                           RoundCase{{45, 30}, {10, 3, 24, 24}, {7, 0}}),
                         [](const ::testing::TestParamInfo<RoundCase>& param) {
                             return std::to_string(param.param.size.Width) + "x" +
                                    std::to_string(param.param.size.Height);
                         });

TEST(OrbKeyKeepRound, FollowsResizeAndTurnsOffAgain) {
    ProbeKey key;
    key.KeepRound(true);
    // Side 40 starts at (100 - 40) / 2 = 30, and the inset makes it 33.
    key.Size({100, 40});
    EXPECT_EQ(key.BaseRect, (Rectangle{33, 3, 34, 34}));
    key.KeepRound(false);
    EXPECT_EQ(key.BaseRect, (Rectangle{3, 3, 94, 34}));
    EXPECT_EQ(*key.Region(), EllipseRegion({3, 3, 94, 34}));
}

TEST(OrbKeyKeepRound, SettingItRequestsARepaint) {
    ProbeKey key;
    Platform::Testing::CountingHost host;
    // Attached after construction, so the counts hold just the setter's own requests.
    Platform::ControlDispatch::Attach(key, host);
    key.KeepRound(true);
    EXPECT_EQ(host.invalidations, 1);
    EXPECT_EQ(host.regionChanges, 1);
    // The host is destroyed before the key, so the link is cut first.
    Platform::ControlDispatch::Detach(key);
}

}  // namespace
}  // namespace Quillon
