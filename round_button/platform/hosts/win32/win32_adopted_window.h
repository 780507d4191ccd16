#pragma once

// A control in a window that another program made: a window class of the
// control's own, created with CreateWindowExW by any Win32 program. The
// window is the control's; the form around it has none. The program's
// message loop and dialog handling drive it (IsDialogMessage gives it Tab,
// Enter and Space); its messages go through Handle.

#include <optional>

#include "core/form_core.h"
#include "hosts/win32/win32_control_window.h"

namespace Quillon::Platform {

class Win32AdoptedWindow {
  public:
    // Puts control, sized to the window's client area and enabled as the
    // window is, into hwnd. Throws when the window system refuses.
    Win32AdoptedWindow(HWND hwnd, Control& control);
    ~Win32AdoptedWindow();
    Win32AdoptedWindow(const Win32AdoptedWindow&) = delete;
    Win32AdoptedWindow& operator=(const Win32AdoptedWindow&) = delete;

    // Handles a message of the window and sets result; false for the
    // messages left to the window's default handling. Exceptions of the
    // control's handlers pass on.
    bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    // The colour behind the control, which its anti-aliased edge blends
    // into: the program's own, or with none the parent's (WM_CTLCOLORBTN).
    void Background(std::optional<Color> colour);
    // The colour behind the control as the next paint takes it.
    Color Background() const;
    // While on (a high-contrast scheme) the parent's colour is taken even
    // where the program set one.
    void SchemeOnly(bool on) { schemeOnly_ = on; }

  private:
    Color ParentBackground() const;
    void TakeParentBackground();

    HWND hwnd_;
    FormCore core_;
    Win32ControlLink link_;
    // The focus left the window for none (disabling it does that).
    bool focusLostToNone_ = false;
    std::optional<Color> ownBackground_;
    bool schemeOnly_ = false;
};

}  // namespace Quillon::Platform
