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

// The key data of a key event: its key code with the modifiers held, where
// state is the modifier state before the event, as X reports it. A modifier
// key's own flag is held while the key is down, as on Windows: Shift going
// down carries the Shift flag, coming up it does not.
Keys KeyDataOf(Keys code, unsigned int state, bool down);

}  // namespace Quillon::Platform
