// The C calls that paint a round button into a caller's pixels: the
// properties checked here, the painting in paint_c_body.cpp.
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "OrbKey/round_button_c.h"
#include "c_status.h"
#include "paint_c_body.h"

namespace Quillon {
namespace {

constexpr const char* kCall = "orbkey_paint";

// The C++ name of colour index, for the messages.
const char* ColorName(std::size_t index) {
    static constexpr const char* kNames[ORBKEY_COLOR_COUNT] = {
        "OutsideColor",   "InsideColor",    "IconColor",  "FocusOutsideColor", "FocusInsideColor",
        "FocusIconColor", "AntiAliasColor", "FloatColor", "EnterColor",        "EnterIconColor",
    };
    return kNames[index];
}

// Checks what the properties and the buffer say before anything is made; an
// empty string when every value is usable.
std::string Problem(const orbkey_properties& p, std::size_t stride, std::size_t size) {
    if (p.width <= 0 || p.height <= 0) {
        return "the size " + std::to_string(p.width) + " x " + std::to_string(p.height) +
               " is not positive";
    }
    const auto width = static_cast<std::size_t>(p.width);
    const auto height = static_cast<std::size_t>(p.height);
    constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
    if (width > kMax / 4 || stride < width * 4) {
        return "the stride of " + std::to_string(stride) + " bytes is shorter than a row of " +
               std::to_string(p.width) + " pixels";
    }
    const std::size_t row = width * 4;
    if ((height - 1) > (kMax - row) / stride || size < stride * (height - 1) + row) {
        return "the buffer of " + std::to_string(size) + " bytes is shorter than " +
               std::to_string(p.height) + " rows of " + std::to_string(stride) + " bytes";
    }
    for (std::size_t i = 0; i < ORBKEY_COLOR_COUNT; ++i) {
        const int system = p.colors[i].system;
        if (system < ORBKEY_SYSCOLOR_NONE || system > ORBKEY_SYSCOLOR_GRADIENTINACTIVECAPTION) {
            return "colors[" + std::to_string(i) + "] (" + ColorName(i) +
                   ") follows the unknown system colour " + std::to_string(system);
        }
    }
    if (p.mouse_state < 0 || p.mouse_state > 2) {
        return "the mouse_state " + std::to_string(p.mouse_state) +
               " is none of 0 (pointer away), 1 (pointer over) and 2 (pressed)";
    }
    if (p.key_state < 0 || p.key_state > 1) {
        return "the key_state " + std::to_string(p.key_state) +
               " is none of 0 (no key held) and 1 (Enter or Space held)";
    }
    return {};
}

}  // namespace
}  // namespace Quillon

extern "C" {

ORBKEY_C_API orbkey_status ORBKEY_CALL orbkey_properties_init(orbkey_properties* properties) {
    if (properties == nullptr) {
        return Quillon::CFace::Fail(ORBKEY_INVALID_ARGUMENT,
                                    "orbkey_properties_init: properties is null");
    }
    // What a new OrbKey has, in the numbers of the C header.
    orbkey_properties made{};
    made.width = 50;
    made.height = 50;
    made.icon_number = 0;
    made.icon_width = 8.0f;
    made.focus_ring = 0;
    made.colors[ORBKEY_COLOR_OUTSIDE] = {ORBKEY_SYSCOLOR_CONTROLDARKDARK, 0};
    made.colors[ORBKEY_COLOR_INSIDE] = {ORBKEY_SYSCOLOR_BUTTONFACE, 0};
    made.colors[ORBKEY_COLOR_ICON] = {ORBKEY_SYSCOLOR_CONTROLDARKDARK, 0};
    made.colors[ORBKEY_COLOR_FOCUSOUTSIDE] = {ORBKEY_SYSCOLOR_ACTIVECAPTION, 0};
    made.colors[ORBKEY_COLOR_FOCUSINSIDE] = {ORBKEY_SYSCOLOR_BUTTONFACE, 0};
    made.colors[ORBKEY_COLOR_FOCUSICON] = {ORBKEY_SYSCOLOR_ACTIVECAPTION, 0};
    made.colors[ORBKEY_COLOR_ANTIALIAS] = {ORBKEY_SYSCOLOR_BUTTONHIGHLIGHT, 0};
    made.colors[ORBKEY_COLOR_FLOAT] = {ORBKEY_SYSCOLOR_GRADIENTINACTIVECAPTION, 0};
    made.colors[ORBKEY_COLOR_ENTER] = {ORBKEY_SYSCOLOR_GRADIENTACTIVECAPTION, 0};
    made.colors[ORBKEY_COLOR_ENTERICON] = {ORBKEY_SYSCOLOR_BUTTONHIGHLIGHT, 0};
    made.focused = 0;
    made.enabled = 1;
    made.mouse_state = 0;
    made.key_state = 0;
    *properties = made;
    return Quillon::CFace::Succeed();
}

ORBKEY_C_API orbkey_status ORBKEY_CALL orbkey_paint(const orbkey_properties* properties,
                                                    void* pixels, size_t stride, size_t size) {
    using namespace Quillon;
    // Every check comes before the first pixel is written: a refused call
    // leaves the buffer as it was.
    return CFace::Guarded(
        kCall,
        [&] {
            if (properties == nullptr) throw std::invalid_argument("properties is null");
            if (pixels == nullptr) throw std::invalid_argument("pixels is null");
            const orbkey_properties p = *properties;
            if (std::string problem = Problem(p, stride, size); !problem.empty()) {
                throw std::invalid_argument(problem);
            }
            // Under the button the colour of a new form.
            PaintButtonInto(p, Platform::Color::FromKnownColor(Platform::KnownColor::Control),
                            pixels, stride);
        },
        ORBKEY_INTERNAL);
}

}  // extern "C"
