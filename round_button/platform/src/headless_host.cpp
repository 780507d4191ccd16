/*
 * Runs a form of controls in memory, without a window: the caller moves the pointer, presses keys
 * and asks for paints, and the controls are called within those calls. An entry per control keeps
 * its location, whether it awaits a paint, and its last image; the form does not own the controls.
 * Repaint requests just mark the entry, PaintPending renders the marked ones, and Image gives the
 * result.
 */
#include "Quillon/Platform/headless_host.h"

#include <algorithm>
#include <stdexcept>

#include "Quillon/Platform/graphics.h"
#include "Quillon/Platform/raster_surface.h"

namespace Quillon::Platform {

struct HeadlessForm::Entry {
    Control* control = nullptr;
    Point location;
    // Starts true, so the first PaintPending after Add paints the control.
    bool pending = true;
    ArgbImage image;
};

HeadlessForm::HeadlessForm() = default;

HeadlessForm::~HeadlessForm() {
    for (const auto& entry : entries_) ControlDispatch::Detach(*entry->control);
}

void HeadlessForm::Add(Control& control, Point location) {
    if (Find(control) != nullptr) return;
    auto entry = std::make_unique<Entry>();
    entry->control = &control;
    entry->location = location;
    entries_.push_back(std::move(entry));
    ControlDispatch::Attach(control, *this);
}

void HeadlessForm::Remove(Control& control) {
    if (Find(control) == nullptr) return;
    ControlDispatch::Detach(control);
    ControlReleased(control);
}

HeadlessForm::Entry* HeadlessForm::Find(const Control& control) const {
    for (const auto& entry : entries_) {
        if (entry->control == &control) return entry.get();
    }
    return nullptr;
}

Point HeadlessForm::ToClient(const Control& control, Point point) const {
    const Entry* entry = Find(control);
    // The control must be on this form, since its entry supplies the location.
    return {point.X - entry->location.X, point.Y - entry->location.Y};
}

Control* HeadlessForm::ControlAt(Point point) const {
    // The control added last lies on top, so it is tried first.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        Control& control = *(*it)->control;
        const Point client = ToClient(control, point);
        if (!control.ClientRectangle().Contains(client)) continue;
        if (control.Region() != nullptr && !control.Region()->IsVisible(client)) continue;
        return &control;
    }
    return nullptr;
}

void HeadlessForm::MovePointer(Point point) {
    Control* under = ControlAt(point);
    if (under != nullptr && !under->Enabled()) under = nullptr;
    if (under == hovered_) return;
    Control* left = hovered_;
    // Updated before the handlers run, so a call they make back into the form sees the new state.
    // captured_ plays no part here: the hover follows the pointer even during a drag.
    hovered_ = under;
    if (left != nullptr) ControlDispatch::MouseLeave(*left);
    if (under != nullptr) ControlDispatch::MouseEnter(*under);
}

void HeadlessForm::LeavePointer() {
    Control* left = hovered_;
    hovered_ = nullptr;
    if (left != nullptr) ControlDispatch::MouseLeave(*left);
}

void HeadlessForm::PressPointer(Point point, MouseButtons button) {
    // Moving first gives the control its MouseEnter before the MouseDown.
    MovePointer(point);
    Control* target = ControlAt(point);
    if (target == nullptr || !target->Enabled()) return;
    captured_ = target;
    Focus(*target);
    const Point client = ToClient(*target, point);
    ControlDispatch::MouseDown(*target, MouseEventArgs(button, 1, client.X, client.Y));
}

void HeadlessForm::ReleasePointer(Point point, MouseButtons button) {
    // The control that took the press gets the release even if the pointer has left it. The
    // coordinates may then lie outside: for a control at (10, 10), a release at (5, 12) arrives as
    // (-5, 2). The release of any button ends the capture.
    Control* target = captured_ != nullptr ? captured_ : ControlAt(point);
    captured_ = nullptr;
    if (target != nullptr && target->Enabled()) {
        const Point client = ToClient(*target, point);
        ControlDispatch::MouseUp(*target, MouseEventArgs(button, 1, client.X, client.Y));
    }
    // With the button up the pointer is tracked again where it is.
    MovePointer(point);
}

void HeadlessForm::PressKey(Keys keyData) {
    // Tab has no special role here: it goes to the focused control like other keys.
    if (focused_ != nullptr && focused_->Enabled()) ControlDispatch::KeyDown(*focused_, keyData);
}

