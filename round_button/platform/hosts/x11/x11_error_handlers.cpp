#include "hosts/x11/x11_error_handlers.h"

#include <algorithm>
#include <vector>

namespace Quillon::Platform {
namespace {

struct Registry {
    XErrorHandler previousError = nullptr;
    XIOErrorHandler previousIo = nullptr;
    std::vector<Display*> ours;
    // Of ours, the program's own connections, whose errors stay the
    // program's but for those that a trap waits for.
    std::vector<Display*> borrowed;
    std::vector<ProtocolErrorTrap*> traps;
};

// Never destroyed: a form that a program keeps in a static object goes after
// the statics of this file.
Registry& Handlers() {
    static auto* registry = new Registry;
    return *registry;
}

bool IsOurs(Display* display) {
    const auto& ours = Handlers().ours;
    return std::find(ours.begin(), ours.end(), display) != ours.end();
}

bool Trapping(Display* display) {
    const auto& traps = Handlers().traps;
    return std::any_of(traps.begin(), traps.end(),
                       [display](const ProtocolErrorTrap* t) { return t->Of(display); });
}

bool IsBorrowed(Display* display) {
    const auto& borrowed = Handlers().borrowed;
    return std::find(borrowed.begin(), borrowed.end(), display) != borrowed.end();
}

int IgnoreProtocolError(Display* display, XErrorEvent* event) {
    if (!IsOurs(display) || (IsBorrowed(display) && !Trapping(display))) {
        if (Handlers().previousError != nullptr) return Handlers().previousError(display, event);
        return 0;
    }
    for (ProtocolErrorTrap* trap : Handlers().traps) trap->Offer(*event);
    return 0;
}

int LeaveLostConnectionToTheDisplay(Display* display) {
    if ((!IsOurs(display) || IsBorrowed(display)) && Handlers().previousIo != nullptr)
        return Handlers().previousIo(display);
    return 0;
}

}  // namespace

void AdoptDisplay(Display* display, bool borrowed) {
    Registry& h = Handlers();
    if (h.ours.empty()) {
        h.previousError = XSetErrorHandler(IgnoreProtocolError);
        h.previousIo = XSetIOErrorHandler(LeaveLostConnectionToTheDisplay);
    }
    h.ours.push_back(display);
    if (borrowed) h.borrowed.push_back(display);
}

void ReleaseDisplay(Display* display) {
    Registry& h = Handlers();
    const auto found = std::find(h.ours.begin(), h.ours.end(), display);
    if (found == h.ours.end()) return;
    h.ours.erase(found);
    std::erase(h.borrowed, display);
    if (h.ours.empty()) {
        // A handler the program installed since then stays: only one that
        // is still ours makes way for the one it replaced.
        if (XErrorHandler current = XSetErrorHandler(h.previousError);
            current != IgnoreProtocolError) {
            XSetErrorHandler(current);
        }
        if (XIOErrorHandler current = XSetIOErrorHandler(h.previousIo);
            current != LeaveLostConnectionToTheDisplay) {
            XSetIOErrorHandler(current);
        }
    }
}

ProtocolErrorTrap::ProtocolErrorTrap(Display* display)
    : display_(display), firstRequest_(NextRequest(display)) {
    Handlers().traps.push_back(this);
}

ProtocolErrorTrap::~ProtocolErrorTrap() { std::erase(Handlers().traps, this); }

void ProtocolErrorTrap::Offer(const XErrorEvent& error) {
    // Serials count requests: a trap made when the next request is 120 ignores a late error for
    // 119.
    if (error.display == display_ && error.serial >= firstRequest_) caught_ = true;
}

}  // namespace Quillon::Platform
