#pragma once

#include <cstddef>

#include "OrbKey/round_button_c.h"
#include "Quillon/Platform/color.h"

namespace Quillon {

// Paints the button of p, whose values the caller has checked, as a form of
// colour formBack shows it (the edge blends into that colour), into the
// caller's rows, stride bytes apart; the pixels outside the window region
// become 0. orbkey_paint paints over a new form's colour, the system colour
// Control.
void PaintButtonInto(const orbkey_properties& p, Platform::Color formBack, void* pixels,
                     std::size_t stride);

}  // namespace Quillon
