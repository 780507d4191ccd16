#pragma once

// The reading half of the text round trip as it was before the reader worked
// on views: every line of the script a string of its own. Kept as the
// baseline that the round trip is measured against in the same run; the
// parser and the generator are the library's own, so the baseline differs
// from the round trip in the lines alone.

#include <string>
#include <vector>

#include "byte_buffer.h"

namespace linkplan_bench {

// The lines of bytes that need no decoding (the benchmark's scripts are
// ASCII), each a string, as the reader cut them before.
std::vector<std::string> LinesAsStrings(const std::string& bytes);

// Bytes -> lines as strings -> model -> bytes.
Linkplan::detail::ByteBuffer RoundTripBefore(const std::string& script);

}  // namespace linkplan_bench