void HeadlessForm::ReleaseKey(Keys keyData) {
    if (focused_ != nullptr && focused_->Enabled()) ControlDispatch::KeyUp(*focused_, keyData);
}

void HeadlessForm::Focus(Control& control) {
    if (Find(control) == nullptr) throw std::invalid_argument("control is not on this form");
    if (focused_ == &control) return;
    Control* previous = focused_;
    // Changed before either control is told; the previous one hears first. A disabled control is
    // accepted, but PressKey and ReleaseKey send it nothing.
    focused_ = &control;
    if (previous != nullptr) ControlDispatch::SetFocused(*previous, false);
    ControlDispatch::SetFocused(control, true);
}

void HeadlessForm::Enable(Control& control, bool enabled) {
    // The focus is given up while the control is still enabled, and it passes to no other control.
    if (!enabled && focused_ == &control) {
        focused_ = nullptr;
        ControlDispatch::SetFocused(control, false);
    }
    control.Enabled(enabled);
}

bool HeadlessForm::IsPending(const Control& control) const {
    const Entry* entry = Find(control);
    return entry != nullptr && entry->pending;
}

int HeadlessForm::PaintPending() {
    int painted = 0;
    // A paint may add or remove controls: work from a list of the pending ones.
    std::vector<Control*> pending;
    for (const auto& entry : entries_) {
        if (entry->pending) pending.push_back(entry->control);
    }
    for (Control* control : pending) {
        // Looked up again because an earlier paint in this loop may have taken the control off.
        Entry* entry = Find(*control);
        if (entry == nullptr || !entry->pending) continue;
        // Cleared before the paint, so a request made by the Paint handler stays marked for the
        // next call instead of being lost.
        entry->pending = false;
        PaintOne(*entry);
        ++painted;
    }
    return painted;
}

void HeadlessForm::PaintOne(Entry& entry) {
    Control& control = *entry.control;
    const Size size = control.Size();
    if (size.Width <= 0 || size.Height <= 0) {
        // An empty control gets no Paint event, yet PaintPending still counts it.
        entry.image = ArgbImage(size.Width, size.Height);
        return;
    }
    auto surface = RasterSurface::Create(size.Width, size.Height);
    // The surface starts transparent, so an opaque control has to cover it itself; others begin on
    // their own back colour.
    if (!control.GetStyle(ControlStyles::Opaque)) surface->Clear(control.BackColor());
    ControlDispatch::Paint(control, PaintEventArgs(surface->Graphics(), control.ClientRectangle()));
    ArgbImage image = surface->Snapshot();
    // No window clips the drawing, so the region is applied to the copied pixels: those outside
    // become 0, fully transparent.
    if (const Region* region = control.Region(); region != nullptr) {
        for (std::int32_t y = 0; y < image.Height; ++y) {
            for (std::int32_t x = 0; x < image.Width; ++x) {
                if (!region->IsVisible(x, y)) image.Pixel(x, y) = 0;
            }
        }
    }
    // The control may have left the form while it painted.
    if (Entry* still = Find(control); still != nullptr) still->image = std::move(image);
}

const ArgbImage& HeadlessForm::Image(const Control& control) const {
    const Entry* entry = Find(control);
    if (entry == nullptr) throw std::invalid_argument("control is not on this form");
    // The result of the last finished paint, even while a newer one is pending. The reference ends
    // when the control leaves the form.
    return entry->image;
}

void HeadlessForm::InvalidateRequested(Control& control) {
    if (Entry* entry = Find(control); entry != nullptr) entry->pending = true;
}

// The new region is not stored: PaintOne asks the control for it.
void HeadlessForm::RegionChanging(Control& control, const Region&) { InvalidateRequested(control); }

void HeadlessForm::BoundsChanged(Control& control) { InvalidateRequested(control); }

// Clears the pointers along with the entry, so that later input cannot reach a control that is
// gone.
void HeadlessForm::ControlReleased(Control& control) {
    if (hovered_ == &control) hovered_ = nullptr;
    if (captured_ == &control) captured_ = nullptr;
    if (focused_ == &control) focused_ = nullptr;
    std::erase_if(entries_, [&control](const auto& entry) { return entry->control == &control; });
}

}  // namespace Quillon::Platform
