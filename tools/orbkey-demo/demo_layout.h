#pragma once

#include <cstdint>

#include "Quillon/Platform/geometry.h"

namespace OrbKeyDemo {

// Where the demo puts its buttons: one per icon, in a row, with a margin.
inline constexpr int kButtonCount = 6;
inline constexpr std::int32_t kButtonSize = 64;
inline constexpr std::int32_t kMargin = 16;
inline constexpr std::int32_t kGap = 16;
// The button that is disabled and the one that draws its focus ring.
inline constexpr int kDisabledButton = 4;
inline constexpr int kFocusRingButton = 2;

inline constexpr Quillon::Platform::Size kFormSize = {
    2 * kMargin + kButtonCount * kButtonSize + (kButtonCount - 1) * kGap,
    2 * kMargin + kButtonSize};

inline constexpr Quillon::Platform::Point ButtonLocation(int index) {
    return {kMargin + index * (kButtonSize + kGap), kMargin};
}

inline constexpr const char* kTitle = "orbkey-demo";

}  // namespace OrbKeyDemo
