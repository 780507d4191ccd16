#pragma once

/// \file
/// The push button of the platform layer.

#include "Quillon/Platform/control.h"
#include "Quillon/Platform/export.h"

namespace Quillon::Platform {

/// A push button's click handling: a press of the left mouse button followed
/// by its release inside the button raises Click, so does Enter going down,
/// and so does Space going up after it went down.
///
/// To assistive technology it is a push button, Pressed while the left
/// mouse button or Space that went down on it is held, whose default action
/// "Press" clicks it as Space does.
class QUILLON_PLATFORM_EXPORT ButtonBase : public Control {
  public:
    /// A button with nothing pressed.
    ButtonBase();

    /// Clicks the button when it is enabled and returns whether it did.
    bool DoDefaultAction() override;

  protected:
    /// Notes a press of the left button, then raises MouseDown.
    void OnMouseDown(const MouseEventArgs& e) override;
    /// Forgets the press of the left button, then raises MouseUp.
    void OnMouseUp(const MouseEventArgs& e) override;
    /// Raises KeyDown; then Enter clicks and Space is noted.
    void OnKeyDown(const KeyEventArgs& e) override;
    /// Raises KeyUp; then Space clicks if it went down while focused.
    void OnKeyUp(const KeyEventArgs& e) override;
    /// Requests a repaint, then raises GotFocus.
    void OnGotFocus(const EventArgs& e) override;
    /// Forgets a held Space, requests a repaint, then raises LostFocus.
    void OnLostFocus(const EventArgs& e) override;
    /// Forgets held buttons and keys, requests a repaint, then raises
    /// EnabledChanged.
    void OnEnabledChanged(const EventArgs& e) override;

    /// Whether the left button went down on the control and is still held.
    bool MouseIsPressed() const { return mousePressed_; }

    /// Role PushButton, default action "Press", Pressed while the left mouse
    /// button or Space is held on the button.
    void DescribeAccessible(AccessibleInfo& info) const override;

  private:
    bool mousePressed_ = false;
    bool spacePressed_ = false;
};

/// The push button: 75 x 23 pixels and opaque when made.
class QUILLON_PLATFORM_EXPORT Button : public ButtonBase {
  public:
    /// A 75 x 23 pixel opaque button.
    Button();

  protected:
    /// Raises MouseUp, then Click when the left button that went down on the
    /// control is released over it (inside the client area and the region).
    void OnMouseUp(const MouseEventArgs& e) override;
};

}  // namespace Quillon::Platform
