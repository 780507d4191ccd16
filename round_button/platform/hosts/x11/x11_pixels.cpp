/*
 * Carries painted Cairo frames to an X window. The constructor finds out whether the default
 * visual takes the frame's words unchanged and whether a shared segment can be used. Put tries the
 * segment first and falls back to sending the pixels in the request; both ways use Fill when
 * pixels must be copied or converted. Free has to run while the display connection is still there,
 * because the destructor does not release the graphics context.
 */
#include "hosts/x11/x11_pixels.h"

#include <cairo.h>

#include <bit>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Quillon/Platform/x11_host.h"

namespace Quillon::Platform {
namespace {

constexpr int kNativeByteOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;

// Xlib frees an image's data and extension data with it; these belong to
// the frame or the segment.
void DestroyHeader(XImage* image) {
    image->data = nullptr;
    image->obdata = nullptr;
    XDestroyImage(image);
}

}  // namespace

X11PixelTransfer::X11PixelTransfer(Display* display, bool sharedMemory) : display_(display) {
    const int screen = DefaultScreen(display);
    visual_ = DefaultVisual(display, screen);
    depth_ = DefaultDepth(display, screen);
    // PixelOf builds pixels from the visual's channel masks, which describe a colour directly only
    // in a true-colour visual. Throwing before the graphics context is created leaves nothing to
    // free.
    if (visual_->c_class != TrueColor) {
        throw X11Error(std::string("X display ") + DisplayString(display) +
                       " has no true-colour visual");
    }
    int formats = 0;
    if (XPixmapFormatValues* list = XListPixmapFormats(display, &formats); list != nullptr) {
        for (int i = 0; i < formats; ++i) {
            // Depth alone does not tell the size of a pixel in memory, so the format list is asked
            // too. With no list or no matching format, directPixels_ stays false and each pixel is
            // converted.
            if (list[i].depth == depth_ && list[i].bits_per_pixel == 32) {
                directPixels_ = visual_->red_mask == 0xFF0000 && visual_->green_mask == 0xFF00 &&
                                visual_->blue_mask == 0xFF;
            }
        }
        XFree(list);
    }
    // A graphics context works only with drawables of the same root and depth, so the windows
    // given to Put must have the default depth.
    gc_ = XCreateGC(display, RootWindow(display, screen), 0, nullptr);
    XGCValues values{};
    // Otherwise copies made with this context could bring GraphicsExpose or NoExpose events into
    // the queue.
    values.graphics_exposures = False;
    XChangeGC(display, gc_, GCGraphicsExposures, &values);
    if (sharedMemory && X11SharedMemory::Offered(display)) {
        shared_.emplace(display);
        // A refused segment is dropped at once, so shared_ holds a value only after a successful
        // attach, and Put and SharesMemory can rely on that.
        if (!shared_->Attach(0)) shared_.reset();
    }
}

void X11PixelTransfer::Free() {
    shared_.reset();
    if (gc_ != nullptr) XFreeGC(display_, gc_);
    // Clearing the pointer makes a second call harmless to the context.
    gc_ = nullptr;
}

unsigned long X11PixelTransfer::PixelOf(Color color) const {
    const std::uint32_t argb = color.ToArgb();
    auto channel = [](std::uint32_t value, unsigned long mask) {
        // An empty mask has no lowest set bit, and the search below would not end.
        if (mask == 0) return 0ul;
        int shift = 0;
        while (((mask >> shift) & 1ul) == 0) ++shift;
        const unsigned long top = mask >> shift;
        // Scales 0..255 to the channel's range, with 127 added to round to nearest. For mask
        // 0xF800, shift is 11 and top is 31, so 128 gives (3968 + 127) / 255 = 16, placed as
        // 0x8000. An 8-bit channel keeps its value.
        return ((value * top + 127) / 255) << shift;
    };
    return channel((argb >> 16) & 0xFF, visual_->red_mask) |
           channel((argb >> 8) & 0xFF, visual_->green_mask) |
           channel(argb & 0xFF, visual_->blue_mask);
}

void X11PixelTransfer::Put(Window window, RasterSurface& frame) {
    auto* surface = static_cast<cairo_surface_t*>(frame.NativeSurface());
    // Cairo may hold back drawing; the flush completes it before the pixel memory is read
    // directly.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    auto* pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface));
    if (shared_ && PutShared(window, pixels, width, height, stride)) return;
    PutInRequest(window, pixels, width, height, stride);
}

bool X11PixelTransfer::PutShared(Window window, const std::uint32_t* pixels, int width, int height,
                                 int stride) {
    XImage* image = XShmCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap,
                                    nullptr, shared_->Info(), static_cast<unsigned>(width),
                                    static_cast<unsigned>(height));
    if (image == nullptr) return false;
    // The size follows the image's own row length, not the frame's stride. At 16 bits per pixel
    // with rows padded to 32 bits, 61 pixels take 124 bytes, where the frame uses 244.
    image->data = shared_->Reserve(static_cast<std::size_t>(image->bytes_per_line) *
                                   static_cast<std::size_t>(height));
    if (image->data == nullptr) {
        // Too large for the segment there is: the request carries the
        // pixels.
        DestroyHeader(image);
        return false;
    }
    Fill(*image, pixels, stride);
    XShmPutImage(display_, window, gc_, image, 0, 0, 0, 0, static_cast<unsigned>(width),
                 static_cast<unsigned>(height), False);
    // Comes after the put, so that the ring counts this request among those the server must have
    // handled before the place is written again.
    shared_->Used();
    DestroyHeader(image);
    return true;
}

