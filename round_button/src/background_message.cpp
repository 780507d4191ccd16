// The colour behind a hosted button, as its messages set and read it.
#include "background_message.h"

#include "OrbKey/round_button_c.h"

namespace Quillon {

// The OR sets the alpha byte to 255 and keeps the rest, so 0x00336699 becomes 0xFF336699.
Platform::Color OpaqueBackground(std::uint32_t argb) {
    return Platform::Color::FromArgb(0xFF000000u | argb);
}

bool AnswerBackgroundMessage(const HostBackground& host, unsigned message, std::uintptr_t wParam,
                             std::intptr_t lParam, std::intptr_t& result) {
    result = 0;
    switch (message) {
        case ORBKEYM_SETBACKGROUND:
            if (wParam != 0) {
                // On 64-bit Windows the cast drops the upper half of lParam, so a sign-extended
                // colour reads the same.
                host.set(OpaqueBackground(static_cast<std::uint32_t>(lParam)));
            } else {
                host.set(std::nullopt);
            }
            result = 1;
            return true;
        case ORBKEYM_GETBACKGROUND:
            // The host may answer with a translucent colour; the reply is made opaque, like one
            // that was set.
            result = static_cast<std::intptr_t>(OpaqueBackground(host.get().ToArgb()).ToArgb());
            return true;
        default:
            return false;
    }
}

}  // namespace Quillon
