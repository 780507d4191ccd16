#pragma once

#include <ostream>
#include <string_view>
#include <vector>

namespace OrbKeyRender {

inline constexpr int kExitUsage = 64;
inline constexpr int kExitCannotWrite = 1;
inline constexpr int kExitOutOfMemory = 2;

// The whole command: parses args (without the program name), does what they
// say and returns the exit status; 64 with the usage text for bad arguments,
// 2 with "out of memory" when memory runs short. What it prints of the
// arguments has its control characters escaped.
int RunCommand(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err);

}  // namespace OrbKeyRender
