#include "Quillon/Platform/x11_host.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Quillon/Platform/button.h"
#include "Quillon/Platform/graphics.h"
#include "Quillon/Platform/testing/xvfb_server.h"
#include "region_spans.h"
#include "x11_xlib.h"

namespace Quillon::Platform {
namespace {

using Testing::XvfbServer;

constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;
constexpr std::uint32_t kGrey = 0xFF808080u;

// A 40 x 40 button clipped to its circle that logs its notifications; it fills
// the circle anti-aliased in grey unless told to paint nothing.
class LogButton : public Button {
  public:
    std::vector<std::string> log;
    bool fill = true;

    LogButton() {
        Size({40, 40});
        SetStyle(ControlStyles::Opaque, false);
        GraphicsPath path;
        path.AddEllipse({0, 0, 40, 40});
        Region(Platform::Region(path));
        Click.Add([this](Control&, const EventArgs&) { log.push_back("click"); });
    }

  protected:
    void OnPaint(const PaintEventArgs& e) override {
        if (!fill) return;
        e.Graphics().SmoothingMode(SmoothingMode::AntiAlias);
        e.Graphics().FillEllipse(SolidBrush(Color::FromArgb(kGrey)), {0, 0, 40, 40});
    }
    void OnMouseEnter(const EventArgs& e) override {
        log.push_back("enter");
        Button::OnMouseEnter(e);
    }
    void OnMouseLeave(const EventArgs& e) override {
        log.push_back("leave");
        Button::OnMouseLeave(e);
    }
    void OnMouseDown(const MouseEventArgs& e) override {
        log.push_back("down " + std::to_string(e.X()) + "," + std::to_string(e.Y()));
        Button::OnMouseDown(e);
    }
    void OnMouseUp(const MouseEventArgs& e) override {
        log.push_back("up " + std::to_string(e.X()) + "," + std::to_string(e.Y()));
        Button::OnMouseUp(e);
    }
    void OnKeyDown(const KeyEventArgs& e) override {
        log.push_back("keydown " + std::to_string(static_cast<int>(e.KeyData())));
        Button::OnKeyDown(e);
    }
    void OnKeyUp(const KeyEventArgs& e) override {
        log.push_back("keyup " + std::to_string(static_cast<int>(e.KeyCode())));
        Button::OnKeyUp(e);
    }
    void OnGotFocus(const EventArgs& e) override {
        log.push_back("gotfocus");
        Button::OnGotFocus(e);
    }
};

// Three buttons in a row at x 10, 60 and 110 on a blue form, shown, with a
// second connection to look at the screen.
class X11FormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!server_.Started()) GTEST_SKIP() << server_.Reason();
        form_ = std::make_unique<X11Form>(server_.Display(), Size{160, 60}, "x11-host-test");
        form_->BackColor(Color::FromArgb(kBlue));
        for (int i = 0; i < 3; ++i) {
            buttons_[i].BackColor(Color::FromArgb(kRed));
            form_->Add(buttons_[i], {10 + 50 * i, 10});
        }
        form_->Show();
        Idle();
        viewer_ = XOpenDisplay(server_.Display().c_str());
        ASSERT_NE(viewer_, nullptr);
        for (LogButton& b : buttons_) b.log.clear();
    }
    void TearDown() override {
        if (viewer_ != nullptr) XCloseDisplay(viewer_);
    }

    // Handles events until the server has sent none for a round trip.
    void Idle() {
        for (int i = 0; i < 50 && form_->DispatchPending() > 0; ++i) {
        }
    }

    // Real input through the server's test extension, as a person's.
    void Xdotool(std::vector<std::string> args) {
        const std::string program = Testing::FindProgram("xdotool");
        if (program.empty()) GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
        args.insert(args.begin(), program);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = {"DISPLAY=" + server_.Display(), "PATH=/usr/bin:/bin"};
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_t pid = -1;
        ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()),
                  0);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << args[1];
        Idle();
    }

    // Pointer to a point of the form.
    void MoveTo(int x, int y) { Xdotool({"mousemove", std::to_string(x), std::to_string(y)}); }

    std::uint32_t ScreenPixel(int x, int y) {
        XImage* image =
            XGetImage(viewer_, DefaultRootWindow(viewer_), x, y, 1, 1, AllPlanes, ZPixmap);
        const auto pixel = static_cast<std::uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFFu;
        XDestroyImage(image);
        return pixel;
    }

    XvfbServer server_;
    std::unique_ptr<X11Form> form_;
    LogButton buttons_[3];
    Display* viewer_ = nullptr;
};

