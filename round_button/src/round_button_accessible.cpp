// What assistive technology is told of the round button: the name of its
// icon and the pressed look as its Pressed state.
#include <array>

#include "OrbKey/round_button.h"

namespace Quillon {
namespace {

// What each icon means to a person who cannot see it, by IconNumber.
constexpr std::array<const char*, 6> kIconNames = {
    "Next",         // 0: right arrow
    "Back",         // 1: left arrow
    "Close",        // 2: cross
    "Save",         // 3: floppy disk
    "Document",     // 4: page of lines
    "Information",  // 5: letter i
};

}  // namespace

void OrbKey::DescribeAccessible(Platform::AccessibleInfo& info) const {
    using Platform::AccessibleStates;
    Platform::Button::DescribeAccessible(info);
    if (info.Name.empty() && inIconNumber >= 0 &&
        static_cast<std::size_t>(inIconNumber) < kIconNames.size()) {
        info.Name = kIconNames[static_cast<std::size_t>(inIconNumber)];
    }
    // The look decides, as it does for a person who sees it: pressed by the
    // mouse or a key, unless disabled.
    const bool pressed = Enabled() && (MouseState == 2 || KeyState != 0);
    info.State = info.State & ~AccessibleStates::Pressed;
    if (pressed) info.State = info.State | AccessibleStates::Pressed;
}

}  // namespace Quillon
