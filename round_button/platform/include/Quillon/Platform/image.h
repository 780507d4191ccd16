#pragma once

/// \file
/// Pixel images and PNG output.

#include <cstdint>
#include <string>
#include <vector>

#include "Quillon/Platform/export.h"

namespace Quillon::Platform {

/// Pixels as 32-bit ARGB values (not premultiplied), row by row from the top.
struct ArgbImage {
    std::int32_t Width = 0;             ///< Pixels per row.
    std::int32_t Height = 0;            ///< Rows.
    std::vector<std::uint32_t> Pixels;  ///< Width * Height values, row by row.

    /// An empty image, 0 x 0.
    ArgbImage() = default;
    /// A \p width x \p height image of transparent pixels (value 0); both
    /// must not be negative.
    ArgbImage(std::int32_t width, std::int32_t height)
        : Width(width), Height(height), Pixels(static_cast<std::size_t>(width) * height, 0) {}

    /// The pixel at column \p x, row \p y; both must lie inside the image,
    /// nothing checks them.
    std::uint32_t Pixel(std::int32_t x, std::int32_t y) const {
        return Pixels[static_cast<std::size_t>(y) * Width + x];
    }
    /// The pixel at column \p x, row \p y, to change; both must lie inside
    /// the image.
    std::uint32_t& Pixel(std::int32_t x, std::int32_t y) {
        return Pixels[static_cast<std::size_t>(y) * Width + x];
    }
};

/// Writes \p image to the file \p path as a PNG (RGBA, 8 bits a channel).
/// Returns false when it cannot (an empty image, a file that cannot be
/// written); raises nothing.
QUILLON_PLATFORM_EXPORT bool WritePng(const ArgbImage& image, const std::string& path);

}  // namespace Quillon::Platform
