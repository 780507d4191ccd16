#pragma once

// Text as netcfg shows it on a terminal: node files and parameters may hold
// anything, and a control character (an ESC sequence above all) must not
// reach the terminal as itself.

#include <string>
#include <string_view>

namespace netcfg {

// The text with every control character escaped: C0 controls (TAB, CR and LF
// included) and DEL as \xNN, C1 controls as \uNNNN, and each byte that is not
// part of valid UTF-8 as \xNN. Everything else stays as it is.
std::string Shown(std::string_view text);

}  // namespace netcfg
