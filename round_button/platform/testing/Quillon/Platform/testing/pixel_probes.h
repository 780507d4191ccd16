#pragma once

// Measurements of a painted image shared by the tests of the drawing
// backends: coverage by alpha, anti-aliased pixels, dash runs along a row.

#include <cstdint>
#include <vector>

#include "Quillon/Platform/image.h"

namespace Quillon::Platform::Testing {

inline std::uint32_t Alpha(std::uint32_t argb) { return argb >> 24; }

// Pixels neither transparent nor opaque: the marks of smoothing.
inline int PartialPixels(const ArgbImage& image) {
    int n = 0;
    for (std::uint32_t p : image.Pixels) n += Alpha(p) != 0 && Alpha(p) != 255;
    return n;
}

// Lengths of the alternating covered and uncovered runs along row y, from the
// first covered pixel to the last.
inline std::vector<int> Runs(const ArgbImage& image, int y) {
    std::vector<int> runs;
    bool on = true;
    int x = 0;
    while (x < image.Width && Alpha(image.Pixel(x, y)) < 128) ++x;
    int last = image.Width - 1;
    while (last >= 0 && Alpha(image.Pixel(last, y)) < 128) --last;
    int length = 0;
    for (; x <= last; ++x) {
        const bool covered = Alpha(image.Pixel(x, y)) >= 128;
        if (covered != on) {
            runs.push_back(length);
            on = covered;
            length = 0;
        }
        ++length;
    }
    if (length > 0) runs.push_back(length);
    return runs;
}

// How many pixels of column x are covered.
inline int CoveredRows(const ArgbImage& image, int x) {
    int covered = 0;
    for (int y = 0; y < image.Height; ++y) covered += Alpha(image.Pixel(x, y)) >= 128;
    return covered;
}

}  // namespace Quillon::Platform::Testing
