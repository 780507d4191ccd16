#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Quillon/Platform/export.h"

namespace Quillon::Platform {

// Pixels as 32-bit ARGB values (not premultiplied), row by row from the top.
struct ArgbImage {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::vector<std::uint32_t> Pixels;

    ArgbImage() = default;
    ArgbImage(std::int32_t width, std::int32_t height)
        : Width(width), Height(height), Pixels(static_cast<std::size_t>(width) * height, 0) {}

    std::uint32_t Pixel(std::int32_t x, std::int32_t y) const {
        return Pixels[static_cast<std::size_t>(y) * Width + x];
    }
    std::uint32_t& Pixel(std::int32_t x, std::int32_t y) {
        return Pixels[static_cast<std::size_t>(y) * Width + x];
    }
};

// Writes image as a PNG (RGBA, 8 bits a channel); false when it cannot.
QUILLON_PLATFORM_EXPORT bool WritePng(const ArgbImage& image, const std::string& path);

}  // namespace Quillon::Platform
