#pragma once

#include "Quillon/Platform/region.h"
#include "gdiplus/gdiplus_api.h"

namespace Quillon::Platform {

// A GDI region of the area of region, made through GDI+: a path of the
// region's ellipses (alternate fill), a GDI+ region from the path, and the
// GDI+ region's HRGN. The caller owns the result. Throws std::runtime_error
// when GDI+ fails.
HRGN MakeWindowRegion(const Region& region);

}  // namespace Quillon::Platform
