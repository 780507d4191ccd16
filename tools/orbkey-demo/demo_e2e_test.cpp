// orbkey-demo on a virtual X server of the test's own, driven by real input
// (xdotool, through the server's test extension) and checked by reading the
// screen back. Skips where no Xvfb or xdotool is installed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Quillon/Platform/testing/xdotool.h"
#include "Quillon/Platform/testing/xvfb_server.h"
#include "demo_layout.h"

// After the project's headers: Xlib's macros would clash with their names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace std::chrono_literals;
using Quillon::Platform::Testing::XvfbServer;

// The standard scheme's colours of the looks, as the screen shows them.
constexpr std::uint32_t kRing = 0x696969;       // OutsideColor (ControlDarkDark)
constexpr std::uint32_t kFocusRing = 0x99B4D1;  // FocusOutsideColor (ActiveCaption)
constexpr std::uint32_t kDisc = 0xF0F0F0;       // InsideColor, FocusInsideColor (ButtonFace)
constexpr std::uint32_t kFloat = 0xD7E4F2;      // FloatColor (GradientInactiveCaption)
constexpr std::uint32_t kEnter = 0xB9D1EA;      // EnterColor (GradientActiveCaption)
constexpr std::uint32_t kEnterIcon = 0xFFFFFF;  // EnterIconColor (ButtonHighlight)

// Points of a 64 x 64 button: the ring at the top, the disc left of any icon,
// the middle of icon 0's and icon 1's triangles.
constexpr int kRingX = 32, kRingY = 4;
constexpr int kDiscX = 10, kDiscY = 32;
constexpr int kIconX = 32, kIconY = 32;

// Compares red, green and blue one by one and allows a difference of 2 in each: 0x6B6967 passes
// for 0x696969 (2, 0, -2), 0x6C6969 does not (3).
bool Near(std::uint32_t a, std::uint32_t b) {
    for (int shift : {0, 8, 16}) {
        // Both channels become int before the subtraction, so that a darker first channel gives a
        // small negative number and not a huge unsigned one.
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d > 2 || d < -2) return false;
    }
    return true;
}

// The demo as a child process with its output on pipes.
class DemoProcess {
  public:
    // When a pipe cannot be made or the spawn fails, pid_ is -1 afterwards; the constructor does
    // not throw, so the caller has to ask Running().
    DemoProcess(const std::string& display) {
        int out[2];
        int err[2];
        // O_CLOEXEC keeps these descriptors out of the started program. The copies that dup2 puts
        // at 1 and 2 do not inherit the flag and stay open there.
        if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        std::vector<std::string> args = {ORBKEY_DEMO_PATH, "--display", display};
        // argv points into the strings of args, so args must stay alive and unchanged until
        // posix_spawn returns. The null pointer ends the array.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, ORBKEY_DEMO_PATH, &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        // With the parent's write ends closed, the demo's side alone keeps the pipes open, and
        // they report a hang-up once it has ended.
        close(out[1]);
        close(err[1]);
        out_ = out[0];
        err_ = err[0];
    }
    ~DemoProcess() {
        // WaitExit() sets pid_ to -1 once it has reaped the child, so no signal goes to a process
        // number that may be in use again. Otherwise waitpid here keeps the killed child from
        // staying a zombie.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
        if (err_ >= 0) close(err_);
    }
    DemoProcess(const DemoProcess&) = delete;
    DemoProcess& operator=(const DemoProcess&) = delete;

    bool Running() const { return pid_ > 0; }

