/*
 * Keeps a control's state and passes changes on to its host and to event handlers. Most setters
 * store the value first, then tell the host, then call the matching On method, which raises the
 * event. For accessibility a fresh description is compared with what was last told, so the host
 * hears only of differences. A control without a host keeps working and skips the calls to it.
 */
#include "Quillon/Platform/control.h"

#include <algorithm>
#include <utility>

#include "Quillon/Platform/control_host.h"

namespace Quillon::Platform {

Control::Control() = default;

Control::~Control() {
    // A control destroyed without Dispose() gets the base disposal only; the
    // derived parts are gone by now.
    if (!disposed_) Control::Dispose(false);
}

// A second call does nothing, since the overload below sets disposed_.
void Control::Dispose() {
    if (!disposed_) Dispose(true);
}

void Control::Dispose(bool disposing) {
    disposed_ = true;
    if (host_ != nullptr) {
        ControlHost* host = host_;
        // The link is cut before the host is called, so anything the host sets off on this control
        // finds it already detached.
        host_ = nullptr;
        host->ControlReleased(*this);
    }
    // Raised only by an explicit Dispose(); the destructor passes false and stays silent.
    if (disposing) Disposed.Raise(*this, EventArgs{});
}

void Control::Width(std::int32_t value) { Size({value, size_.Height}); }

void Control::Height(std::int32_t value) { Size({size_.Width, value}); }

void Control::Size(Platform::Size value) {
    // Negative sizes become 0 before the comparison, so setting -5 on a width of 0 counts as no
    // change.
    value.Width = std::max(value.Width, 0);
    value.Height = std::max(value.Height, 0);
    if (value == size_) return;
    size_ = value;
    // The host learns the new bounds before resize handlers run.
    if (host_ != nullptr) host_->BoundsChanged(*this);
    OnResize(EventArgs{});
}

void Control::Enabled(bool value) {
    if (value == enabled_) return;
    enabled_ = value;
    // A disabled control is not tracked under the pointer; the next move
    // over it once enabled brings a pointer-enter.
    if (!value) hot_ = false;
    // Told once, after both fields have changed: a hovered control going from focusable and hot to
    // unavailable makes one notification, not two.
    NotifyAccessibleState();
    OnEnabledChanged(EventArgs{});
}

void Control::BackColor(Color value) {
    backColor_ = value;
    Invalidate();
}

void Control::Region(const Platform::Region& value) {
    // The host is called while region_ still holds the old shape and gets the new one as an
    // argument, so both are within its reach.
    if (host_ != nullptr) host_->RegionChanging(*this, value);
    region_ = value;
}

void Control::Invalidate() {
    if (host_ != nullptr) host_->InvalidateRequested(*this);
}

bool Control::GetStyle(ControlStyles flag) const {
    return (styles_ & static_cast<std::uint32_t>(flag)) != 0;
}

void Control::SetStyle(ControlStyles flag, bool value) {
    const auto bit = static_cast<std::uint32_t>(flag);
    styles_ = value ? (styles_ | bit) : (styles_ & ~bit);
}

// The gate for clicks: a disabled control raises none, whichever input asked for it.
void Control::PerformClick() {
    if (enabled_) OnClick(EventArgs{});
}

// Accessibility: the description, and the changes told to the host.

std::string Control::AccessibleName() const { return Accessibility().Name; }

void Control::AccessibleName(std::string NewName) {
    accessibleName_ = std::move(NewName);
    NotifyAccessibleName();
}

void Control::AccessibleDescription(std::string NewDescription) {
    accessibleDescription_ = std::move(NewDescription);
}

// Fills in what every control has, then lets the derived class amend it. DescribeAccessible runs
// last so that its role, action and extra states are kept.
AccessibleInfo Control::Accessibility() const {
    AccessibleInfo info;
    info.Name = accessibleName_;
    info.Description = accessibleDescription_;
    info.State = enabled_ ? AccessibleStates::Focusable : AccessibleStates::Unavailable;
    if (focused_) info.State = info.State | AccessibleStates::Focused;
    if (hot_) info.State = info.State | AccessibleStates::HotTracked;
    info.Bounds = ClientRectangle();
    DescribeAccessible(info);
    return info;
}

void Control::DescribeAccessible(AccessibleInfo&) const {}

bool Control::DoDefaultAction() { return false; }

namespace {

// The states whose changes are told; the focus is told as it comes.
constexpr AccessibleStates kToldStates = AccessibleStates::Focusable | AccessibleStates::Pressed |
                                         AccessibleStates::Unavailable |
                                         AccessibleStates::HotTracked;

}  // namespace

// Takes the present state and name as already told, so that only later differences are reported.
void Control::RememberAccessible() {
    const AccessibleInfo info = Accessibility();
    toldStates_ = info.State & kToldStates;
    toldName_ = info.Name;
}

void Control::NotifyAccessibleState() {
    if (host_ == nullptr) return;
    // Focus is masked out, so gaining it alone causes no state change here.
    const AccessibleStates now = Accessibility().State & kToldStates;
    if (now == toldStates_) return;
    // Stored before the host is called, so a change made during that call is compared with the new
    // value.
    toldStates_ = now;
    TellAccessible(AccessibleEvents::StateChange);
}

void Control::NotifyAccessibleName() {
    if (host_ == nullptr) return;
    // Compares the name as described, not as assigned, because DescribeAccessible may replace it;
    // an assignment that leaves the described name alone is not told.
    std::string now = AccessibleName();
    if (now == toldName_) return;
    toldName_ = std::move(now);
    TellAccessible(AccessibleEvents::NameChange);
}

void Control::TellAccessible(AccessibleEvents what) {
    if (host_ != nullptr) host_->AccessibleChanged(*this, what);
}

// These defaults raise the public events, so an override that does not call its base version keeps
// handlers from being called.
void Control::OnPaint(const PaintEventArgs& e) { Paint.Raise(*this, e); }
void Control::OnResize(const EventArgs& e) { Resize.Raise(*this, e); }
void Control::OnMouseEnter(const EventArgs& e) { MouseEnter.Raise(*this, e); }
void Control::OnMouseLeave(const EventArgs& e) { MouseLeave.Raise(*this, e); }
void Control::OnMouseDown(const MouseEventArgs& e) { MouseDown.Raise(*this, e); }
void Control::OnMouseUp(const MouseEventArgs& e) { MouseUp.Raise(*this, e); }
void Control::OnKeyDown(const KeyEventArgs& e) { KeyDown.Raise(*this, e); }
void Control::OnKeyUp(const KeyEventArgs& e) { KeyUp.Raise(*this, e); }
void Control::OnClick(const EventArgs& e) { Click.Raise(*this, e); }
void Control::OnGotFocus(const EventArgs& e) { GotFocus.Raise(*this, e); }
void Control::OnLostFocus(const EventArgs& e) { LostFocus.Raise(*this, e); }
void Control::OnEnabledChanged(const EventArgs& e) { EnabledChanged.Raise(*this, e); }

}  // namespace Quillon::Platform
