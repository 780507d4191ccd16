// One painting pass of a hosted button in the look its window asks for.
#include "pass_look.h"

namespace Quillon {

PassLook::PassLook(HostedKey& key, const PassLookOptions& options)
    : key_(key), penWidth_(key.flXIconWidth), focusRing_(key.DrawFocuse()) {
    // The field is set directly: a setter would ask for the repaint that is
    // running.
    key.flXIconWidth = penWidth_ * options.penScale;
    if (!options.focusRing) key.DrawFocuse(false);
}

PassLook::~PassLook() {
    key_.flXIconWidth = penWidth_;
    key_.DrawFocuse(focusRing_);
}

}  // namespace Quillon
