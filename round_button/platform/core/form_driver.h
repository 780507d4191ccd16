#pragma once

// What a host does under the form: native windows, events in, pixels out.
// The host-independent part (form_core.h) calls these; each host implements
// them once (headless, X11, Win32).

#include "Quillon/Platform/accessibility.h"
#include "Quillon/Platform/form.h"
#include "Quillon/Platform/region.h"
#include "core/region_spans.h"

namespace Quillon::Platform {

struct FormSlot;

class FormDriver {
  public:
    virtual ~FormDriver();

    // Makes the native window of a control just added, at its location, of
    // its size, with its region and enabled state; sets slot.window. Throws
    // when the window cannot be made (the control then stays off the form).
    virtual void AddWindow(FormSlot& slot) = 0;
    // Frees the control's window; nothing of it reaches the form afterwards.
    virtual void RemoveWindow(FormSlot& slot) = 0;
    // The control's size has changed: the window follows it.
    virtual void ResizeWindow(FormSlot& slot) = 0;
    // Makes region (null: the whole control) the window's region, spans its
    // pixels for the control's size. Throwing keeps the previous region.
    virtual void ShapeWindow(FormSlot& slot, const Region* region, const RegionSpans* spans) = 0;
    // Asks the window system for a paint of the control; returns whether one
    // will come (the form then waits for it instead of asking again).
    virtual bool SchedulePaint(FormSlot& slot) = 0;
    // The control was enabled or disabled.
    virtual void EnableWindow(FormSlot& slot) = 0;

    // Whether each control's window takes the keyboard focus of its own
    // (Win32) rather than the form's window holding it for all (X11).
    virtual bool KeyboardPerControl() const = 0;
    // Gives the keyboard focus to the control's window; only called when
    // KeyboardPerControl(). The driver reports what the system did.
    virtual void TakeKeyboard(FormSlot& slot) = 0;
    // Keeps the pointer for the control until PointerReleased (slot) or
    // lets it go (null).
    virtual void CapturePointer(FormSlot* slot) = 0;

    // Shows the form's window.
    virtual void Show() = 0;
    // Destroys the native windows; the slots' windows are 0 afterwards.
    virtual void Close() = 0;
    // The form's colour has changed.
    virtual void BackColorChanged() = 0;

    // Handles every native event that has arrived by now and returns how
    // many there were. May throw (a lost connection, a handler's error).
    virtual int DoEvents() = 0;
    // Handles events until the form is closed, or until no event can come.
    virtual void Run() = 0;

    // The form's own native window, 0 when it has none.
    virtual NativeHandle Handle() const = 0;

    // Tells the system's assistive technology of a change of the control;
    // a host without a way to tell it does nothing, as this base does.
    virtual void AccessibleChanged(FormSlot& slot, AccessibleEvents what);
};

}  // namespace Quillon::Platform
