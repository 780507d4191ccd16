#pragma once

// A control's window on Windows, for any form core: the Win32 form's
// controls and the round button's own window class share it. Messages of the
// window become calls of the form; its paints show the form's frames.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "core/form_core.h"
#include "hosts/win32/win32_accessible.h"

namespace Quillon::Platform {

// What a control's window knows of the form that holds the control.
struct Win32ControlLink {
    FormCore* core = nullptr;
    Control* control = nullptr;
    bool tracking = false;  // a leave notification is asked for
    // The control's IAccessible, disconnected when the link goes.
    Win32Accessible accessible;
};

// The module (DLL or program) that holds this code.
HINSTANCE ModuleInstance();

// Turns a message of a control's window into calls of its form and sets
// result; false for the messages left to the window's default handling.
// WM_GETOBJECT gets the control's IAccessible, and BM_CLICK (which the
// IAccessible's default action posts) the control's default action.
// Exceptions of the control's handlers pass on.
bool HandleControlMessage(Win32ControlLink& link, HWND hwnd, UINT message, WPARAM wParam,
                          LPARAM lParam, LRESULT& result);

// The pointer messages of a window of the form whose client area lies at
// offset in the form's; false for the others.
bool HandlePointerMessage(FormCore& core, Point offset, HWND hwnd, bool& tracking, UINT message,
                          LPARAM lParam);

// Makes region (null: none) the window region of hwnd. Throws
// std::runtime_error, keeping the previous region, when the system refuses it.
void ApplyWindowRegion(HWND hwnd, const Region* region);

// The key and focus messages of a window of the form: owner is the control
// whose window it is, null for the form's own; false for the others.
bool HandleKeyboardMessage(FormCore& core, Control* owner, UINT message, WPARAM wParam);

// The key with the modifiers held at the time of the message.
Keys KeyDataOf(WPARAM virtualKey);

// The answer to WM_GETDLGCODE of a button: a dialog's message handling
// hands it Enter and Space, and Tab moves the focus past it.
LRESULT ButtonDialogCode(LPARAM message);

}  // namespace Quillon::Platform
