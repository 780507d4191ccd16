// The X11 form driver's dispatch: the events handled, the repaints asked
// for painted at its end, the requests written out without reading, and the
// signals that bring a program's loop to what waits on this side between two
// dispatches.
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "hosts/x11/x11_driver.h"

namespace Quillon::Platform {
namespace {

// Counts the dispatches in progress for the time of one.
class Dispatching {
  public:
    explicit Dispatching(int& depth) : depth_(depth) { ++depth_; }
    ~Dispatching() { --depth_; }
    Dispatching(const Dispatching&) = delete;
    Dispatching& operator=(const Dispatching&) = delete;

  private:
    int& depth_;
};

}  // namespace

void X11Driver::Send() {
    // Nothing made since the last time: nothing written, nothing read.
    if (lost_ || NextRequest(display_) == sentUpTo_) return;
    Push();
    // Writing also reads what has come (Xlib and XCB both do), which then
    // waits on this side, where the connection's descriptor does not show
    // it: the forms' descriptors do, once it is theirs. A borrowed
    // connection's events are the program's.
    if (connection_->Owned() && !lost_ && XEventsQueued(display_, QueuedAfterReading) > 0) {
        connection_->Route(false);
    }
}

void X11Driver::Push() {
    // A request made through XCB takes the connection back from Xlib, which
    // writes its requests out first; XFlush would read after writing.
    xcb_connection_t* connection = XGetXCBConnection(display_);
    xcb_no_operation(connection);
    xcb_flush(connection);
    // Xlib counts the request made through XCB with its next one.
    sentUpTo_ = NextRequest(display_);
}

void X11Driver::FlushOutsideDispatch() {
    if (dispatching_ == 0) Send();
}

bool X11Driver::SchedulePaint(FormSlot& slot) {
    if (!core_.IsShown() || slot.window == 0 || !Live()) return false;
    if (paintOnExpose_) {
        // With no background this clears nothing: it only makes the server
        // send one Expose, however many requests come before it arrives.
        XClearArea(display_, slot.window, 0, 0, 0, 0, True);
        FlushOutsideDispatch();
        return true;
    }
    // The dispatch under way paints it, or signals when it is too late for
    // its paint pass; outside one the next one does, and the signal makes a
    // loop that waits for the form's descriptor come to it.
    if (dispatching_ == 0) readiness_.Signal();
    return true;
}

void X11Driver::PutFrame(FormSlot& slot) {
    RasterSurface* frame = core_.Render(slot);
    // Render gives nothing when the control left the form while it painted.
    if (frame != nullptr && slot.window != 0 && Live()) pixels_->Put(slot.window, *frame);
}

void X11Driver::PaintScheduled() {
    if (paintOnExpose_ || !Live()) return;
    std::vector<Window> due;
    for (const auto& slot : core_.Slots()) {
        if (slot->scheduled && slot->window != 0) due.push_back(slot->window);
    }
    if (due.empty()) return;
    // A paint handler may add, remove or repaint controls: each is looked up
    // again.
    for (const Window window : due) {
        if (!Live() || core_.IsClosed()) return;
        FormSlot* slot = core_.SlotOfWindow(window);
        if (slot != nullptr && slot->scheduled) PutFrame(*slot);
    }
}

int X11Driver::HandleEvents(bool read) {
    connection_->Route(read);
    ThrowIfLost();
    int handled = 0;
    while (!core_.IsClosed() && !queue_.empty()) {
        XEvent event = queue_.front();
        queue_.pop_front();
        Handle(event);
        ++handled;
        ThrowIfLost();
    }
    return handled;
}

int X11Driver::DispatchQueued() {
    // What was signalled is handled now; what comes later signals again.
    readiness_.Clear();
    int handled = HandleEvents(true);
    if (!core_.IsClosed()) PaintScheduled();
    ThrowIfLost();
    // A round trip while painting (the shared segment coming round) has
    // queued what the server sent by then: it is handled too, rather than
    // left in the queue while the program waits for the form's descriptor.
    handled += HandleEvents(false);
    // What was asked for while painting and since is painted by the next
    // dispatch: the signal makes a loop that waits for the form's descriptor
    // come to it.
    if (!paintOnExpose_ && Live()) {
        const auto& slots = core_.Slots();
        if (std::any_of(slots.begin(), slots.end(), [](const auto& s) { return s->scheduled; })) {
            readiness_.Signal();
        }
    }
    return handled;
}

int X11Driver::DoEvents() {
    int handled = 0;
    {
        const Dispatching scope(dispatching_);
        // What was asked for since the last dispatch is painted first, so
        // that the round trip below has its pixels on the screen too.
        PaintScheduled();
        // After a round trip every event the server has sent by now is
        // queued. On a borrowed connection the program reads them and
        // hands them in: the requests are only written out.
        if (!lost_ && connection_->Owned()) {
            XSync(display_, False);
        } else if (!lost_) {
            Push();
        }
        ThrowIfLost();
        sentUpTo_ = NextRequest(display_);
        handled = DispatchQueued();
    }
    ThrowIfLost();
    if (!core_.IsClosed()) Send();
    return handled;
}

void X11Driver::Run() {
    while (!core_.IsClosed()) {
        {
            const Dispatching scope(dispatching_);
            DispatchQueued();
        }
        ThrowIfLost();
        if (core_.IsClosed()) break;
        Send();
        ThrowIfLost();
        pollfd fd{readiness_.Descriptor(), POLLIN, 0};
        while (poll(&fd, 1, -1) < 0 && errno == EINTR) {
        }
    }
}

}  // namespace Quillon::Platform