void X11PixelTransfer::PutInRequest(Window window, std::uint32_t* pixels, int width, int height,
                                    int stride) {
    XImage* image = nullptr;
    if (directPixels_) {
        // The frame's own pixels, swapped by Xlib where the server's byte
        // order differs.
        image = XCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0,
                             reinterpret_cast<char*>(pixels), static_cast<unsigned>(width),
                             static_cast<unsigned>(height), 32, stride);
        if (image == nullptr) return;
        // Declares the order the words really have in memory; Xlib compares it with the server's
        // order when it sends them.
        image->byte_order = kNativeByteOrder;
    } else {
        image = XCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0, nullptr,
                             static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
        if (image == nullptr) return;
        // The buffer comes from malloc because XDestroyImage releases it with free.
        image->data = static_cast<char*>(std::malloc(
            static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(height)));
        if (image->data == nullptr) {
            XDestroyImage(image);
            return;
        }
        Fill(*image, pixels, stride);
    }
    XPutImage(display_, window, gc_, image, 0, 0, 0, 0, static_cast<unsigned>(width),
              static_cast<unsigned>(height));
    // The frame's pixels stay with the frame.
    if (directPixels_) image->data = nullptr;
    // Xlib is done with the pixels once XPutImage returns. This frees the converted copy along
    // with the header, but only the header when the frame's pixels were used.
    XDestroyImage(image);
}

void X11PixelTransfer::Fill(XImage& image, const std::uint32_t* pixels, int stride) const {
    const auto rowBytes = static_cast<std::size_t>(image.width) * 4;
    const auto* source = reinterpret_cast<const char*>(pixels);
    // Raw copying needs all three: matching masks, 32-bit pixels and the byte order of this
    // machine. Otherwise XPutPixel stores each value in the image's own layout.
    if (directPixels_ && image.bits_per_pixel == 32 && image.byte_order == kNativeByteOrder) {
        if (image.bytes_per_line == stride) {
            std::memcpy(image.data, source, static_cast<std::size_t>(stride) * image.height);
            return;
        }
        // Row lengths differ, so each row starts at its own offset on either side and only width *
        // 4 bytes are copied, leaving the padding out.
        for (int y = 0; y < image.height; ++y) {
            std::memcpy(image.data + static_cast<std::ptrdiff_t>(y) * image.bytes_per_line,
                        source + static_cast<std::ptrdiff_t>(y) * stride, rowBytes);
        }
        return;
    }
    for (int y = 0; y < image.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            source + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < image.width; ++x) {
            XPutPixel(&image, x, y, PixelOf(Color::FromArgb(row[x] | 0xFF000000u)));
        }
    }
}

}  // namespace Quillon::Platform
