#pragma once

// Threads that a host has running while it calls the library: raw pthreads
// with small stacks, parked in a read of a pipe until the object ends, each
// blocking every signal when asked. Parking in read needs no signal and
// reads no capability, so the threads only show what the library does to
// them.

#include <pthread.h>

#include <vector>

namespace ClrUtil::testing {

class HostThreads {
  public:
    explicit HostThreads(int count, bool blockSignals = false);
    ~HostThreads();
    HostThreads(const HostThreads&) = delete;
    HostThreads& operator=(const HostThreads&) = delete;

    // True when every thread was started and has parked.
    bool Started() const { return started_; }

  private:
    static void* Park(void* self);

    std::vector<pthread_t> threads_;
    int wake_[2] = {-1, -1};
    int parked_[2] = {-1, -1};
    bool blockSignals_ = false;
    bool started_ = false;
};

}  // namespace ClrUtil::testing
