#pragma once

// The colour behind a hosted button (ORBKEYM_SETBACKGROUND and
// ORBKEYM_GETBACKGROUND), which every host answers alike: the message's
// meaning here, what the colour is and where it goes the host's.

#include <cstdint>
#include <functional>
#include <optional>

#include "Quillon/Platform/color.h"

namespace Quillon {

// What a host does with the colour behind its button.
struct HostBackground {
    // Sets the colour; none gives it back to the host's own.
    std::function<void(std::optional<Platform::Color>)> set;
    // The colour the next paint takes.
    std::function<Platform::Color()> get;
};

// Answers the two background messages through host and sets result; false
// for every other message.
bool AnswerBackgroundMessage(const HostBackground& host, unsigned message, std::uintptr_t wParam,
                             std::intptr_t lParam, std::intptr_t& result);

// The colour of a background message's lParam: its ARGB value, opaque.
Platform::Color OpaqueBackground(std::uint32_t argb);

}  // namespace Quillon
