// The property messages of a round button in another program's window.
#include <array>
#include <optional>

#include "OrbKey/round_button_c.h"
#include "hosted_key.h"

namespace Quillon {
namespace {

using Platform::Color;
using Platform::KnownColor;

// In OrbKey a getter and its setter share one name; the two member types here select the right
// overload when the table is filled.
struct ColorProperty {
    Color (OrbKey::*get)() const;
    void (OrbKey::*set)(Color);
};

// In the order of the ORBKEY_COLOR_* numbers.
constexpr std::array<ColorProperty, ORBKEY_COLOR_COUNT> kColors = {{
    {&OrbKey::OutsideColor, &OrbKey::OutsideColor},
    {&OrbKey::InsideColor, &OrbKey::InsideColor},
    {&OrbKey::IconColor, &OrbKey::IconColor},
    {&OrbKey::FocusOutsideColor, &OrbKey::FocusOutsideColor},
    {&OrbKey::FocusInsideColor, &OrbKey::FocusInsideColor},
    {&OrbKey::FocusIconColor, &OrbKey::FocusIconColor},
    {&OrbKey::AntiAliasColor, &OrbKey::AntiAliasColor},
    {&OrbKey::FloatColor, &OrbKey::FloatColor},
    {&OrbKey::EnterColor, &OrbKey::EnterColor},
    {&OrbKey::EnterIconColor, &OrbKey::EnterIconColor},
}};

// In the order of the ORBKEY_SYSCOLOR_* numbers.
constexpr std::array<KnownColor, 7> kSystemColors = {
    KnownColor::ActiveCaption,           KnownColor::ButtonFace,
    KnownColor::ButtonHighlight,         KnownColor::Control,
    KnownColor::ControlDarkDark,         KnownColor::GradientActiveCaption,
    KnownColor::GradientInactiveCaption,
};
// Numbers start at 0, so the last one must be 6 for seven entries. This guards the length of the
// table, not its order.
static_assert(kSystemColors.size() == ORBKEY_SYSCOLOR_GRADIENTINACTIVECAPTION + 1);

// The index is unsigned, so a negative number sent as wParam arrives as a huge one and also gives
// nullptr.
const ColorProperty* ColorAt(std::uintptr_t index) {
    return index < kColors.size() ? &kColors[index] : nullptr;
}

// Accepts 0 to 6; for 7 or -1 it gives nullopt, and the property then stays as it was.
std::optional<KnownColor> SystemColorAt(std::intptr_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= kSystemColors.size()) return std::nullopt;
    return kSystemColors[static_cast<std::size_t>(index)];
}

// The reverse of SystemColorAt, by search. A fixed colour and a known colour outside the table
// both give ORBKEY_SYSCOLOR_NONE.
std::intptr_t SystemColorNumber(Color color) {
    if (!color.IsKnownColor()) return ORBKEY_SYSCOLOR_NONE;
    for (std::size_t i = 0; i < kSystemColors.size(); ++i) {
        if (kSystemColors[i] == color.ToKnownColor()) return static_cast<std::intptr_t>(i);
    }
    return ORBKEY_SYSCOLOR_NONE;
}

// The pointer leads into key itself, so reading and writing share this lookup and it is valid only
// while key lives.
std::int32_t* StateAt(HostedKey& key, std::uintptr_t index) {
    if (index == ORBKEY_STATE_MOUSE) return &key.MouseState;
    if (index == ORBKEY_STATE_KEY) return &key.KeyState;
    return nullptr;
}

}  // namespace

// Returning true means the message is one of these, even if its argument was refused; a setter
// reports that refusal by a result of 0. False leaves the message to the caller. Send in
// paint_c.cpp therefore demands both true and 1.
bool AnswerPropertyMessage(HostedKey& key, unsigned message, std::uintptr_t wParam,
                           std::intptr_t lParam, std::intptr_t& result) {
    result = 0;
    switch (message) {
        case ORBKEYM_SETICONNUMBER:
            // The narrowing restores negative numbers: -1 travels as a wParam with all bits set
            // and becomes -1 again.
            key.IconNumber(static_cast<std::int32_t>(wParam));
            result = 1;
            return true;
        case ORBKEYM_GETICONNUMBER:
            result = key.IconNumber();
            return true;
        case ORBKEYM_SETICONWIDTH:
            // A float does not travel in lParam itself but by address, so the pointer must be
            // readable in this process during the call.
            if (const auto* width = reinterpret_cast<const float*>(lParam); width != nullptr) {
                key.XIconWidth(*width);
                result = 1;
            }
            return true;
        case ORBKEYM_GETICONWIDTH:
            if (auto* width = reinterpret_cast<float*>(lParam); width != nullptr) {
                *width = key.XIconWidth();
                result = 1;
            }
            return true;
        case ORBKEYM_SETFOCUSRING:
            key.DrawFocuse(wParam != 0);
            result = 1;
            return true;
        case ORBKEYM_GETFOCUSRING:
            result = key.DrawFocuse() ? 1 : 0;
            return true;
        case ORBKEYM_SETCOLOR:
            // Only the low 32 bits count, so 0xFF102030 gives the same colour whether or not a
            // 64-bit lParam was sign-extended.
            if (const ColorProperty* color = ColorAt(wParam); color != nullptr) {
                (key.*color->set)(Color::FromArgb(static_cast<std::uint32_t>(lParam)));
                result = 1;
            }
            return true;
        case ORBKEYM_GETCOLOR:
            if (const ColorProperty* color = ColorAt(wParam); color != nullptr) {
                result = static_cast<std::intptr_t>((key.*color->get)().ToArgb());
            }
            return true;
        case ORBKEYM_SETSYSCOLOR: {
            const ColorProperty* color = ColorAt(wParam);
            const std::optional<KnownColor> system = SystemColorAt(lParam);
            // Both numbers must be known before the setter runs, so a refused message changes
            // nothing.
            if (color != nullptr && system) {
                (key.*color->set)(Color::FromKnownColor(*system));
                result = 1;
            }
            return true;
        }
        case ORBKEYM_GETSYSCOLOR:
            // 0 is the number of ActiveCaption here, so an unknown index must answer with
            // ORBKEY_SYSCOLOR_NONE instead of the usual 0.
            result = ORBKEY_SYSCOLOR_NONE;
            if (const ColorProperty* color = ColorAt(wParam); color != nullptr) {
                result = SystemColorNumber((key.*color->get)());
            }
            return true;
        case ORBKEYM_SETSTATE:
            if (std::int32_t* state = StateAt(key, wParam); state != nullptr) {
                *state = static_cast<std::int32_t>(lParam);
                // The state is a plain field and assigning it tells nobody, so the repaint and the
                // accessibility notice are requested here, after the new value is in place.
                key.Invalidate();
                key.NotifyAccessibleState();
                result = 1;
            }
            return true;
        case ORBKEYM_GETSTATE:
            if (const std::int32_t* state = StateAt(key, wParam); state != nullptr) result = *state;
            return true;
        default:
            return false;
    }
}

}  // namespace Quillon
