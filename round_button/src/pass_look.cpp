// One painting pass of a hosted button in the look its window asks for.
#include "pass_look.h"

namespace Quillon {
std::array<Platform::Color*, ORBKEY_COLOR_COUNT> PassLook::ColorFields(HostedKey& key) {
    return {&key.corOutsideColor,      &key.corInsideColor,      &key.corIconColor,
            &key.corFocusOutsideColor, &key.corFocusInsideColor, &key.corFocusIconColor,
            &key.corAntiAliasColor,    &key.corFloatColor,       &key.corEnterColor,
            &key.corEnterIconColor};
}

PassLook::PassLook(HostedKey& key, const PassLookOptions& options)
    : key_(key), penWidth_(key.flXIconWidth), focusRing_(key.DrawFocuse()) {
    // The fields are set directly: a setter would ask for the repaint that
    // is running.
    const auto fields = ColorFields(key);
    for (std::size_t i = 0; i < fields.size(); ++i) colors_[i] = *fields[i];
    if (options.systemColors) {
        HostedKey fresh;
        const auto defaults = ColorFields(fresh);
        for (std::size_t i = 0; i < fields.size(); ++i) *fields[i] = *defaults[i];
    }
    key.flXIconWidth = penWidth_ * options.penScale;
    if (!options.focusRing) key.DrawFocuse(false);
}

PassLook::~PassLook() {
    const auto fields = ColorFields(key_);
    for (std::size_t i = 0; i < fields.size(); ++i) *fields[i] = colors_[i];
    key_.flXIconWidth = penWidth_;
    key_.DrawFocuse(focusRing_);
}

}  // namespace Quillon
