#pragma once

/// \file
/// Off-screen pixel surfaces of the drawing backend.

#include <cstdint>
#include <memory>

#include "Quillon/Platform/color.h"
#include "Quillon/Platform/export.h"
#include "Quillon/Platform/graphics.h"
#include "Quillon/Platform/image.h"

namespace Quillon::Platform {

/// An off-screen pixel surface of the drawing backend with a Graphics on it.
/// The surface starts fully transparent.
class QUILLON_PLATFORM_EXPORT RasterSurface {
  public:
    /// A transparent \p width x \p height surface of the backend.
    static std::unique_ptr<RasterSurface> Create(std::int32_t width, std::int32_t height);

    /// Releases the surface and its Graphics.
    virtual ~RasterSurface();

    /// Width in pixels.
    virtual std::int32_t Width() const = 0;
    /// Height in pixels.
    virtual std::int32_t Height() const = 0;
    /// The Graphics of the surface; it lives as long as the surface.
    virtual Platform::Graphics& Graphics() = 0;
    /// Replaces every pixel with color.
    virtual void Clear(Color color) = 0;
    /// A copy of the pixels as they are now (not premultiplied).
    virtual ArgbImage Snapshot() = 0;
    /// The backend's own surface (a cairo_surface_t* for the Cairo backend), for
    /// hosts and measurements that draw on it beside the layer.
    virtual void* NativeSurface() = 0;
};

}  // namespace Quillon::Platform
