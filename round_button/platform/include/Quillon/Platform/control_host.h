#pragma once

/// \file
/// The seam between controls and the window system that shows them.

#include "Quillon/Platform/accessibility.h"
#include "Quillon/Platform/control.h"
#include "Quillon/Platform/events.h"
#include "Quillon/Platform/export.h"

namespace Quillon::Platform {

/// What a control asks of the form that shows it (form.h implements it once
/// for every host; tests have doubles of their own). Controls and drawing
/// never see more of a host than this.
class QUILLON_PLATFORM_EXPORT ControlHost {
  public:
    /// Destroys the host; it does not dispose the controls it shows.
    virtual ~ControlHost();

    /// The control wants a repaint of its whole area.
    virtual void InvalidateRequested(Control& control) = 0;
    /// The control is about to take region as its window region; throwing
    /// keeps the previous region.
    virtual void RegionChanging(Control& control, const Region& region) = 0;
    /// The control's size has changed.
    virtual void BoundsChanged(Control& control) = 0;
    /// The control is being disposed or destroyed; the host must forget it.
    virtual void ControlReleased(Control& control) = 0;
    /// Assistive technology should hear of \p what of the control. A host
    /// without a way to tell it does nothing, as this base does.
    virtual void AccessibleChanged(Control& control, AccessibleEvents what);
};

/// How a host reaches a control: attaching, the paint and the input
/// notifications, focus. Hosts call these; controls never do.
class QUILLON_PLATFORM_EXPORT ControlDispatch {
  public:
    /// Makes \p host the host of \p control; a different host it had is
    /// told to forget it first.
    static void Attach(Control& control, ControlHost& host);
    /// The control has no host any more, and no pointer over it; the host is
    /// not told.
    static void Detach(Control& control);
    /// The host of \p control, or null.
    static ControlHost* HostOf(const Control& control);

    /// Runs the control's paint notification with \p e.
    static void Paint(Control& control, const PaintEventArgs& e);
    /// Runs the control's pointer-enter notification; the control is
    /// HotTracked from here.
    static void MouseEnter(Control& control);
    /// Runs the control's pointer-leave notification; the control is not
    /// HotTracked from here.
    static void MouseLeave(Control& control);
    /// Runs the control's mouse-down notification with \p e.
    static void MouseDown(Control& control, const MouseEventArgs& e);
    /// Runs the control's mouse-up notification with \p e.
    static void MouseUp(Control& control, const MouseEventArgs& e);
    /// Runs the control's key-down notification for \p keyData.
    static void KeyDown(Control& control, Keys keyData);
    /// Runs the control's key-up notification for \p keyData.
    static void KeyUp(Control& control, Keys keyData);
    /// Gives or takes the input focus; the control's GotFocus or LostFocus
    /// notification runs when the state changes, after the host is told of
    /// the focus coming.
    static void SetFocused(Control& control, bool focused);
};

}  // namespace Quillon::Platform
