/*
 * Routes input, focus and repaint requests between a window driver and the controls on a form.
 * Driver events reach a control through ControlDispatch; invalidations, region changes and size
 * changes come back from the controls and end in Schedule and later in Render. A slot per control
 * holds its window, location and last frame, and the control itself is not owned. Handlers may
 * remove controls, move the focus or close the form, so state is mostly written before a handler
 * runs and checked again after it. SetDriver must come before Add or Show.
 */
#include "form_core.h"

#include <algorithm>
#include <stdexcept>

#include "Quillon/Platform/graphics.h"
#include "Quillon/Platform/pen.h"
#include "form_driver.h"

namespace Quillon::Platform {
namespace {

// The enumerator's value is used as a shift count, so it must stay below the number of bits in
// unsigned. None gives 0, which changes nothing in pressed_.
unsigned ButtonBit(MouseButtons button) {
    return button == MouseButtons::None ? 0u : 1u << static_cast<unsigned>(button);
}

}  // namespace

FormDriver::~FormDriver() = default;

FormCore::FormCore() = default;

FormCore::~FormCore() {
    // The EnabledChanged handler captures this form, so it must come off before the form is gone.
    for (const auto& slot : slots_) {
        slot->control->EnabledChanged.Remove(slot->enabledToken);
        ControlDispatch::Detach(*slot->control);
    }
    // closed_ is set first so that whatever the driver reports back during Close finds a closed
    // form.
    if (driver_ && !closed_) {
        closed_ = true;
        try {
            driver_->Close();
        } catch (...) {
            // A window system that fails while the form goes has nothing to
            // tell anyone.
        }
    }
    driver_.reset();
}

void FormCore::SetDriver(std::unique_ptr<FormDriver> driver) { driver_ = std::move(driver); }

FormSlot* FormCore::SlotOf(const Control& control) const {
    for (const auto& slot : slots_) {
        if (slot->control == &control) return slot.get();
    }
    return nullptr;
}

FormSlot* FormCore::SlotOfWindow(NativeHandle window) const {
    // WindowsGone sets windows to 0, so without this check a lookup of 0 could return a slot whose
    // window is gone.
    if (window == 0) return nullptr;
    for (const auto& slot : slots_) {
        if (slot->window == window) return slot.get();
    }
    return nullptr;
}

FormSlot& FormCore::Require(const Control& control) const {
    FormSlot* slot = SlotOf(control);
    if (slot == nullptr) throw std::invalid_argument("the control is not on this form");
    return *slot;
}

// Adding a control twice keeps its first location and raises nothing, even on a closed form.
void FormCore::Add(Control& control, Point location) {
    if (SlotOf(control) != nullptr) return;
    if (closed_) throw std::logic_error("the form is closed");
    auto made = std::make_unique<FormSlot>();
    made->control = &control;
    made->location = location;
    // The spans are computed before the slot joins the list, so a failure here leaves the form
    // unchanged.
    if (const Region* region = control.Region(); region != nullptr) {
        made->spans = ComputeRegionSpans(*region, control.Size());
    }
    FormSlot& slot = *made;
    slots_.push_back(std::move(made));
    ControlDispatch::Attach(control, *this);
    // If the driver cannot make the window, the control is detached and its slot erased before the
    // exception goes on.
    try {
        driver_->AddWindow(slot);
    } catch (...) {
        ControlDispatch::Detach(control);
        std::erase_if(slots_, [&control](const auto& s) { return s->control == &control; });
        throw;
    }
    slot.enabledToken = control.EnabledChanged.Add(
        [this](Control& sender, const EventArgs&) { OnEnabledChanged(sender); });
    Schedule(slot);
}

void FormCore::Remove(Control& control) {
    if (SlotOf(control) == nullptr) return;
    if (active_ == &control) active_ = nullptr;
    // The control hears of its lost focus here, while it still has a slot; SyncFocus skips a
    // former holder without one, and Forget clears told_ silently.
    SyncFocus();
    // A focus handler may have taken it off already.
    if (SlotOf(control) == nullptr) return;
    ControlDispatch::Detach(control);
    Forget(control);
}

// Clears the pointers to the control before the driver removes its window, and erases the slot
// last because RemoveWindow still needs it. The focus does not pass to a neighbour.
void FormCore::Forget(Control& control) {
    FormSlot* slot = SlotOf(control);
    if (slot == nullptr) return;
    if (hovered_ == &control) hovered_ = nullptr;
    if (active_ == &control) active_ = nullptr;
    if (told_ == &control) told_ = nullptr;
    if (captured_ == &control) {
        captured_ = nullptr;
        pressed_ = 0;
        if (!closed_) driver_->CapturePointer(nullptr);
    }
    control.EnabledChanged.Remove(slot->enabledToken);
    if (!closed_) driver_->RemoveWindow(*slot);
    std::erase_if(slots_, [&control](const auto& s) { return s->control == &control; });
}

void FormCore::ControlReleased(Control& control) { Forget(control); }

void FormCore::Show() {
    if (closed_ || shown_) return;
    shown_ = true;
    // Chosen before the driver shows the window, so that a keyboard entry reported during Show
    // already has a control to go to.
    if (active_ == nullptr) active_ = NextInTabOrder(nullptr, true);
    driver_->Show();
    SyncFocus();
}

void FormCore::Focus(Control& control) {
    Require(control);
    // A disabled control is passed over silently, while one that is not on the form raises from
    // Require.
    if (control.Enabled()) Activate(&control, true);
}

void FormCore::Enable(Control& control, bool enabled) {
    Require(control);
    // The rest follows from the EnabledChanged event in OnEnabledChanged.
    control.Enabled(enabled);
}

void FormCore::Close() {
    if (closed_) return;
    closed_ = true;
    driver_->Close();
    WindowsGone();
}

// Sets closed_ itself, so it does not depend on Close having run. The slots stay in the list; with
// keyboard_ false, SyncFocus tells the focused control that it lost the focus.
void FormCore::WindowsGone() {
    closed_ = true;
    hovered_ = nullptr;
    captured_ = nullptr;
    pressed_ = 0;
    for (const auto& slot : slots_) {
        slot->window = 0;
        slot->scheduled = false;
    }
    keyboard_ = false;
    SyncFocus();
}

void FormCore::Run() {
    Show();
    // A handler called during Show may have closed the form.
    if (!closed_) driver_->Run();
}

int FormCore::DoEvents() { return closed_ ? 0 : driver_->DoEvents(); }

NativeHandle FormCore::Handle() const { return closed_ ? 0 : driver_->Handle(); }

NativeHandle FormCore::HandleOf(const Control& control) const { return Require(control).window; }

int FormCore::PaintCount(const Control& control) const { return Require(control).paints; }

void FormCore::BackColor(Color value) {
    back_ = value;
    if (!closed_) driver_->BackColorChanged();
    // The edges of controls that are not opaque blend into the form's colour.
    RepaintAll();
}

void FormCore::RepaintAll() {
    for (const auto& slot : slots_) {
        slot->dirty = true;
        Schedule(*slot);
    }
}

// --- pointer -----------------------------------------------------------------

Point FormCore::ToClient(const FormSlot& slot, Point point) const {
    // A control at (10, 20) sees the form point (15, 50) as (5, 30).
    return {point.X - slot.location.X, point.Y - slot.location.Y};
}

Control* FormCore::ControlAt(Point point) const {
    // Walks backwards, so where controls overlap the one added last wins. A point outside a
    // control's region falls through to the controls beneath it.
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
    // hovered_ changes before the handlers run, so a nested call compares with the new state. If
    // the leave handler moves the hover or takes the new control off, hovered_ no longer equals
    // control and the enter is dropped.
    hovered_ = control;
    if (left != nullptr && SlotOf(*left) != nullptr) ControlDispatch::MouseLeave(*left);
    if (control != nullptr && hovered_ == control && SlotOf(*control) != nullptr) {
        ControlDispatch::MouseEnter(*control);
    }
}

void FormCore::Track(Point point) {
    // With a press held on A, moving over B yields nullptr: A gets a leave, and B gets no enter
    // until the capture ends.
    Control* under = ControlAt(point);
    if (under != nullptr && !under->Enabled()) under = nullptr;
    // While a button is held only the control that took the press is tracked.
    if (captured_ != nullptr && under != captured_) under = nullptr;
    SetHovered(under);
}

void FormCore::PointerMoved(Point point) { Track(point); }

void FormCore::PointerLeft() { SetHovered(nullptr); }

void FormCore::PointerPressed(Point point, MouseButtons button) {
    // A second button pressed during a capture goes to the control that holds it, wherever the
    // pointer is.
    Control* target = captured_;
    if (target == nullptr) {
        Track(point);
        target = ControlAt(point);
        if (target != nullptr && !target->Enabled()) target = nullptr;
    }
    pressed_ |= ButtonBit(button);
    if (target == nullptr) return;
    if (captured_ == nullptr) {
        // The capture starts before the focus handlers and MouseDown run, so a handler that
        // disables or removes the control also ends it.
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
    Control* target = captured_;
    if (target == nullptr) {
        target = ControlAt(point);
        if (target != nullptr && !target->Enabled()) target = nullptr;
    }
    // With two buttons held, releasing one keeps the capture; the last release ends it, before
    // MouseUp runs.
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
            // Cleared first so that Track below sends no further leave for this control. The leave
            // goes out even if dragging outside already produced one, so a control can get two in
            // a row.
            if (hovered_ == target) hovered_ = nullptr;
            ControlDispatch::MouseLeave(*target);
        }
    }
    Track(point);
}

