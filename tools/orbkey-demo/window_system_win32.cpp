/*
 * Makes the demo's form as a Win32 window and answers the demo's questions about screen position
 * and system colours through the Windows API; the options are ignored.
 */
#include <windows.h>

#include "Quillon/Platform/win32_host.h"
#include "demo_layout.h"
#include "window_system.h"

namespace OrbKeyDemo {

const bool kHostHasDisplays = false;

std::unique_ptr<Quillon::Platform::Form> MakeWindowForm(const Options&) {
    return std::make_unique<Quillon::Platform::Win32Form>(kFormSize, kTitle);
}

Quillon::Platform::Point ClientOrigin(const Options&, const Quillon::Platform::Form& form) {
    POINT origin{0, 0};
    ClientToScreen(reinterpret_cast<HWND>(form.Handle()), &origin);
    return {origin.x, origin.y};
}

bool SetSystemColor(int index, std::uint32_t rgb) {
    // COLORREF keeps red in the lowest byte, so 0x112233 has to become 0x332211.
    const COLORREF color = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    return SetSysColors(1, &index, &color) != FALSE;
}

}  // namespace OrbKeyDemo
