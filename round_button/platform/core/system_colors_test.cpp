// The scheme where the platform has no system colours of its own.
#include <gtest/gtest.h>

#include "Quillon/Platform/color.h"

namespace Quillon::Platform {
namespace {

TEST(SystemColors, StandardSchemeValuesUntilTheHostSetsOne) {
    // Each colour is looked up by its name, so this list need not follow the order of the enum.
    const std::pair<KnownColor, std::uint32_t> expected[] = {
        {KnownColor::Control, 0xFFF0F0F0u},
        {KnownColor::ControlDarkDark, 0xFF696969u},
        {KnownColor::ButtonFace, 0xFFF0F0F0u},
        {KnownColor::ButtonHighlight, 0xFFFFFFFFu},
        {KnownColor::ActiveCaption, 0xFF99B4D1u},
        {KnownColor::GradientActiveCaption, 0xFFB9D1EAu},
        {KnownColor::GradientInactiveCaption, 0xFFD7E4F2u},
    };
    // Runs before the Set below and relies on no earlier test having left a changed scheme behind.
    for (const auto& [name, argb] : expected) {
        EXPECT_EQ(Color::FromKnownColor(name).ToArgb(), argb) << static_cast<int>(name);
        EXPECT_EQ(SystemColorScheme::Default(name), argb) << static_cast<int>(name);
    }
    SystemColorScheme::Set(KnownColor::ActiveCaption, 0xFF010203u);
    // Default reads the constant table, so a colour set by the host does not show here.
    EXPECT_EQ(SystemColorScheme::Default(KnownColor::ActiveCaption), 0xFF99B4D1u);
    SystemColorScheme::Reset();
    // Get reads the live value, which proves that Reset undid the change.
    EXPECT_EQ(SystemColorScheme::Get(KnownColor::ActiveCaption), 0xFF99B4D1u);
}

}  // namespace
}  // namespace Quillon::Platform
