#pragma once

// The X11 host's tests share one virtual server per test program (made with
// the behaviour table's input, x11_test_input.cpp) and a way to wait for the
// form.

#include <string>
#include <vector>

#include "Quillon/Platform/form.h"
#include "Quillon/Platform/testing/xvfb_server.h"
#include "hosts/x11/x11_xlib.h"

namespace Quillon::Platform::Testing {

// The test program's Xvfb.
XvfbServer& Server();
// Handles events until the server has sent none for a round trip.
void Idle(Form& form);
// The child windows of w.
std::vector<Window> Children(Display* display, Window w);

}  // namespace Quillon::Platform::Testing
