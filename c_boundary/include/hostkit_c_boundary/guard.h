#pragma once

// What every entry point of a C interface does around its body: every C++
// exception turned into the library's status and a message in an error
// slot, memory running out told without allocating, and one rule for
// arguments: a NULL pointer where one is needed (or an index past the end)
// is the library's "invalid argument" status, the message naming the
// parameter.

#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "hostkit_c_boundary/error_slot.h"

namespace HostKit::CBoundary {

// A NULL pointer, an index out of range or a value the C layer refuses.
class ArgumentError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// Refuses the argument named name when it is NULL.
inline void NeedPointer(const void* pointer, const char* name) {
    if (pointer == nullptr) throw ArgumentError(std::string(name) + " is NULL");
}

// The argument named name, which must not be NULL.
template <class T>
T& Need(T* pointer, const char* name) {
    NeedPointer(pointer, name);
    return *pointer;
}

// A string argument, or a buffer: the pointer itself.
inline const char* Need(const char* text, const char* name) {
    NeedPointer(text, name);
    return text;
}
inline void* Need(void* buffer, const char* name) {
    NeedPointer(buffer, name);
    return buffer;
}

inline constexpr const char* kOutOfMemory = "out of memory";

// The statuses a C interface's Library description names for the guard
// (see Guard); the library adds its Classify.
template <class S, S Ok, S InvalidArgument, S OutOfMemory>
struct Statuses {
    using Status = S;
    static constexpr Status kOk = Ok;
    static constexpr Status kInvalidArgument = InvalidArgument;
    static constexpr Status kOutOfMemory = OutOfMemory;
};

// Runs body, which returns nothing or the status of a success, inside
// slot. Library describes the C interface: its Statuses, and
//   static Status Classify(const std::exception&, Status other) noexcept;
// Classify gives the status of one of the library's own exceptions, other
// for any other; other is the status of a failure that is neither memory
// nor an argument (the library's "internal" one unless the call says).
template <class Library, class Body>
typename Library::Status Guard(ErrorSlot& slot, const char* function, Body&& body,
                               typename Library::Status other) noexcept {
    slot.Clear();
    try {
        if constexpr (std::is_void_v<decltype(body())>) {
            body();
            return Library::kOk;
        } else {
            return body();
        }
    } catch (const std::bad_alloc&) {
        slot.Set(function, kOutOfMemory);
        return Library::kOutOfMemory;
    } catch (const ArgumentError& e) {
        slot.Set(function, e.what());
        return Library::kInvalidArgument;
    } catch (const std::exception& e) {
        slot.Set(function, e.what());
        return Library::Classify(e, other);
    } catch (...) {
        slot.Set(function, "unknown failure inside the library");
        return other;
    }
}

// The name of a status for a person: names[status], or unknown.
template <std::size_t N>
constexpr const char* StatusName(int status, const char* const (&names)[N],
                                 const char* unknown) noexcept {
    return status >= 0 && static_cast<std::size_t>(status) < N ? names[status] : unknown;
}

}  // namespace HostKit::CBoundary
