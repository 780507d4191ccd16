/*
 * Each thread announces itself through its slot's `parked` semaphore and then waits on `release`,
 * so the constructor returns only once the threads that started are parked. ReleaseAndJoin joins
 * them before it reads `seen`, so the slots need no lock.
 */
#include "testing/parked_threads.h"

#include <signal.h>

namespace ClrUtil::testing {

ParkedThreads::ParkedThreads(bool blockSignals) {
    standard_.blockSignals = blockSignals;
    raw_.blockSignals = blockSignals;
    standardThread_ = std::thread([this] { Park(standard_); });
    rawStarted_ = pthread_create(&rawThread_, nullptr, &ParkRaw, &raw_) == 0;
    standard_.parked.acquire();
    if (rawStarted_) raw_.parked.acquire();
    started_ = rawStarted_;
}

ParkedThreads::~ParkedThreads() {
    if (!joined_) ReleaseAndJoin();
}

void ParkedThreads::Park(Slot& slot) {
    sigset_t all;
    sigfillset(&all);
    // The mask is set before the thread announces itself, so a signal sent to it after the
    // constructor returns stays pending until release.
    if (slot.blockSignals) pthread_sigmask(SIG_BLOCK, &all, nullptr);
    slot.parked.release();
    slot.release.acquire();
    // A signal held pending while blocked is delivered here.
    if (slot.blockSignals) pthread_sigmask(SIG_UNBLOCK, &all, nullptr);
    slot.seen = OwnCapabilities();
}

void* ParkedThreads::ParkRaw(void* slot) {
    Park(*static_cast<Slot*>(slot));
    return nullptr;
}

ParkedThreads::Seen ParkedThreads::ReleaseAndJoin() {
    joined_ = true;
    standard_.release.release();
    standardThread_.join();
    if (rawStarted_) {
        raw_.release.release();
        pthread_join(rawThread_, nullptr);
    }
    return {standard_.seen, raw_.seen};
}

}  // namespace ClrUtil::testing
