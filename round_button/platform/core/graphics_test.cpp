// What every drawing backend does the same: each test program links one
// (Cairo natively, GDI+ on Windows), and these cases run against it.
#include <gtest/gtest.h>

#include <vector>

#include "Quillon/Platform/graphics.h"
#include "Quillon/Platform/raster_surface.h"
#include "Quillon/Platform/testing/pixel_probes.h"

namespace Quillon::Platform {
namespace {

constexpr std::uint32_t kRed = 0xFFFF0000u;

using Testing::Alpha;
using Testing::CoveredRows;
using Testing::PartialPixels;
using Testing::Runs;

TEST(Graphics, ASurfaceStartsTransparentAndClearReplacesEveryPixel) {
    auto surface = RasterSurface::Create(8, 6);
    EXPECT_EQ(surface->Width(), 8);
    EXPECT_EQ(surface->Height(), 6);
    ArgbImage image = surface->Snapshot();
    // ASSERT stops at the first wrong pixel instead of reporting all 48.
    for (std::uint32_t p : image.Pixels) ASSERT_EQ(p, 0u);
    surface->Clear(Color::FromArgb(0x80102030u));
    image = surface->Snapshot();
    // Two opposite corners stand for the whole surface, and the alpha of 0x80 must come back
    // unchanged.
    EXPECT_EQ(image.Pixel(0, 0), 0x80102030u);
    EXPECT_EQ(image.Pixel(7, 5), 0x80102030u);
}

TEST(Graphics, FillEllipseInsideItsRectangle) {
    auto surface = RasterSurface::Create(50, 50);
    // The ellipse is centred on (25, 25) with a radius of 22, so it spans 3 to 47 both ways. The
    // probes below sit a little inside and a little outside that span.
    surface->Graphics().FillEllipse(SolidBrush(Color::FromArgb(kRed)), {3, 3, 44, 44});
    const ArgbImage image = surface->Snapshot();
    EXPECT_EQ(image.Pixel(25, 25), kRed);
    EXPECT_EQ(image.Pixel(5, 25), kRed);
    EXPECT_EQ(image.Pixel(25, 45), kRed);
    EXPECT_EQ(image.Pixel(1, 25), 0u);
    EXPECT_EQ(image.Pixel(48, 25), 0u);
    // The pixel centre (5.5, 5.5) is 19.5 from the middle on each axis, about 27.6 in a straight
    // line, which is more than the radius of 22.
    EXPECT_EQ(image.Pixel(5, 5), 0u) << "corner of the rectangle, outside the ellipse";
    EXPECT_EQ(PartialPixels(image), 0) << "no smoothing unless asked for";
}

TEST(Graphics, PolygonsAndTranslucentFillsBlendOverTheBackground) {
    auto surface = RasterSurface::Create(20, 20);
    surface->Clear(Color::FromArgb(0xFF000000u));
    Graphics& g = surface->Graphics();
    // White at alpha 0x80 over opaque black gives 255 * 128 / 255 = 128 in each channel, and the
    // result stays opaque.
    g.FillPolygon(SolidBrush(Color::FromArgb(0x80FFFFFFu)),
                  std::vector<Point>{{0, 0}, {20, 0}, {20, 20}, {0, 20}});
    // The long side of the triangle is the line x + y = 12, so (4, 4) with sum 8 is inside and (9,
    // 9) with sum 18 is outside.
    g.FillPolygon(SolidBrush(Color::FromArgb(kRed)), std::vector<Point>{{2, 2}, {10, 2}, {2, 10}});
    const ArgbImage image = surface->Snapshot();
    const std::uint32_t grey = image.Pixel(15, 15);
    EXPECT_EQ(Alpha(grey), 255u);
    // The tolerance of 2 leaves room for backends that round the blend differently.
    EXPECT_NEAR(static_cast<int>(grey & 0xFF), 128, 2);
    EXPECT_EQ(image.Pixel(4, 4), kRed);
    EXPECT_NE(image.Pixel(9, 9), kRed) << "beyond the triangle's long side";
}

TEST(Graphics, DashStylesAreDistinctAndScaleWithTheWidth) {
    // The first runs of each style at width 2: dashes 3 widths long, dots and
    // gaps 1 width.
    const std::pair<DashStyle, std::vector<int>> cases[] = {
        {DashStyle::Solid, {60}},
        {DashStyle::Dash, {6, 2, 6, 2}},
        {DashStyle::Dot, {2, 2, 2, 2}},
        {DashStyle::DashDotDot, {6, 2, 2, 2, 2, 2, 6, 2}},
    };
    for (const auto& [style, expected] : cases) {
        auto surface = RasterSurface::Create(60, 20);
        Pen pen(Color::FromArgb(kRed), 2.0f);
        pen.DashStyle(style);
        surface->Graphics().DrawLine(pen, {0, 10}, {60, 10});
        const ArgbImage image = surface->Snapshot();
        std::vector<int> runs = Runs(image, 10);
        // The pattern repeats along all 60 pixels, so only its beginning is compared; Dash, for
        // example, has a period of 6 + 2 = 8. A result with too few runs is not padded and still
        // fails.
        if (runs.size() > expected.size()) runs.resize(expected.size());
        EXPECT_EQ(runs, expected) << static_cast<int>(style);
        // The runs show the pen's effect along the line, this count its thickness across it.
        EXPECT_EQ(CoveredRows(image, 1), 2) << static_cast<int>(style);
    }

    // Doubling the width must double the pattern too: a dash is 3 * 4 = 12 pixels and a gap 1 * 4
    // = 4.
    auto wide = RasterSurface::Create(60, 20);
    Pen pen(Color::FromArgb(kRed), 4.0f);
    pen.DashStyle(DashStyle::Dash);
    wide->Graphics().DrawLine(pen, {0, 10}, {60, 10});
    const std::vector<int> runs = Runs(wide->Snapshot(), 10);
    // Must be an ASSERT, as the lines below index into runs.
    ASSERT_GE(runs.size(), 4u);
    EXPECT_EQ(runs[0], 12);
    EXPECT_EQ(runs[1], 4);
}

TEST(Graphics, UnusablePenWidthsDrawOnePixelWide) {
    for (float width : {0.0f, -3.0f}) {
        auto surface = RasterSurface::Create(20, 20);
        surface->Graphics().DrawLine(Pen(Color::FromArgb(kRed), width), {0, 10}, {20, 10});
        EXPECT_EQ(CoveredRows(surface->Snapshot(), 5), 1) << width;
    }
}

TEST(Graphics, DegenerateShapesDrawNothingAndLeaveTheSurfaceUsable) {
    auto surface = RasterSurface::Create(20, 20);
    Graphics& g = surface->Graphics();
    // Three kinds of nothing: a box with no width, a box of negative size and a polygon without
    // points. None of them may throw, since an exception would fail the test.
    g.FillEllipse(SolidBrush(Color::FromArgb(kRed)), {5, 5, 0, 8});
    g.DrawEllipse(Pen(Color::FromArgb(kRed)), {5, 5, -4, -4});
    g.FillPolygon(SolidBrush(Color::FromArgb(kRed)), std::vector<Point>{});
    EXPECT_EQ(surface->Snapshot().Pixel(5, 8), 0u);
    // An ordinary fill afterwards shows that no empty shape left the backend in an error state, as
    // a Cairo context keeps its first error and ignores later drawing.
    g.FillRectangle(SolidBrush(Color::FromArgb(kRed)), {0, 0, 4, 4});
    EXPECT_EQ(surface->Snapshot().Pixel(1, 1), kRed);
}

TEST(Graphics, KnownColoursTakeTheSchemeOfTheMoment) {
    auto surface = RasterSurface::Create(4, 4);
    SystemColorScheme::Set(KnownColor::ButtonFace, 0xFF204060u);
    surface->Graphics().FillRectangle(SolidBrush(Color::FromKnownColor(KnownColor::ButtonFace)),
                                      {0, 0, 4, 4});
    // The scheme outlives this test, so it is put back before the check. The pixel must keep the
    // colour that was in force when it was painted.
    SystemColorScheme::Reset();
    EXPECT_EQ(surface->Snapshot().Pixel(2, 2), 0xFF204060u);
}

}  // namespace
}  // namespace Quillon::Platform
