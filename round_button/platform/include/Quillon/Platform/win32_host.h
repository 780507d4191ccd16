#pragma once

#include <memory>
#include <string>

#include "Quillon/Platform/control.h"
#include "Quillon/Platform/control_host.h"
#include "Quillon/Platform/export.h"
#include "Quillon/Platform/geometry.h"

namespace Quillon::Platform {

// A form on Windows: a top-level window that holds controls, each in a child
// window of a window class of its own made from the system BUTTON class. The
// control's window region, repaints, size, focus and enabling go to its
// window; the window's pointer, key, focus and enabling messages come back to
// the control as its notifications, and its paints run the control's paint
// notification on GDI+, double-buffered.
//
// Everything runs on the thread that made the form, which must run a message
// loop (Run, DoEvents or the host's own). An exception that a control's
// handler lets out is caught in the window procedure, never unwinding through
// the system, and rethrown by the next Run or DoEvents on the form.
class QUILLON_PLATFORM_EXPORT Win32Form final : public ControlHost {
  public:
    // A hidden form with a client area of clientSize; title is UTF-8.
    Win32Form(const std::string& title, Size clientSize);
    ~Win32Form() override;
    Win32Form(const Win32Form&) = delete;
    Win32Form& operator=(const Win32Form&) = delete;

    // The control stays owned by the caller; its window is made here, at
    // location in the form's client area.
    void Add(Control& control, Point location = {});
    void Remove(Control& control);

    void Show();
    // Moves the input focus to the control's window.
    void Focus(Control& control);
    // Enables or disables the control's window; the control follows it.
    void Enable(Control& control, bool enabled);

    // The form's window (an HWND), null once it is destroyed.
    void* Handle() const;
    // The control's window (an HWND), null when the control is not on the form.
    void* HandleOf(const Control& control) const;

    // Shows the form and handles messages until its window is destroyed.
    void Run();
    // Handles the messages waiting on this thread, then returns.
    void DoEvents();

    void InvalidateRequested(Control& control) override;
    void RegionChanging(Control& control, const Region& region) override;
    void BoundsChanged(Control& control) override;
    void ControlReleased(Control& control) override;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace Quillon::Platform
