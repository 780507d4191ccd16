#pragma once

/// \file
/// The headless host: a form of controls painted off-screen.

#include <cstdint>
#include <memory>
#include <vector>

#include "Quillon/Platform/control.h"
#include "Quillon/Platform/control_host.h"
#include "Quillon/Platform/events.h"
#include "Quillon/Platform/export.h"
#include "Quillon/Platform/geometry.h"
#include "Quillon/Platform/image.h"

namespace Quillon::Platform {

/// A form that holds controls off-screen, each at a location on the form with
/// an ARGB image of its own size. The caller delivers input in form
/// coordinates and asks for the pending paints; everything runs on the
/// caller's thread. Controls added later lie above those added earlier.
///
/// Painting a control fills its area with its background colour unless it is
/// opaque, runs its paint notification on the drawing backend, and leaves
/// every pixel outside its window region transparent. Pointer input reaches a
/// control only inside its window region, and only when it is enabled; a
/// release goes to the control that took the press. Keys go to the focused
/// control when it is enabled.
class QUILLON_PLATFORM_EXPORT HeadlessForm final : public ControlHost {
  public:
    /// An empty form.
    HeadlessForm();
    /// Detaches every control still on the form; the controls live on.
    ~HeadlessForm() override;
    /// Forms are not copied: controls refer to their host.
    HeadlessForm(const HeadlessForm&) = delete;
    /// Forms are not copied: controls refer to their host.
    HeadlessForm& operator=(const HeadlessForm&) = delete;

    /// Puts \p control on the form with its top left corner at \p location.
    /// The control stays owned by the caller and must leave the form (Remove,
    /// Dispose) or outlive it; a new control needs a paint. A control already
    /// on the form stays where it is.
    void Add(Control& control, Point location = {});
    /// Takes \p control off the form; a control not on it is left alone.
    void Remove(Control& control);

    /// Moves the pointer to \p point: the enabled control under it gets its
    /// pointer-enter notification, the one it left its pointer-leave.
    void MovePointer(Point point);
    /// The pointer leaves the form.
    void LeavePointer();
    /// Moves the pointer to \p point and presses \p button there: the
    /// enabled control under it takes the focus and the press.
    void PressPointer(Point point, MouseButtons button = MouseButtons::Left);
    /// Releases \p button at \p point; the control that took the press gets
    /// the release even when the point lies outside it (a button clicks only
    /// when the point lies inside its region), then the pointer moves there.
    void ReleasePointer(Point point, MouseButtons button = MouseButtons::Left);
    /// \p keyData goes down on the focused control, if it is enabled.
    void PressKey(Keys keyData);
    /// \p keyData comes up on the focused control, if it is enabled.
    void ReleaseKey(Keys keyData);

    /// Moves the input focus to \p control; raises std::invalid_argument,
    /// with the focus unchanged, when it is not on the form.
    void Focus(Control& control);
    /// Enables or disables control; a control that is disabled loses the focus.
    void Enable(Control& control, bool enabled);
    /// The control with the input focus, or null.
    Control* FocusedControl() const { return focused_; }

    /// Whether \p control is on the form and waits for a repaint.
    bool IsPending(const Control& control) const;
    /// Paints every control with a pending repaint; returns how many paints ran.
    int PaintPending();
    /// The control's image as last painted (empty before its first paint);
    /// raises std::invalid_argument when the control is not on the form.
    const ArgbImage& Image(const Control& control) const;

    /// Marks the control for the next PaintPending.
    void InvalidateRequested(Control& control) override;
    /// Accepts every region and marks the control for a repaint.
    void RegionChanging(Control& control, const Region& region) override;
    /// Marks the control for a repaint at its new size.
    void BoundsChanged(Control& control) override;
    /// Takes the control off the form, with its hover, press and focus.
    void ControlReleased(Control& control) override;

  private:
    struct Entry;
    Entry* Find(const Control& control) const;
    Control* ControlAt(Point point) const;
    Point ToClient(const Control& control, Point point) const;
    void PaintOne(Entry& entry);

    std::vector<std::unique_ptr<Entry>> entries_;
    Control* hovered_ = nullptr;
    Control* captured_ = nullptr;
    Control* focused_ = nullptr;
};

}  // namespace Quillon::Platform
