// The X11 host: the public form over the X11 driver.
#include "Quillon/Platform/x11_host.h"

#include "hosts/x11/x11_driver.h"

namespace Quillon::Platform {
namespace {

// The driver keeps a reference to the core, so the core goes on the heap first and stays at that
// address when its pointer moves into Form.
std::unique_ptr<FormCore> MakeCore(Size clientSize, const std::string& title,
                                   const X11FormOptions& options) {
    auto core = std::make_unique<FormCore>();
    core->SetDriver(std::make_unique<X11Driver>(*core, clientSize, title, options));
    return core;
}

}  // namespace

X11Form::X11Form(Size clientSize, const std::string& title, const X11FormOptions& options)
    : Form(MakeCore(clientSize, title, options)) {}

// The pointer must be to an XEvent, which the cast cannot check; null gives false.
bool X11Form::OfferEvent(const void* xevent) {
    return xevent != nullptr && X11Connection::Offer(*static_cast<const XEvent*>(xevent));
}

// The unchecked downcast, here and below, relies on MakeCore having installed an X11Driver. Bounds
// impossible for an X window throw std::invalid_argument.
void X11Form::Bounds(Rectangle bounds) {
    static_cast<X11Driver&>(Core().Driver()).MoveResize(bounds);
}

// Replaces the handler set before.
void X11Form::OnResized(std::function<void(Size)> handler) {
    static_cast<X11Driver&>(Core().Driver()).OnResized(std::move(handler));
}

// During a dispatch the focus request goes out when that ends.
void X11Form::TakeKeyboard() { static_cast<X11Driver&>(Core().Driver()).GiveKeyboard(); }

int X11Form::FileDescriptor() const {
    return static_cast<const X11Driver&>(Core().Driver()).FileDescriptor();
}

}  // namespace Quillon::Platform
