/*
 * Drives X11 forms on a virtual X server with real pointer and key input, then checks the screen,
 * the server's window tree and the controls' logs. One X11Input, made on first use, owns the
 * shared server; TheHostInput hands it to the behaviour table and Server lends its display to the
 * other tests. Results are mostly read over a second connection, which shows what the server holds
 * and not what the form believes. Requests on two connections have no order between them, so a
 * test drains the form with Idle or a loop of its own before it looks. Tests that stop the server
 * or need another depth start their own.
 */
#include "Quillon/Platform/x11_host.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Quillon/Platform/button.h"
#include "Quillon/Platform/control_host.h"
#include "Quillon/Platform/graphics.h"
#include "Quillon/Platform/testing/form_behaviour.h"
#include "Quillon/Platform/testing/recording_button.h"
#include "Quillon/Platform/testing/xdotool.h"
#include "Quillon/Platform/testing/xvfb_server.h"
#include "region_spans.h"
#include "x11_xlib.h"

namespace Quillon::Platform {
namespace Testing {

XvfbServer& Server();

// Handles events until the server has sent none for a round trip.
void Idle(Form& form) {
    // A result of zero from DoEvents ends the loop. The limit of 50 rounds keeps a form that
    // causes new events in every round from hanging the test.
    for (int i = 0; i < 50 && form.DoEvents() > 0; ++i) {
    }
}

// The behaviour table on the X11 host: real input through xdotool.
class X11Input final : public HostInput {
  public:
    // This body runs before the members are destroyed, so the form and the viewer let go of the
    // display while the server member still exists.
    ~X11Input() override {
        form_.reset();
        if (viewer_ != nullptr) XCloseDisplay(viewer_);
    }
    // The server is asked first, since xdotool can do nothing without a display. An empty string
    // means there is no reason to skip.
    std::string SkipReason() override {
        if (!Server().Started()) return Server().Reason();
        return XdotoolMissing();
    }
    // Made on first use and then kept, so later callers get the same form in whatever state
    // earlier input left it. The server must have started by then, which SkipReason tells.
    Form& TheForm() override {
        if (!form_) {
            form_ = std::make_unique<X11Form>(Size{200, 80}, "behaviour",
                                              X11FormOptions{Server().Display()});
            form_->Show();
            Idle(*form_);
        }
        return *form_;
    }
    // xdotool moves the pointer in screen coordinates, so the server translates the form's point
    // to the root window first. Window ids hold for the whole server, which lets the viewer's
    // connection ask about a window that the form's connection made.
    void MoveTo(Form& form, Point point) override {
        if (viewer_ == nullptr) viewer_ = XOpenDisplay(Server().Display().c_str());
        int x = 0;
        int y = 0;
        Window child = kNoXid;
        XTranslateCoordinates(viewer_, form.Handle(), DefaultRootWindow(viewer_), point.X, point.Y,
                              &x, &y, &child);
        Run({"mousemove", std::to_string(x), std::to_string(y)});
    }
    void Press(Form&, MouseButtons button) override { Run({"mousedown", Number(button)}); }
    void Release(Form&, MouseButtons button) override { Run({"mouseup", Number(button)}); }
    // Each stroke on its own, so that the modifiers come up last.
    void Key(Form&, Keys keyData) override {
        // All strokes go to xdotool as one chained command, such as keydown ctrl, keydown c, keyup
        // c, keyup ctrl. Masking with KeyCode drops the modifier flags, which have no key name of
        // their own.
        std::vector<std::string> args;
        for (const auto& [keys, down] : KeyStrokes(keyData)) {
            args.emplace_back(down ? "keydown" : "keyup");
            args.push_back(Name(keys & Keys::KeyCode));
        }
        Run(args);
    }
    void Settle(Form& form) override { Idle(form); }

