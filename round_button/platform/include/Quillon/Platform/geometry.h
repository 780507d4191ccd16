#pragma once

/// \file
/// Points, sizes and rectangles in pixels.

#include <cstdint>

#include "Quillon/Platform/export.h"

namespace Quillon::Platform {

/// A position in pixels of a control's client area.
struct Point {
    std::int32_t X = 0;  ///< Pixels from the left edge.
    std::int32_t Y = 0;  ///< Pixels from the top edge.

    /// Same X and Y.
    friend bool operator==(const Point&, const Point&) = default;
};

/// A width and a height in pixels.
struct Size {
    std::int32_t Width = 0;   ///< Extent to the right.
    std::int32_t Height = 0;  ///< Extent downwards.

    /// Same width and height.
    friend bool operator==(const Size&, const Size&) = default;
};

/// X, Y, Width, Height; the right edge is X + Width, the bottom edge Y + Height.
/// Nothing clamps a width or height that falls below zero.
struct QUILLON_PLATFORM_EXPORT Rectangle {
    std::int32_t X = 0;       ///< Left edge.
    std::int32_t Y = 0;       ///< Top edge.
    std::int32_t Width = 0;   ///< Extent to the right.
    std::int32_t Height = 0;  ///< Extent downwards.

    /// X + Width: the first column right of the rectangle.
    std::int32_t Right() const { return X + Width; }
    /// Y + Height: the first row below the rectangle.
    std::int32_t Bottom() const { return Y + Height; }
    /// The top left corner.
    Platform::Point Location() const { return {X, Y}; }
    /// Width and height.
    Platform::Size Size() const { return {Width, Height}; }

    /// Grows by width on the left and the right and by height on the top and
    /// the bottom; negative values shrink.
    void Inflate(std::int32_t width, std::int32_t height);

    /// Left and top edges inside, right and bottom edges outside.
    bool Contains(Platform::Point point) const;
    /// Whether (\p x, \p y) lies inside, as `Contains(Point)`.
    bool Contains(std::int32_t x, std::int32_t y) const;

    /// Same edges and extents.
    friend bool operator==(const Rectangle&, const Rectangle&) = default;
};

}  // namespace Quillon::Platform
