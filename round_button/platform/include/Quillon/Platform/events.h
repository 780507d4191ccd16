#pragma once

/// \file
/// Event data of the notifications and the public events of controls.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "Quillon/Platform/export.h"
#include "Quillon/Platform/geometry.h"

namespace Quillon::Platform {

class Control;
class Graphics;

/// Key data: a key code in the low 16 bits, modifier flags above.
enum class Keys : std::int32_t {
    None = 0,             ///< No key.
    Back = 8,             ///< Backspace.
    Tab = 9,              ///< Tab.
    Enter = 13,           ///< Enter (Return).
    Escape = 27,          ///< Escape.
    Space = 32,           ///< Space bar.
    D0 = 48,              ///< Digit 0; D0 + n is digit n.
    A = 65,               ///< Letter A; A + n is the n-th letter after it.
    KeyCode = 0xFFFF,     ///< Mask of the key code.
    Shift = 0x10000,      ///< Shift held.
    Control = 0x20000,    ///< Ctrl held.
    Alt = 0x40000,        ///< Alt held.
    Modifiers = 0x70000,  ///< Mask of the modifier flags.
};

/// The flags of both \p a and \p b.
constexpr Keys operator|(Keys a, Keys b) {
    return static_cast<Keys>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
/// The flags common to \p a and \p b (a key code masked with Keys::KeyCode).
constexpr Keys operator&(Keys a, Keys b) {
    return static_cast<Keys>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}

/// A mouse button, or none.
enum class MouseButtons {
    None,   ///< No button.
    Left,   ///< The left (primary) button; only it clicks a button.
    Right,  ///< The right button.
    Middle  ///< The middle button or wheel.
};

/// Event data without content; the base of all event data.
class EventArgs {
  public:
    /// Destroys the event data.
    virtual ~EventArgs() = default;
};

/// Event data of a mouse button going down or up.
class MouseEventArgs : public EventArgs {
  public:
    /// Button \p button pressed \p clicks times at (\p x, \p y) of the
    /// control's client area.
    MouseEventArgs(MouseButtons button, int clicks, std::int32_t x, std::int32_t y)
        : button_(button), clicks_(clicks), location_{x, y} {}

    /// The button that went down or up.
    MouseButtons Button() const { return button_; }
    /// How many times the button was pressed in a row (1 for a single press).
    int Clicks() const { return clicks_; }
    /// Horizontal position in pixels of the client area.
    std::int32_t X() const { return location_.X; }
    /// Vertical position in pixels of the client area.
    std::int32_t Y() const { return location_.Y; }
    /// In pixels of the control's client area.
    Point Location() const { return location_; }

  private:
    MouseButtons button_;
    int clicks_;
    Point location_;
};

/// Event data of a key going down or up.
class KeyEventArgs : public EventArgs {
  public:
    /// The key and modifiers \p keyData.
    explicit KeyEventArgs(Keys keyData) : keyData_(keyData) {}

    /// Key code and modifier flags together.
    Keys KeyData() const { return keyData_; }
    /// The key alone, with Shift, Control and Alt stripped off.
    Keys KeyCode() const { return keyData_ & Keys::KeyCode; }
    /// The modifier flags alone.
    Keys Modifiers() const { return keyData_ & Keys::Modifiers; }

  private:
    Keys keyData_;
};

/// Event data of a paint: where to draw and what needs drawing.
class PaintEventArgs : public EventArgs {
  public:
    /// A paint on \p graphics of the area \p clip; \p graphics must outlive
    /// the event data.
    PaintEventArgs(Platform::Graphics& graphics, Rectangle clip)
        : graphics_(graphics), clip_(clip) {}

    /// The surface to draw on, in pixels of the client area.
    Platform::Graphics& Graphics() const { return graphics_; }
    /// The part of the client area that needs drawing.
    Rectangle ClipRectangle() const { return clip_; }

  private:
    Platform::Graphics& graphics_;
    Rectangle clip_;
};

/// A public event of a control: subscribers are called in the order they
/// subscribed, with the sender and the event data.
///
/// \tparam Args the event data type.
template <class Args>
class Event {
  public:
    /// A subscriber: called with the control that raised the event and the
    /// event data.
    using Handler = std::function<void(Control& sender, const Args& e)>;

    /// Subscribes \p handler; returns a token for Remove.
    int Add(Handler handler) {
        handlers_.emplace_back(++lastToken_, std::move(handler));
        return lastToken_;
    }
    /// Unsubscribes the handler that Add returned \p token for; an unknown
    /// token does nothing.
    void Remove(int token) {
        std::erase_if(handlers_, [token](const auto& entry) { return entry.first == token; });
    }

    /// Calls every subscriber with \p sender and \p e. Subscribers added or
    /// removed while the event is raised take effect at the next raising; an
    /// exception from a subscriber passes on and skips the later ones.
    void Raise(Control& sender, const Args& e) const {
        const auto snapshot = handlers_;
        for (const auto& entry : snapshot) entry.second(sender, e);
    }

  private:
    std::vector<std::pair<int, Handler>> handlers_;
    int lastToken_ = 0;
};

}  // namespace Quillon::Platform
