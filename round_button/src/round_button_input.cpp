// Pointer and key state. Each handler stores its state, asks for a repaint
// and tells a change of the pressed look to assistive technology under a
// guard, then hands the notification on to the base button outside it.
#include "OrbKey/round_button.h"
#include "dropped_failure.h"

namespace Quillon {

using Platform::Keys;

void OrbKey::OnMouseEnter(const Platform::EventArgs& /*e*/) {
    // Not handed on: MouseEnter subscribers are never called.
    try {
        MouseState = 1;
        Invalidate();
        NotifyAccessibleState();
    } catch (...) {
        NoteDroppedFailure();
    }
}

void OrbKey::OnMouseLeave(const Platform::EventArgs& /*e*/) {
    // Not handed on: MouseLeave subscribers are never called.
    try {
        MouseState = 0;
        Invalidate();
        NotifyAccessibleState();
    } catch (...) {
        NoteDroppedFailure();
    }
}

void OrbKey::OnMouseDown(const Platform::MouseEventArgs& mevent) {
    try {
        MouseState = 2;
        Invalidate();
        NotifyAccessibleState();
    } catch (...) {
        NoteDroppedFailure();
    }
    Platform::Button::OnMouseDown(mevent);
}

void OrbKey::OnMouseUp(const Platform::MouseEventArgs& mevent) {
    try {
        // Against the whole client area, not the ellipse.
        MouseState = ClientRectangle().Contains(mevent.Location()) ? 1 : 0;
        Invalidate();
        NotifyAccessibleState();
    } catch (...) {
        NoteDroppedFailure();
    }
    Platform::Button::OnMouseUp(mevent);
}

void OrbKey::OnKeyDown(const Platform::KeyEventArgs& kevent) {
    try {
        const Keys code = kevent.KeyCode();
        // Other keys: no state, no repaint, and the base never sees them.
        if (code != Keys::Enter && code != Keys::Space) return;
        KeyState = 1;
        Invalidate();
        NotifyAccessibleState();
    } catch (...) {
        NoteDroppedFailure();
    }
    Platform::Button::OnKeyDown(kevent);
}

void OrbKey::OnKeyUp(const Platform::KeyEventArgs& kevent) {
    try {
        KeyState = 0;
        Invalidate();
        NotifyAccessibleState();
    } catch (...) {
        NoteDroppedFailure();
    }
    Platform::Button::OnKeyUp(kevent);
}

}  // namespace Quillon
