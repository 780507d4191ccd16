#pragma once

// What the figures need of the platform's window-system host, one file per
// host: host_form_x11.cpp, host_form_win32.cpp.

#include <memory>

#include "Quillon/Platform/control.h"
#include "Quillon/Platform/form.h"

namespace OrbKeyFigures {

// The ways the host repaints that the table compares, each a row named
// here; the first is the baseline of the ratios.
extern const char* const kWayNames[];
extern const int kWays;

// A shown form of the host of clientSize that repaints the way-th way (on
// $DISPLAY, or on a virtual X server of its own where there is none), left
// at x on the screen; null with a message on stderr when none can be made.
std::unique_ptr<Quillon::Platform::Form> MakeHostForm(Quillon::Platform::Size clientSize, int way,
                                                      int x);

// Returns once the control had a paint after the before-th and its pixels
// are in its window.
void WaitForPaint(Quillon::Platform::Form& form, const Quillon::Platform::Control& control,
                  int before, int way);

}  // namespace OrbKeyFigures
