#pragma once

#include <cstdint>
#include <memory>

#include "Quillon/Platform/color.h"
#include "Quillon/Platform/export.h"
#include "Quillon/Platform/graphics.h"
#include "Quillon/Platform/image.h"

namespace Quillon::Platform {

// An off-screen pixel surface of the drawing backend with a Graphics on it.
// The surface starts fully transparent.
class QUILLON_PLATFORM_EXPORT RasterSurface {
  public:
    static std::unique_ptr<RasterSurface> Create(std::int32_t width, std::int32_t height);

    virtual ~RasterSurface();

    virtual std::int32_t Width() const = 0;
    virtual std::int32_t Height() const = 0;
    // The Graphics of the surface; it lives as long as the surface.
    virtual Platform::Graphics& Graphics() = 0;
    // Replaces every pixel with color.
    virtual void Clear(Color color) = 0;
    virtual ArgbImage Snapshot() = 0;
    // The backend's own surface (a cairo_surface_t* for the Cairo backend), for
    // hosts and measurements that draw on it beside the layer.
    virtual void* NativeSurface() = 0;
};

}  // namespace Quillon::Platform
