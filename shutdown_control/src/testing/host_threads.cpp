#include "testing/host_threads.h"

#include <errno.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>

namespace ClrUtil::testing {

HostThreads::HostThreads(int count, bool blockSignals) : blockSignals_(blockSignals) {
    if (pipe(wake_) != 0 || pipe(parked_) != 0) return;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, std::size_t{64} * 1024);
    for (int i = 0; i < count; ++i) {
        pthread_t thread;
        if (pthread_create(&thread, &attr, &Park, this) != 0) break;
        threads_.push_back(thread);
    }
    pthread_attr_destroy(&attr);
    // One byte from every thread once it has parked.
    char byte;
    size_t parked = 0;
    while (parked < threads_.size() && read(parked_[0], &byte, 1) == 1) ++parked;
    started_ = static_cast<int>(threads_.size()) == count && parked == threads_.size();
}

HostThreads::~HostThreads() {
    if (wake_[1] >= 0) close(wake_[1]);  // every parked read returns
    for (const pthread_t thread : threads_) pthread_join(thread, nullptr);
    for (const int fd : {wake_[0], parked_[0], parked_[1]}) {
        if (fd >= 0) close(fd);
    }
}

void* HostThreads::Park(void* self) {
    auto* threads = static_cast<HostThreads*>(self);
    if (threads->blockSignals_) {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, nullptr);
    }
    const char byte = 1;
    if (write(threads->parked_[1], &byte, 1) != 1) return nullptr;
    // Until the write end closes; a host's own signal handler may interrupt the read.
    char ignored;
    for (;;) {
        const ssize_t got = read(threads->wake_[0], &ignored, 1);
        if (got == 0 || (got < 0 && errno != EINTR)) return nullptr;
    }
}

}  // namespace ClrUtil::testing