// --- keys and focus ----------------------------------------------------------

Control* FormCore::NextInTabOrder(const Control* from, bool forward) const {
    const auto count = static_cast<std::ptrdiff_t>(slots_.size());
    if (count == 0) return nullptr;
    // Tab order is the order of adding. Without a start in the list, at lies just outside it, so
    // the first step gives index 0 forwards or the last index backwards.
    std::ptrdiff_t at = forward ? -1 : count;
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        if (slots_[static_cast<std::size_t>(i)]->control == from) at = i;
    }
    for (std::ptrdiff_t step = 1; step <= count; ++step) {
        std::ptrdiff_t i = forward ? at + step : at - step;
        // The second modulo handles negative values: with 3 slots, stepping back from 0 gives -1,
        // then -1 + 3 = 2. The last step comes back to the start, so a lone enabled control is its
        // own successor.
        i = ((i % count) + count) % count;
        Control* candidate = slots_[static_cast<std::size_t>(i)]->control;
        if (candidate->Enabled()) return candidate;
    }
    return nullptr;
}

// active_ is the control chosen for the focus, told_ the one last told that it has it; they differ
// while the keyboard is elsewhere. told_ is updated before the handlers, so when a nested call
// changes it the outer call skips its own SetFocused(true).
void FormCore::SyncFocus() {
    Control* want = keyboard_ ? active_ : nullptr;
    if (want == told_) return;
    Control* was = told_;
    told_ = want;
    if (was != nullptr && SlotOf(*was) != nullptr) ControlDispatch::SetFocused(*was, false);
    // A LostFocus handler may have moved the focus on already.
    if (want != nullptr && told_ == want) ControlDispatch::SetFocused(*want, true);
}

