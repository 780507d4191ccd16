#pragma once

/// \file
/// Window regions.

#include <vector>

#include "Quillon/Platform/export.h"
#include "Quillon/Platform/geometry.h"
#include "Quillon/Platform/graphics_path.h"

namespace Quillon::Platform {

/// An area of whole pixels: the interior of a path's figures. A pixel belongs
/// to the region when its centre lies inside the figures by the alternate rule
/// (inside an odd number of them); an ellipse without a positive width and
/// height covers nothing.
class QUILLON_PLATFORM_EXPORT Region {
  public:
    /// An empty region: no pixel belongs to it.
    Region() = default;
    /// The interior of the figures of \p path, copied.
    explicit Region(const GraphicsPath& path);

    /// Whether the pixel at point belongs to the region.
    bool IsVisible(Point point) const;
    /// Whether the pixel at (\p x, \p y) belongs to the region.
    bool IsVisible(std::int32_t x, std::int32_t y) const;

    /// The figures the region was made from.
    const std::vector<EllipseFigure>& Figures() const { return figures_; }

    /// Made from the same figures in the same order.
    friend bool operator==(const Region&, const Region&) = default;

  private:
    std::vector<EllipseFigure> figures_;
};

}  // namespace Quillon::Platform
