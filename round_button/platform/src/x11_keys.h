#pragma once

#include <cstdint>

#include "Quillon/Platform/events.h"

namespace Quillon::Platform {

// The key code (Windows virtual-key code) of an X key symbol taken without
// modifiers (the first level of the key), or Keys::None for keys that have
// none.
Keys KeyCodeOfKeysym(unsigned long keysym);

// Shift, Control and Alt of an X modifier state as key-data flags.
Keys ModifiersOfState(unsigned int state);

}  // namespace Quillon::Platform
