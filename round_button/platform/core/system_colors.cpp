// The system colour scheme where the platform has none of its own: the
// standard desktop scheme, which a host may change.
#include <array>
#include <atomic>
#include <cstddef>

#include "Quillon/Platform/color.h"

namespace Quillon::Platform {
namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;

// The standard desktop scheme, in the order of KnownColor.
constexpr std::array<std::uint32_t, kKnownColorCount> kDefaults = {
    0xFF99B4D1u,  // ActiveCaption
    0xFFF0F0F0u,  // ButtonFace
    0xFFFFFFFFu,  // ButtonHighlight
    0xFFF0F0F0u,  // Control
    0xFF696969u,  // ControlDarkDark
    0xFFB9D1EAu,  // GradientActiveCaption
    0xFFD7E4F2u,  // GradientInactiveCaption
};

// Atomic so that a host thread changing the scheme never tears a value that a
// paint reads; the values are independent of each other.
struct SchemeValues {
    std::array<std::atomic<std::uint32_t>, kKnownColorCount> values;
    SchemeValues() {
        for (std::size_t i = 0; i < values.size(); ++i) values[i].store(kDefaults[i]);
    }
};

std::array<std::atomic<std::uint32_t>, kKnownColorCount>& Scheme() {
    static SchemeValues scheme;
    return scheme.values;
}

std::size_t IndexOf(KnownColor color) { return static_cast<std::size_t>(color); }

}  // namespace

std::uint32_t SystemColorScheme::Get(KnownColor color) {
    return Scheme()[IndexOf(color)].load(std::memory_order_relaxed);
}

void SystemColorScheme::Set(KnownColor color, std::uint32_t argb) {
    Scheme()[IndexOf(color)].store(argb | kOpaque, std::memory_order_relaxed);
}

void SystemColorScheme::Reset() {
    for (std::size_t i = 0; i < kDefaults.size(); ++i) Scheme()[i].store(kDefaults[i]);
}

std::uint32_t SystemColorScheme::Default(KnownColor color) { return kDefaults[IndexOf(color)]; }

}  // namespace Quillon::Platform
