#pragma once

#include "OrbKey/round_button.h"

namespace Quillon {

// The working colours of one painting pass.
struct OrbKey::PaintColors {
    Platform::Color Ring;     // fills the outer ring
    Platform::Color Edge;     // the 1-pixel outline of the ring
    Platform::Color Disc;     // the inner disc and the disc-coloured parts of icons 3 and 4
    Platform::Color Icon;     // the icon's fills and strokes
    Platform::Color Shutter;  // the shutter of icon 3
};

}  // namespace Quillon
