#include <cstdio>
#include <cstdlib>
#include <string>

#include "Quillon/Platform/testing/xvfb_server.h"
#include "Quillon/Platform/x11_host.h"
#include "host_form.h"

// After the project's headers: Xlib's macros would clash with their names.
#include <X11/Xlib.h>

namespace OrbKeyFigures {

// The earlier way repainted through a cleared area and its Expose, with the
// pixels in the request; the others paint at the end of the dispatch.
const char* const kWayNames[] = {"X11, earlier way (Expose, pixels in the request)",
                                 "X11 (MIT-SHM)", "X11 without MIT-SHM"};
const int kWays = 3;

namespace {

const std::string* DisplayName() {
    static const std::string name = [] {
        if (const char* env = std::getenv("DISPLAY"); env != nullptr && *env != '\0') {
            return std::string(env);
        }
        static Quillon::Platform::Testing::XvfbServer server;
        if (!server.Started()) {
            std::fprintf(stderr, "no X display: %s\n", server.Reason().c_str());
            return std::string();
        }
        return server.Display();
    }();
    return name.empty() ? nullptr : &name;
}

}  // namespace

std::unique_ptr<Quillon::Platform::Form> MakeHostForm(Quillon::Platform::Size clientSize, int way,
                                                      int x) {
    const std::string* display = DisplayName();
    if (display == nullptr) return nullptr;
    // The host reads its switches when the form is made.
    if (way == 0) setenv("QUILLON_X11_PAINT_ON_EXPOSE", "1", 1);
    if (way != 1) setenv("QUILLON_X11_NO_SHM", "1", 1);
    auto form = std::make_unique<Quillon::Platform::X11Form>(
        clientSize, "orbkey-host-figures", Quillon::Platform::X11FormOptions{*display});
    unsetenv("QUILLON_X11_PAINT_ON_EXPOSE");
    unsetenv("QUILLON_X11_NO_SHM");
    // Apart from the others: a covered window gets no Expose.
    if (Display* mover = XOpenDisplay(display->c_str()); mover != nullptr) {
        XMoveWindow(mover, form->Handle(), x, 0);
        XCloseDisplay(mover);
    }
    form->Show();
    return form;
}

void WaitForPaint(Quillon::Platform::Form& form, const Quillon::Platform::Control& control,
                  int before, int way) {
    while (form.PaintCount(control) == before) form.DoEvents();
    // The earlier way painted after the dispatch's round trip: one more says
    // the pixels are in the window. The others paint before it.
    if (way == 0) form.DoEvents();
}

}  // namespace OrbKeyFigures
