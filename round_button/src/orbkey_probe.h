/*
 * Lets a test set the states of a button, paint it into a graphics of its own and compare the
 * geometry that comes out. The using declarations re-export members of the same object, so a value
 * written through the probe is the one the next Paint call works with.
 */
#pragma once

// A test view of OrbKey: its protected state and notifications made public.

#include "OrbKey/round_button.h"
#include "Quillon/Platform/control_host.h"
#include "Quillon/Platform/graphics.h"
#include "Quillon/Platform/graphics_path.h"
#include "Quillon/Platform/region.h"

namespace Quillon::Testing {

class ProbeKey : public OrbKey {
  public:
    using OrbKey::BaseGp;
    using OrbKey::BaseRect;
    using OrbKey::blDrawFocuse;
    using OrbKey::Cover;
    using OrbKey::Cover2;
    using OrbKey::KeyState;
    using OrbKey::LeftArrow;
    using OrbKey::MouseState;
    using OrbKey::Note;
    using OrbKey::OutsideCircleRect;
    using OrbKey::Peke5End;
    using OrbKey::Peke5Start;
    using OrbKey::Point1End;
    using OrbKey::Point1Start;
    using OrbKey::Point2End;
    using OrbKey::Point2Start;
    using OrbKey::Point3End;
    using OrbKey::Point3Start;
    using OrbKey::Point4End;
    using OrbKey::Point4Start;
    using OrbKey::rctCircle;
    using OrbKey::RightArrow;
    using OrbKey::Seal;

    using OrbKey::corAntiAliasColor;
    using OrbKey::flXIconWidth;
    using OrbKey::inIconNumber;

    // Calls the paint handler directly, with the whole client rectangle as the area to paint.
    void Paint(Platform::Graphics& graphics) {
        OnPaint(Platform::PaintEventArgs(graphics, ClientRectangle()));
    }
    // Sets the focus through the control dispatch, so no form is needed.
    void Focus(bool focused) { Platform::ControlDispatch::SetFocused(*this, focused); }
};

// The window region of the ellipse in rect, as a control makes it.
inline Platform::Region EllipseRegion(Platform::Rectangle rect) {
    // The path holds the ellipse alone, so the corners of rect fall outside the region.
    Platform::GraphicsPath path;
    path.AddEllipse(rect);
    return Platform::Region(path);
}

}  // namespace Quillon::Testing
