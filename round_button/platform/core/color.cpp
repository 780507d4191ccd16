/*
 * Looks a system colour up in the scheme at each read, while FromArgb fixes the value of the
 * moment.
 */
#include "Quillon/Platform/color.h"

namespace Quillon::Platform {

Color Color::FromArgb(std::uint8_t alpha, const Color& base) {
    return FromArgb((static_cast<std::uint32_t>(alpha) << 24) | (base.ToArgb() & 0x00FFFFFFu));
}

std::uint32_t Color::ToArgb() const { return known_ ? SystemColorScheme::Get(name_) : argb_; }

}  // namespace Quillon::Platform
