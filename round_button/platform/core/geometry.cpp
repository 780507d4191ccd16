/*
 * Grows rectangles about their centre and tests points against half-open edges, in plain integer
 * arithmetic.
 */
#include "Quillon/Platform/geometry.h"

namespace Quillon::Platform {

void Rectangle::Inflate(std::int32_t width, std::int32_t height) {
    X -= width;
    Y -= height;
    // Twice the margin, since both sides move: {3, 3, 44, 44} by -2 gives {5, 5, 40, 40}.
    Width += 2 * width;
    Height += 2 * height;
}

bool Rectangle::Contains(Platform::Point point) const { return Contains(point.X, point.Y); }

bool Rectangle::Contains(std::int32_t x, std::int32_t y) const {
    return x >= X && x < Right() && y >= Y && y < Bottom();
}

}  // namespace Quillon::Platform
