// The form's input: the pointer with hit testing, enter and leave and the
// press capture; the keys, the focus and the Tab order.
#include <cstddef>

#include "core/form_core.h"
#include "core/form_driver.h"

namespace Quillon::Platform {
namespace {

// None gives no bit, so it leaves the set of held buttons as it was.
unsigned ButtonBit(MouseButtons button) {
    return button == MouseButtons::None ? 0u : 1u << static_cast<unsigned>(button);
}

}  // namespace

// For a control at (20, 30), the form's point (25, 32) becomes (5, 2).
Point FormCore::ToClient(const FormSlot& slot, Point point) const {
    return {point.X - slot.location.X, point.Y - slot.location.Y};
}

// Searches from the control added last, so that where controls overlap the later one wins. A point
// outside a control's region falls through to those beneath. A disabled control is still returned
// and hides what it covers; callers turn it into no target.
Control* FormCore::ControlAt(Point point) const {
    for (auto it = slots_.rbegin(); it != slots_.rend(); ++it) {
        const FormSlot& slot = **it;
        const Point client = ToClient(slot, point);
        if (!slot.control->ClientRectangle().Contains(client)) continue;
        const Region* region = slot.control->Region();
        if (region != nullptr && !region->IsVisible(client)) continue;
        return slot.control;
    }
    return nullptr;
}

void FormCore::SetHovered(Control* control) {
    if (control == hovered_) return;
    Control* left = hovered_;
    // Set before the handlers run, so a nested call compares against the new control. The leave
    // handler may move the hover on or take a control off the form, hence the second check before
    // MouseEnter.
    hovered_ = control;
    if (left != nullptr && SlotOf(*left) != nullptr) ControlDispatch::MouseLeave(*left);
    if (control != nullptr && hovered_ == control && SlotOf(*control) != nullptr) {
        ControlDispatch::MouseEnter(*control);
    }
}

void FormCore::Track(Point point) {
    Control* under = ControlAt(point);
    if (under != nullptr && !under->Enabled()) under = nullptr;
    // While a button is held only the control that took the press is tracked.
    if (captured_ != nullptr && under != captured_) under = nullptr;
    SetHovered(under);
}

void FormCore::PointerMoved(Point point) { Track(point); }

void FormCore::PointerLeft() { SetHovered(nullptr); }

void FormCore::PointerPressed(Point point, MouseButtons button) {
    // While a control holds the capture, a further button goes to it wherever the pointer is.
    Control* target = captured_;
    if (target == nullptr) {
        Track(point);
        target = ControlAt(point);
        if (target != nullptr && !target->Enabled()) target = nullptr;
    }
    // Recorded even when the press hits nothing, to match the release that follows.
    pressed_ |= ButtonBit(button);
    if (target == nullptr) return;
    if (captured_ == nullptr) {
        captured_ = target;
        if (FormSlot* slot = SlotOf(*target); slot != nullptr && !closed_) {
            driver_->CapturePointer(slot);
        }
    }
    Activate(target, true);
    // A focus handler may have taken the control off or disabled it.
    FormSlot* slot = SlotOf(*target);
    if (slot == nullptr || !target->Enabled()) return;
    const Point client = ToClient(*slot, point);
    ControlDispatch::MouseDown(*target, MouseEventArgs(button, 1, client.X, client.Y));
}

void FormCore::PointerReleased(Point point, MouseButtons button) {
    pressed_ &= ~ButtonBit(button);
    // Read before the capture is dropped, so the control that took the press also gets the
    // release, even outside its bounds. For a control at (20, 30), a release at (10, 30) arrives
    // with X = -10.
    Control* target = captured_;
    if (target == nullptr) {
        target = ControlAt(point);
        if (target != nullptr && !target->Enabled()) target = nullptr;
    }
    // The capture lasts until the last held button is up: with left and right down, releasing one
    // keeps it.
    if (pressed_ == 0 && captured_ != nullptr) {
        captured_ = nullptr;
        if (!closed_) driver_->CapturePointer(nullptr);
    }
    if (target != nullptr) {
        if (FormSlot* slot = SlotOf(*target); slot != nullptr && target->Enabled()) {
            const Point client = ToClient(*slot, point);
            ControlDispatch::MouseUp(*target, MouseEventArgs(button, 1, client.X, client.Y));
        }
        // A release judged by the client rectangle may leave the control
        // looking hovered while the pointer is outside its region: a leave
        // follows.
        if (SlotOf(*target) != nullptr && target->Enabled() && ControlAt(point) != target) {
            // Cleared first, or the Track below would send a second leave.
            if (hovered_ == target) hovered_ = nullptr;
            ControlDispatch::MouseLeave(*target);
        }
    }
    // With the capture gone, another control under the pointer can now get its enter.
    Track(point);
}

// Tab order is the order of adding, and disabled controls are skipped. Without a starting control
// the search begins just outside the list, at -1 or count. The last step can come back to the
// starting control, which is returned if it alone is enabled.
Control* FormCore::NextInTabOrder(const Control* from, bool forward) const {
    const auto count = static_cast<std::ptrdiff_t>(slots_.size());
    if (count == 0) return nullptr;
    std::ptrdiff_t at = forward ? -1 : count;
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        if (slots_[static_cast<std::size_t>(i)]->control == from) at = i;
    }
    for (std::ptrdiff_t step = 1; step <= count; ++step) {
        std::ptrdiff_t i = forward ? at + step : at - step;
        // The remainder of a negative number is negative in C++, hence the added count: with three
        // controls, -1 becomes 2 and 3 becomes 0.
        i = ((i % count) + count) % count;
        Control* candidate = slots_[static_cast<std::size_t>(i)]->control;
        if (candidate->Enabled()) return candidate;
    }
    return nullptr;
}

