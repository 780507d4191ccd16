#pragma once

// Reading and changing the capability sets of single threads of this process
// with the raw capget/capset calls, which are safe in a signal handler.

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace sysquell_bench::all_threads {

// Bit masks of capabilities (bit n is capability n).
using CapabilityMask = std::uint64_t;

inline constexpr CapabilityMask CapabilityBit(int capability) {
    return CapabilityMask{1} << capability;
}

struct ThreadSets {
    CapabilityMask permitted = 0;
    CapabilityMask effective = 0;
};

// The sets of thread `tid` of this process, 0 for the calling thread (capget
// reads any thread's sets); nothing once the thread has gone.
std::optional<ThreadSets> ReadThreadSets(pid_t tid);

// Sets or clears `capability` in the calling thread's effective set, within
// what its permitted set allows. False when the sets cannot be read or
// written. Async-signal-safe.
bool SetOwnEffective(int capability, bool enable);

// True when a thread with `sets` has `capability` effective as `enable`
// asks, or cannot have it because its permitted set lacks it.
inline bool HasEffectiveAsAsked(const ThreadSets& sets, int capability, bool enable) {
    const CapabilityMask bit = CapabilityBit(capability);
    return ((sets.effective & bit) != 0) == enable || (enable && (sets.permitted & bit) == 0);
}

// The ids of the process's threads from /proc/self/task; nothing when it
// cannot be read.
std::optional<std::vector<pid_t>> ListThreads();

}  // namespace sysquell_bench::all_threads
