#pragma once

// The names of the temporary files that a write creates beside the file it
// replaces: ".linkplan-" + ten base-32 digits + ".tmp", 24 bytes whatever the
// final name, so that a temporary fits wherever the final name fits, and
// recognisable, so that stale ones can be found and removed.

#include <cstdint>
#include <string>
#include <string_view>

namespace Linkplan::detail {

inline constexpr std::string_view kTempPrefix = ".linkplan-";
inline constexpr std::string_view kTempSuffix = ".tmp";
inline constexpr std::size_t kTempDigits = 10;

inline constexpr char kTempAlphabet[] = "0123456789abcdefghijklmnopqrstuv";

// The temporary name made from 50 bits of random.
inline std::string TempFileName(std::uint64_t random) {
    std::string name(kTempPrefix);
    for (std::size_t k = 0; k < kTempDigits; ++k) name += kTempAlphabet[(random >> (5 * k)) & 31];
    name += kTempSuffix;
    return name;
}

// Whether name (without a directory) is one of those names.
inline bool IsTempFileName(std::string_view name) {
    if (name.size() != kTempPrefix.size() + kTempDigits + kTempSuffix.size() ||
        !name.starts_with(kTempPrefix) || !name.ends_with(kTempSuffix))
        return false;
    for (const char c : name.substr(kTempPrefix.size(), kTempDigits)) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'v'))) return false;
    }
    return true;
}

}  // namespace Linkplan::detail
