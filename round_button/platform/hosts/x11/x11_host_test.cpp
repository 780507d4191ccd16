#include "Quillon/Platform/x11_host.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Quillon/Platform/button.h"
#include "Quillon/Platform/control_host.h"
#include "Quillon/Platform/graphics.h"
#include "Quillon/Platform/testing/recording_button.h"
#include "Quillon/Platform/testing/xdotool.h"
#include "core/region_spans.h"
#include "hosts/x11/x11_test_session.h"
#include "hosts/x11/x11_xlib.h"

namespace Quillon::Platform {
namespace {

using Testing::Children;
using Testing::Idle;
using Testing::RecordingButton;
using Testing::Server;

constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;
constexpr std::uint32_t kGrey = 0xFF808080u;

// Three buttons in a row at x 10, 60 and 110 on a blue form, shown, with a
// second connection to look at the screen.
class X11FormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!Server().Started()) GTEST_SKIP() << Server().Reason();
        form_ = std::make_unique<X11Form>(Size{160, 60}, "x11-host-test",
                                          X11FormOptions{Server().Display()});
        form_->BackColor(Color::FromArgb(kBlue));
        for (int i = 0; i < 3; ++i) {
            buttons_[i].BackColor(Color::FromArgb(kRed));
            form_->Add(buttons_[i], {10 + 50 * i, 10});
        }
        form_->Show();
        Idle(*form_);
        viewer_ = XOpenDisplay(Server().Display().c_str());
        ASSERT_NE(viewer_, nullptr);
        Xdotool({"mousemove", "400", "400"});
        for (RecordingButton& b : buttons_) b.Clear();
    }
    void TearDown() override {
        form_.reset();
        if (viewer_ != nullptr) XCloseDisplay(viewer_);
    }

    void Xdotool(std::vector<std::string> args) {
        if (const std::string missing = Testing::XdotoolMissing(); !missing.empty()) {
            GTEST_SKIP() << missing;
        }
        const std::string failed = Testing::Xdotool(Server().Display(), std::move(args));
        ASSERT_TRUE(failed.empty()) << failed;
        Idle(*form_);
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

    std::unique_ptr<X11Form> form_;
    RecordingButton buttons_[3];
    Display* viewer_ = nullptr;
};

