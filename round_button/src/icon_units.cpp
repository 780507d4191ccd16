#include "icon_units.h"

#include <cmath>
#include <limits>

namespace Quillon::IconUnits {
namespace {

std::int32_t TruncateDouble(double value) {
    if (std::isnan(value)) return 0;
    constexpr double kMin = std::numeric_limits<std::int32_t>::min();
    constexpr double kMax = std::numeric_limits<std::int32_t>::max();
    if (value <= kMin) return std::numeric_limits<std::int32_t>::min();
    if (value >= kMax) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

}  // namespace

float Unit(std::int32_t extent, double divisor) {
    return static_cast<float>(static_cast<double>(extent) / divisor);
}

std::int32_t Scale(float unit, double k) {
    // The assignment rounds the product to double even where intermediates
    // are held wider (standard excess precision).
    const double product = static_cast<double>(unit) * k;
    return TruncateDouble(product);
}

std::int32_t Truncate(float value) { return TruncateDouble(value); }

}  // namespace Quillon::IconUnits
