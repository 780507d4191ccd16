#pragma once

// The start-up script of a generated node for the text measurements, and the
// round trip through the library's text functions from and to memory:
// decoding the bytes into lines and parsing them into the model (what a read
// does after reading the file), then generating the script's bytes from the
// model (what a write does before writing the file).

#include <string>

#include "byte_buffer.h"
#include "node_model.h"

namespace linkplan_bench {

// The script of the node of count interfaces as the writer produces it once
// the node has been read back (only the first interface keeps a gateway), so
// that a round trip gives the same bytes. Made on first use and kept.
const std::string& RoundTripScript(int count);

// Bytes -> model, each line parsed in place as it is cut.
EthList Parse(const std::string& script);

// Bytes -> model -> bytes.
Linkplan::detail::ByteBuffer RoundTrip(const std::string& script);

// Whether the round trip, and the line-by-line form of generating, give the
// script's own bytes back.
bool ReadsBackTheSame(const std::string& script);

}  // namespace linkplan_bench