TEST_F(X11FormTest, RegionIsTheBoundingAndInputShape) {
    const RegionSpans spans = ComputeRegionSpans(*buttons_[0].Region(), buttons_[0].Size());
    for (int kind : {ShapeBounding, ShapeInput}) {
        int count = 0;
        int ordering = 0;
        XRectangle* rects =
            XShapeGetRectangles(viewer_, form_->WindowOf(buttons_[0]), kind, &count, &ordering);
        ASSERT_EQ(static_cast<std::size_t>(count), spans.Pixels.size()) << "shape kind " << kind;
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(rects[i].x, spans.Pixels[i].X);
            EXPECT_EQ(rects[i].y, spans.Pixels[i].Y);
            EXPECT_EQ(rects[i].width, spans.Pixels[i].Width);
            EXPECT_EQ(rects[i].height, spans.Pixels[i].Height);
        }
        XFree(rects);
    }
    // The corner of the control shows the form, the middle the control.
    EXPECT_EQ(ScreenPixel(10, 10), kBlue & 0xFFFFFFu);
    EXPECT_EQ(ScreenPixel(30, 30), kGrey & 0xFFFFFFu);
}

// The anti-aliased edge of the fill is blended onto the form's blue: no pixel
// of the shape holds any of the control's red background. A control that
// paints nothing shows its background only where the region covers whole
// pixels, and the form's colour on the region's edge.
TEST_F(X11FormTest, EdgesBlendIntoTheFormNotTheControlsBackground) {
    buttons_[1].fill = false;
    buttons_[1].Invalidate();
    Idle();
    const RegionSpans spans = ComputeRegionSpans(*buttons_[0].Region(), buttons_[0].Size());
    std::vector<bool> interior(40 * 40, false);
    for (const Rectangle& r : spans.Interior) {
        for (int y = r.Y; y < r.Bottom(); ++y) {
            for (int x = r.X; x < r.Right(); ++x)
                interior[static_cast<std::size_t>(y * 40 + x)] = true;
        }
    }
    XImage* filled =
        XGetImage(viewer_, DefaultRootWindow(viewer_), 10, 10, 40, 40, AllPlanes, ZPixmap);
    XImage* empty =
        XGetImage(viewer_, DefaultRootWindow(viewer_), 60, 10, 40, 40, AllPlanes, ZPixmap);
    int edge = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            if (!buttons_[0].Region()->IsVisible(x, y)) continue;
            const auto a = static_cast<std::uint32_t>(XGetPixel(filled, x, y));
            EXPECT_EQ((a >> 16) & 0xFF, (a >> 8) & 0xFF) << "red in the rim at " << x << "," << y;
            const auto b = static_cast<std::uint32_t>(XGetPixel(empty, x, y)) & 0xFFFFFFu;
            const bool whole = interior[static_cast<std::size_t>(y * 40 + x)];
            EXPECT_EQ(b, whole ? (kRed & 0xFFFFFFu) : (kBlue & 0xFFFFFFu)) << x << "," << y;
            edge += whole ? 0 : 1;
        }
    }
    EXPECT_GT(edge, 40);
    XDestroyImage(filled);
    XDestroyImage(empty);
}

TEST_F(X11FormTest, RepaintRequestsCoalesceIntoOnePaint) {
    const int before = form_->PaintCount(buttons_[0]);
    for (int i = 0; i < 5; ++i) buttons_[0].Invalidate();
    buttons_[0].BackColor(Color::FromArgb(kRed));
    Idle();
    EXPECT_EQ(form_->PaintCount(buttons_[0]), before + 1);
    EXPECT_EQ(form_->PaintCount(buttons_[1]), 1);
    // Nothing asked for: no paint.
    Idle();
    EXPECT_EQ(form_->PaintCount(buttons_[0]), before + 1);
}

// A control without pixels has an empty shape and gets no expose; once it has
// a size again it is painted.
TEST_F(X11FormTest, AControlThatGrowsFromNothingIsPainted) {
    buttons_[0].Size({0, 0});
    Idle();
    EXPECT_EQ(ScreenPixel(30, 30), kBlue & 0xFFFFFFu);
    const int before = form_->PaintCount(buttons_[0]);
    buttons_[0].Size({40, 40});
    Idle();
    EXPECT_EQ(form_->PaintCount(buttons_[0]), before + 1);
    EXPECT_EQ(ScreenPixel(30, 30), kGrey & 0xFFFFFFu);
}