    // The lines printed by now, waiting up to wait for at least one.
    std::vector<std::string> Lines(std::chrono::milliseconds wait = 0ms) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        for (;;) {
            // This first pass does not wait, so Lines() with its default of 0 ms still returns
            // what is in the pipe already.
            Drain(out_, outText_, 0);
            if (outText_.find('\n') != std::string::npos ||
                std::chrono::steady_clock::now() >= deadline) {
                break;
            }
            // Waiting up to 20 ms for output is also the pause of this loop.
            Drain(out_, outText_, 20);
        }
        std::vector<std::string> lines;
        std::size_t end;
        // Takes complete lines only. From "clicked 1\ncli" it returns "clicked 1" and leaves "cli"
        // in outText_ for the next call.
        while ((end = outText_.find('\n')) != std::string::npos) {
            lines.push_back(outText_.substr(0, end));
            outText_.erase(0, end + 1);
        }
        return lines;
    }

    // The exit status, or -1 when it has not ended in time.
    int WaitExit(std::chrono::milliseconds wait) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                // The child is reaped now, so the destructor must neither signal nor wait for this
                // number.
                pid_ = -1;
                Drain(err_, errText_, 0);
                // An end by signal becomes 128 plus its number, as in a shell: SIGTERM (15) gives
                // 143, which cannot pass for the 0 or 1 that the tests expect.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(10ms);
        }
        return -1;
    }

    // Empty until WaitExit() has seen the demo end, because standard error is read there and
    // nowhere else.
    const std::string& ErrorText() const { return errText_; }

  private:
    // Appends what the pipe holds to text. The timeout applies to the first chunk; after that it
    // is 0, so the call returns as soon as the pipe is empty.
    static void Drain(int fd, std::string& text, int timeoutMs) {
        pollfd p{fd, POLLIN, 0};
        // A pipe that is closed and empty reports POLLHUP without POLLIN, which ends the loop as a
        // timeout does.
        while (poll(&p, 1, timeoutMs) > 0 && (p.revents & POLLIN) != 0) {
            char buf[256];
            const ssize_t n = read(fd, buf, sizeof buf);
            if (n <= 0) break;
            text.append(buf, static_cast<std::size_t>(n));
            timeoutMs = 0;
        }
    }

    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    std::string outText_;
    std::string errText_;
};

