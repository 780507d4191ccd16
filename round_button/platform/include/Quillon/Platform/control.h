#pragma once

/// \file
/// The base of every control.

#include <cstdint>
#include <optional>
#include <string>

#include "Quillon/Platform/accessibility.h"
#include "Quillon/Platform/color.h"
#include "Quillon/Platform/events.h"
#include "Quillon/Platform/export.h"
#include "Quillon/Platform/geometry.h"
#include "Quillon/Platform/region.h"

namespace Quillon::Platform {

class ControlHost;

/// Style flags of a control, read with `Control::GetStyle` and set by derived
/// controls with `Control::SetStyle`.
enum class ControlStyles : std::uint32_t {
    /// The control paints its whole area; the host paints no background first.
    Opaque = 0x4,
};

/// The base of every control: size, window region, focus and enabling, repaint
/// requests, the notifications a host delivers and the public events. A host
/// (see control_host.h) creates the control's window and delivers input and
/// paint; without a host the control works alone and repaint requests do
/// nothing.
class QUILLON_PLATFORM_EXPORT Control {
  public:
    /// A control of size 0 x 0, enabled, without focus, host or region, with
    /// the system colour Control as background.
    Control();
    /// Runs the base disposal, Dispose(false), unless the control was
    /// disposed; a host it is attached to forgets it.
    virtual ~Control();
    /// Controls are not copied: a host holds them by identity.
    Control(const Control&) = delete;
    /// Controls are not copied: a host holds them by identity.
    Control& operator=(const Control&) = delete;

    /// Disposes the control: Dispose(true). A control that is destroyed
    /// without this runs only the base disposal, Dispose(false). A second
    /// call does nothing.
    void Dispose();
    /// Whether the control has been disposed.
    bool IsDisposed() const { return disposed_; }

    /// Width in pixels.
    std::int32_t Width() const { return size_.Width; }
    /// Sets the width, keeping the height; see `Size(Platform::Size)`.
    void Width(std::int32_t value);
    /// Height in pixels.
    std::int32_t Height() const { return size_.Height; }
    /// Sets the height, keeping the width; see `Size(Platform::Size)`.
    void Height(std::int32_t value);
    /// Width and height in pixels.
    Platform::Size Size() const { return size_; }
    /// Sets width and height; negative extents count as 0. A change of size
    /// tells the host, then runs OnResize; the same size does nothing.
    void Size(Platform::Size value);

    /// Origin (0, 0) and the control's size.
    Rectangle ClientRectangle() const { return {0, 0, size_.Width, size_.Height}; }

    /// Whether the control has the input focus; the host gives and takes it.
    bool Focused() const { return focused_; }
    /// Whether the control takes input and clicks.
    bool Enabled() const { return enabled_; }
    /// Enables or disables the control; a change runs OnEnabledChanged.
    void Enabled(bool value);

    /// The colour a host fills the control's area with before painting it,
    /// unless the control is opaque.
    Color BackColor() const { return backColor_; }
    /// Sets the background colour and requests a repaint.
    void BackColor(Color value);

    /// The window region: the control shows pixels and takes pointer input
    /// only inside it. Null when the whole control counts.
    const Platform::Region* Region() const { return region_ ? &*region_ : nullptr; }
    /// Makes \p value the window region. The host applies it first; if the
    /// host raises, the exception passes on and the previous region stays.
    void Region(const Platform::Region& value);

    /// Asks for a repaint of the whole control and returns at once; requests
    /// made before the next paint lead to one paint.
    void Invalidate();

    /// Whether style \p flag is set.
    bool GetStyle(ControlStyles flag) const;

    /// Raises Click when the control is enabled.
    void PerformClick();

    /// \name Accessibility
    /// What assistive technology is told of the control (accessibility.h).
    /// A host shows it to the system's assistive technology and tells it of
    /// the changes: the focus coming, the pressed, enabled and hot-tracked
    /// states, the name.
    ///@{
    /// The name that a screen reader gives the control: the one set, else
    /// the control's own default (a plain control has none).
    std::string AccessibleName() const;
    /// Sets the name, UTF-8; an empty one brings the default back. A change
    /// of the name is told to the host.
    void AccessibleName(std::string NewName);
    /// A longer description for assistive technology, UTF-8; empty at first.
    const std::string& AccessibleDescription() const { return accessibleDescription_; }
    /// Sets the description.
    void AccessibleDescription(std::string NewDescription);
    /// The control as assistive technology sees it now.
    AccessibleInfo Accessibility() const;
    /// Does the default action for assistive technology and returns whether
    /// it did anything; a plain control has none and returns false.
    virtual bool DoDefaultAction();
    ///@}

