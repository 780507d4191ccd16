#pragma once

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

// A form that holds controls off-screen, each at a location on the form with
// an ARGB image of its own size. The caller delivers input in form
// coordinates and asks for the pending paints; everything runs on the
// caller's thread. Controls added later lie above those added earlier.
//
// Painting a control fills its area with its background colour unless it is
// opaque, runs its paint notification on the drawing backend, and leaves
// every pixel outside its window region transparent. Pointer input reaches a
// control only inside its window region, and only when it is enabled; a
// release goes to the control that took the press. Keys go to the focused
// control when it is enabled.
class QUILLON_PLATFORM_EXPORT HeadlessForm final : public ControlHost {
  public:
    HeadlessForm();
    ~HeadlessForm() override;
    HeadlessForm(const HeadlessForm&) = delete;
    HeadlessForm& operator=(const HeadlessForm&) = delete;

    // The control stays owned by the caller; a new control needs a paint.
    void Add(Control& control, Point location = {});
    void Remove(Control& control);

    void MovePointer(Point point);
    // The pointer leaves the form.
    void LeavePointer();
    void PressPointer(Point point, MouseButtons button = MouseButtons::Left);
    void ReleasePointer(Point point, MouseButtons button = MouseButtons::Left);
    void PressKey(Keys keyData);
    void ReleaseKey(Keys keyData);

    // Moves the input focus to control (which must be on the form).
    void Focus(Control& control);
    // Enables or disables control; a control that is disabled loses the focus.
    void Enable(Control& control, bool enabled);
    Control* FocusedControl() const { return focused_; }

    bool IsPending(const Control& control) const;
    // Paints every control with a pending repaint; returns how many paints ran.
    int PaintPending();
    // The control's image as last painted (empty before its first paint).
    const ArgbImage& Image(const Control& control) const;

    void InvalidateRequested(Control& control) override;
    void RegionChanging(Control& control, const Region& region) override;
    void BoundsChanged(Control& control) override;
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
