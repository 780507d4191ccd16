#include "options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace OrbKeyRender {

const char* const kUsage =
    "usage: orbkey-render [--size WxH] [--icon N] [--icon-width F] [--focused]\n"
    "                     [--hover | --pressed] [--key-held] [--disabled] [--draw-focus]\n"
    "                     [--color PROPERTY=AARRGGBB]...\n"
    "                     (--out FILE.png | --geometry | --gallery FILE.png)\n"
    "       orbkey-render --help | --version\n";

const char* const kHelp =
    "\n"
    "Paints one round button off-screen: --out writes it as a PNG, --geometry prints\n"
    "its outline and icon points, --gallery writes a sheet of every icon in every\n"
    "look.\n"
    "\n"
    "Exit status: 0 done; 1 the PNG could not be written; 2 memory ran out;\n"
    "64 usage error; 74 the output could not be written.\n";

namespace {

// The message for a malformed size spells this limit out as text, so change both together.
constexpr std::int32_t kMaxExtent = 4096;

std::optional<std::int32_t> ParseInt(std::string_view text) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that does not fit, so ptr must have reached the end:
    // "8px" stops after the 8 and is refused. A number too large for 32 bits is reported through
    // ec.
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

std::optional<float> ParseFloat(std::string_view text) {
    // strtof needs a terminated string, which a string_view does not promise.
    const std::string copy(text);
    // For empty text strtof would leave end at the start, and the length check below would accept
    // that as 0.
    if (copy.empty()) return std::nullopt;
    char* end = nullptr;
    const float value = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return std::nullopt;
    return value;
}

std::optional<std::pair<std::int32_t, std::int32_t>> ParseSize(std::string_view text) {
    // The first x splits the text: "50x50x" gives "50" and "50x", which ParseInt refuses, while
    // "0x50" is width 0 and height 50 and fails the range check.
    const auto x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    const auto w = ParseInt(text.substr(0, x));
    const auto h = ParseInt(text.substr(x + 1));
    if (!w || !h || *w < 1 || *h < 1 || *w > kMaxExtent || *h > kMaxExtent) return std::nullopt;
    return std::pair{*w, *h};
}

std::optional<std::uint32_t> ParseArgb(std::string_view text) {
    if (text.size() != 8) return std::nullopt;
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, 16);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    // from_chars accepts no sign for unsigned values, so 8 characters are 8 digits.
    return value;
}

}  // namespace

const std::vector<std::string>& ColorPropertyNames() {
    // These must be the keys of ColorSetters in render.cpp, whose lookup throws for a name it
    // lacks.
    static const std::vector<std::string> names = {
        "OutsideColor",   "InsideColor",    "IconColor",  "FocusOutsideColor", "FocusInsideColor",
        "FocusIconColor", "AntiAliasColor", "FloatColor", "EnterColor",        "EnterIconColor"};
    return names;
}

std::variant<Options, std::string> ParseArguments(const std::vector<std::string_view>& args) {
    Options options;
    for (const std::string_view arg : args) {
        if (arg == "--help" || arg == "-h" || arg == "--version") {
            options.mode = arg == "--version" ? Mode::Version : Mode::Help;
            return options;
        }
    }
    int outputs = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        const auto missing = [&] { return std::string(arg) + " needs a value"; };

        if (arg == "--size") {
            const auto v = value();
            if (!v) return missing();
            const auto size = ParseSize(*v);
            if (!size) return "malformed size '" + std::string(*v) + "' (want WxH, 1 to 4096)";
            options.width = size->first;
            options.height = size->second;
        } else if (arg == "--icon") {
            const auto v = value();
            if (!v) return missing();
            options.icon = ParseInt(*v);
            if (!options.icon) return "malformed icon number '" + std::string(*v) + "'";
        } else if (arg == "--icon-width") {
            const auto v = value();
            if (!v) return missing();
            options.iconWidth = ParseFloat(*v);
            if (!options.iconWidth) return "malformed icon width '" + std::string(*v) + "'";
        } else if (arg == "--focused") {
            options.focused = true;
        } else if (arg == "--hover") {
            options.hover = true;
        } else if (arg == "--pressed") {
            options.pressed = true;
        } else if (arg == "--key-held") {
            options.keyHeld = true;
        } else if (arg == "--disabled") {
            options.disabled = true;
        } else if (arg == "--draw-focus") {
            options.drawFocus = true;
        } else if (arg == "--color") {
            const auto v = value();
            if (!v) return missing();
            const auto eq = v->find('=');
            const std::string name(v->substr(0, eq));
            const auto& names = ColorPropertyNames();
            if (std::find(names.begin(), names.end(), name) == names.end()) {
                return "unknown colour property '" + name + "'";
            }
            const auto argb =
                eq == std::string_view::npos ? std::nullopt : ParseArgb(v->substr(eq + 1));
            if (!argb)
                return "malformed colour '" + std::string(*v) + "' (want " + name + "=AARRGGBB)";
            options.colors.emplace_back(name, *argb);
        } else if (arg == "--out" || arg == "--gallery") {
            const auto v = value();
            if (!v || v->empty()) return missing();
            options.mode = arg == "--out" ? Mode::Out : Mode::Gallery;
            options.path = std::string(*v);
            ++outputs;
        } else if (arg == "--geometry") {
            options.mode = Mode::Geometry;
            ++outputs;
        } else {
            return "unknown argument '" + std::string(arg) + "'";
        }
    }
    if (options.hover && options.pressed) return "--hover and --pressed exclude each other";
    if (outputs != 1) return "give exactly one of --out, --geometry and --gallery";
    return options;
}

}  // namespace OrbKeyRender
