// The C face of the X11 button as a host program uses it: an Xlib program
// with a window of its own, buttons in it served from the program's loop,
// real input through xdotool on a private Xvfb.
#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "OrbKey/x11_button_c.h"
#include "Quillon/Platform/testing/xdotool.h"
#include "Quillon/Platform/testing/xvfb_server.h"

// Xlib after gtest, whose names it would take as macros (None).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace {

using Quillon::Platform::Testing::Xdotool;
using Quillon::Platform::Testing::XdotoolMissing;
using Quillon::Platform::Testing::XvfbServer;

XvfbServer& Server() {
    static XvfbServer server;
    return server;
}

// A host program: its own connection and a top-level window of 300 x 200
// at the screen's origin, with the buttons it made in it.
class Host : public ::testing::Test {
  public:
    void SetUp() override {
        if (!Server().Started()) GTEST_SKIP() << Server().Reason();
        if (const std::string missing = XdotoolMissing(); !missing.empty()) {
            GTEST_SKIP() << missing;
        }
        display = XOpenDisplay(Server().Display().c_str());
        ASSERT_NE(display, nullptr);
        top = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 300, 200, 0, 0,
                                  0xFFFFFF);
        XSelectInput(display, top, ButtonPressMask | KeyPressMask | StructureNotifyMask);
        XMapWindow(display, top);
        XEvent event;
        do {
            XNextEvent(display, &event);
        } while (event.type != MapNotify);
        XSetInputFocus(display, top, RevertToParent, CurrentTime);
        XSync(display, False);
    }

    void TearDown() override {
        for (orbkey_x11_button* button : buttons) orbkey_x11_button_free(button);
        if (display != nullptr) {
            XDestroyWindow(display, top);
            XCloseDisplay(display);
        }
    }

    orbkey_x11_button* Make(int x, int y, int size, int id) {
        orbkey_x11_button* button = nullptr;
        const orbkey_status status = orbkey_x11_button_create(Server().Display().c_str(), top, x, y,
                                                              size, size, id, &button);
        EXPECT_EQ(status, ORBKEY_OK) << orbkey_thread_error();
        if (button != nullptr) buttons.push_back(button);
        return button;
    }

    // Forgets a button the test freed itself.
    void Forget(orbkey_x11_button* button) { std::erase(buttons, button); }

    // The program's loop for a while: its own events to onEvent, the
    // buttons' descriptors served.
    void Serve(int rounds = 10) {
        for (int i = 0; i < rounds; ++i) {
            std::vector<pollfd> fds{{XConnectionNumber(display), POLLIN, 0}};
            for (orbkey_x11_button* button : buttons) {
                fds.push_back({orbkey_x11_button_file_descriptor(button), POLLIN, 0});
            }
            poll(fds.data(), fds.size(), 20);
            while (XPending(display) > 0) {
                XEvent event;
                XNextEvent(display, &event);
                // Those of buttons on the program's own connection are theirs.
                if (orbkey_x11_take_event(&event) == 0 && onEvent) onEvent(event);
            }
            // A handler may free buttons: the list is looked at afresh.
            for (std::size_t b = 0; b < buttons.size(); ++b) {
                orbkey_x11_button* button = buttons[b];
                const orbkey_status status = orbkey_x11_button_do_events(button);
                if (std::find(buttons.begin(), buttons.end(), button) == buttons.end()) continue;
                EXPECT_EQ(status, ORBKEY_OK) << orbkey_thread_error();
            }
        }
    }

    void Input(std::vector<std::string> args) {
        ASSERT_EQ(Xdotool(Server().Display(), std::move(args)), "");
    }

    void ClickAt(int x, int y) {
        Input({"mousemove", std::to_string(x), std::to_string(y)});
        Input({"click", "1"});
    }

    Display* display = nullptr;
    Window top = 0;
    std::vector<orbkey_x11_button*> buttons;
    std::function<void(const XEvent&)> onEvent;
};

