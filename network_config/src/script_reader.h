#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "script_format.h"

namespace Linkplan::detail {

// Builds interfaces, addresses, DHCP flags and the default gateway from the
// lines of a start-up script, appending to list as it goes. Raises Error,
// naming source and the 1-based line, for a recognised line that lacks a
// piece it needs; what was collected before that line stays in list.

// From the decoded text, each line parsed as it is cut, in place. With lines,
// also makes lines hold every line of the text as a string, all of them also
// when Error stops the parse, in place of what it held: its strings take the
// new lines in their own storage where it is large enough.
void ParseScriptText(std::string_view text, EthList& list, const std::string& source,
                     std::vector<std::string>* lines = nullptr);

// From lines already cut. With used, also records for each line whether the
// model took something from it.
void ParseScript(const std::vector<std::string>& lines, EthList& list, const std::string& source,
                 std::vector<bool>* used = nullptr);

}  // namespace Linkplan::detail
