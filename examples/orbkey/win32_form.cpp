// Two round buttons in a window of the Win32 host, clicked by the user with
// the mouse, or with Enter or Space on the focused one. Closing the window
// ends the program.
#include <Quillon/Platform/win32_host.h>

#include <cstdio>
#include <exception>

#include "two_keys.h"

int main() {
    TwoKeys keys;
    try {
        // Made after the buttons, so it goes first and detaches them.
        Quillon::Platform::Win32Form form({116, 60}, "Two round buttons");
        form.Add(keys.back, {6, 6});
        form.Add(keys.forward, {62, 6});
        form.Run();  // shows the form; returns once its window is destroyed
    } catch (const std::exception& e) {
        // The window could not be made, or a click handler raised.
        std::fprintf(stderr, "orbkey_win32_example: %s\n", e.what());
        return 1;
    }
    std::printf("closed at step %d\n", keys.steps);
    return 0;
}
