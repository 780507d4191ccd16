#pragma once

// What the demo needs of the platform's window-system host, one file per
// host: window_system_x11.cpp, window_system_win32.cpp.

#include <cstdint>
#include <memory>

#include "Quillon/Platform/form.h"
#include "demo.h"

namespace OrbKeyDemo {

// Whether the host's forms live on a display that --display names.
extern const bool kHostHasDisplays;

// The demo's form on the host: kFormSize, titled kTitle. Throws the host's
// error (a std::exception) when it cannot be made.
std::unique_ptr<Quillon::Platform::Form> MakeWindowForm(const Options& options);

// Where the form's client area lies on the screen.
Quillon::Platform::Point ClientOrigin(const Options& options, const Quillon::Platform::Form& form);

// Sets the system's colour index (a COLOR_* number of Windows) to 0xRRGGBB
// for every program, as a change of the colour scheme does; false where the
// window system has no such colours.
bool SetSystemColor(int index, std::uint32_t rgb);

}  // namespace OrbKeyDemo
