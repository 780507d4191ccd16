// The arguments of orbkey-render (the input's NUL-separated pieces): they are
// parsed, and arguments that ask for the geometry of a small control are run
// through the whole command, which sets every property they give (sizes,
// icon numbers and icon widths of any value, colours) and paints once. Only a
// usage message may come of bad arguments; a crash or undefined behaviour is
// a finding. Arguments that write a file are parsed only.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string_view>
#include <variant>
#include <vector>

#include "command.h"
#include "options.h"

using namespace OrbKeyRender;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> args;
    for (std::size_t at = 0; at <= bytes.size();) {
        const std::size_t end = std::min(bytes.find('\0', at), bytes.size());
        args.push_back(bytes.substr(at, end - at));
        at = end + 1;
    }
    const auto parsed = ParseArguments(args);
    const auto* options = std::get_if<Options>(&parsed);
    if (options == nullptr || options->mode != Mode::Geometry) return 0;
    // Painting is the command's cost; a small control keeps the run fast.
    if (options->width > 64 || options->height > 64) return 0;
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunCommand(args, out, err);
    if (status != 0) {
        std::fprintf(stderr, "finding: the command failed on arguments it parsed: %s\n",
                     err.str().c_str());
        std::abort();
    }
    return 0;
}
