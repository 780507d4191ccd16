#include "core/masked_rows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Quillon/Platform/graphics.h"
#include "Quillon/Platform/graphics_path.h"
#include "Quillon/Platform/region.h"
#include "core/region_spans.h"

namespace Quillon::Platform {
namespace {

constexpr unsigned char kFill = 0xA5;

struct Case {
    std::string name;
    std::vector<Rectangle> ellipses;  // the region; none: the whole surface
    std::size_t gap;                  // bytes between the rows
    std::size_t offset;               // of the first row from an aligned address
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class MaskedRowsTest : public ::testing::TestWithParam<Case> {};

// Opaque, translucent and transparent pixels through the spans of a region
// with one and with two runs a row: inside it each pixel as the snapshot has
// it, outside 0, and the bytes between the rows untouched.
TEST_P(MaskedRowsTest, CopiesThePixelsOfTheRegionAndClearsTheRest) {
    const Case& c = GetParam();
    const Size size{40, 30};
    auto surface = RasterSurface::Create(size.Width, size.Height);
    surface->Clear(Color::FromArgb(0x60204080u));
    Graphics& g = surface->Graphics();
    g.FillRectangle(SolidBrush(Color::FromArgb(0x80FF0000u)), {5, 0, 20, 30});
    g.SmoothingMode(SmoothingMode::AntiAlias);
    g.FillEllipse(SolidBrush(Color::FromArgb(0x4000FF00u)), {10, 5, 25, 20});
    const ArgbImage snapshot = surface->Snapshot();

    GraphicsPath path;
    for (const Rectangle& e : c.ellipses) path.AddEllipse(e);
    const Region region(path);
    const Rectangle all{0, 0, size.Width, size.Height};
    const RegionSpans spans = ComputeRegionSpans(region, size);
    const std::span<const Rectangle> keep =
        c.ellipses.empty() ? std::span(&all, 1) : std::span<const Rectangle>(spans.Pixels);

    const std::size_t row = static_cast<std::size_t>(size.Width) * 4;
    const std::size_t stride = row + c.gap;
    std::vector<unsigned char> block(c.offset + stride * size.Height, kFill);
    unsigned char* rows = block.data() + c.offset;
    CopyMaskedRows(*surface, keep, rows, stride);

    for (std::int32_t y = 0; y < size.Height; ++y) {
        const unsigned char* line = rows + static_cast<std::size_t>(y) * stride;
        for (std::int32_t x = 0; x < size.Width; ++x) {
            std::uint32_t got;
            std::memcpy(&got, line + static_cast<std::size_t>(x) * 4, 4);
            const bool in = c.ellipses.empty() || region.IsVisible(x, y);
            ASSERT_EQ(got, in ? snapshot.Pixel(x, y) : 0u) << "pixel " << x << "," << y;
        }
        for (std::size_t b = row; b < stride; ++b) ASSERT_EQ(line[b], kFill) << "row " << y;
    }
    for (std::size_t b = 0; b < c.offset; ++b) EXPECT_EQ(block[b], kFill);
}

INSTANTIATE_TEST_SUITE_P(
    Regions, MaskedRowsTest,
    ::testing::Values(Case{"WholeSurface", {}, 0, 0}, Case{"Circle", {{3, 3, 24, 24}}, 0, 0},
                      Case{"RingTwoRunsARow", {{0, 0, 40, 30}, {10, 8, 20, 14}}, 12, 1},
                      Case{"PartlyOutside", {{-10, -5, 30, 50}}, 3, 2},
                      Case{"NoPixels", {{5, 5, 0, 10}}, 4, 3}));

}  // namespace
}  // namespace Quillon::Platform
