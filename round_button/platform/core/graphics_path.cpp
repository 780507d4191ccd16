/*
 * Records ellipses as bounding boxes in doubles; sizes of zero or below are stored unchecked.
 */
#include "Quillon/Platform/graphics_path.h"

namespace Quillon::Platform {

void GraphicsPath::AddEllipse(const Rectangle& rect) {
    figures_.push_back({static_cast<double>(rect.X), static_cast<double>(rect.Y),
                        static_cast<double>(rect.Width), static_cast<double>(rect.Height)});
}

}  // namespace Quillon::Platform