// Brings what the controls were told into line with active_ and keyboard_. A control counts as
// focused only while the form has the keyboard, and told_ changes before the handlers run, so a
// nested call works from the new state.
void FormCore::SyncFocus() {
    Control* want = keyboard_ ? active_ : nullptr;
    if (want == told_) return;
    Control* was = told_;
    told_ = want;
    if (was != nullptr && SlotOf(*was) != nullptr) ControlDispatch::SetFocused(*was, false);
    // A LostFocus handler may have moved the focus on already.
    if (want != nullptr && told_ == want) ControlDispatch::SetFocused(*want, true);
}

void FormCore::Activate(Control* control, bool takeKeyboard) {
    active_ = control;
    if (control != nullptr && takeKeyboard && !closed_ && driver_->KeyboardPerControl()) {
        // The system moves the focus and the driver reports it as it goes.
        if (FormSlot* slot = SlotOf(*control); slot != nullptr) driver_->TakeKeyboard(*slot);
    }
    SyncFocus();
}

// A null control means the form's own window. The early return leaves the notification to the
// driver's next report, which comes when the control's window gets the keyboard.
void FormCore::KeyboardEntered(Control* control) {
    keyboard_ = true;
    if (control != nullptr) {
        if (SlotOf(*control) != nullptr) active_ = control;
    } else if (active_ != nullptr && driver_->KeyboardPerControl()) {
        // The form's window hands the keyboard on to the focused control's.
        if (FormSlot* slot = SlotOf(*active_); slot != nullptr) {
            driver_->TakeKeyboard(*slot);
            return;
        }
    }
    SyncFocus();
}

void FormCore::KeyboardLeft() {
    // The active control is kept, so the focus can return to it when the keyboard does.
    keyboard_ = false;
    SyncFocus();
}

void FormCore::KeyDown(Keys keyData) {
    // The preview comes before everything, Tab included; returning true swallows the key.
    if (keyPreview_ && keyPreview_(keyData)) return;
    if ((keyData & Keys::KeyCode) == Keys::Tab) {
        const bool backwards = (keyData & Keys::Shift) == Keys::Shift;
        if (Control* next = NextInTabOrder(active_, !backwards); next != nullptr) {
            Activate(next, true);
        }
        return;
    }
    Control* target = keyboard_ ? active_ : nullptr;
    if (target != nullptr && target->Enabled()) ControlDispatch::KeyDown(*target, keyData);
}

// Key releases skip the preview. The release of Tab goes to the control the focus has just moved
// to.
void FormCore::KeyUp(Keys keyData) {
    Control* target = keyboard_ ? active_ : nullptr;
    if (target != nullptr && target->Enabled()) ControlDispatch::KeyUp(*target, keyData);
}

void FormCore::OnEnabledChanged(Control& control) {
    FormSlot* slot = SlotOf(control);
    if (slot == nullptr) return;
    // Saved first, because a driver may report the keyboard leaving while it disables the window.
    const bool hadKeyboard = keyboard_;
    if (!closed_) driver_->EnableWindow(*slot);
    if (control.Enabled()) return;
    if (hovered_ == &control) hovered_ = nullptr;
    if (captured_ == &control) {
        captured_ = nullptr;
        pressed_ = 0;
        if (!closed_) driver_->CapturePointer(nullptr);
    }
    // The control is already disabled, so the search cannot pick it again; with nothing else
    // enabled the form has no active control.
    if (active_ == &control) Activate(NextInTabOrder(&control, true), hadKeyboard);
}

}  // namespace Quillon::Platform
