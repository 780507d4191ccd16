/*
 * Makes the demo's form as a window on an X display and finds its place on the screen; system
 * colours cannot be set here.
 */
#include <stdexcept>
#include <string>

#include "Quillon/Platform/x11_host.h"
#include "demo_layout.h"
#include "window_system.h"

// After the project's headers: Xlib's macros would clash with their names.
#include <X11/Xlib.h>

namespace OrbKeyDemo {

const bool kHostHasDisplays = true;

std::unique_ptr<Quillon::Platform::Form> MakeWindowForm(const Options& options) {
    return std::make_unique<Quillon::Platform::X11Form>(
        kFormSize, kTitle, Quillon::Platform::X11FormOptions{options.display});
}

Quillon::Platform::Point ClientOrigin(const Options& options, const Quillon::Platform::Form& form) {
    // A null name makes Xlib use the DISPLAY variable. Window numbers hold for the whole server,
    // so this short-lived second connection can ask about the form's window.
    Display* display = XOpenDisplay(options.display.empty() ? nullptr : options.display.c_str());
    if (display == nullptr) throw std::runtime_error("cannot open X display " + options.display);
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(display, form.Handle(), DefaultRootWindow(display), 0, 0, &x, &y, &child);
    XCloseDisplay(display);
    return {x, y};
}

bool SetSystemColor(int, std::uint32_t) { return false; }

}  // namespace OrbKeyDemo
