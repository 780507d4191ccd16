#pragma once

#include <string>
#include <vector>

#include "script_format.h"

namespace Linkplan::detail {

// Builds interfaces, addresses, DHCP flags and the default gateway from the
// lines of a start-up script, appending to list as it goes. Raises Error,
// naming source and the 1-based line, for a recognised line that lacks a
// piece it needs; what was collected before that line stays in list.
void ParseScript(const std::vector<std::string>& lines, EthList& list, const std::string& source);

}  // namespace Linkplan::detail
