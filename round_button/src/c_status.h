#pragma once

// The status codes and the last failure's message of the C interface.

#include <exception>
#include <new>
#include <stdexcept>
#include <string>

#include "OrbKey/round_button_c.h"

namespace Quillon::CFace {

// Notes message as the calling thread's last failure; returns status.
orbkey_status Fail(orbkey_status status, const std::string& message);
// The call worked: the thread's last failure is forgotten.
orbkey_status Succeed();

// Runs body; an exception becomes a status and the message of the last
// failure, so that none crosses the C interface. A failure of another kind
// than memory or an argument gives otherFailure.
template <class Body>
orbkey_status Guarded(const char* call, Body&& body,
                      orbkey_status otherFailure = ORBKEY_WINDOW_SYSTEM_FAILED) noexcept {
    try {
        body();
        return Succeed();
    } catch (const std::bad_alloc&) {
        return Fail(ORBKEY_OUT_OF_MEMORY, std::string(call) + ": out of memory");
    } catch (const std::invalid_argument& e) {
        return Fail(ORBKEY_INVALID_ARGUMENT, std::string(call) + ": " + e.what());
    } catch (const std::exception& e) {
        return Fail(otherFailure, std::string(call) + ": " + e.what());
    } catch (...) {
        return Fail(otherFailure, std::string(call) + ": an unknown failure");
    }
}

}  // namespace Quillon::CFace
