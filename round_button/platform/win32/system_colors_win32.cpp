// The system colour scheme on Windows: each colour is read from the system
// (GetSysColor) every time it is used, so a change of the system colours
// shows at the next paint. A colour that the host sets for the process takes
// the system's place until Reset.
#include <windows.h>

#include <array>
#include <atomic>
#include <cstddef>

#include "Quillon/Platform/color.h"

namespace Quillon::Platform {
namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;
// Marks a slot that holds a colour the host set.
constexpr std::uint64_t kSet = std::uint64_t{1} << 32;

int SystemIndex(KnownColor color) {
    switch (color) {
        case KnownColor::ActiveCaption:
            return COLOR_ACTIVECAPTION;
        case KnownColor::ButtonFace:
        case KnownColor::Control:
            return COLOR_BTNFACE;
        case KnownColor::ButtonHighlight:
            return COLOR_BTNHIGHLIGHT;
        case KnownColor::ControlDarkDark:
            return COLOR_3DDKSHADOW;
        case KnownColor::GradientActiveCaption:
            return COLOR_GRADIENTACTIVECAPTION;
        case KnownColor::GradientInactiveCaption:
            return COLOR_GRADIENTINACTIVECAPTION;
    }
    return COLOR_BTNFACE;
}

// A COLORREF holds red in its low byte.
std::uint32_t FromColorRef(COLORREF value) {
    return kOpaque | (std::uint32_t{GetRValue(value)} << 16) |
           (std::uint32_t{GetGValue(value)} << 8) | std::uint32_t{GetBValue(value)};
}

std::array<std::atomic<std::uint64_t>, kKnownColorCount>& HostColors() {
    static std::array<std::atomic<std::uint64_t>, kKnownColorCount> colors{};
    return colors;
}

std::size_t IndexOf(KnownColor color) { return static_cast<std::size_t>(color); }

}  // namespace

std::uint32_t SystemColorScheme::Get(KnownColor color) {
    const std::uint64_t slot = HostColors()[IndexOf(color)].load(std::memory_order_relaxed);
    if ((slot & kSet) != 0) return static_cast<std::uint32_t>(slot);
    return Default(color);
}

void SystemColorScheme::Set(KnownColor color, std::uint32_t argb) {
    HostColors()[IndexOf(color)].store(kSet | (argb | kOpaque), std::memory_order_relaxed);
}

void SystemColorScheme::Reset() {
    for (auto& slot : HostColors()) slot.store(0, std::memory_order_relaxed);
}

std::uint32_t SystemColorScheme::Default(KnownColor color) {
    return FromColorRef(GetSysColor(SystemIndex(color)));
}

}  // namespace Quillon::Platform
