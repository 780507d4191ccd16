#pragma once

#include <cstdint>

namespace Quillon::IconUnits {

// extent / divisor in double precision, rounded to single precision: the unit
// in which icon coordinates are given.
float Unit(std::int32_t extent, double divisor);

// unit * k with the unit widened to double, the product rounded to double and
// truncated toward zero.
std::int32_t Scale(float unit, double k);

// The dot size of icon 5: the pen width truncated toward zero; 0 for a value
// that is not a number, and clamped to the 32-bit range.
std::int32_t Truncate(float value);

}  // namespace Quillon::IconUnits