// The usual "Close" button: its click handler frees it. Under ASan or
// valgrind a free inside the dispatch shows as reads of freed memory.
TEST_F(Host, AClickHandlerFreesItsOwnButton) {
    struct Clicks {
        Host* host;
        int count = 0;
    } clicks{this};
    orbkey_x11_button* button = Make(20, 20, 60, 1);
    ASSERT_NE(button, nullptr);
    orbkey_x11_button_on_click(
        button,
        [](orbkey_x11_button* self, int, void* context) {
            auto* c = static_cast<Clicks*>(context);
            ++c->count;
            c->host->Forget(self);
            orbkey_x11_button_free(self);
        },
        &clicks);
    Serve();
    ClickAt(50, 50);
    Serve();
    EXPECT_EQ(clicks.count, 1);
    EXPECT_TRUE(buttons.empty());
    // The window went with the button.
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    XSync(display, False);
    ASSERT_NE(XQueryTree(display, top, &root, &parent, &children, &count), 0);
    if (children != nullptr) XFree(children);
    EXPECT_EQ(count, 0u);
}

// A button on the program's own connection: the program reads the events
// and hands the button's on; its own stay its own.
TEST_F(Host, AButtonOnTheHostsOwnConnection) {
    orbkey_x11_button* button = nullptr;
    ASSERT_EQ(orbkey_x11_button_create_on_connection(display, top, 20, 20, 60, 60, 4, &button),
              ORBKEY_OK)
        << orbkey_thread_error();
    buttons.push_back(button);
    int clicks = 0;
    orbkey_x11_button_on_click(
        button, [](orbkey_x11_button*, int id, void* c) { *static_cast<int*>(c) += id; }, &clicks);
    std::vector<std::string> seen;
    onEvent = [&](const XEvent& e) {
        if (e.type == ButtonPress && e.xbutton.window == top) seen.push_back("host press");
    };
    Serve();
    ClickAt(50, 50);
    Serve();
    EXPECT_EQ(clicks, 4);
    ClickAt(200, 150);
    Serve();
    EXPECT_EQ(seen, std::vector<std::string>{"host press"});
    EXPECT_EQ(orbkey_x11_take_event(nullptr), 0);
    orbkey_x11_button* none = nullptr;
    EXPECT_EQ(orbkey_x11_button_create_on_connection(nullptr, top, 0, 0, 9, 9, 1, &none),
              ORBKEY_INVALID_ARGUMENT);
}

// The host decides the focus: a click or the host gives the button the
// focus, the button keeps Enter and Space and hands the other keys to the
// host's window, and tells the host when it takes or loses the focus.
TEST_F(Host, TheHostKeepsTheKeysTheButtonDoesNotUse) {
    orbkey_x11_button* button = Make(20, 20, 60, 3);
    ASSERT_NE(button, nullptr);
    std::vector<std::string> log;
    orbkey_x11_button_on_click(
        button,
        [](orbkey_x11_button*, int id, void* c) {
            static_cast<std::vector<std::string>*>(c)->push_back("click " + std::to_string(id));
        },
        &log);
    orbkey_x11_button_on_focus(
        button,
        [](orbkey_x11_button*, int, int focused, void* c) {
            static_cast<std::vector<std::string>*>(c)->push_back(focused ? "focus" : "unfocus");
        },
        &log);
    onEvent = [&](const XEvent& e) {
        if (e.type != KeyPress || e.xkey.window != top) return;
        XKeyEvent key = e.xkey;
        const KeySym sym = XLookupKeysym(&key, 0);
        if (sym == XK_Shift_L) return;
        const bool shift = (key.state & ShiftMask) != 0;
        log.push_back(std::string("host ") + (shift ? "shift+" : "") + XKeysymToString(sym));
        // The host's focus order: Tab leaves the button for the window.
        if (sym == XK_Tab) XSetInputFocus(display, top, RevertToParent, CurrentTime);
    };
    // The host's events and the button's come in two queues: each in order.
    const auto sorted = [&log] {
        std::vector<std::string> out = log;
        std::sort(out.begin(), out.end());
        log.clear();
        return out;
    };
    Serve();
    ClickAt(50, 50);
    Serve();
    EXPECT_EQ(sorted(), (std::vector<std::string>{"click 3", "focus"}));
    Input({"key", "Escape"});
    Input({"key", "a"});
    Serve();
    Input({"key", "space"});
    Serve();
    EXPECT_EQ(log, (std::vector<std::string>{"host Escape", "host a", "click 3"}));
    log.clear();
    Input({"key", "shift+Tab"});
    Serve();
    EXPECT_EQ(log, (std::vector<std::string>{"host shift+Tab", "unfocus"}));
    log.clear();
    // Now the window has the keys, also those that X gives the button's
    // window under the pointer; then the host gives the button the focus.
    Input({"key", "space"});
    Serve();
    EXPECT_EQ(orbkey_x11_button_focus(button), ORBKEY_OK);
    Serve();
    Input({"key", "Return"});
    Serve();
    EXPECT_EQ(log, (std::vector<std::string>{"host space", "focus", "click 3"}));
    EXPECT_EQ(orbkey_x11_button_focus(nullptr), ORBKEY_INVALID_ARGUMENT);
}