TEST_F(X11FormTest, PointerInputReachesTheControlInClientCoordinates) {
    MoveTo(30, 30);
    Xdotool({"mousedown", "1"});
    MoveTo(5, 3);  // off the button, up and left
    Xdotool({"mouseup", "1"});
    EXPECT_EQ(buttons_[0].log,
              (std::vector<std::string>{"enter", "down 20,20", "leave", "up -5,-7"}));
    EXPECT_EQ(form_->FocusedControl(), &buttons_[0]);
    buttons_[0].log.clear();
    // Middle and right buttons press too; a release inside clicks only for the
    // left one.
    MoveTo(80, 30);
    Xdotool({"click", "3"});
    Xdotool({"click", "1"});
    EXPECT_EQ(buttons_[1].log,
              (std::vector<std::string>{"enter", "gotfocus", "down 20,20", "up 20,20", "down 20,20",
                                        "up 20,20", "click"}));
    EXPECT_TRUE(buttons_[1].Focused());
    EXPECT_FALSE(buttons_[0].Focused());
}

TEST_F(X11FormTest, ACornerOutsideTheRegionBelongsToTheForm) {
    MoveTo(111, 11);
    Xdotool({"click", "1"});
    EXPECT_TRUE(buttons_[2].log.empty());
    Window root = kNoXid;
    Window child = kNoXid;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned int mask = 0;
    XQueryPointer(viewer_, form_->WindowId(), &root, &child, &rx, &ry, &wx, &wy, &mask);
    EXPECT_EQ(child, static_cast<Window>(kNoXid));
    MoveTo(130, 30);
    XQueryPointer(viewer_, form_->WindowId(), &root, &child, &rx, &ry, &wx, &wy, &mask);
    EXPECT_EQ(child, form_->WindowOf(buttons_[2]));
}

TEST_F(X11FormTest, ADisabledControlTakesNoInputAndIsSkippedByTab) {
    buttons_[1].Enabled(false);
    Idle();
    MoveTo(80, 30);
    Xdotool({"click", "1"});
    EXPECT_TRUE(buttons_[1].log.empty());
    EXPECT_EQ(form_->FocusedControl(), &buttons_[0]);
    Xdotool({"key", "Tab"});
    EXPECT_EQ(form_->FocusedControl(), &buttons_[2]);
    Xdotool({"key", "shift+Tab"});
    EXPECT_EQ(form_->FocusedControl(), &buttons_[0]);
    Xdotool({"key", "shift+Tab"});
    EXPECT_EQ(form_->FocusedControl(), &buttons_[2]);
    // Disabling the focused control moves the focus on.
    buttons_[2].Enabled(false);
    EXPECT_EQ(form_->FocusedControl(), &buttons_[0]);
    EXPECT_TRUE(buttons_[1].log.empty());
}

TEST_F(X11FormTest, KeysReachTheFocusedControlAsKeyCodesWithModifiers) {
    EXPECT_TRUE(buttons_[0].Focused());
    Xdotool({"key", "a"});
    Xdotool({"key", "shift+space"});
    Xdotool({"key", "Return"});
    Xdotool({"key", "Left"});
    const int shiftSpace = 32 | 0x10000;
    EXPECT_EQ(buttons_[0].log,
              (std::vector<std::string>{"keydown 65", "keyup 65", "keydown 16",
                                        "keydown " + std::to_string(shiftSpace), "keyup 16",
                                        "keyup 32", "click", "keydown 13", "click", "keyup 13",
                                        "keydown 37", "keyup 37"}));
    EXPECT_TRUE(buttons_[1].log.empty());
}

