#pragma once

#include <cstdint>

#include "Quillon/Platform/color.h"
#include "Quillon/Platform/raster_surface.h"
#include "hosts/x11/x11_xlib.h"

namespace Quillon::Platform {

// The pixel transfer of the X11 host: the one place where painted frames go
// to the server. Frames are the Cairo backend's image surfaces, whose pixel
// words (0xAARRGGBB, premultiplied; opaque where the form painted the
// background) a 24-bit true-colour visual with 32 bits per pixel takes as
// they are; other true-colour visuals get each pixel converted.
class X11PixelTransfer {
  public:
    // For the default visual of the display's default screen. Throws
    // X11Error when that visual is not true-colour.
    explicit X11PixelTransfer(Display* display);
    ~X11PixelTransfer() = default;
    X11PixelTransfer(const X11PixelTransfer&) = delete;
    X11PixelTransfer& operator=(const X11PixelTransfer&) = delete;

    Visual* VisualInUse() const { return visual_; }
    int Depth() const { return depth_; }
    // The visual's pixel value of a colour (alpha ignored).
    unsigned long PixelOf(Color color) const;
    // Puts the whole frame into window at its origin, in one request.
    void Put(Window window, RasterSurface& frame) const;
    // Frees the transfer's graphics context, before the connection closes
    // (also when the server is gone: the client side is freed then).
    void Free();

  private:
    Display* display_;
    Visual* visual_ = nullptr;
    int depth_ = 0;
    bool directPixels_ = false;
    GC gc_ = nullptr;
};

}  // namespace Quillon::Platform
