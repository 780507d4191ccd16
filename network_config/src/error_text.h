#pragma once

#include <string>
#include <string_view>

namespace Linkplan::detail {

// Text in double quotes for a message, with quotes, backslashes and control
// characters escaped so that a line break in a value shows as \n.
std::string Quote(std::string_view text);

}  // namespace Linkplan::detail
