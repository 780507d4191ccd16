#pragma once

/// \file
/// The drawing interface that controls paint through.

#include <span>

#include "Quillon/Platform/export.h"
#include "Quillon/Platform/geometry.h"
#include "Quillon/Platform/pen.h"

namespace Quillon::Platform {

/// None draws hard edges; AntiAlias smooths the edges of every later fill and
/// stroke on the surface.
enum class SmoothingMode {
    None,      ///< Hard, aliased edges.
    AntiAlias  ///< Smoothed edges.
};

/// A drawing surface. Backends (Cairo, GDI+) and test doubles implement it;
/// controls draw only through this interface. Ellipses are those inscribed in
/// the rectangle given; an ellipse whose rectangle has no positive width and
/// height draws nothing. Colours are resolved when each operation runs.
class QUILLON_PLATFORM_EXPORT Graphics {
  public:
    /// Destroys the drawing surface's interface.
    virtual ~Graphics();

    /// How edges of later fills and strokes are drawn; the Cairo backend
    /// starts with None.
    virtual Platform::SmoothingMode SmoothingMode() const = 0;
    /// Sets how edges of later fills and strokes are drawn.
    virtual void SmoothingMode(Platform::SmoothingMode mode) = 0;

    /// Fills \p rect with the colour of \p brush.
    virtual void FillRectangle(const SolidBrush& brush, const Rectangle& rect) = 0;
    /// Fills the ellipse inscribed in \p rect with the colour of \p brush.
    virtual void FillEllipse(const SolidBrush& brush, const Rectangle& rect) = 0;
    /// Strokes the outline of the ellipse inscribed in \p rect with \p pen.
    virtual void DrawEllipse(const Pen& pen, const Rectangle& rect) = 0;
    /// The closed polygon through the points in their order, filled with the
    /// alternate (even-odd) rule.
    virtual void FillPolygon(const SolidBrush& brush, std::span<const Point> points) = 0;
    /// Strokes the line from \p start to \p end with \p pen.
    virtual void DrawLine(const Pen& pen, Point start, Point end) = 0;
};

}  // namespace Quillon::Platform
