#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "Quillon/Platform/export.h"
#include "Quillon/Platform/geometry.h"

namespace Quillon::Platform {

class Control;
class Graphics;

// Key data: a key code in the low 16 bits, modifier flags above.
enum class Keys : std::int32_t {
    None = 0,
    Back = 8,
    Tab = 9,
    Enter = 13,
    Escape = 27,
    Space = 32,
    D0 = 48,
    A = 65,
    KeyCode = 0xFFFF,
    Shift = 0x10000,
    Control = 0x20000,
    Alt = 0x40000,
    Modifiers = 0x70000,
};

constexpr Keys operator|(Keys a, Keys b) {
    return static_cast<Keys>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr Keys operator&(Keys a, Keys b) {
    return static_cast<Keys>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}

enum class MouseButtons { None, Left, Right, Middle };

class EventArgs {
  public:
    virtual ~EventArgs() = default;
};

class MouseEventArgs : public EventArgs {
  public:
    MouseEventArgs(MouseButtons button, int clicks, std::int32_t x, std::int32_t y)
        : button_(button), clicks_(clicks), location_{x, y} {}

    MouseButtons Button() const { return button_; }
    int Clicks() const { return clicks_; }
    std::int32_t X() const { return location_.X; }
    std::int32_t Y() const { return location_.Y; }
    // In pixels of the control's client area.
    Point Location() const { return location_; }

  private:
    MouseButtons button_;
    int clicks_;
    Point location_;
};

class KeyEventArgs : public EventArgs {
  public:
    explicit KeyEventArgs(Keys keyData) : keyData_(keyData) {}

    Keys KeyData() const { return keyData_; }
    // The key alone, with Shift, Control and Alt stripped off.
    Keys KeyCode() const { return keyData_ & Keys::KeyCode; }
    Keys Modifiers() const { return keyData_ & Keys::Modifiers; }

  private:
    Keys keyData_;
};

class PaintEventArgs : public EventArgs {
  public:
    PaintEventArgs(Platform::Graphics& graphics, Rectangle clip)
        : graphics_(graphics), clip_(clip) {}

    Platform::Graphics& Graphics() const { return graphics_; }
    Rectangle ClipRectangle() const { return clip_; }

  private:
    Platform::Graphics& graphics_;
    Rectangle clip_;
};

// A public event of a control: subscribers are called in the order they
// subscribed, with the sender and the event data.
template <class Args>
class Event {
  public:
    using Handler = std::function<void(Control& sender, const Args& e)>;

    // Returns a token for Remove.
    int Add(Handler handler) {
        handlers_.emplace_back(++lastToken_, std::move(handler));
        return lastToken_;
    }
    void Remove(int token) {
        std::erase_if(handlers_, [token](const auto& entry) { return entry.first == token; });
    }
    bool Empty() const { return handlers_.empty(); }

    // Subscribers added or removed while the event is raised take effect at
    // the next raising.
    void Raise(Control& sender, const Args& e) const {
        const auto snapshot = handlers_;
        for (const auto& entry : snapshot) entry.second(sender, e);
    }

  private:
    std::vector<std::pair<int, Handler>> handlers_;
    int lastToken_ = 0;
};

}  // namespace Quillon::Platform
