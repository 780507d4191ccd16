#pragma once

// What every entry point of the C interface does around its body: the
// boundary kit's guard with Sysquell's statuses, the message kept for the
// calling thread.

#include <exception>

#include "Sysquell/sysquell_c.h"
#include "hostkit_c_boundary/guard.h"

namespace ClrUtil::c_api {

using HostKit::CBoundary::ArgumentError;
using HostKit::CBoundary::Need;

inline HostKit::CBoundary::ErrorSlot& ThreadSlot() noexcept {
    return HostKit::CBoundary::ThreadSlot<sysquell_status>();
}

// Sysquell's statuses for the guard: its core raises no exception of its
// own, so any other failure is SYSQUELL_INTERNAL.
struct Library : HostKit::CBoundary::Statuses<sysquell_status, SYSQUELL_OK,
                                              SYSQUELL_INVALID_ARGUMENT, SYSQUELL_OUT_OF_MEMORY> {
    static Status Classify(const std::exception&, Status other) noexcept { return other; }
};

template <class Body>
sysquell_status Guard(const char* function, Body&& body) noexcept {
    return HostKit::CBoundary::Guard<Library>(ThreadSlot(), function, body, SYSQUELL_INTERNAL);
}

}  // namespace ClrUtil::c_api
