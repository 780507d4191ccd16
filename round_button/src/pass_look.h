#pragma once

// The look of one painting pass of a hosted button where its window asks
// for another than its properties give: the colours of the system scheme
// (a high-contrast scheme overrides the host's colours, as for common
// controls), the icon strokes scaled to the window's DPI, the focus ring
// hidden with the window's focus cue. The properties come back when the
// pass ends, without a repaint request.

#include <array>

#include "OrbKey/round_button_c.h"
#include "hosted_key.h"

namespace Quillon {

// What a pass takes instead of the properties.
struct PassLookOptions {
    // The colours of a new button, which follow the system's.
    bool systemColors = false;
    // The icon pen width (and dot of icon 5) times this: the window's DPI
    // over 96.
    float penScale = 1.0f;
    // The focus ring, when the property asks for it.
    bool focusRing = true;
};

// For its lifetime the key paints with options; then its properties are as
// they were.
class PassLook {
  public:
    PassLook(HostedKey& key, const PassLookOptions& options);
    ~PassLook();
    PassLook(const PassLook&) = delete;
    PassLook& operator=(const PassLook&) = delete;

  private:
    // The colour fields, in the order of the ORBKEY_COLOR_* numbers.
    static std::array<Platform::Color*, ORBKEY_COLOR_COUNT> ColorFields(HostedKey& key);

    HostedKey& key_;
    std::array<Platform::Color, ORBKEY_COLOR_COUNT> colors_;
    float penWidth_;
    bool focusRing_;
};

}  // namespace Quillon
