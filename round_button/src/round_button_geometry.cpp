// The outline and window region, and the icon geometry of each painting pass.
#include <algorithm>
#include <memory>

#include "OrbKey/round_button.h"
#include "Quillon/Platform/region.h"
#include "dropped_failure.h"
#include "icon_units.h"

namespace Quillon {

using IconUnits::Scale;
using IconUnits::Unit;
using Platform::Point;

// Turns the control's size into the rectangle, outline, region and icon points that the button is
// drawn with. ButtonArea is the common root: a resize goes through it to BaseRect, BaseGp and the
// window region, and each painting pass goes through it again to place the icon, which keeps icon
// and outline aligned. With keepRound_ set, 45 x 30 gives side 30 at (7, 0), as halving the
// difference of 15 drops the remainder.
Platform::Rectangle OrbKey::ButtonArea() const {
    if (!keepRound_) return Platform::Rectangle{0, 0, Width(), Height()};
    const std::int32_t side = std::min(Width(), Height());
    return Platform::Rectangle{(Width() - side) / 2, (Height() - side) / 2, side, side};
}

void OrbKey::CreateNewRegion() {
    try {
        // A zero side leaves the previous rectangle, path and region in place.
        if (Width() == 0 || Height() == 0) return;
        BaseRect = ButtonArea();
        // Three pixels come off every side, so 80 x 50 gives {3, 3, 74, 44}, while 6 x 5 gives
        // width 0 and height -1.
        BaseRect.Inflate(-3, -3);
        // The new path is stored before the ellipse goes in.
        BaseGp = std::make_unique<Platform::GraphicsPath>();
        BaseGp->AddEllipse(BaseRect);
        // This step comes last, so a failure here leaves the new rectangle and path beside the old
        // region.
        Region(Platform::Region(*BaseGp));
    } catch (...) {
        NoteDroppedFailure();
    }
}

void OrbKey::OnResize(const Platform::EventArgs& e) {
    try {
        // Runs before the base call, so Resize subscribers already find the new outline.
        CreateNewRegion();
        Platform::Button::OnResize(e);
    } catch (...) {
        NoteDroppedFailure();
    }
}

void OrbKey::ComputeIconGeometry() {
    // The icon scales with the button's area and lies in it.
    const Platform::Rectangle area = ButtonArea();
    const std::int32_t x0 = area.X;
    const std::int32_t y0 = area.Y;
    const float u = Unit(area.Width, 12.0);
    const float v = Unit(area.Height, 12.0);
    const auto at = [u, v, x0, y0](double kx, double ky) {
        // The offset is added after scaling, so moving the area shifts the points by whole pixels
        // without changing their rounding.
        return Point{x0 + Scale(u, kx), y0 + Scale(v, ky)};
    };

    // Fields of the other icons keep what an earlier pass left; DrawIcon switches on the same
    // number and does not read them.
    switch (inIconNumber) {
        case 0:
            RightArrow = {at(5.0, 3.0), at(5.0, 9.0), at(9.0, 6.0)};
            break;
        case 1:
            LeftArrow = {at(7.0, 3.0), at(7.0, 9.0), at(3.0, 6.0)};
            break;
        case 2:
            Point1Start = at(4.0, 4.0);
            Point1End = at(8.5, 8.5);
            Point2Start = at(8.5, 4.0);
            Point2End = at(4.0, 8.5);
            break;
        case 3:
            Note = {at(4.0, 4.0), at(8.5, 4.0), at(8.5, 8.5), at(4.0, 8.5)};
            Cover = {at(6.0, 4.0), at(7.0, 4.0), at(7.0, 6.0), at(6.0, 6.0)};
            Seal = {at(4.8, 6.5), at(7.7, 6.5), at(7.7, 8.0), at(4.8, 8.0)};
            Cover2 = {at(5.0, 4.0), at(7.0, 4.0), at(7.0, 6.0), at(5.0, 6.0)};
            break;
        case 4:
            Note = {at(3.2, 3.2), at(9.0, 3.2), at(9.0, 9.0), at(3.2, 9.0)};
            Seal = {at(3.6, 3.6), at(8.6, 3.6), at(8.6, 8.6), at(3.6, 8.6)};
            Point1Start = at(4.5, 4.5);
            Point1End = at(8.0, 4.5);
            Point2Start = at(5.5, 5.5);
            Point2End = at(8.0, 5.5);
            Point3Start = at(4.5, 6.7);
            Point3End = at(8.0, 6.7);
            Point4Start = at(4.5, 7.9);
            Point4End = at(8.0, 7.9);
            break;
        case 5: {
            // Tenths of the size, for the i alone.
            const float tenthX = Unit(area.Width, 10.0);
            const float tenthY = Unit(area.Height, 10.0);
            const auto tenths = [tenthX, tenthY, x0, y0](double kx, double ky) {
                return Point{x0 + Scale(tenthX, kx), y0 + Scale(tenthY, ky)};
            };
            Point2Start = tenths(5.1, 4.5);
            Point2End = tenths(5.1, 8.0);
            const std::int32_t w = IconUnits::Truncate(flXIconWidth);
            const Point dot = tenths(4.2, 2.0);
            rctCircle = Platform::Rectangle{dot.X, dot.Y, w, w};
            break;
        }
        default:
            break;
    }
}

}  // namespace Quillon