TEST_F(X11FormTest, RegionIsTheBoundingAndInputShape) {
    const RegionSpans spans = ComputeRegionSpans(*buttons_[0].Region(), buttons_[0].Size());
    for (int kind : {ShapeBounding, ShapeInput}) {
        int count = 0;
        int ordering = 0;
        XRectangle* rects =
            XShapeGetRectangles(viewer_, form_->HandleOf(buttons_[0]), kind, &count, &ordering);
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
    buttons_[1].fill.reset();
    buttons_[1].Invalidate();
    Idle(*form_);
    const RegionSpans spans = ComputeRegionSpans(*buttons_[0].Region(), buttons_[0].Size());
    constexpr std::size_t kSide = 40;
    std::vector<bool> interior(kSide * kSide, false);
    for (const Rectangle& r : spans.Interior) {
        for (int y = r.Y; y < r.Bottom(); ++y) {
            for (int x = r.X; x < r.Right(); ++x)
                interior[static_cast<std::size_t>(y) * kSide + static_cast<std::size_t>(x)] = true;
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
            const bool whole =
                interior[static_cast<std::size_t>(y) * kSide + static_cast<std::size_t>(x)];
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
    const int other = form_->PaintCount(buttons_[1]);
    for (int i = 0; i < 5; ++i) buttons_[0].Invalidate();
    buttons_[0].BackColor(Color::FromArgb(kRed));
    Idle(*form_);
    EXPECT_EQ(form_->PaintCount(buttons_[0]), before + 1);
    EXPECT_EQ(form_->PaintCount(buttons_[1]), other);
    // Nothing asked for: no paint.
    Idle(*form_);
    EXPECT_EQ(form_->PaintCount(buttons_[0]), before + 1);
}

// Whether the form's descriptor becomes readable within timeoutMs.
bool Readable(const Form& form, int timeoutMs) {
    pollfd fd{static_cast<const X11Form&>(form).FileDescriptor(), POLLIN, 0};
    return poll(&fd, 1, timeoutMs) > 0;
}

// A program that serves the form from its own loop waits for the form's
// descriptor: a repaint asked for between two of its dispatches makes it
// readable, and the next dispatch paints it, once.
TEST_F(X11FormTest, ARepaintAskedForOutsideADispatchWakesTheProgramsLoop) {
    ASSERT_FALSE(Readable(*form_, 0));
    const int before = form_->PaintCount(buttons_[0]);
    buttons_[0].Invalidate();
    buttons_[0].Invalidate();
    ASSERT_TRUE(Readable(*form_, 5000));
    form_->DoEvents();
    EXPECT_EQ(form_->PaintCount(buttons_[0]), before + 1);
    EXPECT_FALSE(Readable(*form_, 50));
}

// Writing to the server also reads what has come by then: after a request
// made outside a dispatch (a control taken off the form) the form's
// descriptor is readable all the same, so that the program's loop comes to
// what was read.
TEST_F(X11FormTest, WhatAWriteOutsideADispatchReadsKeepsTheDescriptorReadable) {
    XEvent event{};
    event.xcrossing.type = EnterNotify;
    event.xcrossing.window = static_cast<Window>(form_->HandleOf(buttons_[1]));
    event.xcrossing.x = 20;
    event.xcrossing.y = 20;
    event.xcrossing.detail = NotifyAncestor;
    event.xcrossing.mode = NotifyNormal;
    XSendEvent(viewer_, event.xcrossing.window, False, EnterWindowMask, &event);
    XSync(viewer_, False);
    ASSERT_TRUE(Readable(*form_, 5000));
    form_->Remove(buttons_[2]);
    EXPECT_TRUE(Readable(*form_, 5000));
    form_->DoEvents();
    EXPECT_EQ(buttons_[1].log, (std::vector<std::string>{"enter"}));
}

// A control that asks for a repaint while it paints, until it has painted
// times times.
class Restless final : public RecordingButton {
  public:
    explicit Restless(int times, Platform::Size size = {40, 40})
        : RecordingButton(size), times_(times) {}

  protected:
    void OnPaint(const PaintEventArgs& e) override {
        RecordingButton::OnPaint(e);
        if (paints < times_) Invalidate();
    }

  private:
    int times_;
};

// The program's loop: waits for the form's descriptor and dispatches, until
// done() or the descriptor stays quiet for a while.
template <typename Done>
void ServeUntil(Form& form, Done done) {
    for (int i = 0; i < 40 && !done(); ++i) {
        if (!Readable(form, 5000)) return;
        form.DoEvents();
    }
}

// A control that asks for a repaint while it paints is painted again by the
// next dispatch, which the form's descriptor wakes the program's loop for.
TEST_F(X11FormTest, ARepaintAskedForWhilePaintingWakesTheProgramsLoop) {
    Restless restless(4);
    form_->Add(restless, {10, 10});
    ServeUntil(*form_, [&] { return restless.paints == 4; });
    EXPECT_EQ(restless.paints, 4);
    EXPECT_FALSE(Readable(*form_, 50));
    form_->Remove(restless);
}

// Frames so large that the shared segment comes round within one dispatch:
// the round trip that waits for the server there queues what the server has
// sent by then, and the dispatch handles it before it returns; what the
// controls ask for again while they paint brings the program's loop back.
TEST_F(X11FormTest, WhatARoundTripWhilePaintingQueuesIsHandledInTheSameDispatch) {
    std::vector<std::unique_ptr<Restless>> large;
    for (int i = 0; i < 3; ++i) large.push_back(std::make_unique<Restless>(6, Size{300, 300}));
    for (const auto& control : large) form_->Add(*control, {0, 0});
    const auto done = [&] {
        return std::all_of(large.begin(), large.end(),
                           [](const auto& control) { return control->paints == 6; });
    };
    ServeUntil(*form_, done);
    EXPECT_TRUE(done());
    for (const auto& control : large) form_->Remove(*control);
}

// A control without pixels has an empty shape and gets no expose; once it has
// a size again it is painted.
TEST_F(X11FormTest, AControlThatGrowsFromNothingIsPainted) {
    buttons_[0].Size({0, 0});
    Idle(*form_);
    EXPECT_EQ(ScreenPixel(30, 30), kBlue & 0xFFFFFFu);
    const int before = form_->PaintCount(buttons_[0]);
    buttons_[0].Size({40, 40});
    Idle(*form_);
    EXPECT_EQ(form_->PaintCount(buttons_[0]), before + 1);
    EXPECT_EQ(ScreenPixel(30, 30), kGrey & 0xFFFFFFu);
}

TEST_F(X11FormTest, ACornerOutsideTheRegionIsTheFormsWindow) {
    MoveTo(111, 11);
    Window root = kNoXid;
    Window child = kNoXid;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned int mask = 0;
    XQueryPointer(viewer_, form_->Handle(), &root, &child, &rx, &ry, &wx, &wy, &mask);
    EXPECT_EQ(child, static_cast<Window>(kNoXid));
    MoveTo(130, 30);
    XQueryPointer(viewer_, form_->Handle(), &root, &child, &rx, &ry, &wx, &wy, &mask);
    EXPECT_EQ(child, form_->HandleOf(buttons_[2]));
}

TEST_F(X11FormTest, KeysReachTheFocusedControlAsKeyCodesWithModifiers) {
    EXPECT_TRUE(buttons_[0].Focused());
    Xdotool({"key", "a"});
    Xdotool({"key", "shift+space"});
    Xdotool({"key", "ctrl+Return"});
    Xdotool({"key", "Left"});
    const auto code = [](Keys keys) { return std::to_string(static_cast<int>(keys)); };
    const Keys shiftKey = static_cast<Keys>(16);
    const Keys controlKey = static_cast<Keys>(17);
    // xdotool lets go of the modifier before the key.
    EXPECT_EQ(buttons_[0].log,
              (std::vector<std::string>{
                  "keydown 65", "keyup 65", "keydown " + code(shiftKey | Keys::Shift),
                  "keydown " + code(Keys::Space | Keys::Shift), "keyup 16", "keyup 32", "click",
                  "keydown " + code(controlKey | Keys::Control),
                  "keydown " + code(Keys::Enter | Keys::Control), "click", "keyup 17", "keyup 13",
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
    Idle(*form_);
    EXPECT_FALSE(buttons_[0].Focused());
    EXPECT_EQ(form_->FocusedControl(), &buttons_[0]);
    Xdotool({"key", "Return"});  // goes to the other window
    EXPECT_EQ(buttons_[0].log, (std::vector<std::string>{"lostfocus"}));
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
    const Window formWindow = form_->Handle();
    EXPECT_EQ(Children(viewer_, formWindow).size(), 3u);
    form_->Remove(buttons_[1]);
    buttons_[2].Dispose();
    Idle(*form_);
    EXPECT_EQ(Children(viewer_, formWindow),
              (std::vector<Window>{static_cast<Window>(form_->HandleOf(buttons_[0]))}));
    EXPECT_EQ(ControlDispatch::HostOf(buttons_[1]), nullptr);
    form_->Close();
    EXPECT_TRUE(form_->IsClosed());
    EXPECT_EQ(form_->Handle(), 0u);
    XSync(viewer_, False);
    const std::vector<Window> top = Children(viewer_, DefaultRootWindow(viewer_));
    EXPECT_EQ(std::find(top.begin(), top.end(), formWindow), top.end());
}

TEST_F(X11FormTest, TheWindowManagersCloseEndsTheLoop) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = form_->Handle();
    event.xclient.message_type = XInternAtom(viewer_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(viewer_, "WM_DELETE_WINDOW", False));
    XSendEvent(viewer_, form_->Handle(), False, NoEventMask, &event);
    XFlush(viewer_);
    form_->Run();
    EXPECT_TRUE(form_->IsClosed());
}

}  // namespace
}  // namespace Quillon::Platform
