// Two round buttons in a window of the X11 host, clicked by the user: with
// the pointer, or with Tab to move the focus and Enter or Space. Escape or
// closing the window ends the program.
//
//     orbkey_x11_example [display]
#include <Quillon/Platform/x11_host.h>

#include <cstdio>

#include "two_keys.h"

int main(int argc, char** argv) {
    using Quillon::Platform::Keys;

    TwoKeys keys;
    try {
        // Made after the buttons, so it goes first and detaches them.
        Quillon::Platform::X11Form form({116, 60}, "Two round buttons", {argc > 1 ? argv[1] : ""});
        form.Add(keys.back, {6, 6});
        form.Add(keys.forward, {62, 6});
        form.KeyPreview([&form](Keys key) {
            if ((key & Keys::KeyCode) != Keys::Escape) return false;
            form.Close();
            return true;
        });
        form.Show();
        form.Run();
    } catch (const Quillon::Platform::X11Error& e) {
        // No display, or the connection to it was lost.
        std::fprintf(stderr, "orbkey_x11_example: %s\n", e.what());
        return 1;
    }
    std::printf("closed at step %d\n", keys.steps);
    return 0;
}
