#pragma once

#include "Quillon/Platform/control.h"
#include "Quillon/Platform/events.h"
#include "Quillon/Platform/export.h"

namespace Quillon::Platform {

// What a control asks of the window system that shows it. One implementation
// per host: headless (off-screen), X11, Win32. Controls and drawing never see
// more of a host than this.
class QUILLON_PLATFORM_EXPORT ControlHost {
  public:
    virtual ~ControlHost();

    // The control wants a repaint of its whole area.
    virtual void InvalidateRequested(Control& control) = 0;
    // The control is about to take region as its window region; throwing
    // keeps the previous region.
    virtual void RegionChanging(Control& control, const Region& region) = 0;
    // The control's size has changed.
    virtual void BoundsChanged(Control& control) = 0;
    // The control is being disposed or destroyed; the host must forget it.
    virtual void ControlReleased(Control& control) = 0;
};

// How a host reaches a control: attaching, the paint and the input
// notifications, focus. Hosts call these; controls never do.
class QUILLON_PLATFORM_EXPORT ControlDispatch {
  public:
    static void Attach(Control& control, ControlHost& host);
    static void Detach(Control& control);
    static ControlHost* HostOf(const Control& control);

    static void Paint(Control& control, const PaintEventArgs& e);
    static void MouseEnter(Control& control);
    static void MouseLeave(Control& control);
    static void MouseDown(Control& control, const MouseEventArgs& e);
    static void MouseUp(Control& control, const MouseEventArgs& e);
    static void KeyDown(Control& control, Keys keyData);
    static void KeyUp(Control& control, Keys keyData);
    // Gives or takes the input focus; the control's GotFocus or LostFocus
    // notification runs when the state changes.
    static void SetFocused(Control& control, bool focused);
};

}  // namespace Quillon::Platform
