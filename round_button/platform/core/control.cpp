#include "Quillon/Platform/control.h"

#include <algorithm>

#include "Quillon/Platform/control_host.h"

namespace Quillon::Platform {

Control::Control() = default;

Control::~Control() {
    // A control destroyed without Dispose() gets the base disposal only; the
    // derived parts are gone by now.
    if (!disposed_) Control::Dispose(false);
}

void Control::Dispose() {
    if (!disposed_) Dispose(true);
}

void Control::Dispose(bool disposing) {
    disposed_ = true;
    if (host_ != nullptr) {
        ControlHost* host = host_;
        host_ = nullptr;
        host->ControlReleased(*this);
    }
    if (disposing) Disposed.Raise(*this, EventArgs{});
}

void Control::Width(std::int32_t value) { Size({value, size_.Height}); }

void Control::Height(std::int32_t value) { Size({size_.Width, value}); }

void Control::Size(Platform::Size value) {
    value.Width = std::max(value.Width, 0);
    value.Height = std::max(value.Height, 0);
    if (value == size_) return;
    size_ = value;
    if (host_ != nullptr) host_->BoundsChanged(*this);
    OnResize(EventArgs{});
}

void Control::Enabled(bool value) {
    if (value == enabled_) return;
    enabled_ = value;
    OnEnabledChanged(EventArgs{});
}

void Control::BackColor(Color value) {
    backColor_ = value;
    Invalidate();
}

void Control::Region(const Platform::Region& value) {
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

void Control::PerformClick() {
    if (enabled_) OnClick(EventArgs{});
}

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
