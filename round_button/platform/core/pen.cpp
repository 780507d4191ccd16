#include "Quillon/Platform/pen.h"

#include <array>

namespace Quillon::Platform {
namespace {

// Dash, gap, ...; in pen widths. The three dashed styles differ in the number
// and length of their dashes.
constexpr std::array<double, 2> kDash = {3.0, 1.0};
constexpr std::array<double, 2> kDot = {1.0, 1.0};
constexpr std::array<double, 6> kDashDotDot = {3.0, 1.0, 1.0, 1.0, 1.0, 1.0};

}  // namespace

std::span<const double> DashPattern(DashStyle style) {
    switch (style) {
        case DashStyle::Dash:
            return kDash;
        case DashStyle::Dot:
            return kDot;
        case DashStyle::DashDotDot:
            return kDashDotDot;
        case DashStyle::Solid:
            break;
    }
    return {};
}

}  // namespace Quillon::Platform
