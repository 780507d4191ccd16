#pragma once

#include "Quillon/Platform/control.h"
#include "Quillon/Platform/export.h"

namespace Quillon::Platform {

// A push button's click handling: a press of the left mouse button followed
// by its release inside the button raises Click, so does Enter going down,
// and so does Space going up after it went down.
class QUILLON_PLATFORM_EXPORT ButtonBase : public Control {
  public:
    ButtonBase();

  protected:
    void OnMouseDown(const MouseEventArgs& e) override;
    void OnMouseUp(const MouseEventArgs& e) override;
    void OnKeyDown(const KeyEventArgs& e) override;
    void OnKeyUp(const KeyEventArgs& e) override;
    void OnGotFocus(const EventArgs& e) override;
    void OnLostFocus(const EventArgs& e) override;
    void OnEnabledChanged(const EventArgs& e) override;

    // Whether the left button went down on the control and is still held.
    bool MouseIsPressed() const { return mousePressed_; }
    void ResetMousePressed() { mousePressed_ = false; }

  private:
    bool mousePressed_ = false;
    bool spacePressed_ = false;
};

// The push button: 75 x 23 pixels and opaque when made.
class QUILLON_PLATFORM_EXPORT Button : public ButtonBase {
  public:
    Button();

  protected:
    // Raises MouseUp, then Click when the left button that went down on the
    // control is released over it (inside the client area and the region).
    void OnMouseUp(const MouseEventArgs& e) override;
};

}  // namespace Quillon::Platform
