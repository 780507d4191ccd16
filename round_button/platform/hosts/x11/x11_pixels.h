#pragma once

#include <cstdint>
#include <optional>

#include "Quillon/Platform/color.h"
#include "Quillon/Platform/raster_surface.h"
#include "hosts/x11/x11_shared_memory.h"
#include "hosts/x11/x11_xlib.h"

namespace Quillon::Platform {

// The pixel transfer of the X11 host: the one place where painted frames go
// to the server. Frames are the Cairo backend's image surfaces, whose pixel
// words (0xAARRGGBB, premultiplied; opaque where the form painted the
// background) a 24-bit true-colour visual with 32 bits per pixel takes as
// they are; other true-colour visuals get each pixel converted.
//
// Where the server is on this machine and has the MIT-SHM extension, frames
// go through a segment shared with it (x11_shared_memory.h); otherwise, or
// when it refuses the segment, in the requests.
class X11PixelTransfer {
  public:
    // For the default visual of the display's default screen, through shared
    // memory where sharedMemory allows it. Throws X11Error when that visual
    // is not true-colour.
    X11PixelTransfer(Display* display, bool sharedMemory);
    ~X11PixelTransfer() = default;
    X11PixelTransfer(const X11PixelTransfer&) = delete;
    X11PixelTransfer& operator=(const X11PixelTransfer&) = delete;

    Visual* VisualInUse() const { return visual_; }
    int Depth() const { return depth_; }
    // Whether frames go through shared memory.
    bool SharesMemory() const { return shared_.has_value(); }
    // The visual's pixel value of a colour (alpha ignored).
    unsigned long PixelOf(Color color) const;
    // Puts the whole frame into window at its origin, in one request.
    void Put(Window window, RasterSurface& frame);
    // Frees the transfer's graphics context and segment, before the
    // connection closes (also when the server is gone: the client side is
    // freed then).
    void Free();

  private:
    bool PutShared(Window window, const std::uint32_t* pixels, int width, int height, int stride);
    void PutInRequest(Window window, std::uint32_t* pixels, int width, int height, int stride);
    // Copies the frame's pixels into image, converted where the visual wants.
    void Fill(XImage& image, const std::uint32_t* pixels, int stride) const;

    Display* display_;
    Visual* visual_ = nullptr;
    int depth_ = 0;
    bool directPixels_ = false;
    GC gc_ = nullptr;
    std::optional<X11SharedMemory> shared_;
};

}  // namespace Quillon::Platform