  private:
    static std::string Name(Keys code) {
        switch (static_cast<int>(code)) {
            case 9:
                return "Tab";
            case 13:
                return "Return";
            case 16:
                return "shift";
            case 17:
                return "ctrl";
            case 18:
                return "alt";
            case 27:
                return "Escape";
            case 32:
                return "space";
            default:
                // Meant for the letters A to Z: code 67 gives 'a' + 67 - 65, which is "c". The
                // name is in lower case because the X keysym for a capital stands for the shifted
                // key. Another key needs a case of its own above.
                return std::string(1, static_cast<char>('a' + static_cast<int>(code) - 'A'));
        }
    }
    static std::string Number(MouseButtons button) {
        // X numbers the buttons 1 for left, 2 for middle and 3 for right. A value other than Right
        // or Middle is sent as the left button.
        return button == MouseButtons::Right ? "3" : button == MouseButtons::Middle ? "2" : "1";
    }
    static void Run(std::vector<std::string> args) {
        // Xdotool returns the error text, empty on success. EXPECT records a failure without
        // leaving the caller, so a later release is still sent after a failed press.
        const std::string failed = Xdotool(Server().Display(), std::move(args));
        EXPECT_TRUE(failed.empty()) << failed;
    }

  public:
    // The test program's virtual server; it goes after the form and the
    // connections to it.
    XvfbServer server;

  private:
    Display* viewer_ = nullptr;
    std::unique_ptr<X11Form> form_;
};

X11Input& Input() {
    // Built on the first call, which also brings up the shared server, and destroyed at program
    // exit. Tests that reach it through Server therefore need no set-up order among themselves.
    static X11Input input;
    return input;
}

HostInput& TheHostInput() { return Input(); }

XvfbServer& Server() { return Input().server; }

}  // namespace Testing

namespace {

using Testing::Idle;
using Testing::RecordingButton;
using Testing::Server;
using Testing::XvfbServer;

// Colours are ARGB with full alpha. A screen pixel is compared on its low 24 bits, so the tests
// mask these with 0xFFFFFF.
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
            // The buttons are 40 pixels wide at a step of 50, so 10 pixels of form show between
            // neighbours. The centre of the first is at form point (30, 30) and that of the third
            // at (130, 30).
            form_->Add(buttons_[i], {10 + 50 * i, 10});
        }
        form_->Show();
        Idle(*form_);
        viewer_ = XOpenDisplay(Server().Display().c_str());
        ASSERT_NE(viewer_, nullptr);
        // Parks the pointer outside the 160 by 60 form, so that no test starts with the pointer
        // over a button. It has to come before the logs are cleared, because the move and the
        // showing of the form may both leave entries.
        Xdotool({"mousemove", "400", "400"});
        for (RecordingButton& b : buttons_) b.Clear();
    }
    void TearDown() override {
        // Also runs after SetUp has skipped or failed, when either pointer may still be null. The
        // form goes before the buttons, which are members of the fixture and outlive this call.
        form_.reset();
        if (viewer_ != nullptr) XCloseDisplay(viewer_);
    }

    void Xdotool(std::vector<std::string> args) {
        // The skip and the assertion below leave this helper but not its caller. SetUp makes a
        // call of its own, so a missing xdotool is noticed there and the test body does not run.
        if (const std::string missing = Testing::XdotoolMissing(); !missing.empty()) {
            GTEST_SKIP() << missing;
        }
        const std::string failed = Testing::Xdotool(Server().Display(), std::move(args));
        ASSERT_TRUE(failed.empty()) << failed;
        Idle(*form_);
    }

    // Pointer to a point of the form.
    void MoveTo(int x, int y) { Xdotool({"mousemove", std::to_string(x), std::to_string(y)}); }

    // Reads from the root window, whose image includes the windows visible on it. The result is
    // thus what a user would see at that point, whichever window drew it. Form coordinates serve
    // as screen coordinates here because the fixture's form lies at the screen's origin.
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
    // The bounding shape decides which pixels of the window exist on screen, the input shape which
    // ones take the pointer. Both must equal the spans computed from the region. They are compared
    // index by index, so the spans must also split the region into the same rectangles in the same
    // order as the server.
    const RegionSpans spans = ComputeRegionSpans(*buttons_[0].Region(), buttons_[0].Size());
    for (int kind : {ShapeBounding, ShapeInput}) {
        int count = 0;
        int ordering = 0;
        XRectangle* rects =
            XShapeGetRectangles(viewer_, form_->HandleOf(buttons_[0]), kind, &count, &ordering);
        // Has to stop the test on a mismatch, since the loop below indexes the spans with the
        // server's count.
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
    // The second button now paints nothing, so its background stays visible wherever the host puts
    // it. The first keeps its grey fill.
    buttons_[1].fill.reset();
    buttons_[1].Invalidate();
    Idle(*form_);
    const RegionSpans spans = ComputeRegionSpans(*buttons_[0].Region(), buttons_[0].Size());
    constexpr std::size_t kSide = 40;
    // Marks the pixels that the region covers whole, row by row: control point (3, 2) is entry 2 *
    // 40 + 3 = 83. The first button's spans serve for both buttons, as they have the same size and
    // shape.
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
            // Grey and blue each have equal red and green, and so has every blend of them: half of
            // each gives about 40, 40, C0 in hex. Half grey on the red background would give about
            // C0, 40, 40, so a difference betrays the wrong colour underneath.
            EXPECT_EQ((a >> 16) & 0xFF, (a >> 8) & 0xFF) << "red in the rim at " << x << "," << y;
            const auto b = static_cast<std::uint32_t>(XGetPixel(empty, x, y)) & 0xFFFFFFu;
            const bool whole =
                interior[static_cast<std::size_t>(y) * kSide + static_cast<std::size_t>(x)];
            EXPECT_EQ(b, whole ? (kRed & 0xFFFFFFu) : (kBlue & 0xFFFFFFu)) << x << "," << y;
            edge += whole ? 0 : 1;
        }
    }
    // Makes sure the loop met a real number of edge pixels. With a region of whole pixels alone,
    // the checks on blending would pass without testing anything.
    EXPECT_GT(edge, 40);
    XDestroyImage(filled);
    XDestroyImage(empty);
}

