#include "hosts/x11/x11_pixels.h"

#include <cairo.h>

#include <bit>
#include <cstdlib>
#include <string>

#include "Quillon/Platform/x11_host.h"

namespace Quillon::Platform {

X11PixelTransfer::X11PixelTransfer(Display* display) : display_(display) {
    const int screen = DefaultScreen(display);
    visual_ = DefaultVisual(display, screen);
    depth_ = DefaultDepth(display, screen);
    if (visual_->c_class != TrueColor) {
        throw X11Error(std::string("X display ") + DisplayString(display) +
                       " has no true-colour visual");
    }
    int formats = 0;
    if (XPixmapFormatValues* list = XListPixmapFormats(display, &formats); list != nullptr) {
        for (int i = 0; i < formats; ++i) {
            if (list[i].depth == depth_ && list[i].bits_per_pixel == 32) {
                directPixels_ = visual_->red_mask == 0xFF0000 && visual_->green_mask == 0xFF00 &&
                                visual_->blue_mask == 0xFF;
            }
        }
        XFree(list);
    }
    gc_ = XCreateGC(display, RootWindow(display, screen), 0, nullptr);
    XGCValues values{};
    values.graphics_exposures = False;
    XChangeGC(display, gc_, GCGraphicsExposures, &values);
}

void X11PixelTransfer::Free() {
    if (gc_ != nullptr) XFreeGC(display_, gc_);
    gc_ = nullptr;
}

unsigned long X11PixelTransfer::PixelOf(Color color) const {
    const std::uint32_t argb = color.ToArgb();
    auto channel = [](std::uint32_t value, unsigned long mask) {
        if (mask == 0) return 0ul;
        int shift = 0;
        while (((mask >> shift) & 1ul) == 0) ++shift;
        const unsigned long top = mask >> shift;
        return ((value * top + 127) / 255) << shift;
    };
    return channel((argb >> 16) & 0xFF, visual_->red_mask) |
           channel((argb >> 8) & 0xFF, visual_->green_mask) |
           channel(argb & 0xFF, visual_->blue_mask);
}

void X11PixelTransfer::Put(Window window, RasterSurface& frame) const {
    auto* surface = static_cast<cairo_surface_t*>(frame.NativeSurface());
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    auto* data = reinterpret_cast<char*>(cairo_image_surface_get_data(surface));
    XImage* image = nullptr;
    if (directPixels_) {
        image =
            XCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0, data,
                         static_cast<unsigned>(width), static_cast<unsigned>(height), 32, stride);
        if (image == nullptr) return;
        image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    } else {
        image = XCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0, nullptr,
                             static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
        if (image == nullptr) return;
        image->data = static_cast<char*>(std::malloc(
            static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(height)));
        if (image->data == nullptr) {
            XDestroyImage(image);
            return;
        }
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                data + static_cast<std::ptrdiff_t>(y) * stride);
            for (int x = 0; x < width; ++x) {
                XPutPixel(image, x, y, PixelOf(Color::FromArgb(row[x] | 0xFF000000u)));
            }
        }
    }
    XPutImage(display_, window, gc_, image, 0, 0, 0, 0, static_cast<unsigned>(width),
              static_cast<unsigned>(height));
    // The frame's pixels stay with the frame.
    if (directPixels_) image->data = nullptr;
    XDestroyImage(image);
}

}  // namespace Quillon::Platform
