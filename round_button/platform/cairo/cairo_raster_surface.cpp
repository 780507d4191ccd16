// The Cairo backend's off-screen surface and PNG writer.
#include <cairo.h>

#include <cstring>
#include <stdexcept>

#include "Quillon/Platform/image.h"
#include "Quillon/Platform/raster_surface.h"
#include "cairo/cairo_graphics.h"

namespace Quillon::Platform {
namespace {

// Cairo's ARGB32 pixels hold colour already multiplied by alpha. Adding 127 rounds the division to
// the nearest value: 0x80FF0000 gives (255 * 128 + 127) / 255 = 128 for red, so 0x80800000.
std::uint32_t Premultiply(std::uint32_t argb) {
    const std::uint32_t a = argb >> 24;
    if (a == 255) return argb;
    auto channel = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (channel((argb >> 16) & 0xFF) << 16) | (channel((argb >> 8) & 0xFF) << 8) |
           channel(argb & 0xFF);
}

// The inverse of Premultiply, rounded by half the divisor: red 128 at alpha 128 gives (128 * 255 +
// 64) / 128 = 255. A low alpha keeps few distinct channel values, so a round trip can change the
// colour slightly.
std::uint32_t Unpremultiply(std::uint32_t pixel) {
    const std::uint32_t a = pixel >> 24;
    if (a == 255) return pixel;
    // Alpha 0 keeps no colour to recover, and dividing by it must be avoided.
    if (a == 0) return 0;
    auto channel = [a](std::uint32_t c) { return (c * 255 + a / 2) / a; };
    return (a << 24) | (channel((pixel >> 16) & 0xFF) << 16) | (channel((pixel >> 8) & 0xFF) << 8) |
           channel(pixel & 0xFF);
}

// Owns both the cairo surface and the context on it, while graphics_ only borrows the context.
// Copying is deleted because two owners would release the same handles.
class CairoRasterSurface final : public RasterSurface {
  public:
    CairoRasterSurface(std::int32_t width, std::int32_t height)
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
          cr_(cairo_create(surface_)),
          graphics_(cr_) {
        // A context made on a failed surface carries that surface's error, so one check covers
        // both creations. The destructor does not run when a constructor throws, hence the release
        // of both handles here.
        if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
            cairo_destroy(cr_);
            cairo_surface_destroy(surface_);
            throw std::runtime_error("cannot create a drawing surface");
        }
    }
    ~CairoRasterSurface() override {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    CairoRasterSurface(const CairoRasterSurface&) = delete;
    CairoRasterSurface& operator=(const CairoRasterSurface&) = delete;

    std::int32_t Width() const override { return cairo_image_surface_get_width(surface_); }
    std::int32_t Height() const override { return cairo_image_surface_get_height(surface_); }
    Platform::Graphics& Graphics() override { return graphics_; }

    void Clear(Color color) override {
        const std::uint32_t argb = color.ToArgb();
        cairo_save(cr_);
        // The source operator replaces each pixel, alpha included. Cairo's default operator would
        // blend a translucent colour over the old content, and a fully transparent one would clear
        // nothing.
        cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgba(cr_, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                              (argb & 0xFF) / 255.0, (argb >> 24) / 255.0);
        cairo_paint(cr_);
        cairo_restore(cr_);
    }

    ArgbImage Snapshot() override {
        // Drawing that cairo still holds back must reach the pixel memory before it is read
        // directly.
        cairo_surface_flush(surface_);
        ArgbImage image(Width(), Height());
        const unsigned char* data = cairo_image_surface_get_data(surface_);
        const int stride = cairo_image_surface_get_stride(surface_);
        for (std::int32_t y = 0; y < image.Height; ++y) {
            // Rows are stride bytes apart, which may be more than Width * 4, and the wider type
            // keeps the offset from overflowing in a large image.
            const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
            for (std::int32_t x = 0; x < image.Width; ++x) {
                std::uint32_t pixel;
                // Cairo stores a pixel as one 32-bit number in the machine's byte order, so
                // copying all four bytes at once gives 0xAARRGGBB on any machine.
                std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
                image.Pixel(x, y) = Unpremultiply(pixel);
            }
        }
        return image;
    }

    void* NativeSurface() override { return surface_; }

  private:
    // Members are initialised in the order declared here: the context needs the surface and
    // graphics_ needs the context, so the order must stay.
    cairo_surface_t* surface_;
    cairo_t* cr_;
    CairoGraphics graphics_;
};

}  // namespace

RasterSurface::~RasterSurface() = default;

std::unique_ptr<RasterSurface> RasterSurface::Create(std::int32_t width, std::int32_t height) {
    return std::make_unique<CairoRasterSurface>(width, height);
}

// Gives false for an empty image, a surface that cannot be made or a file that cannot be written;
// it does not throw for these as the surface constructor does.
bool WritePng(const ArgbImage& image, const std::string& path) {
    if (image.Width <= 0 || image.Height <= 0) return false;
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.Width, image.Height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (std::int32_t y = 0; y < image.Height; ++y) {
        unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
        for (std::int32_t x = 0; x < image.Width; ++x) {
            const std::uint32_t pixel = Premultiply(image.Pixel(x, y));
            std::memcpy(row + static_cast<std::ptrdiff_t>(x) * 4, &pixel, 4);
        }
    }
    // Cairo has to be told that its pixels were changed behind its back before it uses the surface
    // again.
    cairo_surface_mark_dirty(surface);
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace Quillon::Platform
