#pragma once

// What every entry point of the C interface does around its body: every C++
// exception turned into a status code, its message kept for the thread.

#include <new>
#include <stdexcept>
#include <string>

#include "Sysquell/sysquell_c.h"

namespace ClrUtil::c_api {

// A NULL pointer or a name that is not UTF-8: SYSQUELL_INVALID_ARGUMENT.
class ArgumentError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// Clears the thread's message, or keeps `text` (with `function` before it)
// as its message.
void ClearThreadError() noexcept;
void SetThreadError(const char* function, const char* text) noexcept;

template <class Body>
sysquell_status Guard(const char* function, Body&& body) noexcept {
    try {
        ClearThreadError();
        body();
        return SYSQUELL_OK;
    } catch (const ArgumentError& e) {
        SetThreadError(function, e.what());
        return SYSQUELL_INVALID_ARGUMENT;
    } catch (const std::bad_alloc&) {
        SetThreadError(nullptr, "out of memory");
        return SYSQUELL_OUT_OF_MEMORY;
    } catch (const std::exception& e) {
        SetThreadError(function, e.what());
        return SYSQUELL_INTERNAL;
    } catch (...) {
        SetThreadError(nullptr, "unknown failure inside the library");
        return SYSQUELL_INTERNAL;
    }
}

}  // namespace ClrUtil::c_api
