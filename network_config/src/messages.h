#pragma once

// Every message of Linkplan::Error is built here, in one form:
//
//   <where>: <what>
//
// where names the place: a line of a node file ("<path>:<line>"), a piece of
// a parameter ("parameter <n> "<text>", piece "<piece>""), a record of the
// model ("interface <n> "<driver>"", ", address <k>" after it) or a field of
// the call ("liaEth", "aryParam"); what says what is wrong there. Values are
// quoted with Quote, so a control character in them shows escaped.

#include <cstddef>
#include <string>
#include <string_view>

#include "Linkplan/net_cfg.h"

namespace Linkplan::detail {

// Text in double quotes, with quotes, backslashes and control characters
// escaped so that a line break in a value shows as \n.
std::string Quote(std::string_view text);

// The places; numbers are 1-based, i and k 0-based.
std::string AtLine(std::string_view source, std::size_t line);
std::string AtPiece(std::size_t param, std::string_view text, std::string_view piece);
std::string AtInterface(std::size_t i, const EthInfo* eth);
std::string AtAddress(std::size_t i, const EthInfo& eth, std::size_t k);

// Raises Error with the message "<where>: <what>".
[[noreturn]] void Fail(const std::string& where, std::string_view what);

// What is wrong, for the cases that several places share.
inline constexpr std::string_view kNullRecord = "the record is null";
inline constexpr std::string_view kOutOfMemory = "out of memory";

}  // namespace Linkplan::detail
