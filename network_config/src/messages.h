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
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Linkplan/error.h"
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

// The Error of memory running out: its own type, so that the C interface
// tells it apart from refused content (a C++ host catches it as Error).
class OutOfMemoryError : public Error {
  public:
    using Error::Error;
};

// The error for memory running out in an operation on where.
OutOfMemoryError OutOfMemory(const std::string& where);
// The same, made when the library is loaded, for when not even the message
// of one can be made.
const OutOfMemoryError& SpareOutOfMemory();

// Runs operation; memory running out inside it (std::bad_alloc, or a size no
// container can hold) raises the Error of OutOfMemory(where()) instead. That
// error is made before the operation runs: copying an Error shares its
// message, so raising it needs no memory of its own.
template <typename Where, typename Operation>
decltype(auto) GuardMemory(Where&& where, Operation&& operation) {
    std::optional<OutOfMemoryError> oom;
    try {
        oom.emplace(OutOfMemory(where()));
    } catch (const std::bad_alloc&) {
        throw SpareOutOfMemory();
    }
    try {
        return operation();
    } catch (const std::bad_alloc&) {
        throw *oom;
    } catch (const std::length_error&) {
        throw *oom;
    }
}

}  // namespace Linkplan::detail
