#pragma once

// The descriptor that a program's event loop waits for: readable when the
// form's connection to the X server is, and when the form has something to
// handle that waits on this side (a repaint asked for between two
// dispatches, or events that Xlib read while it wrote requests, which the
// connection's own descriptor no longer shows).

namespace Quillon::Platform {

class X11Readiness {
  public:
    // Throws X11Error when the descriptors cannot be made.
    X11Readiness();
    ~X11Readiness();
    X11Readiness(const X11Readiness&) = delete;
    X11Readiness& operator=(const X11Readiness&) = delete;

    // Watches the connection's descriptor too; throws X11Error.
    void Watch(int connection);
    int Descriptor() const { return watch_; }
    // Makes the descriptor readable until the next Clear.
    void Signal();
    // Called as a dispatch starts: what was signalled is handled by it.
    void Clear();

  private:
    int watch_ = -1;
    int signal_ = -1;
    bool signalled_ = false;
};

}  // namespace Quillon::Platform
