#pragma once

#include <cstddef>

#include "hosts/x11/x11_xlib.h"

namespace Quillon::Platform {

// A System V shared-memory segment that the X server has attached too
// (MIT-SHM), used as a ring of image buffers: a put request names its place
// in the segment instead of carrying the pixels, and the server reads them
// there while it handles the request. A place is reused only once the server
// has handled every put that reads it (a round trip waits for that when the
// ring comes round before the server has answered anything since).
//
// The segment's identifier is removed as soon as the server has attached it,
// so that the system frees the memory when both sides are gone, however the
// process ends.
class X11SharedMemory {
  public:
    explicit X11SharedMemory(Display* display) : display_(display) {}
    ~X11SharedMemory() { Detach(); }
    X11SharedMemory(const X11SharedMemory&) = delete;
    X11SharedMemory& operator=(const X11SharedMemory&) = delete;

    // Whether the server takes segments of this process: the connection is
    // local (a server on another machine has other segments under the same
    // identifiers) and the server has the extension.
    static bool Offered(Display* display);

    // Makes and attaches a segment for two places of bytes, at least 1 MiB,
    // in place of the one there is; false when none can be made or the
    // server refuses it (nothing is left of it then, and the one there was
    // stays).
    bool Attach(std::size_t bytes);
    // Leaves the segment (the server leaves it with the request this sends;
    // the puts before that still read it).
    void Detach();
    bool Attached() const { return address_ != nullptr; }

    // The segment of XShmCreateImage and XShmPutImage; the same object for
    // the ring's whole life, also when a larger segment replaces the first.
    XShmSegmentInfo* Info() { return &info_; }
    // A place of bytes for the next put, in a larger segment when the ring
    // does not hold two of them; null when the place does not fit in the
    // segment there is (the put then carries its pixels).
    char* Reserve(std::size_t bytes);
    // The request just made reads the place last reserved.
    void Used() { lastPut_ = NextRequest(display_) - 1; }

  private:
    Display* display_;
    XShmSegmentInfo info_{};
    char* address_ = nullptr;
    std::size_t size_ = 0;
    std::size_t next_ = 0;
    unsigned long lastPut_ = 0;
    // The smallest place no larger segment could be had for: not asked for
    // again.
    std::size_t refused_ = static_cast<std::size_t>(-1);
};

}  // namespace Quillon::Platform
