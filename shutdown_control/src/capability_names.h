#pragma once

// Windows privilege names that have a Linux capability standing in for them.

#include <optional>

namespace ClrUtil::detail {

// The capability for a NUL-terminated UTF-16 privilege name, compared
// ignoring the case of ASCII letters; nothing for a null or unknown name.
std::optional<int> CapabilityForPrivilege(const char16_t* name);

}  // namespace ClrUtil::detail
