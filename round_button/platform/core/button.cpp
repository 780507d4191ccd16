#include "Quillon/Platform/button.h"

namespace Quillon::Platform {

ButtonBase::ButtonBase() = default;

void ButtonBase::OnMouseDown(const MouseEventArgs& e) {
    if (e.Button() == MouseButtons::Left) mousePressed_ = true;
    Control::OnMouseDown(e);
}

void ButtonBase::OnMouseUp(const MouseEventArgs& e) {
    if (e.Button() == MouseButtons::Left) mousePressed_ = false;
    Control::OnMouseUp(e);
}

void ButtonBase::OnKeyDown(const KeyEventArgs& e) {
    Control::OnKeyDown(e);
    if (e.KeyCode() == Keys::Space) {
        spacePressed_ = true;
    } else if (e.KeyCode() == Keys::Enter) {
        PerformClick();
    }
}

void ButtonBase::OnKeyUp(const KeyEventArgs& e) {
    Control::OnKeyUp(e);
    if (e.KeyCode() == Keys::Space && spacePressed_) {
        spacePressed_ = false;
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
    Invalidate();
    Control::OnLostFocus(e);
}

void ButtonBase::OnEnabledChanged(const EventArgs& e) {
    mousePressed_ = false;
    spacePressed_ = false;
    Invalidate();
    Control::OnEnabledChanged(e);
}

Button::Button() {
    Size({75, 23});
    SetStyle(ControlStyles::Opaque, true);
}

void Button::OnMouseUp(const MouseEventArgs& e) {
    const bool wasPressed = e.Button() == MouseButtons::Left && MouseIsPressed();
    ButtonBase::OnMouseUp(e);
    if (!wasPressed) return;
    const bool inside = ClientRectangle().Contains(e.Location()) &&
                        (Region() == nullptr || Region()->IsVisible(e.Location()));
    if (inside) PerformClick();
}

}  // namespace Quillon::Platform
