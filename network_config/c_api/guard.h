#pragma once

// What every entry point of the C interface does around its body: the
// failure message kept by the call's first handle (or by the thread), and
// every C++ exception turned into a status code.

#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Linkplan/error.h"
#include "Linkplan/linkplan_c.h"

namespace Linkplan::c_api {

// The message of a handle's last call: empty after a success.
class ErrorSlot {
  public:
    const char* Text() const noexcept { return fixed_ != nullptr ? fixed_ : text_.c_str(); }
    void Clear() noexcept {
        text_.clear();
        fixed_ = nullptr;
    }
    void Set(const char* text) noexcept {
        try {
            text_ = text;
            fixed_ = nullptr;
        } catch (...) {
            fixed_ = "out of memory (while keeping the message of a failure)";
        }
    }
    // A message that needs no memory of its own.
    void SetFixed(const char* text) noexcept { fixed_ = text; }

  private:
    std::string text_;
    const char* fixed_ = nullptr;
};

// The calling thread's slot, for calls without a handle.
ErrorSlot& ThreadSlot() noexcept;

// A NULL pointer or an index out of range, reported as
// LINKPLAN_INVALID_ARGUMENT with the function's name.
class ArgumentError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// A file that could not be read or written, reported as LINKPLAN_FILE_FAILED.
class FileFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

template <class T>
T& Need(T* pointer, const char* name) {
    if (pointer == nullptr) throw ArgumentError(std::string(name) + " is NULL");
    return *pointer;
}

// A string argument: the pointer itself.
inline const char* Need(const char* text, const char* name) {
    if (text == nullptr) throw ArgumentError(std::string(name) + " is NULL");
    return text;
}

inline void NeedIndex(std::size_t index, std::size_t size, const char* what) {
    if (index >= size) {
        throw ArgumentError("index " + std::to_string(index) + " is past the " +
                            std::to_string(size) + " " + what);
    }
}

// The status of a node lock that could not be taken: busy when another
// writer held it for the whole wait, a file failure when the directory or the
// lock file cannot be made, so that a host never waits again for a lock that
// cannot be made.
inline linkplan_status StatusOf(const NodeLockError& e) noexcept {
    return e.Busy() ? LINKPLAN_BUSY : LINKPLAN_FILE_FAILED;
}

// The slot of a call whose first handle is `handle`: the handle's own, or
// the thread's when it is NULL.
template <class Handle>
ErrorSlot& SlotOf(Handle* handle) noexcept {
    return handle != nullptr ? handle->error : ThreadSlot();
}

// Runs `body`, which returns the status of a success, and turns whatever it
// throws into a status and a message in `slot`. `function` names the entry
// point in the messages of argument errors.
template <class Body>
linkplan_status Guard(ErrorSlot& slot, const char* function, Body&& body) noexcept {
    try {
        slot.Clear();
        return body();
    } catch (const NodeLockError& e) {
        slot.Set(e.what());
        return StatusOf(e);
    } catch (const Error& e) {
        slot.Set(e.what());
        return LINKPLAN_REJECTED;
    } catch (const FileFailure& e) {
        slot.Set(e.what());
        return LINKPLAN_FILE_FAILED;
    } catch (const ArgumentError& e) {
        try {
            slot.Set((std::string(function) + ": " + e.what()).c_str());
        } catch (...) {
            slot.SetFixed("invalid argument");
        }
        return LINKPLAN_INVALID_ARGUMENT;
    } catch (const std::bad_alloc&) {
        slot.SetFixed("out of memory");
        return LINKPLAN_OUT_OF_MEMORY;
    } catch (const std::exception& e) {
        slot.Set(e.what());
        return LINKPLAN_INTERNAL;
    } catch (...) {
        slot.SetFixed("unknown failure inside the library");
        return LINKPLAN_INTERNAL;
    }
}

}  // namespace Linkplan::c_api
