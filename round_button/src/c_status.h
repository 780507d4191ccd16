#pragma once

// The status codes and the last failure's message of the C interface: the
// boundary kit's guard with OrbKey's statuses.

#include <exception>
#include <new>
#include <stdexcept>

#include "OrbKey/round_button_c.h"
#include "dropped_failure.h"
#include "hostkit_c_boundary/guard.h"

namespace Quillon::CFace {

using HostKit::CBoundary::ArgumentError;
using HostKit::CBoundary::Need;

inline HostKit::CBoundary::ErrorSlot& ThreadSlot() noexcept {
    return HostKit::CBoundary::ThreadSlot<orbkey_status>();
}

// OrbKey's statuses for the guard: the layer and the control raise
// std::invalid_argument for a value they refuse (text that is not UTF-8,
// a size out of range).
struct Library : HostKit::CBoundary::Statuses<orbkey_status, ORBKEY_OK, ORBKEY_INVALID_ARGUMENT,
                                              ORBKEY_OUT_OF_MEMORY> {
    static Status Classify(const std::exception& e, Status other) noexcept {
        return dynamic_cast<const std::invalid_argument*>(&e) != nullptr ? ORBKEY_INVALID_ARGUMENT
                                                                         : other;
    }
};

// Memory that ran out in a failure the control dropped (its setters and
// its paint go on without a change they could not make) fails the call.
inline void ThrowIfMemoryRanOut() {
    if (TakeDroppedOutOfMemory()) throw std::bad_alloc();
}

// Runs body; an exception becomes a status and the message of the calling
// thread's last failure, so that none crosses the C interface. A failure of
// another kind than memory or an argument gives otherFailure.
template <class Body>
orbkey_status Guarded(const char* call, Body&& body,
                      orbkey_status otherFailure = ORBKEY_WINDOW_SYSTEM_FAILED) noexcept {
    return HostKit::CBoundary::Guard<Library>(
        ThreadSlot(), call,
        [&] {
            TakeDroppedOutOfMemory();
            body();
            ThrowIfMemoryRanOut();
        },
        otherFailure);
}

}  // namespace Quillon::CFace
