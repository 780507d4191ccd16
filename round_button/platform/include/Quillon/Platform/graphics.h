#pragma once

#include <span>

#include "Quillon/Platform/export.h"
#include "Quillon/Platform/geometry.h"
#include "Quillon/Platform/pen.h"

namespace Quillon::Platform {

// None draws hard edges; AntiAlias smooths the edges of every later fill and
// stroke on the surface.
enum class SmoothingMode { None, AntiAlias };

// A drawing surface. Backends (Cairo, GDI+) and test doubles implement it;
// controls draw only through this interface. Ellipses are those inscribed in
// the rectangle given; an ellipse whose rectangle has no positive width and
// height draws nothing. Colours are resolved when each operation runs.
class QUILLON_PLATFORM_EXPORT Graphics {
  public:
    virtual ~Graphics();

    virtual Platform::SmoothingMode SmoothingMode() const = 0;
    virtual void SmoothingMode(Platform::SmoothingMode mode) = 0;

    virtual void FillRectangle(const SolidBrush& brush, const Rectangle& rect) = 0;
    virtual void FillEllipse(const SolidBrush& brush, const Rectangle& rect) = 0;
    virtual void DrawEllipse(const Pen& pen, const Rectangle& rect) = 0;
    // The closed polygon through the points in their order, filled with the
    // alternate (even-odd) rule.
    virtual void FillPolygon(const SolidBrush& brush, std::span<const Point> points) = 0;
    virtual void DrawLine(const Pen& pen, Point start, Point end) = 0;
};

}  // namespace Quillon::Platform
