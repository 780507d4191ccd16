#pragma once

// The end of every command: what it printed must have reached its output.
// A script that captures the output (a dry run's diff, the geometry) must
// not get nothing and success when the output cannot be written.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

namespace Tools {

// The exit status of a command whose output could not be written.
inline constexpr int kExitOutputFailed = 74;  // EX_IOERR

// Flushes standard output and returns \p status, or, when anything printed
// could not be written, says so in one line on stderr and returns
// kExitOutputFailed (or \p status when that already tells of a failure).
inline int FinishOutput(std::string_view program, int status) {
    errno = 0;
    std::cout.flush();
    const bool flushed = std::fflush(stdout) == 0;
    const int reason = errno;
    if (std::cout && flushed && std::ferror(stdout) == 0) return status;
    std::string text = std::string(program) + ": cannot write the output";
    if (reason != 0) text += std::string(" (") + std::strerror(reason) + ")";
    std::cerr << text + "\n" << std::flush;
    return status != 0 ? status : kExitOutputFailed;
}

}  // namespace Tools
