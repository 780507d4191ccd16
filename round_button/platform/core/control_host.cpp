/*
 * Carries a host's calls into a control: Attach ties the two together, and the other
 * ControlDispatch calls turn native input, focus and painting into the control's On handlers.
 * Where a call also changes the hot or focused flag, the flag is set before any notification, so a
 * handler that reads the control sees the new state.
 */
#include "Quillon/Platform/control_host.h"

namespace Quillon::Platform {

ControlHost::~ControlHost() = default;

void ControlHost::AccessibleChanged(Control&, AccessibleEvents) {}

void ControlDispatch::Attach(Control& control, ControlHost& host) {
    // The old host drops the control first, so that no two hosts hold it. Attaching again to the
    // same host skips this and releases nothing.
    if (control.host_ != nullptr && control.host_ != &host) control.host_->ControlReleased(control);
    control.host_ = &host;
    control.RememberAccessible();
}

void ControlDispatch::Detach(Control& control) {
    control.host_ = nullptr;
    // Cleared without a MouseLeave; the focus flag is not touched here.
    control.hot_ = false;
}

ControlHost* ControlDispatch::HostOf(const Control& control) { return control.host_; }

void ControlDispatch::Paint(Control& control, const PaintEventArgs& e) { control.OnPaint(e); }

void ControlDispatch::MouseEnter(Control& control) {
    control.hot_ = true;
    control.NotifyAccessibleState();
    control.OnMouseEnter(EventArgs{});
}

void ControlDispatch::MouseLeave(Control& control) {
    control.hot_ = false;
    control.NotifyAccessibleState();
    control.OnMouseLeave(EventArgs{});
}

void ControlDispatch::MouseDown(Control& control, const MouseEventArgs& e) {
    control.OnMouseDown(e);
}

void ControlDispatch::MouseUp(Control& control, const MouseEventArgs& e) { control.OnMouseUp(e); }

void ControlDispatch::KeyDown(Control& control, Keys keyData) {
    control.OnKeyDown(KeyEventArgs(keyData));
}

void ControlDispatch::KeyUp(Control& control, Keys keyData) {
    control.OnKeyUp(KeyEventArgs(keyData));
}

void ControlDispatch::SetFocused(Control& control, bool focused) {
    // A repeated report ends here, so the handlers run once per real change.
    if (control.focused_ == focused) return;
    control.focused_ = focused;
    if (focused) {
        control.TellAccessible(AccessibleEvents::Focus);
        control.OnGotFocus(EventArgs{});
    } else {
        control.OnLostFocus(EventArgs{});
    }
}

}  // namespace Quillon::Platform
