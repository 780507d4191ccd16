#pragma once

// A round button in a window that another program owns (the window class on
// Windows, the C face of the X11 host): what its property messages do.

#include <cstdint>

#include "OrbKey/round_button.h"

namespace Quillon {

// The round button with the states that its messages set and read.
class HostedKey final : public OrbKey {
  public:
    using OrbKey::KeyState;
    using OrbKey::MouseState;
    using OrbKey::NotifyAccessibleState;

  private:
    friend class PassLook;
};

// Answers a property message of round_button_c.h and sets result; false for
// every other message.
bool AnswerPropertyMessage(HostedKey& key, unsigned message, std::uintptr_t wParam,
                           std::intptr_t lParam, std::intptr_t& result);

}  // namespace Quillon
