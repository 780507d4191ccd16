#pragma once

// The signal that carries a change of a capability to another thread of the
// process, its handler, and the caller's wait for the answers. All of it is
// used under one lock (one change at a time); the handler runs in the
// signalled threads.
//
// A change runs in stages. Every signal carries its stage, the capability
// and the value to give it; its handler acts only while that stage is the
// current one, so a signal that arrives after its stage has ended changes
// nothing. A handler that acts counts its answer, which wakes the waiting
// caller once the last one is in, and sends the signal on to a few threads
// not yet sent one, so that the sending spreads over the threads.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace sysquell_bench::all_threads::change_signal {

using Clock = std::chrono::steady_clock;

// A thread to signal and the value that its capability is to get.
struct Order {
    pid_t tid = 0;
    bool value = false;
};

enum class Queued { kYes, kThreadGone, kRetry };

// Makes `stage` (any value up to kMaxStage) current for `capability`, once
// no handler acts on the stage before; the orders of that stage are dropped
// and the answer count starts from 0.
inline constexpr std::uintptr_t kMaxStage = ~std::uintptr_t{0} >> 8;
inline constexpr int kMaxCapability = 127;
void EnterStage(std::uintptr_t stage, int capability);

// Sends the signal to every thread of `orders`, the threads of the stage's
// first listing that need the change; the answering threads take part in
// the sending. The orders stay with the stage. False when the handler cannot
// be installed; `*retry` is set when a signal could not be queued.
bool SendOrders(std::vector<Order> orders, bool* retry);

// For a thread found unchanged in a later listing: sends the signal when
// the thread was never sent one in this stage (started meanwhile, or its
// signal could not be queued). Returns whether it was sent now, or
// kThreadGone when it needs none any more.
Queued SendIfNotSent(const Order& order);

// The answers this stage waits for: one from every thread of the orders
// and from every thread sent the signal by SendIfNotSent. Every signal sent
// has been answered once Answered() reaches Expected().
std::uint32_t Expected();
std::uint32_t Answered();

// True when thread `tid` of the orders has answered: its set is as asked.
bool HasAnswered(pid_t tid);

// Waits until `count` handlers have answered in this stage, or until `until`.
void WaitForAnswers(std::uint32_t count, Clock::time_point until);

// Puts the signal's previous action back when no thread has a signal of an
// ended stage pending any more; until then a late one lands in the handler
// rather than in the signal's default action, which ends the process.
void UninstallHandlerIfNothingPending();

}  // namespace sysquell_bench::all_threads::change_signal
