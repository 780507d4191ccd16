#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Quillon/Platform/graphics.h"
#include "Quillon/Platform/raster_surface.h"
#include "Quillon/Platform/testing/pixel_probes.h"

namespace Quillon::Platform {
namespace {

constexpr std::uint32_t kRed = 0xFFFF0000u;

using Testing::Alpha;
using Testing::PartialPixels;
using Testing::Runs;

TEST(CairoGraphics, FillEllipseInsideItsRectangle) {
    auto surface = RasterSurface::Create(50, 50);
    surface->Graphics().FillEllipse(SolidBrush(Color::FromArgb(kRed)), {3, 3, 44, 44});
    const ArgbImage image = surface->Snapshot();
    EXPECT_EQ(image.Pixel(25, 25), kRed);
    EXPECT_EQ(image.Pixel(3, 25), kRed);
    EXPECT_EQ(image.Pixel(2, 25), 0u);
    EXPECT_EQ(image.Pixel(4, 4), 0u);
    EXPECT_EQ(PartialPixels(image), 0) << "no smoothing unless asked for";
}

TEST(CairoGraphics, AntiAliasSmoothsLaterEdges) {
    auto surface = RasterSurface::Create(50, 50);
    Graphics& g = surface->Graphics();
    EXPECT_EQ(g.SmoothingMode(), SmoothingMode::None);
    g.SmoothingMode(SmoothingMode::AntiAlias);
    g.FillEllipse(SolidBrush(Color::FromArgb(kRed)), {3, 3, 44, 44});
    g.FillPolygon(SolidBrush(Color::FromArgb(kRed)), std::vector<Point>{{0, 0}, {20, 1}, {0, 3}});
    EXPECT_GT(PartialPixels(surface->Snapshot()), 40);
}

TEST(CairoGraphics, TranslucentFillBlendsOverTheBackground) {
    auto surface = RasterSurface::Create(10, 10);
    surface->Clear(Color::FromArgb(0xFF000000u));
    surface->Graphics().FillRectangle(SolidBrush(Color::FromArgb(0x80FFFFFFu)), {0, 0, 10, 10});
    const std::uint32_t p = surface->Snapshot().Pixel(5, 5);
    EXPECT_EQ(Alpha(p), 255u);
    EXPECT_NEAR(static_cast<int>(p & 0xFF), 128, 2);
}

TEST(CairoGraphics, DashStylesAreDistinctAndScaleWithTheWidth) {
    // The first runs of each style, width 2: dashes 3 widths long, dots and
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
        for (int row : {9, 10}) {
            std::vector<int> runs = Runs(image, row);
            if (runs.size() > expected.size()) runs.resize(expected.size());
            EXPECT_EQ(runs, expected) << static_cast<int>(style) << " row " << row;
        }
        EXPECT_EQ(Alpha(image.Pixel(3, 8)), 0u) << "width 2 covers rows 9 and 10 only";
    }

    auto wide = RasterSurface::Create(60, 20);
    Pen pen(Color::FromArgb(kRed), 4.0f);
    pen.DashStyle(DashStyle::Dash);
    wide->Graphics().DrawLine(pen, {0, 10}, {60, 10});
    const std::vector<int> runs = Runs(wide->Snapshot(), 10);
    ASSERT_GE(runs.size(), 4u);
    EXPECT_EQ(runs[0], 12);
    EXPECT_EQ(runs[1], 4);
}

TEST(CairoGraphics, UnusablePenWidthsDrawOnePixelWide) {
    for (float width : {0.0f, -3.0f}) {
        auto surface = RasterSurface::Create(20, 20);
        surface->Graphics().DrawLine(Pen(Color::FromArgb(kRed), width), {0, 10}, {20, 10});
        const ArgbImage image = surface->Snapshot();
        int covered = 0;
        for (int y = 0; y < 20; ++y) covered += Alpha(image.Pixel(5, y)) != 0;
        EXPECT_EQ(covered, 1) << width;
    }
}

TEST(CairoGraphics, DegenerateEllipsesDrawNothingAndLeaveTheSurfaceUsable) {
    auto surface = RasterSurface::Create(20, 20);
    Graphics& g = surface->Graphics();
    g.FillEllipse(SolidBrush(Color::FromArgb(kRed)), {5, 5, 0, 8});
    g.DrawEllipse(Pen(Color::FromArgb(kRed)), {5, 5, -4, -4});
    EXPECT_EQ(surface->Snapshot().Pixel(5, 8), 0u);
    g.FillRectangle(SolidBrush(Color::FromArgb(kRed)), {0, 0, 4, 4});
    EXPECT_EQ(surface->Snapshot().Pixel(1, 1), kRed);
}

TEST(CairoGraphics, KnownColoursTakeTheSchemeOfTheMoment) {
    auto surface = RasterSurface::Create(4, 4);
    SystemColorScheme::Set(KnownColor::ButtonFace, 0xFF204060u);
    surface->Graphics().FillRectangle(SolidBrush(Color::FromKnownColor(KnownColor::ButtonFace)),
                                      {0, 0, 4, 4});
    SystemColorScheme::Reset();
    EXPECT_EQ(surface->Snapshot().Pixel(2, 2), 0xFF204060u);
}

}  // namespace
}  // namespace Quillon::Platform
