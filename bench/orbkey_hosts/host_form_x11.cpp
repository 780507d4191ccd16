#include <cstdio>
#include <cstdlib>
#include <string>

#include "Quillon/Platform/testing/xvfb_server.h"
#include "Quillon/Platform/x11_host.h"
#include "host_form.h"

namespace OrbKeyFigures {

const char* const kHostName = "X11";

std::unique_ptr<Quillon::Platform::Form> MakeHostForm(Quillon::Platform::Size clientSize) {
    std::string display;
    if (const char* env = std::getenv("DISPLAY"); env != nullptr && *env != '\0') {
        display = env;
    } else {
        static Quillon::Platform::Testing::XvfbServer server;
        if (!server.Started()) {
            std::fprintf(stderr, "no X display: %s\n", server.Reason().c_str());
            return nullptr;
        }
        display = server.Display();
    }
    auto form = std::make_unique<Quillon::Platform::X11Form>(
        clientSize, "orbkey-host-figures", Quillon::Platform::X11FormOptions{display});
    form->Show();
    return form;
}

void WaitForPaint(Quillon::Platform::Form& form, const Quillon::Platform::Control& control,
                  int before) {
    while (form.PaintCount(control) == before) form.DoEvents();
    // Its round trip: the server has put the frame into the window.
    form.DoEvents();
}

}  // namespace OrbKeyFigures
