#pragma once

/// \file
/// The X11 host: a form of controls in a real window of an X server.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "Quillon/Platform/color.h"
#include "Quillon/Platform/control.h"
#include "Quillon/Platform/control_host.h"
#include "Quillon/Platform/events.h"
#include "Quillon/Platform/export.h"
#include "Quillon/Platform/geometry.h"

namespace Quillon::Platform {

/// A failure of the X11 host: the display cannot be opened or lacks what the
/// host needs, or the connection to it was lost. The message names the display.
class QUILLON_PLATFORM_EXPORT X11Error : public std::runtime_error {
  public:
    /// An error whose message, returned by `what()`, is the argument.
    using std::runtime_error::runtime_error;
};

/// A form in a real window of an X server: a top-level window whose background
/// is the form's colour, and one child window per control at its location on
/// the form. Everything runs on the thread that made the form.
///
/// Painting: repaint requests of a control coalesce into one expose of its
/// window; the paint runs into an off-screen buffer that is then copied to the
/// window whole. Unless the control is opaque its background is painted first:
/// the control's colour inside its window region, and the form's colour on the
/// region's edge pixels, so that anti-aliased edges blend into the form. The
/// window region is the window's bounding and input shape: outside it the
/// form's pixels show and the form takes the pointer.
///
/// Input: pointer crossings, presses and releases of the left, middle and right
/// buttons reach enabled controls, a release always the control that took the
/// press, in its client coordinates. A press gives the control the focus. Keys
/// go to the focused control when enabled, as key codes with Shift, Control
/// and Alt flags; Tab and Shift+Tab move the focus along the enabled controls
/// in the order they were added. A control is Focused while it is the form's
/// focused control and the form's window has the keyboard focus.
class QUILLON_PLATFORM_EXPORT X11Form final : public ControlHost {
  public:
    /// Connects to \p display (empty: the DISPLAY environment variable) and
    /// makes the form's window of \p clientSize with the title \p title, not
    /// yet shown. Throws X11Error when the display cannot be opened or lacks
    /// what the host needs; nothing is left open then.
    X11Form(const std::string& display, Platform::Size clientSize, const std::string& title);
    /// Detaches every control still on the form (the controls live on),
    /// frees the windows and closes the connection.
    ~X11Form() override;
    /// Forms are not copied: controls refer to their host.
    X11Form(const X11Form&) = delete;
    /// Forms are not copied: controls refer to their host.
    X11Form& operator=(const X11Form&) = delete;

    /// Puts \p control on the form with its top left corner at \p location.
    /// The control stays owned by the caller and must leave the form or
    /// outlive it; it is shown with the form. A control already on the form
    /// stays where it is.
    void Add(Control& control, Point location);
    /// Takes \p control off the form and frees its window; it loses the
    /// focus. A control not on the form is left alone.
    void Remove(Control& control);

    /// The form's colour, behind and around the controls.
    Color BackColor() const;
    /// Sets the form's colour and repaints the controls, whose anti-aliased
    /// edges blend into it.
    void BackColor(Color value);

    /// Maps the form; the first enabled control takes the focus.
    void Show();
    /// Closes the form: its window goes, Run returns.
    void Close();
    /// Whether the form was closed, by Close, by the window manager or by a
    /// lost connection.
    bool IsClosed() const;

    /// Handles events until the form is closed, by Close or by the window
    /// manager. Throws X11Error when the connection to the server is lost; the
    /// form is closed then.
    void Run();
    /// Handles every event that the server has sent by now (after a round trip)
    /// and returns how many there were. Throws X11Error as Run does.
    int DispatchPending();

    /// Moves the form's focus to \p control when it is enabled; a disabled
    /// control leaves the focus where it is. Raises std::invalid_argument when
    /// the control is not on the form.
    void Focus(Control& control);
    /// The form's focused control, whether or not the window has the keyboard.
    Control* FocusedControl() const;

    /// Sees every key that goes down while the form has the keyboard, before
    /// the focused control; returning true keeps the key from the control.
    /// Empty by default: every key goes to the control.
    std::function<bool(Keys keyData)> KeyPreview;

    /// The X window ids of the form and of a control on it, and the number of
    /// paint passes a control had, for tests and measurements.
    unsigned long WindowId() const;
    /// The X window of \p control; raises std::invalid_argument when the
    /// control is not on the form.
    unsigned long WindowOf(const Control& control) const;
    /// How many paint passes \p control had; raises std::invalid_argument
    /// when the control is not on the form.
    int PaintCount(const Control& control) const;

    /// Queues one expose of the control's window; requests before it is
    /// handled coalesce.
    void InvalidateRequested(Control& control) override;
    /// Makes \p region the bounding and input shape of the control's window
    /// and requests a repaint.
    void RegionChanging(Control& control, const Region& region) override;
    /// Resizes the control's window, reshapes it and requests a repaint.
    void BoundsChanged(Control& control) override;
    /// Takes the control off the form and frees its window.
    void ControlReleased(Control& control) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Quillon::Platform
