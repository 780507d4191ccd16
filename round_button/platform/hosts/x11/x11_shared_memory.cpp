#include "hosts/x11/x11_shared_memory.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "hosts/x11/x11_error_handlers.h"

namespace Quillon::Platform {
namespace {

constexpr std::size_t kSmallestSegment = std::size_t{1} << 20;
// Each place starts on a cache line.
constexpr std::size_t kAlignment = 64;

std::size_t Aligned(std::size_t bytes) { return (bytes + kAlignment - 1) & ~(kAlignment - 1); }

bool LocalConnection(Display* display) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getsockname(ConnectionNumber(display), reinterpret_cast<sockaddr*>(&address), &length) !=
        0) {
        return false;
    }
    return address.ss_family == AF_UNIX;
}

}  // namespace

bool X11SharedMemory::Offered(Display* display) {
    return LocalConnection(display) && XShmQueryExtension(display) != 0;
}

bool X11SharedMemory::Attach(std::size_t bytes) {
    const long page = sysconf(_SC_PAGESIZE);
    const auto pageSize = static_cast<std::size_t>(page > 0 ? page : 4096);
    const std::size_t size =
        (std::max(kSmallestSegment, 2 * Aligned(bytes)) + pageSize - 1) / pageSize * pageSize;
    const int id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (id < 0) return false;
    void* address = shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    XShmSegmentInfo fresh{};
    fresh.shmid = id;
    fresh.shmaddr = static_cast<char*>(address);
    fresh.readOnly = True;
    bool refused = false;
    {
        // A server in another IPC namespace, or one that may not read the
        // segment, answers with an error.
        const ProtocolErrorTrap trap(display_);
        XShmAttach(display_, &fresh);
        XSync(display_, False);
        refused = trap.Caught();
    }
    // Attached on both sides (or refused): the identifier is not needed any
    // more, and the memory goes with the last detach.
    shmctl(id, IPC_RMID, nullptr);
    if (refused) {
        shmdt(address);
        return false;
    }
    Detach();
    info_ = fresh;
    address_ = static_cast<char*>(address);
    size_ = size;
    next_ = 0;
    lastPut_ = 0;
    return true;
}

void X11SharedMemory::Detach() {
    if (address_ == nullptr) return;
    // The server handles the detach after the puts that read the segment;
    // this side's mapping is not needed by them.
    XShmDetach(display_, &info_);
    shmdt(address_);
    address_ = nullptr;
    size_ = 0;
    info_ = {};
}

char* X11SharedMemory::Reserve(std::size_t bytes) {
    const std::size_t needed = Aligned(bytes);
    // Two places of the size fit in the ring, so that a put need not wait
    // for the one before; where no larger segment can be had, the one there
    // is does as long as the place fits.
    if (needed > size_ / 2 && needed < refused_ && !Attach(needed)) refused_ = needed;
    if (needed > size_) return nullptr;
    if (next_ + needed > size_) {
        // Round again from the start: every place may still be read.
        if (LastKnownRequestProcessed(display_) < lastPut_) XSync(display_, False);
        next_ = 0;
    }
    char* place = address_ + next_;
    next_ += needed;
    return place;
}

}  // namespace Quillon::Platform
