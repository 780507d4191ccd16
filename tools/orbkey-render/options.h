#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace OrbKeyRender {

enum class Mode { Out, Geometry, Gallery, Help, Version };

struct Options {
    std::int32_t width = 50;
    std::int32_t height = 50;
    std::optional<std::int32_t> icon;
    std::optional<float> iconWidth;
    bool focused = false;
    bool hover = false;
    bool pressed = false;
    bool keyHeld = false;
    bool disabled = false;
    bool drawFocus = false;
    // Property name and ARGB value, in the order given.
    std::vector<std::pair<std::string, std::uint32_t>> colors;
    Mode mode = Mode::Out;
    std::string path;  // --out and --gallery
};

// The colour properties that --color may name.
const std::vector<std::string>& ColorPropertyNames();

// The options, or the message that says what is wrong with the arguments.
std::variant<Options, std::string> ParseArguments(const std::vector<std::string_view>& args);

extern const char* const kUsage;
extern const char* const kHelp;  // what --help prints after kUsage

}  // namespace OrbKeyRender
