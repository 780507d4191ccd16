// Cairo's anti-aliasing, which the drawing of the other backends' tests
// does not cover: Wine's GDI+ draws without it.
#include <gtest/gtest.h>

#include <vector>

#include "Quillon/Platform/graphics.h"
#include "Quillon/Platform/raster_surface.h"
#include "Quillon/Platform/testing/pixel_probes.h"

namespace Quillon::Platform {
namespace {

constexpr std::uint32_t kRed = 0xFFFF0000u;

using Testing::PartialPixels;

TEST(CairoGraphics, AntiAliasSmoothsLaterEdges) {
    auto surface = RasterSurface::Create(50, 50);
    Graphics& g = surface->Graphics();
    EXPECT_EQ(g.SmoothingMode(), SmoothingMode::None);
    g.SmoothingMode(SmoothingMode::AntiAlias);
    EXPECT_EQ(g.SmoothingMode(), SmoothingMode::AntiAlias);
    g.FillEllipse(SolidBrush(Color::FromArgb(kRed)), {3, 3, 44, 44});
    g.FillPolygon(SolidBrush(Color::FromArgb(kRed)), std::vector<Point>{{0, 0}, {20, 1}, {0, 3}});
    EXPECT_GT(PartialPixels(surface->Snapshot()), 40);
}

}  // namespace
}  // namespace Quillon::Platform
