// The form's controls, its lifecycle and its painting; the input is in
// form_input.cpp.
#include "core/form_core.h"

#include <stdexcept>

#include "core/control_frame.h"
#include "core/form_driver.h"

namespace Quillon::Platform {

FormDriver::~FormDriver() = default;

void FormDriver::AccessibleChanged(FormSlot&, AccessibleEvents) {}

FormCore::FormCore() = default;

FormCore::~FormCore() {
    for (const auto& slot : slots_) {
        slot->control->EnabledChanged.Remove(slot->enabledToken);
        ControlDispatch::Detach(*slot->control);
    }
    // The windows going tell the form of the focus leaving: the controls are
    // not told.
    hovered_ = captured_ = active_ = told_ = nullptr;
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

void FormCore::Add(Control& control, Point location) {
    if (SlotOf(control) != nullptr) return;
    if (closed_) throw std::logic_error("the form is closed");
    auto made = std::make_unique<FormSlot>();
    made->control = &control;
    made->location = location;
    if (const Region* region = control.Region(); region != nullptr) {
        made->spans = ComputeRegionSpans(*region, control.Size());
    }
    FormSlot& slot = *made;
    slots_.push_back(std::move(made));
    ControlDispatch::Attach(control, *this);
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
    SyncFocus();
    // A focus handler may have taken it off already.
    if (SlotOf(control) == nullptr) return;
    ControlDispatch::Detach(control);
    Forget(control);
}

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

void FormCore::AccessibleChanged(Control& control, AccessibleEvents what) {
    FormSlot* slot = SlotOf(control);
    if (slot != nullptr && !closed_) driver_->AccessibleChanged(*slot, what);
}

void FormCore::Show() {
    if (closed_ || shown_) return;
    shown_ = true;
    if (active_ == nullptr) active_ = NextInTabOrder(nullptr, true);
    driver_->Show();
    SyncFocus();
}

void FormCore::Focus(Control& control) {
    Require(control);
    if (control.Enabled()) Activate(&control, true);
}

void FormCore::Enable(Control& control, bool enabled) {
    Require(control);
    control.Enabled(enabled);
}

void FormCore::Close() {
    if (closed_) return;
    closed_ = true;
    driver_->Close();
    WindowsGone();
}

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

// Painting: coalesced requests, the background, the frame.

void FormCore::Schedule(FormSlot& slot) {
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
    slot.dirty = false;
    const Size size = control.Size();
    if (size.Width <= 0 || size.Height <= 0) {
        slot.frame.reset();
        return;
    }
    // The last frame's surface again where the paint covers every pixel of
    // it (a control that is not opaque); out of the slot while the control
    // paints, which may take the control off the form.
    std::unique_ptr<RasterSurface> surface = std::move(slot.frame);
    if (!surface || surface->Width() != size.Width || surface->Height() != size.Height ||
        control.GetStyle(ControlStyles::Opaque)) {
        surface = RasterSurface::Create(size.Width, size.Height);
    }
    ++slot.paints;
    PaintControlFrame(control, *surface, slot.spans ? &*slot.spans : nullptr, back_);
    if (SlotOf(control) == &slot) slot.frame = std::move(surface);
}

}  // namespace Quillon::Platform
