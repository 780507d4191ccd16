// The C call that paints a round button into a caller's pixels: the button
// is made on a headless form, set up through its property messages, painted
// once, and its image copied into the caller's rows.
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

#include "OrbKey/round_button_c.h"
#include "Quillon/Platform/headless_host.h"
#include "c_status.h"
#include "hosted_key.h"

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

// Sets a property through its message, as a button in a host's window gets it.
void Send(HostedKey& key, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    std::intptr_t result = 0;
    if (!AnswerPropertyMessage(key, message, wParam, lParam, result) || result != 1) {
        throw std::logic_error("the property message " + std::to_string(message) +
                               " was not taken");
    }
}

// The button of p on form, in the order of orbkey-render: size, icon, icon
// width, focus, pointer, keys, enabling, focus ring, colours.
void SetUp(HostedKey& key, Platform::HeadlessForm& form, const orbkey_properties& p) {
    form.Add(key);
    key.Size({p.width, p.height});
    Send(key, ORBKEYM_SETICONNUMBER, static_cast<std::uintptr_t>(p.icon_number), 0);
    float iconWidth = p.icon_width;
    Send(key, ORBKEYM_SETICONWIDTH, 0, reinterpret_cast<std::intptr_t>(&iconWidth));
    if (p.focused != 0) form.Focus(key);
    Send(key, ORBKEYM_SETSTATE, ORBKEY_STATE_MOUSE, p.mouse_state);
    Send(key, ORBKEYM_SETSTATE, ORBKEY_STATE_KEY, p.key_state);
    if (p.enabled == 0) key.Enabled(false);
    Send(key, ORBKEYM_SETFOCUSRING, p.focus_ring != 0 ? 1 : 0, 0);
    for (std::uintptr_t i = 0; i < ORBKEY_COLOR_COUNT; ++i) {
        const orbkey_color& color = p.colors[i];
        if (color.system == ORBKEY_SYSCOLOR_NONE) {
            Send(key, ORBKEYM_SETCOLOR, i, static_cast<std::intptr_t>(color.argb));
        } else {
            Send(key, ORBKEYM_SETSYSCOLOR, i, color.system);
        }
    }
}

// The image's rows into the caller's buffer, each at its stride.
void CopyRows(const Platform::ArgbImage& image, void* pixels, std::size_t stride) {
    auto* out = static_cast<unsigned char*>(pixels);
    const std::size_t row = static_cast<std::size_t>(image.Width) * 4;
    for (std::int32_t y = 0; y < image.Height; ++y) {
        std::memcpy(out + static_cast<std::size_t>(y) * stride,
                    image.Pixels.data() + static_cast<std::size_t>(y) * image.Width, row);
    }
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
            Platform::HeadlessForm form;
            HostedKey key;
            SetUp(key, form, p);
            form.DoEvents();
            const Platform::ArgbImage& image = form.Image(key);
            // The rows are written only as far as the checked size reaches.
            if (image.Width != p.width || image.Height != p.height) {
                throw std::logic_error("the button was painted at another size");
            }
            CopyRows(image, pixels, stride);
        },
        ORBKEY_INTERNAL);
}

}  // extern "C"
