#include "hosts/x11/x11_readiness.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "Quillon/Platform/x11_host.h"

namespace Quillon::Platform {
namespace {

[[noreturn]] void Fail(const char* what) {
    throw X11Error(std::string("cannot make the form's descriptor for event loops: ") + what +
                   ": " + std::strerror(errno));
}

void Add(int watch, int fd) {
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = fd;
    if (epoll_ctl(watch, EPOLL_CTL_ADD, fd, &event) != 0) Fail("epoll_ctl");
}

}  // namespace

// An epoll descriptor is readable while any descriptor it watches is: the
// connection's and an eventfd of the form's own.
X11Readiness::X11Readiness() {
    watch_ = epoll_create1(EPOLL_CLOEXEC);
    if (watch_ < 0) Fail("epoll_create1");
    try {
        signal_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (signal_ < 0) Fail("eventfd");
        Add(watch_, signal_);
    } catch (...) {
        if (signal_ >= 0) close(signal_);
        close(watch_);
        throw;
    }
}

void X11Readiness::Watch(int connection) { Add(watch_, connection); }

X11Readiness::~X11Readiness() {
    close(signal_);
    close(watch_);
}

void X11Readiness::Signal() {
    if (signalled_) return;
    const std::uint64_t one = 1;
    // Nonblocking: the counter is far from full, as it is read back to 0 each
    // time.
    while (write(signal_, &one, sizeof one) < 0 && errno == EINTR) {
    }
    signalled_ = true;
}

void X11Readiness::Clear() {
    if (!signalled_) return;
    std::uint64_t count = 0;
    while (read(signal_, &count, sizeof count) < 0 && errno == EINTR) {
    }
    signalled_ = false;
}

}  // namespace Quillon::Platform
