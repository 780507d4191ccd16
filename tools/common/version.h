#pragma once

// The project's version, as every command answers --version.

#include <string>
#include <string_view>

namespace Tools {

#ifndef HOSTKIT_VERSION
#error "HOSTKIT_VERSION is set by the build (the project's version)"
#endif

inline constexpr std::string_view kVersion = HOSTKIT_VERSION;

// The line --version prints: the command's name and the version.
inline std::string VersionLine(std::string_view program) {
    return std::string(program) + " " + std::string(kVersion) + "\n";
}

}  // namespace Tools
