#pragma once

// The command line of netcfg.

#include <optional>
#include <string>
#include <vector>

namespace netcfg {

inline constexpr int kOk = 0;
inline constexpr int kFileFailed = 1;
inline constexpr int kMalformed = 2;
inline constexpr int kRefused = 3;
inline constexpr int kUsage = 64;

extern const char* const kUsageText;

struct Options {
    std::optional<std::string> dir;
    bool dryRun = false;
    bool script = false;
    bool strict = false;
    std::string node;
    std::vector<std::string> params;
};

// Parses the arguments after the program's name. Options count wherever they
// stand before a lone "--"; everything else, and everything after "--", is
// NODE and then the PARAMs. Returns an exit status when the program is done
// (help shown, or a usage error told on stderr) before anything is read.
std::optional<int> Parse(const std::vector<std::string>& args, Options& options);

}  // namespace netcfg
