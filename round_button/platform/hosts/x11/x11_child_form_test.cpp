// The X11 form on other screens and servers: a lost connection, another
// depth, an unreachable display or parent, and a form inside another
// program's window served from that program's loop.
#include <gtest/gtest.h>
#include <poll.h>

#include <memory>
#include <string>
#include <vector>

#include "Quillon/Platform/testing/recording_button.h"
#include "Quillon/Platform/testing/xdotool.h"
#include "Quillon/Platform/testing/xvfb_server.h"
#include "Quillon/Platform/x11_host.h"
#include "hosts/x11/x11_test_session.h"
#include "hosts/x11/x11_xlib.h"

namespace Quillon::Platform {
namespace {

using Testing::Children;
using Testing::Idle;
using Testing::RecordingButton;
using Testing::Server;
using Testing::XvfbServer;

TEST(X11Form, ALostConnectionEndsTheLoopWithAnError) {
    XvfbServer server;
    if (!server.Started()) GTEST_SKIP() << server.Reason();
    RecordingButton button;
    auto form = std::make_unique<X11Form>(Size{60, 60}, "lost", X11FormOptions{server.Display()});
    form->Add(button, {10, 10});
    form->Show();
    Idle(*form);
    server.Stop();
    try {
        form->Run();
        FAIL() << "Run returned without an error";
    } catch (const X11Error& e) {
        EXPECT_NE(
            std::string(e.what()).find("lost the connection to X display " + server.Display()),
            std::string::npos)
            << e.what();
    }
    EXPECT_TRUE(form->IsClosed());
    EXPECT_EQ(form->HandleOf(button), 0u);
    // The control works on without the server.
    button.Invalidate();
    button.Size({30, 30});
    form.reset();
}

// On a 16-bit screen the frame's pixels are converted to the visual's.
TEST(X11Form, PaintsOnAScreenOfAnotherDepth) {
    XvfbServer server("320x200x16");
    if (!server.Started()) GTEST_SKIP() << server.Reason();
    X11Form form({60, 60}, "x11-host-test-16", {server.Display()});
    RecordingButton button;
    form.Add(button, {10, 10});
    form.Show();
    Idle(form);
    EXPECT_GE(form.PaintCount(button), 1);
    Display* viewer = XOpenDisplay(server.Display().c_str());
    ASSERT_NE(viewer, nullptr);
    XImage* image = XGetImage(viewer, DefaultRootWindow(viewer), 30, 30, 1, 1, AllPlanes, ZPixmap);
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    Visual* visual = DefaultVisual(viewer, DefaultScreen(viewer));
    // Grey 0x80 in 5, 6 and 5 bits.
    EXPECT_EQ(pixel, (16ul << 11) | (32ul << 5) | 16ul) << std::hex << pixel;
    EXPECT_EQ(visual->red_mask, 0xF800ul);
    XCloseDisplay(viewer);
}

TEST(X11Form, AnUnreachableDisplayOrParentIsAnError) {
    try {
        X11Form form({10, 10}, "none", {":999999"});
        FAIL() << "no error";
    } catch (const X11Error& e) {
        EXPECT_STREQ(e.what(), "cannot open X display :999999: no X server answers there");
    }
    if (!Server().Started()) GTEST_SKIP() << Server().Reason();
    try {
        X11Form form({10, 10}, "orphan", {Server().Display(), 0x7FFFFF01ul});
        FAIL() << "no error";
    } catch (const X11Error& e) {
        EXPECT_NE(std::string(e.what()).find("has no window " + std::to_string(0x7FFFFF01ul)),
                  std::string::npos)
            << e.what();
    }
}

// A program that owns a top-level window on a connection of its own puts a
// form into it and serves the form's connection from its own loop: it waits
// on the form's descriptor beside its own and calls DoEvents.
TEST(X11Form, AChildOfAnotherProgramsWindowServedFromThatProgramsLoop) {
    if (!Server().Started()) GTEST_SKIP() << Server().Reason();
    if (const std::string missing = Testing::XdotoolMissing(); !missing.empty()) {
        GTEST_SKIP() << missing;
    }
    Display* host = XOpenDisplay(Server().Display().c_str());
    ASSERT_NE(host, nullptr);
    const Window top =
        XCreateSimpleWindow(host, DefaultRootWindow(host), 0, 0, 200, 120, 0, 0, 0xFFFFFF);
    XSelectInput(host, top, ButtonPressMask);
    XMapWindow(host, top);
    XSync(host, False);

    RecordingButton button;
    {
        X11Form form({100, 60}, "embedded", {Server().Display(), top, {50, 30}});
        form.Add(button, {10, 10});
        form.Show();
        // The host's loop: both descriptors, until the click has come.
        int hostPresses = 0;
        const auto serve = [&](int rounds) {
            for (int i = 0; i < rounds; ++i) {
                pollfd fds[2] = {{XConnectionNumber(host), POLLIN, 0},
                                 {form.FileDescriptor(), POLLIN, 0}};
                poll(fds, 2, 20);
                while (XPending(host) > 0) {
                    XEvent event;
                    XNextEvent(host, &event);
                    hostPresses += event.type == ButtonPress ? 1 : 0;
                }
                form.DoEvents();
            }
        };
        serve(10);
        Window root = kNoXid;
        Window parent = kNoXid;
        Window* list = nullptr;
        unsigned int count = 0;
        ASSERT_NE(XQueryTree(host, form.Handle(), &root, &parent, &list, &count), 0);
        if (list != nullptr) XFree(list);
        EXPECT_EQ(parent, top);
        EXPECT_EQ(count, 1u);
        // Screen point (80, 60) is the middle of the button: 50 + 10 + 20.
        ASSERT_TRUE(Testing::Xdotool(Server().Display(), {"mousemove", "80", "60"}).empty());
        ASSERT_TRUE(Testing::Xdotool(Server().Display(), {"click", "1"}).empty());
        serve(10);
        // The press takes the keyboard for the form; the focus comes with it.
        EXPECT_TRUE(button.Focused());
        std::erase(button.log, "gotfocus");
        EXPECT_EQ(button.log,
                  (std::vector<std::string>{"enter", "down 20,20", "up 20,20", "click"}));
        // Outside the form the host's window takes the press.
        ASSERT_TRUE(Testing::Xdotool(Server().Display(), {"mousemove", "10", "100"}).empty());
        ASSERT_TRUE(Testing::Xdotool(Server().Display(), {"click", "1"}).empty());
        serve(10);
        EXPECT_EQ(hostPresses, 1);
        EXPECT_EQ(button.log.back(), "leave");
    }
    // The form's window went with the form; the host's stays.
    XSync(host, False);
    EXPECT_TRUE(Children(host, top).empty());
    XDestroyWindow(host, top);
    XCloseDisplay(host);
}

}  // namespace
}  // namespace Quillon::Platform
