// System colours on Windows: read from the system at every use.
#include <windows.h>

#include <gtest/gtest.h>

#include "Quillon/Platform/color.h"

namespace Quillon::Platform {
namespace {

// Builds the expected value apart from the code under test. A COLORREF keeps red lowest, so
// 0x00030201 becomes 0xFF010203.
std::uint32_t SystemArgb(int index) {
    const COLORREF value = GetSysColor(index);
    return 0xFF000000u | (std::uint32_t{GetRValue(value)} << 16) |
           (std::uint32_t{GetGValue(value)} << 8) | std::uint32_t{GetBValue(value)};
}

TEST(SystemColorsWin32, EachNameReadsItsSystemColour) {
    // ButtonFace and Control share one system index, so both must give the same colour.
    const std::pair<KnownColor, int> names[] = {
        {KnownColor::ActiveCaption, COLOR_ACTIVECAPTION},
        {KnownColor::ButtonFace, COLOR_BTNFACE},
        {KnownColor::ButtonHighlight, COLOR_BTNHIGHLIGHT},
        {KnownColor::Control, COLOR_BTNFACE},
        {KnownColor::ControlDarkDark, COLOR_3DDKSHADOW},
        {KnownColor::GradientActiveCaption, COLOR_GRADIENTACTIVECAPTION},
        {KnownColor::GradientInactiveCaption, COLOR_GRADIENTINACTIVECAPTION},
    };
    for (const auto& [name, index] : names) {
        // This holds only while no host colour is set, which is why the other test must end with
        // Reset.
        EXPECT_EQ(Color::FromKnownColor(name).ToArgb(), SystemArgb(index))
            << static_cast<int>(name);
        EXPECT_EQ(SystemColorScheme::Default(name), SystemArgb(index)) << static_cast<int>(name);
    }
}

TEST(SystemColorsWin32, AHostColourStandsInUntilReset) {
    // The alpha given is zero, yet the colour reads back opaque: Set forces the top byte to 0xFF.
    SystemColorScheme::Set(KnownColor::ButtonFace, 0x00ABCDEFu);
    EXPECT_EQ(Color::FromKnownColor(KnownColor::ButtonFace).ToArgb(), 0xFFABCDEFu);
    // Default goes past the host's colour and still reports the system's.
    EXPECT_EQ(SystemColorScheme::Default(KnownColor::ButtonFace), SystemArgb(COLOR_BTNFACE));
    SystemColorScheme::Reset();
    EXPECT_EQ(Color::FromKnownColor(KnownColor::ButtonFace).ToArgb(), SystemArgb(COLOR_BTNFACE));
}

}  // namespace
}  // namespace Quillon::Platform
