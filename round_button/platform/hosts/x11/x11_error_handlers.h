#pragma once

#include "hosts/x11/x11_xlib.h"

namespace Quillon::Platform {

// Xlib's error handlers are per process. While a display of the X11 host is
// open, protocol errors of its requests (a focus request the server refuses,
// say) are ignored, and a lost connection is left to the display's own exit
// handler (XSetIOErrorExitHandler), so that Xlib does not end the process and
// the form can report it. Other displays keep the handlers they had, and so
// does a borrowed one (the program's own connection), but for the errors a
// trap waits for.
void AdoptDisplay(Display* display, bool borrowed = false);
// The display is about to be closed: it is no longer ours, and with the last
// of ours the previous handlers come back where ours are still installed (a
// handler the program installed meanwhile stays).
void ReleaseDisplay(Display* display);

// Catches the protocol errors of the requests made on one of our displays
// while it lives, for a request whose failure the host handles itself (an
// attach the server refuses): after a round trip, Caught() says whether one
// of them failed. The errors are still not reported otherwise.
class ProtocolErrorTrap {
  public:
    explicit ProtocolErrorTrap(Display* display);
    ~ProtocolErrorTrap();
    ProtocolErrorTrap(const ProtocolErrorTrap&) = delete;
    ProtocolErrorTrap& operator=(const ProtocolErrorTrap&) = delete;

    bool Caught() const { return caught_; }
    bool Of(const Display* display) const { return display == display_; }
    // Called by the handler with every protocol error of the display.
    void Offer(const XErrorEvent& error);

  private:
    Display* display_;
    unsigned long firstRequest_;
    bool caught_ = false;
};

}  // namespace Quillon::Platform
