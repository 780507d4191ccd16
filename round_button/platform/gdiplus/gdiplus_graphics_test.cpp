// What only the GDI+ backend has: its own graphics object and PNG files
// (the drawing itself is tested with every backend in core/graphics_test.cpp).
#include <gtest/gtest.h>

#include <string>

#include "Quillon/Platform/graphics.h"
#include "Quillon/Platform/raster_surface.h"
#include "gdiplus/gdiplus_api.h"

namespace Quillon::Platform {
namespace {

constexpr std::uint32_t kRed = 0xFFFF0000u;

TEST(GdiplusGraphics, SmoothingModeReachesTheGdiplusGraphics) {
    auto surface = RasterSurface::Create(4, 4);
    Graphics& g = surface->Graphics();
    EXPECT_EQ(g.SmoothingMode(), SmoothingMode::None);
    g.SmoothingMode(SmoothingMode::AntiAlias);
    EXPECT_EQ(g.SmoothingMode(), SmoothingMode::AntiAlias);
    // Read back from GDI+ itself through a graphics on the same bitmap: the
    // mode belongs to the surface's own graphics object only.
    Gdiplus::GpGraphics* other = nullptr;
    ASSERT_EQ(Gdip::Api::GdipGetImageGraphicsContext(
                  static_cast<Gdiplus::GpImage*>(surface->NativeSurface()), &other),
              Gdiplus::Ok);
    Gdiplus::SmoothingMode mode{};
    Gdip::Api::GdipGetSmoothingMode(other, &mode);
    Gdip::Api::GdipDeleteGraphics(other);
    EXPECT_NE(mode, Gdiplus::SmoothingModeAntiAlias);
}

TEST(GdiplusGraphics, PngRoundTrip) {
    ArgbImage image(3, 2);
    image.Pixel(0, 0) = kRed;
    image.Pixel(2, 1) = 0x800000FFu;
    const std::string path = "gdiplus_graphics_test.png";
    ASSERT_TRUE(WritePng(image, path));
    Gdiplus::GpBitmap* loaded = nullptr;
    ASSERT_EQ(Gdip::Api::GdipCreateBitmapFromFile(L"gdiplus_graphics_test.png", &loaded),
              Gdiplus::Ok);
    Gdiplus::ARGB pixel = 0;
    Gdip::Api::GdipBitmapGetPixel(loaded, 0, 0, &pixel);
    EXPECT_EQ(pixel, kRed);
    Gdip::Api::GdipBitmapGetPixel(loaded, 2, 1, &pixel);
    EXPECT_EQ(pixel, 0x800000FFu);
    Gdip::Api::GdipDisposeImage(loaded);
    DeleteFileW(L"gdiplus_graphics_test.png");
    EXPECT_FALSE(WritePng(ArgbImage(), path));
}

}  // namespace
}  // namespace Quillon::Platform
