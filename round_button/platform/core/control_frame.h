#pragma once

// How every host paints a control: the background under it, then the
// control's paint notification.

#include "Quillon/Platform/color.h"
#include "Quillon/Platform/control.h"
#include "Quillon/Platform/raster_surface.h"
#include "core/region_spans.h"

namespace Quillon::Platform {

// Paints control on surface, which has the control's size. Unless the
// control is opaque, the whole surface first takes formBack (made opaque),
// and the pixels that the window region covers whole (spans' interior; the
// whole control where spans is null) the control's BackColor: the edge
// pixels keep the form's colour, which the control's anti-aliased drawing
// covers only in part. An opaque control draws over what the surface holds.
// The drawing starts from the defaults also on a surface painted before.
void PaintControlFrame(Control& control, RasterSurface& surface, const RegionSpans* spans,
                       Color formBack);

}  // namespace Quillon::Platform