    /// The control was clicked (mouse, Enter, Space or PerformClick).
    Event<EventArgs> Click;
    /// The control's size has changed.
    Event<EventArgs> Resize;
    /// The pointer has come over the control.
    Event<EventArgs> MouseEnter;
    /// The pointer has left the control.
    Event<EventArgs> MouseLeave;
    /// A mouse button went down over the control.
    Event<MouseEventArgs> MouseDown;
    /// A mouse button came up after going down over the control.
    Event<MouseEventArgs> MouseUp;
    /// A key went down while the control had the focus.
    Event<KeyEventArgs> KeyDown;
    /// A key came up while the control had the focus.
    Event<KeyEventArgs> KeyUp;
    /// The control has painted itself; subscribers may draw on top.
    Event<PaintEventArgs> Paint;
    /// The control has taken the input focus.
    Event<EventArgs> GotFocus;
    /// The control has lost the input focus.
    Event<EventArgs> LostFocus;
    /// The control has been enabled or disabled.
    Event<EventArgs> EnabledChanged;
    /// The control has been disposed with Dispose().
    Event<EventArgs> Disposed;

  protected:
    /// Sets (\p value true) or clears style \p flag; requests no repaint.
    void SetStyle(ControlStyles flag, bool value);

    /// \name Notifications
    /// Each base notification raises the public event of the same name with
    /// \p e; a derived control that overrides one decides whether to hand it
    /// on.
    ///@{
    /// Paint the control on `e.Graphics()`; raises Paint.
    virtual void OnPaint(const PaintEventArgs& e);
    /// The size has changed; raises Resize.
    virtual void OnResize(const EventArgs& e);
    /// The pointer has come over the control; raises MouseEnter.
    virtual void OnMouseEnter(const EventArgs& e);
    /// The pointer has left the control; raises MouseLeave.
    virtual void OnMouseLeave(const EventArgs& e);
    /// A mouse button went down; raises MouseDown.
    virtual void OnMouseDown(const MouseEventArgs& e);
    /// A mouse button came up; raises MouseUp.
    virtual void OnMouseUp(const MouseEventArgs& e);
    /// A key went down; raises KeyDown.
    virtual void OnKeyDown(const KeyEventArgs& e);
    /// A key came up; raises KeyUp.
    virtual void OnKeyUp(const KeyEventArgs& e);
    /// The control was clicked; raises Click.
    virtual void OnClick(const EventArgs& e);
    /// The control took the focus; raises GotFocus.
    virtual void OnGotFocus(const EventArgs& e);
    /// The control lost the focus; raises LostFocus.
    virtual void OnLostFocus(const EventArgs& e);
    /// The control was enabled or disabled; raises EnabledChanged.
    virtual void OnEnabledChanged(const EventArgs& e);
    ///@}

    /// Releases the control's window: the host forgets it. With disposing true
    /// the Disposed event is raised as well.
    virtual void Dispose(bool disposing);

    /// Completes \p info, which holds the base's description: role Client,
    /// the name set, the description, Focusable or Unavailable by the
    /// enabled state, Focused, HotTracked while the pointer is over the
    /// control, the client rectangle as bounds and no default action. A
    /// derived control adds its role, default name, states and action.
    virtual void DescribeAccessible(AccessibleInfo& info) const;
    /// Tells the host when the states that are told (Pressed, Unavailable,
    /// Focusable, HotTracked) differ from those it was told last; a derived
    /// control calls it after changing what its states come from.
    void NotifyAccessibleState();
    /// Tells the host when the name differs from the one it was told last;
    /// a derived control calls it after changing what its default name
    /// comes from.
    void NotifyAccessibleName();

  private:
    friend class ControlDispatch;

    // The states and the name as the host was told them, from the moment a
    // host is attached.
    void RememberAccessible();
    void TellAccessible(AccessibleEvents what);

    ControlHost* host_ = nullptr;
    Platform::Size size_{};
    std::optional<Platform::Region> region_;
    Color backColor_ = Color::FromKnownColor(KnownColor::Control);
    std::uint32_t styles_ = 0;
    bool focused_ = false;
    bool enabled_ = true;
    bool disposed_ = false;
    bool hot_ = false;  // a pointer-enter came, no pointer-leave since
    std::string accessibleName_;
    std::string accessibleDescription_;
    AccessibleStates toldStates_ = AccessibleStates::None;
    std::string toldName_;
};

}  // namespace Quillon::Platform
