#pragma once

// The connections of the X11 host: every form on one display shares one,
// opened with the first and closed with the last, or uses one that the
// program opened itself and hands in. The events read on a connection go to
// the form whose window they are for.

#include <deque>
#include <memory>
#include <string>

#include "hosts/x11/x11_xlib.h"

namespace Quillon::Platform {

// A form on a connection: it takes the events of its windows.
class X11EventSink {
  public:
    virtual bool OwnsWindow(Window window) const = 0;
    // An event of one of its windows, read while serving any form.
    virtual void Queue(const XEvent& event) = 0;
    // The connection to the server failed.
    virtual void Lost() = 0;

  protected:
    ~X11EventSink() = default;
};

class X11Connection {
  public:
    // The shared connection to the display (empty: DISPLAY), opened if none
    // is; throws X11Error saying why it cannot be.
    static std::shared_ptr<X11Connection> Open(const std::string& name);
    // The program's own connection, which stays the program's: it is not
    // closed, its error handlers are the program's, and the program reads
    // its events and hands those of the forms' windows to Offer.
    static std::shared_ptr<X11Connection> Borrow(Display* display);
    // Gives the event to the form of the window it is for, on a connection
    // of any form; false when it is for none of them.
    static bool Offer(const XEvent& event);

    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    Display* Get() const { return display_; }
    // Whether the host opened it (and reads its events).
    bool Owned() const { return owned_; }
    bool IsLost() const { return lost_; }
    const std::string& Name() const { return name_; }

    void Attach(X11EventSink& sink);
    void Detach(X11EventSink& sink);
    // Hands every event queued on this side (after reading what has arrived
    // where read) to its form; none on a borrowed connection, whose events
    // are the program's. Returns how many.
    int Route(bool read);

  private:
    X11Connection(Display* display, bool owned);
    static void ConnectionLost(Display*, void* self);
    bool Deliver(const XEvent& event);

    Display* display_;
    bool owned_;
    bool lost_ = false;
    std::string name_;
    std::deque<X11EventSink*> sinks_;
};

}  // namespace Quillon::Platform
