#pragma once

// A surface's pixels copied out through the pixel spans of a window region
// (region_spans.h), the pixels outside them transparent: what a control's
// image holds where no window system clips it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "Quillon/Platform/geometry.h"
#include "Quillon/Platform/raster_surface.h"

namespace Quillon::Platform {

// Writes the surface's pixels, not premultiplied (0xAARRGGBB in the
// machine's byte order), into the caller's rows: row y starts at rows + y *
// stride and holds Width() pixels; no alignment is needed and the bytes
// between rows stay as they are. Only the pixels that keep covers are
// copied, every other pixel of the rows becomes 0. keep is banded as
// RegionSpans makes it: bands top to bottom, each a row of rectangles of the
// same top and height, left to right, none overlapping. Each drawing
// backend implements it.
void CopyMaskedRows(RasterSurface& surface, std::span<const Rectangle> keep, void* rows,
                    std::size_t stride);

// The row walk of CopyMaskedRows for a size x size image: for each run of
// keep in row y, copyRun(y, x, count, out) with out at the run's first pixel
// in the caller's row; the rest of the row set to 0.
template <class CopyRun>
void WalkMaskedRows(std::span<const Rectangle> keep, Size size, void* rows, std::size_t stride,
                    CopyRun copyRun) {
    auto* base = static_cast<unsigned char*>(rows);
    std::size_t band = 0;  // the first rectangle that may still cover a row
    for (std::int32_t y = 0; y < size.Height; ++y) {
        unsigned char* row = base + static_cast<std::size_t>(y) * stride;
        while (band < keep.size() && keep[band].Y + keep[band].Height <= y) ++band;
        std::int32_t x = 0;
        for (std::size_t i = band; i < keep.size() && keep[i].Y <= y; ++i) {
            const Rectangle& r = keep[i];
            if (r.Y + r.Height <= y) continue;
            const std::int32_t begin = std::clamp(r.X, x, size.Width);
            const std::int32_t end = std::clamp(r.X + r.Width, begin, size.Width);
            std::memset(row + static_cast<std::size_t>(x) * 4, 0,
                        static_cast<std::size_t>(begin - x) * 4);
            if (end > begin)
                copyRun(y, begin, end - begin, row + static_cast<std::size_t>(begin) * 4);
            x = end;
        }
        std::memset(row + static_cast<std::size_t>(x) * 4, 0,
                    static_cast<std::size_t>(size.Width - x) * 4);
    }
}

}  // namespace Quillon::Platform