// While the form lacks the keyboard, SyncFocus gives nobody the focus and active_ is remembered
// until KeyboardEntered.
void FormCore::Activate(Control* control, bool takeKeyboard) {
    active_ = control;
    if (control != nullptr && takeKeyboard && !closed_ && driver_->KeyboardPerControl()) {
        // The system moves the focus and the driver reports it as it goes.
        if (FormSlot* slot = SlotOf(*control); slot != nullptr) driver_->TakeKeyboard(*slot);
    }
    SyncFocus();
}

void FormCore::KeyboardEntered(Control* control) {
    keyboard_ = true;
    if (control != nullptr) {
        if (SlotOf(*control) != nullptr) active_ = control;
    } else if (active_ != nullptr && driver_->KeyboardPerControl()) {
        // The form's window hands the keyboard on to the focused control's.
        if (FormSlot* slot = SlotOf(*active_); slot != nullptr) {
            // Returns without SyncFocus: the focus event is left to the report for the control's
            // own window.
            driver_->TakeKeyboard(*slot);
            return;
        }
    }
    SyncFocus();
}

void FormCore::KeyboardLeft() {
    keyboard_ = false;
    SyncFocus();
}

// The preview sees keys first and swallows those it returns true for. Tab moves the focus and does
// not reach the control; masking with KeyCode drops the modifiers, so Ctrl+Tab counts as Tab too.
void FormCore::KeyDown(Keys keyData) {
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

// Neither the preview nor the Tab handling applies here, so the release of a Tab goes to the
// control that has the focus by then.
void FormCore::KeyUp(Keys keyData) {
    Control* target = keyboard_ ? active_ : nullptr;
    if (target != nullptr && target->Enabled()) ControlDispatch::KeyUp(*target, keyData);
}

void FormCore::OnEnabledChanged(Control& control) {
    FormSlot* slot = SlotOf(control);
    if (slot == nullptr) return;
    // Read before EnableWindow, because disabling the focused window may make the driver report
    // that the keyboard left. The next control takes the keyboard only if the form had it.
    const bool hadKeyboard = keyboard_;
    if (!closed_) driver_->EnableWindow(*slot);
    if (control.Enabled()) return;
    // No MouseLeave is sent to the disabled control here.
    if (hovered_ == &control) hovered_ = nullptr;
    if (captured_ == &control) {
        captured_ = nullptr;
        pressed_ = 0;
        if (!closed_) driver_->CapturePointer(nullptr);
    }
    // With no enabled control left, active_ becomes null.
    if (active_ == &control) Activate(NextInTabOrder(&control, true), hadKeyboard);
}

// --- painting ----------------------------------------------------------------

void FormCore::Schedule(FormSlot& slot) {
    // Requests made while a paint is scheduled merge into it. If the driver returns false the flag
    // stays clear, so the next request asks again.
    if (closed_ || slot.scheduled) return;
    slot.scheduled = driver_->SchedulePaint(slot);
}

void FormCore::InvalidateRequested(Control& control) {
    FormSlot* slot = SlotOf(control);
    if (slot == nullptr) return;
    slot->dirty = true;
    Schedule(*slot);
}

void FormCore::RegionChanging(Control& control, const Region& region) {
    FormSlot* slot = SlotOf(control);
    if (slot == nullptr) return;
    // Works from the region passed in, not from control.Region(). An exception here or in the
    // driver leaves the slot's spans as they were.
    RegionSpans spans = ComputeRegionSpans(region, control.Size());
    // The host may refuse the region: the previous one stays.
    if (!closed_) driver_->ShapeWindow(*slot, &region, &spans);
    slot->spans = std::move(spans);
    slot->dirty = true;
    Schedule(*slot);
}

void FormCore::BoundsChanged(Control& control) {
    FormSlot* slot = SlotOf(control);
    if (slot == nullptr) return;
    // Stays empty for a control without a region; PaintBackground then fills the whole client
    // rectangle.
    std::optional<RegionSpans> spans;
    if (const Region* region = control.Region(); region != nullptr) {
        spans = ComputeRegionSpans(*region, control.Size());
    }
    if (!closed_) {
        driver_->ResizeWindow(*slot);
        try {
            driver_->ShapeWindow(*slot, control.Region(), spans ? &*spans : nullptr);
        } catch (...) {
            // The window keeps its region; a control that makes a new one on
            // resize (OrbKey does) replaces it next.
        }
    }
    slot->spans = std::move(spans);
    slot->dirty = true;
    Schedule(*slot);
}

RasterSurface* FormCore::Render(FormSlot& slot) {
    // Cleared before painting, so an invalidation from a Paint handler can schedule another paint.
    // A slot that is not dirty hands back its last frame without calling the control; an empty
    // control gives null.
    slot.scheduled = false;
    if (slot.dirty) {
        Control& control = *slot.control;
        Paint(slot);
        // The control may have left the form while it painted.
        if (SlotOf(control) != &slot) return nullptr;
    }
    return slot.frame.get();
}

void FormCore::Paint(FormSlot& slot) {
    Control& control = *slot.control;
    // Cleared up front so that a request made during the paint is not lost.
    slot.dirty = false;
    const Size size = control.Size();
    if (size.Width <= 0 || size.Height <= 0) {
        slot.frame.reset();
        return;
    }
    // A new surface each time: every paint starts from the drawing defaults.
    auto surface = RasterSurface::Create(size.Width, size.Height);
    ++slot.paints;
    if (!control.GetStyle(ControlStyles::Opaque)) PaintBackground(*surface, slot);
    ControlDispatch::Paint(control, PaintEventArgs(surface->Graphics(), control.ClientRectangle()));
    // The handler may have destroyed the slot; comparing addresses avoids writing to it, and the
    // new surface is then dropped.
    if (SlotOf(control) == &slot) slot.frame = std::move(surface);
}

// The control's colour where the window region covers whole pixels, the
// form's colour on the region's edge, where the control's anti-aliased
// drawing covers the pixels only in part.
void FormCore::PaintBackground(RasterSurface& surface, const FormSlot& slot) const {
    const Control& control = *slot.control;
    // Forces the form's colour opaque: 0x00102030 becomes 0xFF102030.
    surface.Clear(Color::FromArgb(back_.ToArgb() | 0xFF000000u));
    Graphics& graphics = surface.Graphics();
    const SolidBrush brush(control.BackColor());
    if (!slot.spans) {
        graphics.FillRectangle(brush, control.ClientRectangle());
        return;
    }
    for (const Rectangle& r : slot.spans->Interior) graphics.FillRectangle(brush, r);
}

}  // namespace Quillon::Platform
