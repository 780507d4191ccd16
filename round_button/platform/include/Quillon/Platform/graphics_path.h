#pragma once

#include <vector>

#include "Quillon/Platform/export.h"
#include "Quillon/Platform/geometry.h"

namespace Quillon::Platform {

// A closed ellipse of a path, by its bounding box in real numbers.
struct EllipseFigure {
    double X = 0;
    double Y = 0;
    double Width = 0;
    double Height = 0;

    double CenterX() const { return X + Width / 2; }
    double CenterY() const { return Y + Height / 2; }

    friend bool operator==(const EllipseFigure&, const EllipseFigure&) = default;
};

// An outline made of closed figures; regions are made from it.
class QUILLON_PLATFORM_EXPORT GraphicsPath {
  public:
    // Adds one closed ellipse bounded by rect.
    void AddEllipse(const Rectangle& rect);

    const std::vector<EllipseFigure>& Figures() const { return figures_; }

  private:
    std::vector<EllipseFigure> figures_;
};

}  // namespace Quillon::Platform
