#pragma once

/// \file
/// What assistive technology (a screen reader, a voice-control tool, a UI
/// test robot) is told of a control, the same on every host.

#include <cstdint>
#include <string>

#include "Quillon/Platform/geometry.h"

namespace Quillon::Platform {

/// What kind of thing a control is, as assistive technology names it.
enum class AccessibleRole {
    Client,      ///< An area of a window of no more particular kind.
    PushButton,  ///< A push button: pressing it does something at once.
};

/// The states of a control, as flags.
enum class AccessibleStates : std::uint32_t {
    None = 0,           ///< No state.
    Focusable = 0x1,    ///< It can take the keyboard focus: it is enabled.
    Focused = 0x2,      ///< It has the keyboard focus.
    Pressed = 0x4,      ///< It is held down, by a mouse button or a key.
    Unavailable = 0x8,  ///< It is disabled and takes no input.
    HotTracked = 0x10,  ///< The pointer is over it.
};

/// The flags of both \p a and \p b.
constexpr AccessibleStates operator|(AccessibleStates a, AccessibleStates b) {
    return static_cast<AccessibleStates>(static_cast<std::uint32_t>(a) |
                                         static_cast<std::uint32_t>(b));
}
/// The flags common to \p a and \p b.
constexpr AccessibleStates operator&(AccessibleStates a, AccessibleStates b) {
    return static_cast<AccessibleStates>(static_cast<std::uint32_t>(a) &
                                         static_cast<std::uint32_t>(b));
}
/// Every flag but those of \p a.
constexpr AccessibleStates operator~(AccessibleStates a) {
    return static_cast<AccessibleStates>(~static_cast<std::uint32_t>(a));
}

/// A change that a form tells assistive technology about.
enum class AccessibleEvents {
    Focus,        ///< The control has taken the keyboard focus.
    StateChange,  ///< It was pressed or let go, enabled or disabled, or the pointer came or left.
    NameChange,   ///< Its name is another one.
};

/// A control as assistive technology sees it at one moment
/// (Control::Accessibility).
struct AccessibleInfo {
    /// What kind of control it is.
    AccessibleRole Role = AccessibleRole::Client;
    /// What a screen reader calls it, UTF-8; empty when it has no name.
    std::string Name;
    /// A longer description, UTF-8; empty when there is none.
    std::string Description;
    /// Its states.
    AccessibleStates State = AccessibleStates::None;
    /// Its area, in its own client coordinates; a host places it on the
    /// screen.
    Rectangle Bounds;
    /// What Control::DoDefaultAction does, in a word ("Press"); empty when
    /// it does nothing.
    std::string DefaultAction;

    /// Whether every flag of \p states is set.
    bool Has(AccessibleStates states) const { return (State & states) == states; }
};

}  // namespace Quillon::Platform
