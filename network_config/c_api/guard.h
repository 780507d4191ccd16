#pragma once

// What every entry point of the C interface does around its body: the
// boundary kit's guard with Linkplan's statuses. The failure message is kept
// by the call's first handle (or by the thread).

#include <exception>
#include <stdexcept>
#include <string>

#include "Linkplan/error.h"
#include "Linkplan/linkplan_c.h"
#include "hostkit_c_boundary/guard.h"
#include "messages.h"

namespace Linkplan::c_api {

using HostKit::CBoundary::ArgumentError;
using HostKit::CBoundary::ErrorSlot;
using HostKit::CBoundary::Need;

// The calling thread's slot, for calls without a handle.
inline ErrorSlot& ThreadSlot() noexcept {
    return HostKit::CBoundary::ThreadSlot<linkplan_status>();
}

// A file that could not be read or written, reported as LINKPLAN_FILE_FAILED.
class FileFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

inline void NeedIndex(std::size_t index, std::size_t size, const char* what) {
    if (index >= size) {
        throw ArgumentError("index " + std::to_string(index) + " is past the " +
                            std::to_string(size) + " " + what);
    }
}

// Linkplan's statuses for the guard. A node lock that could not be taken is
// busy when another writer held it for the whole wait, a file failure when
// the directory or the lock file cannot be made, so that a host never waits
// again for a lock that cannot be made. Memory that ran out inside an
// operation (the C++ API raises it as an Error) is LINKPLAN_OUT_OF_MEMORY.
struct Library : HostKit::CBoundary::Statuses<linkplan_status, LINKPLAN_OK,
                                              LINKPLAN_INVALID_ARGUMENT, LINKPLAN_OUT_OF_MEMORY> {
    static Status Classify(const std::exception& e, Status other) noexcept {
        if (const auto* lock = dynamic_cast<const NodeLockError*>(&e)) {
            return lock->Busy() ? LINKPLAN_BUSY : LINKPLAN_FILE_FAILED;
        }
        if (dynamic_cast<const detail::OutOfMemoryError*>(&e) != nullptr) {
            return LINKPLAN_OUT_OF_MEMORY;
        }
        if (dynamic_cast<const Error*>(&e) != nullptr) return LINKPLAN_REJECTED;
        if (dynamic_cast<const FileFailure*>(&e) != nullptr) return LINKPLAN_FILE_FAILED;
        return other;
    }
};

// The slot of a call whose first handle is `handle`: the handle's own, or
// the thread's when it is NULL.
template <class Handle>
ErrorSlot& SlotOf(Handle* handle) noexcept {
    return handle != nullptr ? handle->error : ThreadSlot();
}

// Runs `body`, which returns the status of a success, and turns whatever it
// throws into a status and a message in `slot`, "<function>: <what>".
template <class Body>
linkplan_status Guard(ErrorSlot& slot, const char* function, Body&& body) noexcept {
    return HostKit::CBoundary::Guard<Library>(slot, function, body, LINKPLAN_INTERNAL);
}

}  // namespace Linkplan::c_api
