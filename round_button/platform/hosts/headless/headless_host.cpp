// The headless host: no native windows; each paint goes to an ARGB image.
#include "Quillon/Platform/headless_host.h"

#include <map>
#include <span>
#include <stdexcept>
#include <vector>

#include "core/form_core.h"
#include "core/form_driver.h"
#include "core/masked_rows.h"

namespace Quillon::Platform {
namespace {

// Takes the place of a window system for the core. A paint request needs no message here: it stays
// as the slot's dirty mark until DoEvents turns it into an image.
class HeadlessDriver final : public FormDriver {
  public:
    explicit HeadlessDriver(FormCore& core) : core_(core) {}

    const ArgbImage& ImageOf(const Control& control) const {
        static const ArgbImage kNone;
        const auto found = images_.find(&control);
        return found != images_.end() ? found->second : kNone;
    }

    void AddWindow(FormSlot&) override {}
    // The map is keyed by address, so the entry has to go with the control: a later control at the
    // same address would otherwise show the old image.
    void RemoveWindow(FormSlot& slot) override { images_.erase(slot.control); }
    void ResizeWindow(FormSlot&) override {}
    void ShapeWindow(FormSlot&, const Region*, const RegionSpans*) override {}
    bool SchedulePaint(FormSlot&) override { return true; }
    void EnableWindow(FormSlot&) override {}
    bool KeyboardPerControl() const override { return false; }
    void TakeKeyboard(FormSlot&) override {}
    void CapturePointer(FormSlot*) override {}
    void Show() override {}
    void Close() override {}
    void BackColorChanged() override {}
    NativeHandle Handle() const override { return 0; }

    int DoEvents() override {
        // A paint may add or remove controls: work from a list of the pending ones.
        std::vector<Control*> pending;
        for (const auto& slot : core_.Slots()) {
            if (slot->dirty) pending.push_back(slot->control);
        }
        int painted = 0;
        for (Control* control : pending) {
            // An earlier paint in this loop may have removed the control, or its mark may be gone
            // already; both are passed over and not counted.
            FormSlot* slot = core_.SlotOf(*control);
            if (slot == nullptr || !slot->dirty) continue;
            ++painted;
            // Rendering runs the control's own paint code, which may take the control off the
            // form. The slot is looked up again before it is used, since the old pointer may no
            // longer be valid.
            RasterSurface* frame = core_.Render(*slot);
            if (core_.SlotOf(*control) != slot) continue;
            ArgbImage& image = images_[control];
            // Without a frame the image just takes the control's size, so a control of 0 by 20
            // ends up with no pixels.
            if (frame == nullptr) {
                image = ArgbImage(control->Width(), control->Height());
            } else {
                CopyOut(*slot, *frame, image);
            }
        }
        return painted;
    }

    // Nothing comes from outside: what is pending is painted, and that is all.
    void Run() override { DoEvents(); }

    void AccessibleChanged(FormSlot& slot, AccessibleEvents what) override {
        notifications_.push_back({slot.control, what});
    }
    std::vector<AccessibleNotification>& Notifications() { return notifications_; }

  private:
    // The frame with every pixel outside the window region transparent, into
    // image, whose pixels are kept when the size is the same.
    static void CopyOut(const FormSlot& slot, RasterSurface& frame, ArgbImage& image) {
        if (image.Width != frame.Width() || image.Height != frame.Height()) {
            image = ArgbImage(frame.Width(), frame.Height());
        }
        const Rectangle all{0, 0, image.Width, image.Height};
        // Without spans the one rectangle keeps the full frame. It is a named local because the
        // span only refers to it.
        const std::span<const Rectangle> keep =
            slot.spans ? std::span<const Rectangle>(slot.spans->Pixels) : std::span(&all, 1);
        CopyMaskedRows(frame, keep, image.Pixels.data(), static_cast<std::size_t>(image.Width) * 4);
    }

    FormCore& core_;
    std::map<const Control*, ArgbImage> images_;
    std::vector<AccessibleNotification> notifications_;
};

std::unique_ptr<FormCore> MakeCore() {
    auto core = std::make_unique<FormCore>();
    // The driver keeps a reference to the core that owns it. The core is on the heap, so its
    // address holds when the pointer is handed on to the form.
    core->SetDriver(std::make_unique<HeadlessDriver>(*core));
    // No native window will report that it got the keyboard, so the core is told once at the
    // start; controls can then have the focus without any input.
    core->KeyboardEntered(nullptr);
    return core;
}

HeadlessDriver& DriverOf(const FormCore& core) {
    return static_cast<HeadlessDriver&>(core.Driver());
}

}  // namespace

HeadlessForm::HeadlessForm(Size, const std::string&) : Form(MakeCore()) {}

void HeadlessForm::MovePointer(Point point) { Core().PointerMoved(point); }

void HeadlessForm::LeavePointer() { Core().PointerLeft(); }

void HeadlessForm::PressPointer(Point point, MouseButtons button) {
    // The pointer goes to the place first, so a press needs no MovePointer before it;
    // ReleasePointer sends no move of its own.
    Core().PointerMoved(point);
    Core().PointerPressed(point, button);
}

void HeadlessForm::ReleasePointer(Point point, MouseButtons button) {
    Core().PointerReleased(point, button);
}

void HeadlessForm::PressKey(Keys keyData) { Core().KeyDown(keyData); }

void HeadlessForm::ReleaseKey(Keys keyData) { Core().KeyUp(keyData); }

bool HeadlessForm::IsPending(const Control& control) const {
    const FormSlot* slot = Core().SlotOf(control);
    return slot != nullptr && slot->dirty;
}

const ArgbImage& HeadlessForm::Image(const Control& control) const {
    // Asked first so that a foreign control is an error, while one on the form that has not been
    // painted yet gives the shared empty image.
    if (Core().SlotOf(control) == nullptr) {
        throw std::invalid_argument("the control is not on this form");
    }
    return DriverOf(Core()).ImageOf(control);
}

const std::vector<AccessibleNotification>& HeadlessForm::AccessibleNotifications() const {
    return DriverOf(Core()).Notifications();
}

void HeadlessForm::ClearAccessibleNotifications() { DriverOf(Core()).Notifications().clear(); }

}  // namespace Quillon::Platform