TEST_F(X11FormTest, RepaintRequestsCoalesceIntoOnePaint) {
    const int before = form_->PaintCount(buttons_[0]);
    const int other = form_->PaintCount(buttons_[1]);
    // All the requests are made before events are handled again, so they are pending together and
    // must end in a single paint. The second button's count shows that its neighbour's repaint
    // does not spread to it.
    for (int i = 0; i < 5; ++i) buttons_[0].Invalidate();
    buttons_[0].BackColor(Color::FromArgb(kRed));
    Idle(*form_);
    EXPECT_EQ(form_->PaintCount(buttons_[0]), before + 1);
    EXPECT_EQ(form_->PaintCount(buttons_[1]), other);
    // Nothing asked for: no paint.
    Idle(*form_);
    EXPECT_EQ(form_->PaintCount(buttons_[0]), before + 1);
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
    // Exactly one more: the growth must cause a paint by itself, without a call to Invalidate, and
    // must not cause two.
    EXPECT_EQ(form_->PaintCount(buttons_[0]), before + 1);
    EXPECT_EQ(ScreenPixel(30, 30), kGrey & 0xFFFFFFu);
}

TEST_F(X11FormTest, ACornerOutsideTheRegionIsTheFormsWindow) {
    // Form point (111, 11) is (1, 1) in the third button: within its 40 by 40 square but outside
    // its region. The query must report no child there, so the pointer is over the form itself.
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
    // X refuses the input focus to a window that is not viewable, so the window is mapped first.
    // The syncs make the server finish the viewer's requests before Idle looks for their effect on
    // the form.
    XSync(viewer_, False);
    XSetInputFocus(viewer_, other, RevertToParent, CurrentTime);
    XSync(viewer_, False);
    Idle(*form_);
    EXPECT_FALSE(buttons_[0].Focused());
    EXPECT_EQ(form_->FocusedControl(), &buttons_[0]);
    Xdotool({"key", "Return"});  // goes to the other window
    // The lost focus is the sole entry, which proves that the Return sent before did not reach the
    // button.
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
    // Holds the key long enough for the server's auto-repeat to begin; a shorter hold could give
    // one press and prove nothing. X by default reports each repeat as a release and a press, and
    // the counts below check that the extra releases do not come through.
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

// Direct children of the window, from the bottom of the stack to the top. A failed query gives an
// empty list, the same as a window without children.
std::vector<Window> Children(Display* display, Window w) {
    Window root = kNoXid;
    Window parent = kNoXid;
    Window* list = nullptr;
    unsigned int count = 0;
    std::vector<Window> out;
    if (XQueryTree(display, w, &root, &parent, &list, &count) != 0) {
        out.assign(list, list + count);
        XFree(list);
    }
    return out;
}

TEST_F(X11FormTest, RemovedControlsAndClosedFormsLeaveNoWindows) {
    // Kept in a local because Handle returns 0 once the form is closed, and the id is needed
    // afterwards to search the screen's windows for it.
    const Window formWindow = form_->Handle();
    EXPECT_EQ(Children(viewer_, formWindow).size(), 3u);
    // Two ways for a control to leave: taken off by the form, and disposed while still on it. Each
    // must destroy the control's window, leaving the first button's alone.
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
    // Builds the message by which a window manager asks a window to close: a client message of
    // type WM_PROTOCOLS with WM_DELETE_WINDOW as its first value. With an empty event mask the
    // server delivers it to the client that created the window.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = form_->Handle();
    event.xclient.message_type = XInternAtom(viewer_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(viewer_, "WM_DELETE_WINDOW", False));
    XSendEvent(viewer_, form_->Handle(), False, NoEventMask, &event);
    // Xlib buffers requests. Without the flush the message could stay in the viewer's buffer while
    // Run waits for it on this same thread.
    XFlush(viewer_);
    form_->Run();
    EXPECT_TRUE(form_->IsClosed());
}

TEST(X11Form, ALostConnectionEndsTheLoopWithAnError) {
    // A server of its own, because it is stopped halfway and the shared one must stay up for the
    // other tests.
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
    // The error leaves the form closed and the button without a window, though the form object
    // still exists. The button must still accept calls in that state, and destroying the form
    // afterwards must work too.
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
    // Declared after the form and so destroyed before it, while still added to it.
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
    // This half needs no server, so it comes before the skip below and runs even where none can
    // start.
    try {
        X11Form form({10, 10}, "none", {":999999"});
        FAIL() << "no error";
    } catch (const X11Error& e) {
        EXPECT_STREQ(e.what(), "cannot open X display :999999");
    }
    if (!Server().Started()) GTEST_SKIP() << Server().Reason();
    try {
        X11Form form({10, 10}, "orphan", {Server().Display(), 0x7FFFFF01ul});
        FAIL() << "no error";
    } catch (const X11Error& e) {
        // The message gives the parent's id in decimal, as std::to_string writes it, not in the
        // hexadecimal form used above.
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
        // One round waits at most 20 ms for either descriptor and then serves both connections.
        // Neither is made to depend on poll's answer, because poll sees just the socket and not
        // events that Xlib has already read into its queue. Ten quiet rounds take about 200 ms.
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
        // The form's window sits directly in the host's window, and the button's is its one child.
        EXPECT_EQ(count, 1u);
        // Screen point (80, 60) is the middle of the button: 50 + 10 + 20.
        ASSERT_TRUE(Testing::Xdotool(Server().Display(), {"mousemove", "80", "60"}).empty());
        ASSERT_TRUE(Testing::Xdotool(Server().Display(), {"click", "1"}).empty());
        serve(10);
        // The press takes the keyboard for the form; the focus comes with it.
        EXPECT_TRUE(button.Focused());
        // Focused has been checked already, and the place of this entry among the pointer's is not
        // part of the test, so it is removed before the comparison.
        std::erase(button.log, "gotfocus");
        EXPECT_EQ(button.log,
                  (std::vector<std::string>{"enter", "down 20,20", "up 20,20", "click"}));
        // Outside the form the host's window takes the press.
        ASSERT_TRUE(Testing::Xdotool(Server().Display(), {"mousemove", "10", "100"}).empty());
        ASSERT_TRUE(Testing::Xdotool(Server().Display(), {"click", "1"}).empty());
        serve(10);
        // Counts both clicks. X passes a press that no window has asked for up to the parent, so a
        // total of 1 also shows that the click on the button did not reach the host.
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
