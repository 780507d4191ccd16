#pragma once

// Xlib and its extensions for the X11 host. Xlib defines None as a macro,
// which is also an enumerator name of the platform's own types: it is kept as
// kNoXid and undefined. Include this after the platform's headers.
#include <X11/XKBlib.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/shape.h>
#include <X11/keysym.h>

namespace Quillon::Platform {
inline constexpr unsigned long kNoXid = None;
}  // namespace Quillon::Platform

#undef None
