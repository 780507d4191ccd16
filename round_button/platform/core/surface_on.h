#pragma once

// Surfaces over memory of the caller's, for a painter that keeps its memory
// from one size to the next.

#include <cstdint>
#include <memory>

#include "Quillon/Platform/raster_surface.h"

namespace Quillon::Platform {

// A width x height surface of the drawing backend whose pixels are memory,
// rows width pixels apart: width * height pixels, which must outlive the
// surface. It starts with what memory holds, or transparent where the
// backend copies; clear it before drawing. Each drawing backend implements
// it.
std::unique_ptr<RasterSurface> CreateRasterSurfaceOn(std::uint32_t* memory, std::int32_t width,
                                                     std::int32_t height);

}  // namespace Quillon::Platform