// The screen's pixel at (x, y), 0xRRGGBB (no window manager: the host's
// window is at the origin).
unsigned long ScreenPixel(Display* display, int x, int y) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFFul;
    XDestroyImage(image);
    return pixel;
}

constexpr unsigned long kWhite = 0xFFFFFF;
constexpr unsigned long kRing = 0x696969;  // ControlDarkDark of the standard scheme

// The host sizes the button's window itself, or through the C call that
// also moves it: picture and round shape follow.
TEST_F(Host, AButtonFollowsTheSizeItsHostGivesIt) {
    orbkey_x11_button* button = Make(20, 20, 40, 1);
    ASSERT_NE(button, nullptr);
    orbkey_x11_button_set_background(button, 0xFFFFFFFF);
    Serve();
    XResizeWindow(display, orbkey_x11_button_window(button), 100, 100);
    XSync(display, False);
    Serve();
    // The ring at the left of the larger circle, the disc inside it, the
    // host's window in the corner outside the new shape.
    EXPECT_EQ(ScreenPixel(display, 20 + 4, 20 + 50), kRing);
    const unsigned long middle = ScreenPixel(display, 20 + 50, 20 + 50);
    EXPECT_NE(middle, 0ul);
    EXPECT_NE(middle, kWhite);
    EXPECT_EQ(ScreenPixel(display, 20 + 2, 20 + 2), kWhite);

    ASSERT_EQ(orbkey_x11_button_set_bounds(button, 150, 30, 80, 80), ORBKEY_OK)
        << orbkey_thread_error();
    Serve();
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    XGetGeometry(display, orbkey_x11_button_window(button), &root, &x, &y, &width, &height, &border,
                 &depth);
    EXPECT_EQ((std::vector<int>{x, y, int(width), int(height)}),
              (std::vector<int>{150, 30, 80, 80}));
    EXPECT_EQ(ScreenPixel(display, 150 + 4, 30 + 40), kRing);
    EXPECT_EQ(ScreenPixel(display, 70, 70), kWhite);
    EXPECT_EQ(orbkey_x11_button_set_bounds(nullptr, 0, 0, 9, 9), ORBKEY_INVALID_ARGUMENT);
}

// The row of screen pixels from x0 to x1 (exclusive) at y.
std::vector<unsigned long> ScreenRow(Display* display, int x0, int x1, int y) {
    std::vector<unsigned long> row;
    for (int x = x0; x < x1; ++x) row.push_back(ScreenPixel(display, x, y));
    return row;
}

