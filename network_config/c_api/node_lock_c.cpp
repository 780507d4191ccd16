// The node's lock through the C interface: a handle that holds the C++
// lock until it is freed.

#include <chrono>

#include "handles.h"

using Linkplan::c_api::Guard;
using Linkplan::c_api::LineSink;
using Linkplan::c_api::Need;
using Linkplan::c_api::SlotOf;

// The C header has to state the default as a plain number, so the value exists twice. This stops
// the build when only one of them is changed.
static_assert(LINKPLAN_DEFAULT_LOCK_WAIT_MS == Linkplan::kDefaultLockWait.count(),
              "the header states another default wait than the library");

extern "C" {

LINKPLAN_C_API linkplan_status LINKPLAN_CALL
linkplan_node_lock_create(linkplan_netcfg* cfg, const char* node, unsigned int wait_ms,
                          linkplan_wait_fn on_wait, void* context, linkplan_node_lock** out) {
    // Errors go to the slot of cfg, because there is no lock handle to hold them until this call
    // succeeds.
    return Guard(SlotOf(cfg), __func__, [&] {
        const linkplan_netcfg& h = Need(cfg, "cfg");
        // Checked before the lock is taken, so a null out is refused without waiting for a lock
        // that could not be handed back. If taking the lock throws, *out keeps its old value.
        Need(out, "out");
        *out = new linkplan_node_lock(Linkplan::NodeLock(h.cfg, Need(node, "node"),
                                                         std::chrono::milliseconds(wait_ms),
                                                         LineSink(on_wait, context)));
        return LINKPLAN_OK;
    });
}

// Deleting the handle destroys the NodeLock inside it; null is accepted and does nothing.
LINKPLAN_C_API void LINKPLAN_CALL linkplan_node_lock_free(linkplan_node_lock* lock) { delete lock; }

LINKPLAN_C_API const char* LINKPLAN_CALL linkplan_node_lock_error(const linkplan_node_lock* lock) {
    return lock != nullptr ? lock->error.Text() : "";
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL linkplan_node_lock_path(linkplan_node_lock* lock,
                                                                     const char** out) {
    return Guard(SlotOf(lock), __func__, [&] {
        // No copy is made here, so the caller must not use the pointer after freeing the lock
        // handle.
        const char* path = Need(lock, "lock").lock.Path().c_str();
        Need(out, "out") = path;
        return LINKPLAN_OK;
    });
}

LINKPLAN_C_API linkplan_status LINKPLAN_CALL
linkplan_node_lock_created_directory(linkplan_node_lock* lock, int* out) {
    return Guard(SlotOf(lock), __func__, [&] {
        // Read before out is checked, so a null lock is reported ahead of a null out. The bool
        // becomes 1 or 0 for C callers.
        const bool created = Need(lock, "lock").lock.CreatedDirectory();
        Need(out, "out") = created ? 1 : 0;
        return LINKPLAN_OK;
    });
}

}  // extern "C"
