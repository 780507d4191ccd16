#pragma once

#include <cstdint>

#include "Quillon/Platform/export.h"

namespace Quillon::Platform {

// A position in pixels of a control's client area.
struct Point {
    std::int32_t X = 0;
    std::int32_t Y = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    std::int32_t Width = 0;
    std::int32_t Height = 0;

    friend bool operator==(const Size&, const Size&) = default;
};

// X, Y, Width, Height; the right edge is X + Width, the bottom edge Y + Height.
// Nothing clamps a width or height that falls below zero.
struct QUILLON_PLATFORM_EXPORT Rectangle {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;

    std::int32_t Right() const { return X + Width; }
    std::int32_t Bottom() const { return Y + Height; }
    Platform::Point Location() const { return {X, Y}; }
    Platform::Size Size() const { return {Width, Height}; }

    // Grows by width on the left and the right and by height on the top and
    // the bottom; negative values shrink.
    void Inflate(std::int32_t width, std::int32_t height);

    // Left and top edges inside, right and bottom edges outside.
    bool Contains(Platform::Point point) const;
    bool Contains(std::int32_t x, std::int32_t y) const;

    friend bool operator==(const Rectangle&, const Rectangle&) = default;
};

}  // namespace Quillon::Platform