// The colour behind the button is set by the message every host answers,
// or by its older name: the edge blends into it, the host's window shows
// around the shape, and wParam 0 gives the host's own colour back.
TEST_F(Host, TheColourBehindTheEdgeIsTheOneTheMessageGives) {
    orbkey_x11_button* button = Make(20, 20, 40, 1);
    ASSERT_NE(button, nullptr);
    const auto own = orbkey_x11_button_send(button, ORBKEYM_GETBACKGROUND, 0, 0);
    EXPECT_EQ(static_cast<std::uint32_t>(own) >> 24, 0xFFu) << "opaque";
    EXPECT_EQ(orbkey_x11_button_send(button, ORBKEYM_SETBACKGROUND, 1, 0xFF000000), 1);
    Serve();
    EXPECT_EQ(orbkey_x11_button_send(button, ORBKEYM_GETBACKGROUND, 0, 0), 0xFF000000);
    const std::vector<unsigned long> onBlack = ScreenRow(display, 20, 30, 20 + 8);
    orbkey_x11_button_set_background(button, 0x00FFFFFF);  // the older name; alpha taken as opaque
    Serve();
    EXPECT_EQ(orbkey_x11_button_send(button, ORBKEYM_GETBACKGROUND, 0, 0), 0xFFFFFFFF);
    const std::vector<unsigned long> onWhite = ScreenRow(display, 20, 30, 20 + 8);
    EXPECT_NE(onBlack, onWhite) << "the edge blends into the colour given";
    EXPECT_EQ(onBlack.front(), kWhite) << "the host's window beside the shape";
    EXPECT_EQ(orbkey_x11_button_send(button, ORBKEYM_SETBACKGROUND, 0, 0), 1);
    EXPECT_EQ(orbkey_x11_button_send(button, ORBKEYM_GETBACKGROUND, 0, 0), own);
}

// A button of a size that is not square stays round when the host asks:
// its shape and picture are the circle centred in its window, and the
// host's window shows beside it; by default its ellipse fills the window.
TEST_F(Host, AButtonKeepsRoundInAWideWindow) {
    orbkey_x11_button* button = nullptr;
    ASSERT_EQ(
        orbkey_x11_button_create(Server().Display().c_str(), top, 20, 20, 100, 40, 1, &button),
        ORBKEY_OK)
        << orbkey_thread_error();
    buttons.push_back(button);
    Serve();
    EXPECT_EQ(ScreenPixel(display, 20 + 4, 20 + 20), kRing) << "the wide ellipse";
    ASSERT_EQ(orbkey_x11_button_keep_round(button, 1), ORBKEY_OK) << orbkey_thread_error();
    Serve();
    EXPECT_EQ(ScreenPixel(display, 20 + 4, 20 + 20), kWhite) << "beside the circle";
    EXPECT_EQ(ScreenPixel(display, 20 + 30 + 4, 20 + 20), kRing) << "the circle's left";
    EXPECT_EQ(ScreenPixel(display, 20 + 96, 20 + 20), kWhite);
    // It follows the host's new size.
    ASSERT_EQ(orbkey_x11_button_set_bounds(button, 20, 20, 40, 100), ORBKEY_OK);
    Serve();
    EXPECT_EQ(ScreenPixel(display, 20 + 20, 20 + 4), kWhite);
    EXPECT_EQ(ScreenPixel(display, 20 + 20, 20 + 30 + 4), kRing) << "the circle's top";
    EXPECT_EQ(orbkey_x11_button_keep_round(nullptr, 1), ORBKEY_INVALID_ARGUMENT);
}

// Sizes and places that no X window can have are refused as arguments,
// before the window system sees them (65536 ended the process inside xcb,
// 65535 hung); the button stays as it was.
TEST_F(Host, SizesTheWindowSystemCannotTakeAreRefused) {
    struct Case {
        int x, y, width, height;
    };
    const Case refused[] = {{0, 0, 65536, 20},  {0, 0, 20, 65535},   {0, 0, 32768, 32768},
                            {40000, 0, 20, 20}, {0, -32769, 20, 20}, {0, 0, 0, 20},
                            {0, 0, 20, -1}};
    for (const Case& c : refused) {
        orbkey_x11_button* button = nullptr;
        EXPECT_EQ(orbkey_x11_button_create(Server().Display().c_str(), top, c.x, c.y, c.width,
                                           c.height, 1, &button),
                  ORBKEY_INVALID_ARGUMENT)
            << c.x << "," << c.y << " " << c.width << "x" << c.height;
        EXPECT_EQ(button, nullptr);
    }
    orbkey_x11_button* button = Make(10, 10, 30, 1);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(orbkey_x11_button_set_bounds(button, 0, 0, 65536, 30), ORBKEY_INVALID_ARGUMENT);
    EXPECT_NE(std::string(orbkey_thread_error()).find("from 0 to 32767"), std::string::npos)
        << orbkey_thread_error();
    Serve();
    EXPECT_EQ(ScreenPixel(display, 10 + 4, 10 + 15), kRing);
    // The largest side X takes works.
    orbkey_x11_button* wide = nullptr;
    EXPECT_EQ(orbkey_x11_button_create(Server().Display().c_str(), top, 0, 100, 32767, 2, 2, &wide),
              ORBKEY_OK)
        << orbkey_thread_error();
    if (wide != nullptr) buttons.push_back(wide);
}