// Focused follows the keyboard of the window: another window taking it leaves
// the form's focused control in place but not Focused; a click brings it back.
TEST_F(X11FormTest, FocusedFollowsTheWindowsKeyboard) {
    EXPECT_TRUE(buttons_[0].Focused());
    const Window other =
        XCreateSimpleWindow(viewer_, DefaultRootWindow(viewer_), 300, 300, 20, 20, 0, 0, 0);
    XMapWindow(viewer_, other);
    XSync(viewer_, False);
    XSetInputFocus(viewer_, other, RevertToParent, CurrentTime);
    XSync(viewer_, False);
    Idle();
    EXPECT_FALSE(buttons_[0].Focused());
    EXPECT_EQ(form_->FocusedControl(), &buttons_[0]);
    Xdotool({"key", "Return"});  // goes to the other window
    EXPECT_TRUE(buttons_[0].log.empty());
    MoveTo(130, 30);
    Xdotool({"click", "1"});
    EXPECT_TRUE(buttons_[2].Focused());
    EXPECT_FALSE(buttons_[0].Focused());
    XDestroyWindow(viewer_, other);
}

// Holding Space repeats presses but releases once: one click.
TEST_F(X11FormTest, AHeldKeyRepeatsWithoutReleases) {
    Xdotool({"keydown", "space"});
    Xdotool({"sleep", "1.0"});
    Xdotool({"keyup", "space"});
    int downs = 0;
    int ups = 0;
    int clicks = 0;
    for (const std::string& entry : buttons_[0].log) {
        downs += entry == "keydown 32" ? 1 : 0;
        ups += entry == "keyup 32" ? 1 : 0;
        clicks += entry == "click" ? 1 : 0;
    }
    EXPECT_GT(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(X11FormTest, RemovedControlsAndClosedFormsLeaveNoWindows) {
    auto children = [this](Window w) {
        Window root = kNoXid;
        Window parent = kNoXid;
        Window* list = nullptr;
        unsigned int count = 0;
        std::vector<Window> out;
        if (XQueryTree(viewer_, w, &root, &parent, &list, &count) != 0) {
            out.assign(list, list + count);
            XFree(list);
        }
        return out;
    };
    const Window formWindow = form_->WindowId();
    EXPECT_EQ(children(formWindow).size(), 3u);
    form_->Remove(buttons_[1]);
    buttons_[2].Dispose();
    Idle();
    EXPECT_EQ(children(formWindow), (std::vector<Window>{form_->WindowOf(buttons_[0])}));
    EXPECT_EQ(ControlDispatch::HostOf(buttons_[1]), nullptr);
    form_->Close();
    EXPECT_TRUE(form_->IsClosed());
    XSync(viewer_, False);
    const std::vector<Window> top = children(DefaultRootWindow(viewer_));
    EXPECT_EQ(std::find(top.begin(), top.end(), formWindow), top.end());
}

TEST_F(X11FormTest, TheWindowManagersCloseEndsTheLoop) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = form_->WindowId();
    event.xclient.message_type = XInternAtom(viewer_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(viewer_, "WM_DELETE_WINDOW", False));
    XSendEvent(viewer_, form_->WindowId(), False, NoEventMask, &event);
    XFlush(viewer_);
    form_->Run();
    EXPECT_TRUE(form_->IsClosed());
}

TEST_F(X11FormTest, ALostConnectionEndsTheLoopWithAnError) {
    XCloseDisplay(viewer_);
    viewer_ = nullptr;
    server_.Stop();
    try {
        form_->Run();
        FAIL() << "Run returned without an error";
    } catch (const X11Error& e) {
        EXPECT_NE(
            std::string(e.what()).find("lost the connection to X display " + server_.Display()),
            std::string::npos)
            << e.what();
    }
    EXPECT_TRUE(form_->IsClosed());
    // The controls work on without the server.
    buttons_[0].Invalidate();
    buttons_[0].Size({30, 30});
    form_.reset();
}

// On a 16-bit screen the frame's pixels are converted to the visual's.
TEST(X11Form, PaintsOnAScreenOfAnotherDepth) {
    XvfbServer server("320x200x16");
    if (!server.Started()) GTEST_SKIP() << server.Reason();
    X11Form form(server.Display(), {60, 60}, "x11-host-test-16");
    LogButton button;
    form.Add(button, {10, 10});
    form.Show();
    for (int i = 0; i < 50 && form.DispatchPending() > 0; ++i) {
    }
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

TEST(X11Form, AnUnreachableDisplayIsAnError) {
    try {
        X11Form form(":999999", {10, 10}, "none");
        FAIL() << "no error";
    } catch (const X11Error& e) {
        EXPECT_STREQ(e.what(), "cannot open X display :999999");
    }
}

}  // namespace
}  // namespace Quillon::Platform
