#pragma once

#include <cstdint>
#include <string_view>

#include "Quillon/Platform/image.h"

namespace OrbKeyRender {

// Width of one character cell of the label font at scale 1, spacing included;
// the height is 7.
inline constexpr int kGlyphAdvance = 6;
inline constexpr int kGlyphHeight = 7;

// Writes text in a small 5 x 7 pixel font with its top-left corner at (x, y),
// each font pixel scale x scale image pixels. Letters are drawn in upper case;
// characters the font lacks leave a blank cell.
void DrawLabel(Quillon::Platform::ArgbImage& image, int x, int y, std::string_view text,
               std::uint32_t argb, int scale);

}  // namespace OrbKeyRender
