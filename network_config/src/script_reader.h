#pragma once

#include <string>
#include <vector>

#include "script_format.h"

namespace Linkplan::detail {

// Builds interfaces, addresses, DHCP flags and the default gateway from the
// lines of a start-up script, appending to list as it goes. Raises Error,
// naming source and the 1-based line, for a recognised line that lacks a
// piece it needs; what was collected before that line stays in list. With
// used, also records for each line whether the model took something from it.
void ParseScript(const std::vector<std::string>& lines, EthList& list, const std::string& source,
                 std::vector<bool>* used = nullptr);

}  // namespace Linkplan::detail
