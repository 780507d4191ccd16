#pragma once

#include <cstddef>

#include "OrbKey/round_button_c.h"

namespace Quillon {

// Paints the button of p, whose values orbkey_paint has checked, into the
// caller's rows, stride bytes apart.
void PaintButtonInto(const orbkey_properties& p, void* pixels, std::size_t stride);

}  // namespace Quillon