// Gives each test its own server, demo process and viewer connection. Input goes in through
// xdotool while viewer_ reads the screen as a separate client, so a reaction shows up some time
// after its input and the checks poll for it. Button coordinates become screen coordinates through
// the origin that FindForm() stores.
class DemoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!server_.Started()) GTEST_SKIP() << server_.Reason();
        if (const std::string missing = Quillon::Platform::Testing::XdotoolMissing();
            !missing.empty()) {
            GTEST_SKIP() << missing;
        }
        viewer_ = XOpenDisplay(server_.Display().c_str());
        ASSERT_NE(viewer_, nullptr);
        demo_ = std::make_unique<DemoProcess>(server_.Display());
        ASSERT_TRUE(demo_->Running());
        ASSERT_TRUE(WaitFor([this] { return FindForm(); })) << "no demo window";
        // Shown and painted: button 0 has the focus, the others not.
        ASSERT_TRUE(WaitFor([this] {
            // Waiting for both colours keeps a test from sending input to a window that is mapped
            // but still blank.
            return Near(Pixel(0, kRingX, kRingY), kFocusRing) &&
                   Near(Pixel(5, kRingX, kRingY), kRing);
        })) << "the buttons were not painted";
    }
    // Also runs after a skip or a failed assertion in SetUp(), when viewer_ and demo_ may still be
    // null. The demo is stopped first, while its server is still there.
    void TearDown() override {
        demo_.reset();
        if (viewer_ != nullptr) XCloseDisplay(viewer_);
    }

    // Looks for the title among the direct children of the root window, where a form stays as long
    // as no window manager puts it in a frame. Returns false while there is no such window, so
    // that WaitFor() can call it again.
    bool FindForm() {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(viewer_, DefaultRootWindow(viewer_), &root, &parent, &children, &count) ==
            0) {
            return false;
        }
        for (unsigned int i = 0; i < count; ++i) {
            char* name = nullptr;
            if (XFetchName(viewer_, children[i], &name) != 0 && name != nullptr) {
                if (std::string(name) == OrbKeyDemo::kTitle) form_ = children[i];
                XFree(name);
            }
        }
        // The list from XQueryTree belongs to the caller, as does each name from XFetchName.
        if (children != nullptr) XFree(children);
        if (form_ == 0) return false;
        Window child = 0;
        // Maps the form's point 0,0 to the root window. This happens once, so the later
        // coordinates count on the form staying where it is.
        XTranslateCoordinates(viewer_, form_, DefaultRootWindow(viewer_), 0, 0, &originX_,
                              &originY_, &child);
        return true;
    }

    // Tries the condition about every 10 ms for 5 seconds. The last call after the loop counts a
    // condition that came true during the final sleep.
    static bool WaitFor(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < deadline) {
            if (condition()) return true;
            std::this_thread::sleep_for(10ms);
        }
        return condition();
    }

    // Screen point of a point of button index.
    int ScreenX(int index, int x) const {
        // For button 5 and x = 32 the offset from the form's origin is 16 + 5 * (64 + 16) + 32 =
        // 448.
        return originX_ + OrbKeyDemo::ButtonLocation(index).X + x;
    }
    int ScreenY(int index, int y) const {
        return originY_ + OrbKeyDemo::ButtonLocation(index).Y + y;
    }

    // Reads from the root window, so the result is what the screen shows at that point, whichever
    // window drew it. The mask keeps the low 24 bits, the form of the colour constants above.
    std::uint32_t Pixel(int index, int x, int y) {
        XImage* image = XGetImage(viewer_, DefaultRootWindow(viewer_), ScreenX(index, x),
                                  ScreenY(index, y), 1, 1, AllPlanes, ZPixmap);
        const auto pixel = static_cast<std::uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFFu;
        XDestroyImage(image);
        return pixel;
    }

    // All 64 x 64 pixels row by row, for comparing two states exactly, without the tolerance of
    // Near().
    std::vector<std::uint32_t> Image(int index) {
        const int size = OrbKeyDemo::kButtonSize;
        XImage* image = XGetImage(viewer_, DefaultRootWindow(viewer_), ScreenX(index, 0),
                                  ScreenY(index, 0), size, size, AllPlanes, ZPixmap);
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu);
            }
        }
        XDestroyImage(image);
        return pixels;
    }

    // A failed ASSERT leaves this helper only; the calling test is marked as failed but goes on.
    void Xdotool(const std::vector<std::string>& args) {
        const std::string failed = Quillon::Platform::Testing::Xdotool(server_.Display(), args);
        ASSERT_TRUE(failed.empty()) << failed;
    }

    void MoveOnto(int index, int x, int y) {
        Xdotool(
            {"mousemove", std::to_string(ScreenX(index, x)), std::to_string(ScreenY(index, y))});
    }

    void ExpectDisc(int index, std::uint32_t color) {
        // The message reads the pixel again after the wait has failed, so it may show a newer
        // colour than the one last compared.
        EXPECT_TRUE(WaitFor([&] { return Near(Pixel(index, kDiscX, kDiscY), color); }))
            << "button " << index << " disc " << std::hex << Pixel(index, kDiscX, kDiscY) << " not "
            << color;
    }
    void ExpectRing(int index, std::uint32_t color) {
        EXPECT_TRUE(WaitFor([&] { return Near(Pixel(index, kRingX, kRingY), color); }))
            << "button " << index << " ring " << std::hex << Pixel(index, kRingX, kRingY) << " not "
            << color;
    }
    void ExpectIcon(int index, std::uint32_t color) {
        EXPECT_TRUE(WaitFor([&] { return Near(Pixel(index, kIconX, kIconY), color); }))
            << "button " << index << " icon " << std::hex << Pixel(index, kIconX, kIconY) << " not "
            << color;
    }

    // Everything sent so far has been handled once button 0 shows the pointer
    // over it; the pointer then goes to the form's margin.
    void Barrier() {
        // The demo gets its input in the order it was sent, so a reaction to this move means that
        // the earlier input has been dealt with. Tests call this before they check that nothing
        // was printed.
        MoveOnto(0, kDiscX, kDiscY);
        ExpectDisc(0, kFloat);
        Xdotool({"mousemove", std::to_string(originX_ + 2), std::to_string(originY_ + 2)});
        // Waits for the leaving as well, so that button 0 is back in its normal look when the test
        // goes on.
        ExpectDisc(0, kDisc);
    }

    // Declared first and so destroyed last, after the demo process that uses the display.
    XvfbServer server_;
    Display* viewer_ = nullptr;
    std::unique_ptr<DemoProcess> demo_;
    // 0 until FindForm() has found the window; the origin below is valid from then on.
    Window form_ = 0;
    int originX_ = 0;
    int originY_ = 0;
};

