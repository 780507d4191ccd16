// What the C++ API paints for each button of paint_c_cases.h, for the C
// test of orbkey_paint: a control on a headless form, set up with the C++
// setters, painted once.
//
//     orbkey_c_reference <work directory/>

#include <array>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "OrbKey/round_button.h"
#include "Quillon/Platform/headless_host.h"
#include "paint_c_cases.h"

namespace {

using Quillon::OrbKey;
using Quillon::Platform::ArgbImage;
using Quillon::Platform::Color;
using Quillon::Platform::HeadlessForm;
using Quillon::Platform::KnownColor;

class ReferenceKey final : public OrbKey {
  public:
    using OrbKey::KeyState;
    using OrbKey::MouseState;
};

using ColorSetter = void (OrbKey::*)(Color);

// In the order in which round_button_c.h numbers the colours.
constexpr std::array<ColorSetter, ORBKEY_COLOR_COUNT> kSetters = {
    &OrbKey::OutsideColor,      &OrbKey::InsideColor,      &OrbKey::IconColor,
    &OrbKey::FocusOutsideColor, &OrbKey::FocusInsideColor, &OrbKey::FocusIconColor,
    &OrbKey::AntiAliasColor,    &OrbKey::FloatColor,       &OrbKey::EnterColor,
    &OrbKey::EnterIconColor,
};

// In the order in which round_button_c.h numbers the system colours.
constexpr std::array<KnownColor, 7> kSystemColors = {
    KnownColor::ActiveCaption,           KnownColor::ButtonFace,
    KnownColor::ButtonHighlight,         KnownColor::Control,
    KnownColor::ControlDarkDark,         KnownColor::GradientActiveCaption,
    KnownColor::GradientInactiveCaption,
};

// The case's button, painted once; the defaults case as the control is made.
ArgbImage Paint(const paint_case& c, bool asMade) {
    HeadlessForm form;
    ReferenceKey key;
    form.Add(key);
    if (!asMade) {
        key.Size({c.width, c.height});
        key.IconNumber(c.icon_number);
        key.XIconWidth(c.icon_width);
        if (c.focused != 0) form.Focus(key);
        key.MouseState = c.mouse_state;
        key.KeyState = c.key_state;
        if (c.enabled == 0) key.Enabled(false);
        key.DrawFocuse(c.focus_ring != 0);
        for (std::size_t i = 0; i < kSetters.size(); ++i) {
            const paint_case_color& color = c.colors[i];
            if (color.set == 0) continue;
            (key.*kSetters[i])(color.system == ORBKEY_SYSCOLOR_NONE
                                   ? Color::FromArgb(color.argb)
                                   : Color::FromKnownColor(
                                         kSystemColors.at(static_cast<std::size_t>(color.system))));
        }
    }
    form.DoEvents();
    return form.Image(key);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: orbkey_c_reference <work directory/>\n");
        return 2;
    }
    try {
        std::filesystem::create_directories(argv[1]);
        for (std::size_t i = 0; i < PAINT_CASE_COUNT; ++i) {
            const ArgbImage image = Paint(paint_cases[i], i == PAINT_CASE_DEFAULTS);
            const std::string path = std::string(argv[1]) + "paint_" + std::to_string(i) + ".argb";
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(image.Pixels.data()),
                      static_cast<std::streamsize>(image.Pixels.size() * sizeof(std::uint32_t)));
            if (!out) throw std::runtime_error("cannot write " + path);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orbkey_c_reference: %s\n", e.what());
        return 1;
    }
    return 0;
}
