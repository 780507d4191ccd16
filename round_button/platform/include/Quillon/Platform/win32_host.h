#pragma once

/// \file
/// The Win32 host: a form of controls in a window of Windows (installed on
/// Windows only).

#include <memory>
#include <string>

#include "Quillon/Platform/control.h"
#include "Quillon/Platform/control_host.h"
#include "Quillon/Platform/export.h"
#include "Quillon/Platform/geometry.h"

namespace Quillon::Platform {

/// A form on Windows: a top-level window that holds controls, each in a child
/// window of a window class of its own made from the system BUTTON class. The
/// control's window region, repaints, size, focus and enabling go to its
/// window; the window's pointer, key, focus and enabling messages come back to
/// the control as its notifications, and its paints run the control's paint
/// notification on GDI+, double-buffered.
///
/// Everything runs on the thread that made the form, which must run a message
/// loop (Run, DoEvents or the host's own). An exception that a control's
/// handler lets out is caught in the window procedure, never unwinding through
/// the system, and rethrown by the next Run or DoEvents on the form.
class QUILLON_PLATFORM_EXPORT Win32Form final : public ControlHost {
  public:
    /// A hidden form with a client area of \p clientSize and the UTF-8 title
    /// \p title. Raises std::runtime_error when the window cannot be made.
    Win32Form(const std::string& title, Size clientSize);
    /// Detaches every control still on the form (the controls live on) and
    /// destroys the windows.
    ~Win32Form() override;
    /// Forms are not copied: controls refer to their host.
    Win32Form(const Win32Form&) = delete;
    /// Forms are not copied: controls refer to their host.
    Win32Form& operator=(const Win32Form&) = delete;

    /// Puts \p control on the form. The control stays owned by the caller;
    /// its window is made here, at \p location in the form's client area. A
    /// control already on the form stays where it is. Raises std::logic_error
    /// once the form's window is destroyed, std::runtime_error when the
    /// control's window cannot be made (the control is then not on the form).
    void Add(Control& control, Point location = {});
    /// Takes \p control off the form and destroys its window; a control not
    /// on the form is left alone.
    void Remove(Control& control);

    /// Shows the form's window; does nothing once it is destroyed.
    void Show();
    /// Moves the input focus to the window of \p control; raises
    /// std::invalid_argument when the control is not on the form.
    void Focus(Control& control);
    /// Enables or disables the window of \p control; the control follows it.
    /// Raises std::invalid_argument when the control is not on the form.
    void Enable(Control& control, bool enabled);

    /// The form's window (an HWND), null once it is destroyed.
    void* Handle() const;
    /// The control's window (an HWND), null when the control is not on the form.
    void* HandleOf(const Control& control) const;

    /// Shows the form and handles messages until its window is destroyed.
    /// Rethrows an exception that a control's handler let out.
    void Run();
    /// Handles the messages waiting on this thread, then returns. Rethrows an
    /// exception that a control's handler let out.
    void DoEvents();

    /// Invalidates the control's window; the system coalesces the repaints.
    void InvalidateRequested(Control& control) override;
    /// Makes \p region the window region of the control's window; raises
    /// std::runtime_error, keeping the previous region, when it cannot.
    void RegionChanging(Control& control, const Region& region) override;
    /// Resizes the control's window.
    void BoundsChanged(Control& control) override;
    /// Takes the control off the form and destroys its window.
    void ControlReleased(Control& control) override;

    /// The form's state; public only for the window procedure.
    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace Quillon::Platform