TEST_F(DemoTest, PointerOverPressAndReleaseInsideClick) {
    MoveOnto(1, 20, 32);
    ExpectDisc(1, kFloat);
    ExpectIcon(1, kRing);  // the icon keeps its colour
    Xdotool({"mousedown", "1"});
    ExpectDisc(1, kEnter);
    ExpectIcon(1, kEnterIcon);
    ExpectRing(1, kFocusRing);  // the press gave it the focus
    ExpectRing(0, kRing);
    // The colours above show that the press has been handled, so a click made by it would be
    // noticed here.
    EXPECT_TRUE(demo_->Lines().empty()) << "a click before the release";
    Xdotool({"mouseup", "1"});
    EXPECT_EQ(demo_->Lines(3s), (std::vector<std::string>{"clicked 1"}));
    // The pointer is still over the button, so the disc returns to the hover colour and not to
    // kDisc. The icon now has the focus colour, where it had kRing before the press.
    ExpectDisc(1, kFloat);
    ExpectIcon(1, kFocusRing);
}

TEST_F(DemoTest, PressMoveOffAndReleaseOutsideDoesNotClick) {
    MoveOnto(3, 40, 40);
    Xdotool({"mousedown", "1"});
    ExpectDisc(3, kEnter);
    // The point 4,90 is in the form's margin: the buttons start at x = 16 and end at y = 80, and
    // the form is 96 high.
    Xdotool({"mousemove", std::to_string(originX_ + 4), std::to_string(originY_ + 90)});
    Xdotool({"mouseup", "1"});
    Barrier();
    ExpectDisc(3, kDisc);
    // The focus came with the press and stays, although the release made no click.
    ExpectRing(3, kFocusRing);
    EXPECT_TRUE(demo_->Lines().empty());
}

TEST_F(DemoTest, ACornerOutsideTheCircleBelongsToTheForm) {
    // The point 2,2 is about 42 pixels from the centre at 32,32 and so outside a circle of radius
    // 32; the point 32,10 used below is 22 away.
    MoveOnto(2, 2, 2);
    Window root = 0;
    Window child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned int mask = 0;
    // child receives the child window of the form that is under the pointer, or 0 when the form
    // itself is hit there.
    XQueryPointer(viewer_, form_, &root, &child, &rx, &ry, &wx, &wy, &mask);
    EXPECT_EQ(child, 0u) << "the corner is a button's window";
    Xdotool({"click", "1"});
    Barrier();
    ExpectDisc(2, kDisc);
    ExpectRing(2, kRing);  // no focus either
    EXPECT_TRUE(demo_->Lines().empty());
    // Inside the circle the button's own window takes the pointer.
    MoveOnto(2, 32, 10);
    XQueryPointer(viewer_, form_, &root, &child, &rx, &ry, &wx, &wy, &mask);
    EXPECT_NE(child, 0u);
    ExpectDisc(2, kFloat);
}

