// The X11 host's connections, one per display for all its forms, and the
// routing of their events to the forms.
#include "hosts/x11/x11_connection.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Quillon/Platform/x11_host.h"
#include "hosts/x11/x11_error_handlers.h"

namespace Quillon::Platform {
namespace {

struct Entry {
    std::string key;  // the name asked for; empty for a borrowed connection
    Display* display;
    std::weak_ptr<X11Connection> connection;
};

// Never destroyed: a form that a program keeps in a static object goes after
// the statics of this file.
std::vector<Entry>& Connections() {
    static auto* entries = new std::vector<Entry>;
    return *entries;
}

// Whether something accepts connections on the local socket at path, in the
// abstract namespace or the file system.
bool Answers(const std::string& path) {
    for (const bool abstract : {true, false}) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::size_t offset = abstract ? 1 : 0;
        if (path.size() + offset >= sizeof address.sun_path) return false;
        std::memcpy(address.sun_path + offset, path.data(), path.size());
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        const auto length =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
        const bool connected =
            connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
        close(fd);
        if (connected) return true;
    }
    return false;
}

// Why XOpenDisplay gave nothing for name: a server that takes the socket
// and then refuses the client (too many clients, no access) is told apart
// from no server at all where the display is on this machine.
std::string OpenFailure(const std::string& name) {
    if (name.empty()) return "cannot open X display: DISPLAY is not set";
    const std::string head = "cannot open X display " + name + ": ";
    const std::size_t colon = name.rfind(':');
    const std::string host = colon == std::string::npos ? name : name.substr(0, colon);
    if (colon == std::string::npos || !(host.empty() || host == "unix")) {
        return head + "the server cannot be reached or refused the connection";
    }
    std::string number = name.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    if (number.empty() || !Answers("/tmp/.X11-unix/X" + number)) {
        return head + "no X server answers there";
    }
    return head +
           "the server refused the connection (it may have reached its maximum number of "
           "clients, or this user has no access to it)";
}

}  // namespace

X11Connection::X11Connection(Display* display, bool owned)
    : display_(display), owned_(owned), name_(DisplayString(display)) {
    AdoptDisplay(display_, !owned_);
    if (owned_) {
        // Called by Xlib instead of its own exit when the connection fails.
        XSetIOErrorExitHandler(display_, &X11Connection::ConnectionLost, this);
        // A held key repeats as presses only, with one release at the end.
        Bool supported = False;
        XkbSetDetectableAutoRepeat(display_, True, &supported);
    }
}

X11Connection::~X11Connection() {
    std::erase_if(Connections(), [this](const Entry& e) { return e.display == display_; });
    ReleaseDisplay(display_);
    if (owned_) XCloseDisplay(display_);
}

std::shared_ptr<X11Connection> X11Connection::Open(const std::string& name) {
    const char* fromEnvironment = std::getenv("DISPLAY");
    const std::string key = !name.empty()                ? name
                            : fromEnvironment != nullptr ? std::string(fromEnvironment)
                                                         : std::string();
    for (const Entry& e : Connections()) {
        if (e.key != key || e.key.empty()) continue;
        auto shared = e.connection.lock();
        if (shared && !shared->lost_) return shared;
    }
    Display* display = XOpenDisplay(key.empty() ? nullptr : key.c_str());
    if (display == nullptr) throw X11Error(OpenFailure(key));
    std::shared_ptr<X11Connection> made(new X11Connection(display, true));
    Connections().push_back({key, display, made});
    return made;
}

std::shared_ptr<X11Connection> X11Connection::Borrow(Display* display) {
    for (const Entry& e : Connections()) {
        if (e.display != display) continue;
        if (auto shared = e.connection.lock()) return shared;
    }
    std::shared_ptr<X11Connection> made(new X11Connection(display, false));
    Connections().push_back({std::string(), display, made});
    return made;
}

bool X11Connection::Offer(const XEvent& event) {
    for (const Entry& e : Connections()) {
        if (e.display != event.xany.display) continue;
        if (auto shared = e.connection.lock()) return shared->Deliver(event);
    }
    return false;
}

void X11Connection::ConnectionLost(Display*, void* self) {
    auto& connection = *static_cast<X11Connection*>(self);
    connection.lost_ = true;
    const std::deque<X11EventSink*> sinks = connection.sinks_;
    for (X11EventSink* sink : sinks) sink->Lost();
}

void X11Connection::Attach(X11EventSink& sink) { sinks_.push_back(&sink); }

void X11Connection::Detach(X11EventSink& sink) { std::erase(sinks_, &sink); }

bool X11Connection::Deliver(const XEvent& event) {
    const auto found = std::find_if(sinks_.begin(), sinks_.end(), [&](const X11EventSink* s) {
        return s->OwnsWindow(event.xany.window);
    });
    if (found == sinks_.end()) return false;
    (*found)->Queue(event);
    return true;
}

int X11Connection::Route(bool read) {
    if (!owned_) return 0;
    int routed = 0;
    while (!lost_ && (read ? XPending(display_) : XQLength(display_)) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        // An event of a window that is gone is dropped.
        Deliver(event);
        ++routed;
    }
    return routed;
}

}  // namespace Quillon::Platform
