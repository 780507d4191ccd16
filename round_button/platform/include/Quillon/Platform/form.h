#pragma once

/// \file
/// The form: controls in a window of a host, with the same operations on
/// every host.

#include <cstdint>
#include <functional>
#include <memory>

#include "Quillon/Platform/color.h"
#include "Quillon/Platform/control.h"
#include "Quillon/Platform/events.h"
#include "Quillon/Platform/export.h"
#include "Quillon/Platform/geometry.h"

namespace Quillon::Platform {

class FormCore;

/// A native window: an HWND on Windows, an X window id on X11, 0 where there
/// is none (the headless host).
using NativeHandle = std::uintptr_t;

/// A window that holds controls, the same on every host (HeadlessForm,
/// X11Form, Win32Form); a host only makes the native windows and turns native
/// events into the notifications below. Everything runs on the thread that
/// made the form. Controls stay owned by the caller; a control on the form
/// must leave it (Remove, Dispose) or outlive it, and the form lets go of
/// every control still on it when it goes, without notifying them.
///
/// Pointer: a control takes pointer input only inside its window region (the
/// whole control without one) and only while enabled; controls added later
/// lie above those added earlier. The control under the pointer gets its
/// pointer-enter notification, the one the pointer left its pointer-leave. A
/// press gives the control the focus and the press; while a button is held
/// only that control is tracked, and the release goes to it in its client
/// coordinates, negative above or left of it. After a release the control
/// gets a pointer-leave when the pointer is not over its region, so a release
/// outside its ellipse does not leave it looking hovered.
///
/// Keys go to the focused control while the form has the keyboard and the
/// control is enabled, as key codes with Shift, Control and Alt flags. Tab
/// and Shift+Tab move the focus along the enabled controls in the order they
/// were added, round the end. A control is Focused while it is the form's
/// focused control and the form has the keyboard; disabling it moves the
/// focus to the next enabled control.
///
/// Painting: repaint requests made before the next paint lead to one paint.
/// Unless a control is opaque, its background is painted first: its
/// BackColor inside its window region, and the form's colour on the region's
/// edge pixels, so that anti-aliased edges blend into the form. Outside the
/// region the form shows.
class QUILLON_PLATFORM_EXPORT Form {
  public:
    /// Lets go of the controls (they live on) and frees the native windows.
    virtual ~Form();
    /// Forms are not copied: controls refer to their host.
    Form(const Form&) = delete;
    /// Forms are not copied: controls refer to their host.
    Form& operator=(const Form&) = delete;

    /// Puts \p control on the form with its top left corner at \p location
    /// in the form's client area; it is shown with the form and needs a
    /// paint. A control already on the form stays where it is; one on another
    /// form leaves that one first. Raises std::logic_error once the form is
    /// closed, and std::runtime_error when the host cannot make the control's
    /// window (the control is then not on the form).
    void Add(Control& control, Point location = {});
    /// Takes \p control off the form and frees its window; it loses the
    /// focus and gets no more notifications from the form. A control not on
    /// the form is left alone.
    void Remove(Control& control);

    /// Shows the form's window; the first enabled control takes the focus
    /// unless one has it. Does nothing once the form is closed.
    void Show();
    /// Makes \p control the focused control when it is enabled (a disabled
    /// one leaves the focus where it is). Raises std::invalid_argument when
    /// the control is not on the form.
    void Focus(Control& control);
    /// Enables or disables \p control, as control.Enabled(\p enabled) does.
    /// Raises std::invalid_argument when the control is not on the form.
    void Enable(Control& control, bool enabled);
    /// The focused control, whether or not the form has the keyboard; null
    /// when there is none.
    Control* FocusedControl() const;

    /// Closes the form: its windows go, Run returns. The controls stay on it,
    /// without windows, until they are removed.
    void Close();
    /// Whether the form was closed: by Close, by the user or the system, or
    /// by a lost connection to the window system.
    bool IsClosed() const;
    /// Shows the form and handles events until it is closed, or until no
    /// event can come (the headless host, which then paints what is pending
    /// and returns). Raises what a control's handler let out, and the host's
    /// error when the window system is lost.
    void Run();
    /// Handles the events that have arrived by now, without waiting, and
    /// returns how many there were; the headless host runs the pending
    /// paints. Raises as Run does.
    int DoEvents();

    /// The form's native window, 0 when it has none or it is closed.
    NativeHandle Handle() const;
    /// The native window of \p control, 0 when it has none. Raises
    /// std::invalid_argument when the control is not on the form.
    NativeHandle HandleOf(const Control& control) const;
    /// How many paint passes \p control had on this form. Raises
    /// std::invalid_argument when the control is not on the form.
    int PaintCount(const Control& control) const;

    /// The form's colour, behind and around the controls; the system colour
    /// Control at first.
    Color BackColor() const;
    /// Sets the form's colour and repaints the controls, whose edges blend
    /// into it.
    void BackColor(Color NewColor);

    /// The handler that sees every key that goes down while the form has the
    /// keyboard, before Tab and the focused control; empty at first.
    const std::function<bool(Keys keyData)>& KeyPreview() const;
    /// Sets the key preview; \p NewPreview returning true keeps the key from
    /// the form and the control.
    void KeyPreview(std::function<bool(Keys keyData)> NewPreview);

  protected:
    /// A form over \p core, which holds its host's driver.
    explicit Form(std::unique_ptr<FormCore> core);
    /// The host-independent part, for the host's own operations.
    FormCore& Core() const { return *core_; }

  private:
    std::unique_ptr<FormCore> core_;
};

}  // namespace Quillon::Platform