TEST_F(DemoTest, TabToAButtonAndHoldSpace) {
    Xdotool({"key", "Tab"});
    ExpectRing(1, kFocusRing);
    ExpectRing(0, kRing);
    Xdotool({"keydown", "space"});
    ExpectDisc(1, kEnter);
    ExpectIcon(1, kEnterIcon);
    // Held past the auto-repeat delay: still pressed, no click yet.
    std::this_thread::sleep_for(900ms);
    ExpectDisc(1, kEnter);
    EXPECT_TRUE(demo_->Lines().empty());
    Xdotool({"keyup", "space"});
    EXPECT_EQ(demo_->Lines(3s), (std::vector<std::string>{"clicked 1"}));
    // The pointer was never moved onto this button, so after the release it shows the plain disc
    // and not the hover colour.
    ExpectDisc(1, kDisc);
    ExpectIcon(1, kFocusRing);
    // Tab passes the disabled button 4 by; Shift+Tab goes back.
    for (int next : {2, 3, 5, 0}) {
        Xdotool({"key", "Tab"});
        ExpectRing(next, kFocusRing);
    }
    Xdotool({"key", "shift+Tab"});
    ExpectRing(5, kFocusRing);
    Xdotool({"key", "shift+Tab"});
    ExpectRing(3, kFocusRing);
    Xdotool({"key", "Return"});
    EXPECT_EQ(demo_->Lines(3s), (std::vector<std::string>{"clicked 3"}));
    // Gives a second click from the Return key time to appear before the check for silence.
    Barrier();
    EXPECT_TRUE(demo_->Lines().empty());
}

TEST_F(DemoTest, TheDisabledButtonIgnoresPointerAndKeys) {
    const std::vector<std::uint32_t> before = Image(OrbKeyDemo::kDisabledButton);
    // The disabled button should show no reaction to wait for, so the pointer starts on button 3,
    // whose change back to kDisc marks the move as handled.
    MoveOnto(3, 32, 32);
    ExpectDisc(3, kFloat);
    MoveOnto(OrbKeyDemo::kDisabledButton, 32, 32);
    ExpectDisc(3, kDisc);  // the crossing has been handled
    EXPECT_EQ(Image(OrbKeyDemo::kDisabledButton), before);
    Xdotool({"mousedown", "1"});
    // The focus is still on button 0, so Tab leads to button 1. Had the press focused button 4,
    // Tab would have gone on to 5.
    Xdotool({"key", "Tab"});
    ExpectRing(1, kFocusRing);  // the press took no focus
    EXPECT_EQ(Image(OrbKeyDemo::kDisabledButton), before);
    Xdotool({"mouseup", "1"});
    Xdotool({"key", "space"});
    Xdotool({"key", "Tab"});
    // The Tab was sent after the Space, so the ring on button 2 shows that the Space has been
    // handled and its line can be read without waiting.
    ExpectRing(2, kFocusRing);
    EXPECT_EQ(Image(OrbKeyDemo::kDisabledButton), before);
    EXPECT_EQ(demo_->Lines(), (std::vector<std::string>{"clicked 1"}));  // the Space on button 1
}

TEST_F(DemoTest, EscapeEndsIt) {
    Xdotool({"key", "Escape"});
    EXPECT_EQ(demo_->WaitExit(5s), 0) << demo_->ErrorText();
}

TEST_F(DemoTest, ClosingTheWindowEndsIt) {
    // Sends the message with which a window manager asks a window to close, as none runs here to
    // do so.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = form_;
    event.xclient.message_type = XInternAtom(viewer_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(viewer_, "WM_DELETE_WINDOW", False));
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    XSendEvent(viewer_, form_, False, NoEventMask, &event);
    // XSendEvent only queues the request, and no later call on this connection would push it out
    // before the wait.
    XFlush(viewer_);
    EXPECT_EQ(demo_->WaitExit(5s), 0) << demo_->ErrorText();
}

TEST_F(DemoTest, ALostServerEndsItWithAnError) {
    // The viewer must disconnect before the server stops: Xlib's default reaction to a lost
    // connection is to exit the process, which here is the test itself.
    XCloseDisplay(viewer_);
    // Keeps TearDown() from closing the connection a second time.
    viewer_ = nullptr;
    server_.Stop();
    EXPECT_EQ(demo_->WaitExit(5s), 1);
    EXPECT_NE(demo_->ErrorText().find("orbkey-demo: lost the connection to X display " +
                                      server_.Display()),
              std::string::npos)
        << demo_->ErrorText();
}

}  // namespace
