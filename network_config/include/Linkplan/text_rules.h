#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Linkplan/export.h"

namespace Linkplan {

// Cuts text at every occurrence of sep; empty pieces stay, a text without sep
// gives one piece, the text itself.
LINKPLAN_EXPORT std::vector<std::string> Split(std::string_view text, char sep);

}  // namespace Linkplan
