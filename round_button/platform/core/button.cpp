/*
 * Turns mouse and key input into a pressed state and clicks. The mouse and Space each have their
 * own flag, and either one makes the button report itself as pressed. Space clicks when released,
 * Enter when it goes down, and the left mouse button when Button sees it released inside the
 * shape. Each route ends in PerformClick, which does nothing on a disabled control.
 */
#include "Quillon/Platform/button.h"

namespace Quillon::Platform {

ButtonBase::ButtonBase() = default;

void ButtonBase::OnMouseDown(const MouseEventArgs& e) {
    if (e.Button() == MouseButtons::Left) {
        mousePressed_ = true;
        NotifyAccessibleState();
    }
    Control::OnMouseDown(e);
}

void ButtonBase::OnMouseUp(const MouseEventArgs& e) {
    if (e.Button() == MouseButtons::Left) {
        mousePressed_ = false;
        NotifyAccessibleState();
    }
    Control::OnMouseUp(e);
}

void ButtonBase::OnKeyDown(const KeyEventArgs& e) {
    Control::OnKeyDown(e);
    if (e.KeyCode() == Keys::Space) {
        spacePressed_ = true;
        NotifyAccessibleState();
    } else if (e.KeyCode() == Keys::Enter) {
        PerformClick();
    }
}

void ButtonBase::OnKeyUp(const KeyEventArgs& e) {
    Control::OnKeyUp(e);
    // A release counts only if the press was seen here and not cancelled since by a loss of focus
    // or a change of Enabled.
    if (e.KeyCode() == Keys::Space && spacePressed_) {
        // Cleared and told before the click, so click handlers find the button released.
        spacePressed_ = false;
        NotifyAccessibleState();
        PerformClick();
    }
}

void ButtonBase::OnGotFocus(const EventArgs& e) {
    Invalidate();
    Control::OnGotFocus(e);
}

void ButtonBase::OnLostFocus(const EventArgs& e) {
    // A Space that went down while focused no longer clicks.
    spacePressed_ = false;
    NotifyAccessibleState();
    Invalidate();
    Control::OnLostFocus(e);
}

void ButtonBase::OnEnabledChanged(const EventArgs& e) {
    // A press under way is dropped, so letting go after the change does not click.
    mousePressed_ = false;
    spacePressed_ = false;
    NotifyAccessibleState();
    Invalidate();
    Control::OnEnabledChanged(e);
}

bool ButtonBase::DoDefaultAction() {
    // What Space does: a click, nothing when disabled.
    if (!Enabled()) return false;
    PerformClick();
    return true;
}

void ButtonBase::DescribeAccessible(AccessibleInfo& info) const {
    Control::DescribeAccessible(info);
    info.Role = AccessibleRole::PushButton;
    info.DefaultAction = "Press";
    if (mousePressed_ || spacePressed_) info.State = info.State | AccessibleStates::Pressed;
}

Button::Button() {
    Size({75, 23});
    SetStyle(ControlStyles::Opaque, true);
}

void Button::OnMouseUp(const MouseEventArgs& e) {
    // Must be read first, because ButtonBase::OnMouseUp clears the flag.
    const bool wasPressed = e.Button() == MouseButtons::Left && MouseIsPressed();
    ButtonBase::OnMouseUp(e);
    if (!wasPressed) return;
    // A press that is dragged off and released in a corner, inside the rectangle but outside the
    // region, does not click.
    const bool inside = ClientRectangle().Contains(e.Location()) &&
                        (Region() == nullptr || Region()->IsVisible(e.Location()));
    if (inside) PerformClick();
}

}  // namespace Quillon::Platform
