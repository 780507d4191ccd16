// The Cairo backend's off-screen surface and PNG writer.
#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "Quillon/Platform/image.h"
#include "Quillon/Platform/raster_surface.h"
#include "cairo/cairo_graphics.h"
#include "core/masked_rows.h"
#include "core/surface_on.h"

namespace Quillon::Platform {
namespace {

// Scales each colour channel by alpha, the form that Cairo's ARGB32 surfaces hold. Adding 127
// before dividing by 255 rounds to the nearest value: a channel of 200 at alpha 128 gives (25600 +
// 127) / 255 = 100.
std::uint32_t Premultiply(std::uint32_t argb) {
    const std::uint32_t a = argb >> 24;
    if (a == 255) return argb;
    auto channel = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (channel((argb >> 16) & 0xFF) << 16) | (channel((argb >> 8) & 0xFF) << 8) |
           channel(argb & 0xFF);
}

// Divides alpha back out, rounding to nearest. No channel may exceed alpha, as in valid
// premultiplied pixels; a larger one could pass 255 and spill into its neighbour's bits. The round
// trip can lose a step: 200 at alpha 128 is stored as 100 and comes back as (25500 + 64) / 128 =
// 199.
std::uint32_t Unpremultiply(std::uint32_t pixel) {
    const std::uint32_t a = pixel >> 24;
    if (a == 255) return pixel;
    // Avoids dividing by zero; a fully transparent pixel keeps no colour to recover.
    if (a == 0) return 0;
    auto channel = [a](std::uint32_t c) { return (c * 255 + a / 2) / a; };
    return (a << 24) | (channel((pixel >> 16) & 0xFF) << 16) | (channel((pixel >> 8) & 0xFF) << 8) |
           channel(pixel & 0xFF);
}

// Converts the pixels of a premultiplied run in place.
void UnpremultiplyInPlace(unsigned char* run, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t pixel;
        std::memcpy(&pixel, run + i * 4, 4);
        // Alpha is the top byte, so a smaller value means that the pixel is not opaque.
        if (pixel < 0xFF000000u) {
            pixel = Unpremultiply(pixel);
            std::memcpy(run + i * 4, &pixel, 4);
        }
    }
}

// count pixels from in to out, not premultiplied. Most pixels are opaque,
// and those are the same premultiplied: they are copied as they are, blocks
// of them checked at once, and only the others converted after.
void UnpremultiplyRun(const unsigned char* in, unsigned char* out, std::size_t count) {
    constexpr std::size_t kBlock = 8;
    std::memcpy(out, in, count * 4);
    std::size_t i = 0;
    for (; i + kBlock <= count; i += kBlock) {
        std::uint32_t block[kBlock];
        std::memcpy(block, in + i * 4, sizeof block);
        std::uint32_t all = block[0];
        // The AND keeps a top byte of 0xFF only if all eight alphas are 0xFF; a single alpha of
        // 0x80 brings it below and sends the whole block to conversion.
        for (std::size_t k = 1; k < kBlock; ++k) all &= block[k];
        if (all < 0xFF000000u) UnpremultiplyInPlace(out + i * 4, kBlock);
    }
    // The tail shorter than a block: with 19 pixels the loop stops at i = 16 and this converts the
    // last 3.
    UnpremultiplyInPlace(out + i * 4, count - i);
}

// Owns a Cairo image surface and the context that draws on it; graphics_ only borrows the context.
class CairoRasterSurface final : public RasterSurface {
  public:
    // Takes surface over, a new image surface.
    explicit CairoRasterSurface(cairo_surface_t* surface)
        : surface_(surface), cr_(cairo_create(surface_)), graphics_(cr_) {
        // Cairo reports a failed surface through the context made on it, so this also catches a
        // surface that could not be created. The destructor does not run when a constructor
        // throws, hence the releases here.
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
        // SOURCE replaces the pixels, alpha included; the default operator would blend a
        // translucent colour with the old content.
        cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgba(cr_, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                              (argb & 0xFF) / 255.0, (argb >> 24) / 255.0);
        cairo_paint(cr_);
        cairo_restore(cr_);
    }

    ArgbImage Snapshot() override {
        ArgbImage image(Width(), Height());
        const Rectangle all{0, 0, image.Width, image.Height};
        CopyMaskedRows(*this, {&all, 1}, image.Pixels.data(),
                       static_cast<std::size_t>(image.Width) * 4);
        return image;
    }

    void* NativeSurface() override { return surface_; }

  private:
    // Declaration order is initialisation order: the context needs the surface, and graphics_
    // needs the context.
    cairo_surface_t* surface_;
    cairo_t* cr_;
    CairoGraphics graphics_;
};

}  // namespace

RasterSurface::~RasterSurface() = default;

// The surface must come from this backend, since its native handle is cast to a Cairo surface. The
// surface's pixels are only read; the conversion happens in rows.
void CopyMaskedRows(RasterSurface& surface, std::span<const Rectangle> keep, void* rows,
                    std::size_t stride) {
    auto* native = static_cast<cairo_surface_t*>(surface.NativeSurface());
    // Finishes pending drawing before the pixels are read directly.
    cairo_surface_flush(native);
    const unsigned char* data = cairo_image_surface_get_data(native);
    const std::ptrdiff_t from = cairo_image_surface_get_stride(native);
    WalkMaskedRows(keep, {surface.Width(), surface.Height()}, rows, stride,
                   [&](std::int32_t y, std::int32_t x, std::int32_t count, unsigned char* out) {
                       UnpremultiplyRun(data + y * from + static_cast<std::ptrdiff_t>(x) * 4, out,
                                        static_cast<std::size_t>(count));
                   });
}

std::unique_ptr<RasterSurface> RasterSurface::Create(std::int32_t width, std::int32_t height) {
    return std::make_unique<CairoRasterSurface>(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
}

// Draws straight into the caller's memory, which must outlive the surface and hold height rows of
// width premultiplied pixels without padding.
std::unique_ptr<RasterSurface> CreateRasterSurfaceOn(std::uint32_t* memory, std::int32_t width,
                                                     std::int32_t height) {
    return std::make_unique<CairoRasterSurface>(cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(memory), CAIRO_FORMAT_ARGB32, width, height, width * 4));
}

bool WritePng(const ArgbImage& image, const std::string& path) {
    if (image.Width <= 0 || image.Height <= 0) return false;
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.Width, image.Height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    // Direct pixel access needs a flush before the writes and mark_dirty after them, so that Cairo
    // takes up the new content.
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
    cairo_surface_mark_dirty(surface);
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace Quillon::Platform
