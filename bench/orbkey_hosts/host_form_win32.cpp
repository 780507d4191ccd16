/*
 * Makes a form in a Win32 window for the figures and waits until a control's paint has run and its
 * drawing is flushed; the way argument goes unused, as there is one way.
 */
#include <windows.h>

#include "Quillon/Platform/win32_host.h"
#include "host_form.h"

namespace OrbKeyFigures {

const char* const kWayNames[] = {"Win32"};
const int kWays = 1;

std::unique_ptr<Quillon::Platform::Form> MakeHostForm(Quillon::Platform::Size clientSize, int,
                                                      int x) {
    auto form = std::make_unique<Quillon::Platform::Win32Form>(clientSize, "orbkey-host-figures");
    SetWindowPos(reinterpret_cast<HWND>(form->Handle()), nullptr, x, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    form->Show();
    return form;
}

void WaitForPaint(Quillon::Platform::Form& form, const Quillon::Platform::Control& control,
                  int before, int) {
    // The paint runs at once, its frame copied into the window.
    UpdateWindow(reinterpret_cast<HWND>(form.HandleOf(control)));
    // GDI may batch a thread's drawing calls, so the flush has them carried out before the caller
    // stops its clock.
    GdiFlush();
    while (form.PaintCount(control) == before) form.DoEvents();
}

}  // namespace OrbKeyFigures
