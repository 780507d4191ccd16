#pragma once

// Linux keeps capability sets per thread; this makes a change of the
// effective set reach every other thread of the process, or none of them.

#include <chrono>

namespace sysquell_bench::all_threads {

// Sets (`enable`) or clears `capability` in the effective set of every other
// thread of the process, each within what that thread's permitted set
// allows; the calling thread is left to the caller, which had the capability
// as `callerHadIt` before. Every thread that needs the change is sent a
// signal whose handler changes that thread's set and counts down the
// caller's wait. The threads are then listed again to take in those started
// meanwhile.
//
// False when that has not happened within `bound` (a thread that blocks the
// signal, for instance); the change is then put back: the threads that took
// it are signalled again, with `bound` once more to answer, to return to
// what they had (threads started meanwhile to `callerHadIt`), and a thread
// that answers that later does so when it takes the signal. A signal of the
// abandoned change that arrives late changes nothing.
bool ChangeEffectiveInOtherThreads(int capability, bool enable, bool callerHadIt,
                                   std::chrono::milliseconds bound);

// The signal used for the change; chosen near the top of the real-time range,
// which runtimes and libraries rarely claim.
int CapabilityChangeSignal();

}  // namespace sysquell_bench::all_threads
