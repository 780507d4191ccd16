#pragma once

/// \file
/// Outlines made of closed figures.

#include <vector>

#include "Quillon/Platform/export.h"
#include "Quillon/Platform/geometry.h"

namespace Quillon::Platform {

/// A closed ellipse of a path, by its bounding box in real numbers.
struct EllipseFigure {
    double X = 0;       ///< Left edge of the bounding box.
    double Y = 0;       ///< Top edge of the bounding box.
    double Width = 0;   ///< Width of the bounding box.
    double Height = 0;  ///< Height of the bounding box.

    /// Horizontal centre of the ellipse.
    double CenterX() const { return X + Width / 2; }
    /// Vertical centre of the ellipse.
    double CenterY() const { return Y + Height / 2; }

    /// Same bounding box.
    friend bool operator==(const EllipseFigure&, const EllipseFigure&) = default;
};

/// An outline made of closed figures; regions are made from it.
class QUILLON_PLATFORM_EXPORT GraphicsPath {
  public:
    /// Adds one closed ellipse bounded by rect.
    void AddEllipse(const Rectangle& rect);

    /// The figures in the order they were added.
    const std::vector<EllipseFigure>& Figures() const { return figures_; }

  private:
    std::vector<EllipseFigure> figures_;
};

}  // namespace Quillon::Platform
