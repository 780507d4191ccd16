#pragma once

// The status codes and the last failure's message of the C interface.

#include <exception>
#include <new>
#include <stdexcept>
#include <string>

#include "OrbKey/round_button_c.h"

namespace Quillon::CFace {

// Notes message as the calling thread's last failure; returns status.
OrbKeyStatus Fail(OrbKeyStatus status, const std::string& message);
// The call worked: the thread's last failure is forgotten.
OrbKeyStatus Succeed();

// Runs body; an exception becomes a status and the message of the last
// failure, so that none crosses the C interface.
template <class Body>
OrbKeyStatus Guarded(const char* call, Body&& body) noexcept {
    try {
        body();
        return Succeed();
    } catch (const std::bad_alloc&) {
        return Fail(ORBKEY_ERROR_MEMORY, std::string(call) + ": out of memory");
    } catch (const std::invalid_argument& e) {
        return Fail(ORBKEY_ERROR_ARGUMENT, std::string(call) + ": " + e.what());
    } catch (const std::exception& e) {
        return Fail(ORBKEY_ERROR_WINDOW_SYSTEM, std::string(call) + ": " + e.what());
    } catch (...) {
        return Fail(ORBKEY_ERROR_WINDOW_SYSTEM, std::string(call) + ": an unknown failure");
    }
}

}  // namespace Quillon::CFace
