#pragma once

#include <cstdint>
#include <optional>

#include "Quillon/Platform/color.h"
#include "Quillon/Platform/events.h"
#include "Quillon/Platform/export.h"
#include "Quillon/Platform/geometry.h"
#include "Quillon/Platform/region.h"

namespace Quillon::Platform {

class ControlHost;

enum class ControlStyles : std::uint32_t {
    // The control paints its whole area; the host paints no background first.
    Opaque = 0x4,
};

// The base of every control: size, window region, focus and enabling, repaint
// requests, the notifications a host delivers and the public events. A host
// (see control_host.h) creates the control's window and delivers input and
// paint; without a host the control works alone and repaint requests do
// nothing.
class QUILLON_PLATFORM_EXPORT Control {
  public:
    Control();
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // Disposes the control: Dispose(true). A control that is destroyed
    // without this runs only the base disposal, Dispose(false).
    void Dispose();
    bool IsDisposed() const { return disposed_; }

    std::int32_t Width() const { return size_.Width; }
    void Width(std::int32_t value);
    std::int32_t Height() const { return size_.Height; }
    void Height(std::int32_t value);
    Platform::Size Size() const { return size_; }
    // A change of size runs OnResize; negative extents count as 0.
    void Size(Platform::Size value);

    // Origin (0, 0) and the control's size.
    Rectangle ClientRectangle() const { return {0, 0, size_.Width, size_.Height}; }

    bool Focused() const { return focused_; }
    bool Enabled() const { return enabled_; }
    void Enabled(bool value);

    Color BackColor() const { return backColor_; }
    void BackColor(Color value);

    // The window region: the control shows pixels and takes pointer input
    // only inside it. Null when the whole control counts.
    const Platform::Region* Region() const { return region_ ? &*region_ : nullptr; }
    // The host applies the region first; if it fails the previous one stays.
    void Region(const Platform::Region& value);

    // Asks for a repaint of the whole control and returns at once; requests
    // made before the next paint lead to one paint.
    void Invalidate();

    bool GetStyle(ControlStyles flag) const;

    // Raises Click when the control is enabled.
    void PerformClick();

    Event<EventArgs> Click;
    Event<EventArgs> Resize;
    Event<EventArgs> MouseEnter;
    Event<EventArgs> MouseLeave;
    Event<MouseEventArgs> MouseDown;
    Event<MouseEventArgs> MouseUp;
    Event<KeyEventArgs> KeyDown;
    Event<KeyEventArgs> KeyUp;
    Event<PaintEventArgs> Paint;
    Event<EventArgs> GotFocus;
    Event<EventArgs> LostFocus;
    Event<EventArgs> EnabledChanged;
    Event<EventArgs> Disposed;

  protected:
    void SetStyle(ControlStyles flag, bool value);

    // Each base notification raises the public event of the same name.
    virtual void OnPaint(const PaintEventArgs& e);
    virtual void OnResize(const EventArgs& e);
    virtual void OnMouseEnter(const EventArgs& e);
    virtual void OnMouseLeave(const EventArgs& e);
    virtual void OnMouseDown(const MouseEventArgs& e);
    virtual void OnMouseUp(const MouseEventArgs& e);
    virtual void OnKeyDown(const KeyEventArgs& e);
    virtual void OnKeyUp(const KeyEventArgs& e);
    virtual void OnClick(const EventArgs& e);
    virtual void OnGotFocus(const EventArgs& e);
    virtual void OnLostFocus(const EventArgs& e);
    virtual void OnEnabledChanged(const EventArgs& e);

    // Releases the control's window: the host forgets it. With disposing true
    // the Disposed event is raised as well.
    virtual void Dispose(bool disposing);

  private:
    friend class ControlDispatch;

    ControlHost* host_ = nullptr;
    Platform::Size size_{};
    std::optional<Platform::Region> region_;
    Color backColor_ = Color::FromKnownColor(KnownColor::Control);
    std::uint32_t styles_ = 0;
    bool focused_ = false;
    bool enabled_ = true;
    bool disposed_ = false;
};

}  // namespace Quillon::Platform
