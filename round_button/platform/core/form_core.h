#pragma once

// The host-independent part of every form: the controls it holds, hit testing
// through each control's region, pointer enter and leave and the press
// capture, focus and Tab order, enabling, the notifications with their event
// data, coalesced repaints and the background of controls that are not
// opaque. A driver (form_driver.h) makes the native windows and turns native
// events into the calls under "What drivers report".

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Quillon/Platform/color.h"
#include "Quillon/Platform/control.h"
#include "Quillon/Platform/control_host.h"
#include "Quillon/Platform/events.h"
#include "Quillon/Platform/form.h"
#include "Quillon/Platform/geometry.h"
#include "Quillon/Platform/raster_surface.h"
#include "core/region_spans.h"

namespace Quillon::Platform {

class FormDriver;

// One control on a form.
struct FormSlot {
    Control* control = nullptr;
    Point location;
    // The control's native window (0 where the host has none or it is gone).
    NativeHandle window = 0;
    // The window region's pixels for the control's current size; none when
    // the control has no region.
    std::optional<RegionSpans> spans;
    // The last paint, shown again when the window system asks for pixels
    // while nothing changed.
    std::unique_ptr<RasterSurface> frame;
    bool dirty = true;       // a repaint was requested since the last paint
    bool scheduled = false;  // the driver was asked for a paint that has not come yet
    int paints = 0;
    int enabledToken = 0;
};

class FormCore final : public ControlHost {
  public:
    FormCore();
    ~FormCore() override;
    FormCore(const FormCore&) = delete;
    FormCore& operator=(const FormCore&) = delete;

    // The driver is made with a reference to the core, so it comes second.
    void SetDriver(std::unique_ptr<FormDriver> driver);
    FormDriver& Driver() const { return *driver_; }

    // The form's operations (Form forwards to them).
    void Add(Control& control, Point location);
    void Remove(Control& control);
    void Show();
    void Focus(Control& control);
    void Enable(Control& control, bool enabled);
    void Close();
    bool IsClosed() const { return closed_; }
    void Run();
    int DoEvents();
    NativeHandle Handle() const;
    NativeHandle HandleOf(const Control& control) const;
    Control* FocusedControl() const { return active_; }
    Color BackColor() const { return back_; }
    void BackColor(Color value);
    const std::function<bool(Keys)>& KeyPreview() const { return keyPreview_; }
    void KeyPreview(std::function<bool(Keys)> preview) { keyPreview_ = std::move(preview); }
    int PaintCount(const Control& control) const;
    bool IsShown() const { return shown_; }

    // What drivers report. Points are in the form's client coordinates.
    void PointerMoved(Point point);
    void PointerLeft();
    void PointerPressed(Point point, MouseButtons button);
    void PointerReleased(Point point, MouseButtons button);
    void KeyDown(Keys keyData);
    void KeyUp(Keys keyData);
    // The keyboard focus came to the form's window (null) or to the window
    // of control; it left them.
    void KeyboardEntered(Control* control);
    void KeyboardLeft();
    // The native windows went away on their own (destroyed by the user or
    // the system, a lost connection); the slots' windows are already 0.
    void WindowsGone();
    // Every control needs a repaint (the system colours changed, say).
    void RepaintAll();
    // The frame to show in the control's window, painted first when a
    // repaint was requested; null when the control has no pixels.
    RasterSurface* Render(FormSlot& slot);

    FormSlot* SlotOf(const Control& control) const;
    FormSlot* SlotOfWindow(NativeHandle window) const;
    const std::vector<std::unique_ptr<FormSlot>>& Slots() const { return slots_; }

    // ControlHost: what the controls ask of the form.
    void InvalidateRequested(Control& control) override;
    void RegionChanging(Control& control, const Region& region) override;
    void BoundsChanged(Control& control) override;
    void ControlReleased(Control& control) override;
    void AccessibleChanged(Control& control, AccessibleEvents what) override;

  private:
    FormSlot& Require(const Control& control) const;
    Control* ControlAt(Point point) const;
    Point ToClient(const FormSlot& slot, Point point) const;
    void Track(Point point);
    void SetHovered(Control* control);
    void Activate(Control* control, bool takeKeyboard);
    void SyncFocus();
    Control* NextInTabOrder(const Control* from, bool forward) const;
    void OnEnabledChanged(Control& control);
    void Schedule(FormSlot& slot);
    void Paint(FormSlot& slot);
    void Forget(Control& control);

    std::unique_ptr<FormDriver> driver_;
    std::vector<std::unique_ptr<FormSlot>> slots_;
    Color back_ = Color::FromKnownColor(KnownColor::Control);
    std::function<bool(Keys)> keyPreview_;
    Control* hovered_ = nullptr;   // the control that had the last pointer-enter
    Control* captured_ = nullptr;  // the control that took the press still held
    unsigned pressed_ = 0;         // the mouse buttons held, one bit each
    Control* active_ = nullptr;    // the form's focused control
    Control* told_ = nullptr;      // the control last told it has the focus
    bool keyboard_ = false;        // the form's windows have the keyboard focus
    bool shown_ = false;
    bool closed_ = false;
};

}  // namespace Quillon::Platform
