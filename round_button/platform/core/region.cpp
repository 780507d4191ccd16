/*
 * Decides whether a pixel belongs to a set of ellipses by testing its centre against each one and
 * flipping the answer on every hit.
 */
#include "Quillon/Platform/region.h"

namespace Quillon::Platform {
namespace {

bool InsideEllipse(const EllipseFigure& e, double x, double y) {
    // Negated comparisons also reject NaN, and run before the divisions below.
    if (!(e.Width > 0) || !(e.Height > 0)) return false;
    const double dx = (x - e.CenterX()) / (e.Width / 2);
    const double dy = (y - e.CenterY()) / (e.Height / 2);
    return dx * dx + dy * dy <= 1.0;
}

}  // namespace

Region::Region(const GraphicsPath& path) : figures_(path.Figures()) {}

bool Region::IsVisible(Point point) const { return IsVisible(point.X, point.Y); }

bool Region::IsVisible(std::int32_t x, std::int32_t y) const {
    const double cx = x + 0.5;
    const double cy = y + 0.5;
    bool inside = false;
    for (const EllipseFigure& figure : figures_) {
        // A pixel inside two ellipses flips twice and ends up outside, which makes rings possible.
        if (InsideEllipse(figure, cx, cy)) inside = !inside;
    }
    return inside;
}

}  // namespace Quillon::Platform
