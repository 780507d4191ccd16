#pragma once

// Threads started before a call under test, each reading its own capability
// sets once released: one std::thread and one raw pthread, since a library
// cannot count on every thread being made one way.

#include <pthread.h>

#include <semaphore>
#include <thread>

#include "testing/thread_capabilities.h"

namespace ClrUtil::testing {

class ParkedThreads {
  public:
    // With `blockSignals`, both threads block every signal while parked and
    // unblock them once released, before they read their sets.
    explicit ParkedThreads(bool blockSignals = false);
    ~ParkedThreads();
    ParkedThreads(const ParkedThreads&) = delete;
    ParkedThreads& operator=(const ParkedThreads&) = delete;

    bool Started() const { return started_; }

    // Releases both threads, waits for them, and returns what each saw.
    struct Seen {
        CapabilitySets standardThread;
        CapabilitySets rawThread;
    };
    Seen ReleaseAndJoin();

  private:
    struct Slot {
        std::binary_semaphore parked{0};
        std::binary_semaphore release{0};
        CapabilitySets seen;
        bool blockSignals = false;
    };
    static void Park(Slot& slot);
    static void* ParkRaw(void* slot);

    Slot standard_;
    Slot raw_;
    std::thread standardThread_;
    pthread_t rawThread_{};
    bool rawStarted_ = false;
    bool started_ = false;
    bool joined_ = false;
};

}  // namespace ClrUtil::testing
