#pragma once

// The MSAA face of a control's window: an IAccessible of the control's own,
// answered for WM_GETOBJECT with OBJID_CLIENT, and the changes told to
// WinEvent hooks. UI Automation reads it through its MSAA proxy.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

#include "Quillon/Platform/accessibility.h"
#include "Quillon/Platform/control.h"

namespace Quillon::Platform {

class Win32AccessibleObject;

// IID_IAccessible, {618736E0-3C3D-11CF-810C-00AA00389B71}. The symbol of
// mingw-w64's import library of oleacc resolves to a thunk's bytes, not to
// the GUID.
inline constexpr GUID kIidAccessible = {
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// The accessible object of one control's window: made on the first request
// and let go when the control leaves the window or the window goes. A
// client may hold the object longer; its calls then fail with
// RPC_E_DISCONNECTED.
class Win32Accessible {
  public:
    Win32Accessible() = default;
    // Disconnects the object.
    ~Win32Accessible();
    Win32Accessible(const Win32Accessible&) = delete;
    Win32Accessible& operator=(const Win32Accessible&) = delete;

    // Answers WM_GETOBJECT of hwnd, the window of control, for OBJID_CLIENT
    // and sets result; false for the other objects and when the object
    // cannot be handed out, which the window's default handling (the
    // system's proxies) then answers.
    bool Answer(HWND hwnd, Control& control, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // The control leaves the window or the window goes: nothing of the
    // object reaches either from here, and no new object is handed out.
    void Disconnect();

  private:
    Win32AccessibleObject* object_ = nullptr;
    bool disconnected_ = false;
};

// Tells WinEvent hooks of a change of the control in hwnd. The focus coming
// to the window is told by the system itself, as for every window that
// takes it: it is not told twice.
void NotifyAccessibleChange(HWND hwnd, AccessibleEvents what);

// A window text as a push button shows it: "&Save" is "Save", "&&" one "&".
std::wstring WithoutMnemonic(const std::wstring& text);
// The mnemonic key of such a text, upper case ('S' for "&Save"); 0 for none.
wchar_t MnemonicOf(const std::wstring& text);

}  // namespace Quillon::Platform
