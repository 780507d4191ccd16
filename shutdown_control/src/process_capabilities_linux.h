#pragma once

// Linux keeps capability sets per thread; these helpers make a change of the
// effective set reach every thread of the process.

#include <chrono>
#include <cstdint>

namespace ClrUtil::detail {

// Bit masks of capabilities (bit n is capability n).
using CapabilityMask = std::uint64_t;

// Raises `raise` into and drops `lower` from the effective set of every other
// thread of the process, each within what that thread's permitted set allows.
// The calling thread is left to the caller. Each thread that needs the change
// is sent a signal whose handler changes that thread's own set; the call then
// lists the threads in /proc/self/task and reads their sets back until every
// thread shows the change, including threads started meanwhile. False when
// that has not happened within `bound`.
bool ChangeEffectiveInOtherThreads(CapabilityMask raise, CapabilityMask lower,
                                   std::chrono::milliseconds bound);

// The signal used for the change; chosen near the top of the real-time range,
// which runtimes and libraries rarely claim.
int CapabilityChangeSignal();

}  // namespace ClrUtil::detail
