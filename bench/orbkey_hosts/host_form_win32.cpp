#include <windows.h>

#include "Quillon/Platform/win32_host.h"
#include "host_form.h"

namespace OrbKeyFigures {

const char* const kHostName = "Win32";

std::unique_ptr<Quillon::Platform::Form> MakeHostForm(Quillon::Platform::Size clientSize) {
    auto form = std::make_unique<Quillon::Platform::Win32Form>(clientSize, "orbkey-host-figures");
    form->Show();
    return form;
}

void WaitForPaint(Quillon::Platform::Form& form, const Quillon::Platform::Control& control,
                  int before) {
    // The paint runs at once, its frame copied into the window.
    UpdateWindow(reinterpret_cast<HWND>(form.HandleOf(control)));
    GdiFlush();
    while (form.PaintCount(control) == before) form.DoEvents();
}

}  // namespace OrbKeyFigures
