#pragma once

#include <cstdint>
#include <vector>

#include "Quillon/Platform/geometry.h"
#include "Quillon/Platform/region.h"

namespace Quillon::Platform {

// A region of a control as rectangles of whole pixels, for window systems
// whose shapes are lists of rectangles. Rows with the same runs are merged
// into one band; bands run top to bottom, runs left to right.
struct RegionSpans {
    // The pixels of the region inside (0, 0, size): those whose centre lies
    // inside the figures, exactly as Region::IsVisible decides.
    std::vector<Rectangle> Pixels;
    // The pixels of the region whose whole square lies inside the figures; the
    // others are the region's edge, which anti-aliased drawing covers only in
    // part.
    std::vector<Rectangle> Interior;
};

RegionSpans ComputeRegionSpans(const Region& region, Size size);

}  // namespace Quillon::Platform