int hostErrors = 0;
int CountError(Display*, XErrorEvent*) {
    ++hostErrors;
    return 0;
}
int HostIoError(Display*) { return 0; }

// A host that installs its own X error handlers while a button lives keeps
// them when the last button goes; its next harmless error reaches its own.
TEST_F(Host, TheHostsOwnErrorHandlersStayWhenTheLastButtonGoes) {
    orbkey_x11_button* button = Make(20, 20, 40, 1);
    ASSERT_NE(button, nullptr);
    const XErrorHandler before = XSetErrorHandler(CountError);
    const XIOErrorHandler ioBefore = XSetIOErrorHandler(HostIoError);
    Forget(button);
    orbkey_x11_button_free(button);
    hostErrors = 0;
    XMapWindow(display, 0x7FFFFF01ul);  // no such window: BadWindow
    XSync(display, False);
    EXPECT_EQ(hostErrors, 1);
    EXPECT_EQ(XSetIOErrorHandler(ioBefore), &HostIoError);
    EXPECT_EQ(XSetErrorHandler(before), &CountError);
}

}  // namespace

namespace {

// Connections a test keeps open to the server, closed when it ends.
struct Clients {
    std::vector<Display*> open;
    ~Clients() {
        for (Display* d : open) XCloseDisplay(d);
    }
};

// A server that takes 64 clients: one host's 100 buttons are one of them,
// and once the server is full the error says that it refused, not that
// DISPLAY is missing.
TEST(X11ButtonConnection, TheButtonsOfOneDisplayShareAConnection) {
    XvfbServer server("640x480x24", {"-maxclients", "64"});
    if (!server.Started()) GTEST_SKIP() << server.Reason();
    Clients clients;
    Display* host = XOpenDisplay(server.Display().c_str());
    ASSERT_NE(host, nullptr);
    clients.open.push_back(host);
    const Window top =
        XCreateSimpleWindow(host, DefaultRootWindow(host), 0, 0, 600, 400, 0, 0, 0xFFFFFF);
    XMapWindow(host, top);
    XSync(host, False);
    std::vector<orbkey_x11_button*> made;
    for (int i = 0; i < 100; ++i) {
        orbkey_x11_button* button = nullptr;
        ASSERT_EQ(orbkey_x11_button_create(server.Display().c_str(), top, (i % 20) * 30,
                                           (i / 20) * 30, 28, 28, i, &button),
                  ORBKEY_OK)
            << i << ": " << orbkey_thread_error();
        made.push_back(button);
    }
    // The server takes clients until it is full.
    while (Display* another = XOpenDisplay(server.Display().c_str())) {
        clients.open.push_back(another);
        ASSERT_LT(clients.open.size(), 70u) << "the server takes more than 64 clients";
    }
    EXPECT_GE(clients.open.size(), 60u);
    for (orbkey_x11_button* button : made) orbkey_x11_button_free(button);
    // The buttons' connection went with the last of them: one more fits.
    Display* freed = XOpenDisplay(server.Display().c_str());
    ASSERT_NE(freed, nullptr);
    clients.open.push_back(freed);
    orbkey_x11_button* refused = nullptr;
    EXPECT_EQ(orbkey_x11_button_create(server.Display().c_str(), top, 0, 0, 20, 20, 1, &refused),
              ORBKEY_WINDOW_SYSTEM_FAILED);
    EXPECT_EQ(refused, nullptr);
    const std::string error = orbkey_thread_error();
    EXPECT_NE(error.find("cannot open X display " + server.Display() +
                         ": the server refused the connection"),
              std::string::npos)
        << error;
}

}  // namespace
