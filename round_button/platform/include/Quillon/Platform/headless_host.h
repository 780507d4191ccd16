#pragma once

/// \file
/// The headless host: a form of controls painted off-screen.

#include <string>
#include <vector>

#include "Quillon/Platform/accessibility.h"
#include "Quillon/Platform/control.h"
#include "Quillon/Platform/events.h"
#include "Quillon/Platform/export.h"
#include "Quillon/Platform/form.h"
#include "Quillon/Platform/geometry.h"
#include "Quillon/Platform/image.h"

namespace Quillon::Platform {

/// A change that a form told assistive technology about.
struct AccessibleNotification {
    const Control* Sender = nullptr;                   ///< The control that changed.
    AccessibleEvents Event = AccessibleEvents::Focus;  ///< What changed.

    /// Same control, same change.
    friend bool operator==(const AccessibleNotification&, const AccessibleNotification&) = default;
};

/// A form without a window system: each control has an ARGB image of its own
/// size instead of a window, and the caller delivers the input in form
/// coordinates. It always has the keyboard. DoEvents runs the pending paints;
/// Run shows the form, paints and returns, since no event can come. The
/// native handles are 0.
///
/// A control's image holds its last paint with every pixel outside its window
/// region transparent. What the form would tell assistive technology is kept
/// in a list (AccessibleNotifications).
class QUILLON_PLATFORM_EXPORT HeadlessForm final : public Form {
  public:
    /// A form of \p clientSize titled \p title; neither is used for more than
    /// keeping the same calls as the other hosts.
    explicit HeadlessForm(Size clientSize = {}, const std::string& title = {});

    /// Moves the pointer to \p point.
    void MovePointer(Point point);
    /// The pointer leaves the form.
    void LeavePointer();
    /// Moves the pointer to \p point and presses \p button there.
    void PressPointer(Point point, MouseButtons button = MouseButtons::Left);
    /// Releases \p button at \p point; the pointer is then tracked there.
    void ReleasePointer(Point point, MouseButtons button = MouseButtons::Left);
    /// \p keyData goes down.
    void PressKey(Keys keyData);
    /// \p keyData comes up.
    void ReleaseKey(Keys keyData);

    /// Whether \p control is on the form and waits for a repaint.
    bool IsPending(const Control& control) const;
    /// The control's image as last painted (empty before its first paint);
    /// raises std::invalid_argument when the control is not on the form.
    const ArgbImage& Image(const Control& control) const;

    /// The changes told to assistive technology since the form was made or
    /// the list was last cleared, oldest first.
    const std::vector<AccessibleNotification>& AccessibleNotifications() const;
    /// Empties the list of changes told.
    void ClearAccessibleNotifications();
};

}  // namespace Quillon::Platform
