// The Win32 host with real windows, driven by window messages sent to them.
// Needs a display: it runs under a private X display (with_xvfb.py).
#include "Quillon/Platform/win32_host.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Quillon/Platform/button.h"
#include "Quillon/Platform/graphics.h"

namespace Quillon::Platform {
namespace {

// A button clipped to the ellipse of its size that logs its notifications.
class LoggingButton : public Button {
  public:
    std::vector<std::string> log;
    int paints = 0;
    // Makes the press handler throw after it has logged, to follow an error through the host.
    bool throwOnPress = false;

    LoggingButton() {
        SetStyle(ControlStyles::Opaque, false);
        // Runs OnResize below, since virtual calls from this constructor's body already reach this
        // class. The button thus has its ellipse before it is added to a form.
        Size({50, 50});
    }

  protected:
    void OnResize(const EventArgs& e) override {
        GraphicsPath path;
        path.AddEllipse({0, 0, Width(), Height()});
        // Built anew from the current size. On an attached button the setter also passes the
        // region to the host, which is how the window's shape follows a resize.
        Region(Platform::Region(path));
        Button::OnResize(e);
    }
    void OnPaint(const PaintEventArgs& e) override {
        ++paints;
        e.Graphics().FillEllipse(SolidBrush(Color::FromArgb(0xFF0000FFu)), ClientRectangle());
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
        log.push_back("down " + std::to_string(static_cast<int>(e.Button())) + " " +
                      std::to_string(e.X()) + "," + std::to_string(e.Y()));
        // Comes before the base call, so Button never learns of this press.
        if (throwOnPress) throw std::runtime_error("press handler failed");
        Button::OnMouseDown(e);
    }
    void OnMouseUp(const MouseEventArgs& e) override {
        log.push_back("up " + std::to_string(static_cast<int>(e.Button())) + " " +
                      std::to_string(e.X()) + "," + std::to_string(e.Y()));
        Button::OnMouseUp(e);
    }
    void OnKeyDown(const KeyEventArgs& e) override {
        // KeyData keeps the modifiers that KeyCode would drop, so the log shows them.
        log.push_back("keydown " + std::to_string(static_cast<int>(e.KeyData())));
        Button::OnKeyDown(e);
    }
    void OnKeyUp(const KeyEventArgs& e) override {
        log.push_back("keyup " + std::to_string(static_cast<int>(e.KeyData())));
        Button::OnKeyUp(e);
    }
};

// Packs client coordinates as a mouse message does. Going through SHORT and WORD keeps negatives
// intact: -5 becomes 0xFFFB, which the host reads back as -5.
LPARAM At(int x, int y) {
    return MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(x)),
                      static_cast<WORD>(static_cast<SHORT>(y)));
}

struct HostFixture : ::testing::Test {
    // One form for the suite: showing and destroying a top-level window
    // takes Wine a while without a window manager.
    static inline std::unique_ptr<Win32Form> shared;
    static void SetUpTestSuite() {
        shared = std::make_unique<Win32Form>("host test", Size{200, 100});
        shared->Show();
    }
    static void TearDownTestSuite() { shared.reset(); }

    // Bound anew for each test. The buttons are members and go away with the test, so the shared
    // form has to release them every time.
    Win32Form& form = *shared;
    LoggingButton left;
    LoggingButton right;
    int clicks = 0;

    void SetUp() override {
        form.Add(left, {10, 10});
        form.Add(right, {100, 10});
        left.Click.Add([this](Control&, const EventArgs&) { ++clicks; });
        // Runs the messages caused by showing the new windows. The logs are cleared after it, so
        // that a real pointer resting over a button leaves no entries in them.
        form.DoEvents();
        left.log.clear();
        right.log.clear();
    }

    HWND Window(const Control& control) const { return static_cast<HWND>(form.HandleOf(control)); }
    LRESULT Send(const Control& control, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        // On the same thread this calls the window procedure directly and returns its result, so
        // effects can be checked on the next line without running a loop.
        return SendMessageW(Window(control), message, wParam, lParam);
    }
};

TEST_F(HostFixture, ControlWindowsAreOfAButtonClassThatHonoursTheRegion) {
    const HWND hwnd = Window(left);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(GetParent(hwnd), static_cast<HWND>(form.Handle()));
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    EXPECT_STREQ(name, L"QuillonButton");
    // Class styles belong to the registered class and are read separately from the style of the
    // single window, checked further down.
    const auto classStyle = static_cast<UINT>(GetClassLongPtrW(hwnd, GCL_STYLE));
    EXPECT_EQ(classStyle & CS_PARENTDC, 0u);
    EXPECT_EQ(classStyle & CS_DBLCLKS, 0u);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    EXPECT_EQ(style & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
    EXPECT_NE(style & WS_CHILD, 0u);
}

TEST_F(HostFixture, TheWindowRegionIsTheEllipseAndFollowsEveryResize) {
    // GetWindowRgn copies into a region that must already exist. The copy belongs to the test,
    // which deletes it at the end.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(Window(left), region), ERROR);
    EXPECT_TRUE(PtInRegion(region, 25, 25));
    EXPECT_TRUE(PtInRegion(region, 25, 2));
    // Point 2,2 is 23 away from the centre on both axes, about 32.5 in all, and the radius is 25.
    // Point 25,2 is just 23 away and lies inside.
    EXPECT_FALSE(PtInRegion(region, 2, 2));
    EXPECT_FALSE(PtInRegion(region, 48, 48));

    left.Size({80, 40});
    RECT window{};
    GetWindowRect(Window(left), &window);
    EXPECT_EQ(window.right - window.left, 80);
    EXPECT_EQ(window.bottom - window.top, 40);
    ASSERT_NE(GetWindowRgn(Window(left), region), ERROR);
    RECT box{};
    GetRgnBox(region, &box);
    // One pixel of slack for the rounding of the curve at the edges.
    EXPECT_NEAR(box.left, 0, 1);
    EXPECT_NEAR(box.right, 80, 1);
    EXPECT_NEAR(box.bottom, 40, 1);
    EXPECT_TRUE(PtInRegion(region, 70, 20));
    // For 80 by 40, point 70,3 gives (30/40)² + (17/20)², about 1.29, and so lies outside. Point
    // 70,20 gives 0.56 and lies inside.
    EXPECT_FALSE(PtInRegion(region, 70, 3));
    DeleteObject(region);
}

TEST_F(HostFixture, RepaintRequestsBeforeAPaintLeadToOnePaint) {
    // SetUp has already let the button paint, so the test counts from here.
    const int before = left.paints;
    left.Invalidate();
    left.Invalidate();
    left.Invalidate();
    RECT dirty{};
    EXPECT_TRUE(GetUpdateRect(Window(left), &dirty, FALSE));
    EXPECT_FALSE(GetUpdateRect(Window(right), &dirty, FALSE));
    // Sends WM_PAINT at once if an area is marked, without going through the queue.
    UpdateWindow(Window(left));
    EXPECT_EQ(left.paints, before + 1);
    EXPECT_FALSE(GetUpdateRect(Window(left), &dirty, FALSE));
}

TEST_F(HostFixture, PointerMessagesBecomeNotificationsWithCaptureAndFocus) {
    Send(left, WM_MOUSEMOVE, 0, At(20, 20));
    Send(left, WM_MOUSEMOVE, 0, At(21, 20));  // one enter per entry
    Send(left, WM_RBUTTONDOWN, MK_RBUTTON, At(20, 20));
    EXPECT_EQ(GetCapture(), Window(left));
    EXPECT_EQ(GetFocus(), Window(left));
    EXPECT_TRUE(left.Focused());
    // Released left of and below the control: negative client coordinates.
    Send(left, WM_RBUTTONUP, 0, At(-5, 60));
    EXPECT_EQ(GetCapture(), nullptr);
    Send(left, WM_MOUSELEAVE);
    Send(left, WM_MOUSEMOVE, 0, At(20, 20));
    // The 2 is the value of the right button. Moving out while captured logs no leave: that comes
    // with WM_MOUSELEAVE, after which the next move enters again.
    EXPECT_EQ(left.log,
              (std::vector<std::string>{"enter", "down 2 20,20", "up 2 -5,60", "leave", "enter"}));
    EXPECT_EQ(clicks, 0);

    // The left button clicks when released inside; a second button held
    // keeps the capture until both are up.
    Send(left, WM_LBUTTONDOWN, MK_LBUTTON, At(25, 25));
    Send(left, WM_MBUTTONDOWN, MK_LBUTTON | MK_MBUTTON, At(25, 25));
    // wParam names the button still down, here the middle one, so the host keeps the capture. With
    // 0 on the next release it lets go.
    Send(left, WM_LBUTTONUP, MK_MBUTTON, At(25, 25));
    EXPECT_EQ(GetCapture(), Window(left));
    Send(left, WM_MBUTTONUP, 0, At(25, 25));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(clicks, 1);
}

TEST_F(HostFixture, KeysCarryTheModifiersHeld) {
    form.Focus(left);
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    // The top bit marks the key as held in this thread's key table, which GetKeyState reads.
    // Sending key messages does not change that table.
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    Send(left, WM_KEYDOWN, VK_SPACE);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    Send(left, WM_KEYUP, VK_SPACE);
    Send(left, WM_KEYDOWN, VK_RETURN);
    const int shiftSpace = static_cast<int>(Keys::Space | Keys::Shift);
    // Shift is cleared before the key goes up, so the same Space logs once with the modifier and
    // once as plain 32.
    EXPECT_EQ(left.log, (std::vector<std::string>{"keydown " + std::to_string(shiftSpace),
                                                  "keyup 32", "keydown 13"}));
    EXPECT_EQ(clicks, 2);  // Space up after Space down, and Enter down
}

TEST_F(HostFixture, FocusAndEnablingFollowTheWindows) {
    form.Focus(right);
    EXPECT_EQ(GetFocus(), Window(right));
    EXPECT_TRUE(right.Focused());
    EXPECT_FALSE(left.Focused());
    form.Focus(left);
    EXPECT_FALSE(right.Focused());
    EXPECT_TRUE(left.Focused());

    // Disabling the focused control's window takes the focus away.
    form.Enable(left, false);
    // The window and the control each keep an enabled state, so both are checked.
    EXPECT_FALSE(IsWindowEnabled(Window(left)));
    EXPECT_FALSE(left.Enabled());
    EXPECT_FALSE(left.Focused());
    // A change made on the control reaches its window.
    left.Enabled(true);
    EXPECT_TRUE(IsWindowEnabled(Window(left)));
    right.Enabled(false);
    EXPECT_FALSE(IsWindowEnabled(Window(right)));
}

TEST_F(HostFixture, AHandlersErrorReachesTheMessageLoopNotTheSystem) {
    left.throwOnPress = true;
    // The host caught the exception and answered 0; nothing unwound through SendMessageW.
    EXPECT_EQ(Send(left, WM_LBUTTONDOWN, MK_LBUTTON, At(25, 25)), 0);
    try {
        form.DoEvents();
        // Reached only if DoEvents returns without throwing.
        FAIL() << "the handler's error was lost";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "press handler failed");
    }
    // Rethrowing emptied the slot, so the error comes once.
    EXPECT_NO_THROW(form.DoEvents());
    // Ends the press and with it the mouse capture, which later tests on the shared form would
    // otherwise inherit.
    Send(left, WM_LBUTTONUP, 0, At(25, 25));
}

TEST_F(HostFixture, ReleasedControlsLoseTheirWindows) {
    // Taken beforehand, because HandleOf gives null once a control is released.
    const HWND leftWindow = Window(left);
    const HWND rightWindow = Window(right);
    left.Dispose();
    EXPECT_FALSE(IsWindow(leftWindow));
    EXPECT_EQ(form.HandleOf(left), nullptr);
    form.Remove(right);
    EXPECT_FALSE(IsWindow(rightWindow));
    right.Invalidate();  // no host any more
    {
        LoggingButton passing;
        // Destroyed at the end of the block while still on the form, without Remove or Dispose
        // being called.
        form.Add(passing, {0, 0});
        const HWND passingWindow = Window(passing);
        EXPECT_TRUE(IsWindow(passingWindow));
    }
    // Runs the queue after all three buttons have left; what is still in it must not lead to any
    // of them.
    form.DoEvents();
}

TEST(Win32Form, ControlsOutliveAClosedForm) {
    LoggingButton button;
    {
        Win32Form form("closed", {100, 100});
        form.Add(button, {0, 0});
        const HWND window = static_cast<HWND>(form.HandleOf(button));
        // Default handling of WM_CLOSE destroys the window along with its children. Run is not
        // active, so no quit message is posted.
        SendMessageW(static_cast<HWND>(form.Handle()), WM_CLOSE, 0, 0);
        EXPECT_EQ(form.Handle(), nullptr);
        EXPECT_FALSE(IsWindow(window));
        // Still attached, without a window: requests go nowhere.
        button.Invalidate();
        button.Size({60, 60});
        form.Enable(button, false);
        // With no window to send WM_ENABLE, the form sets the control itself.
        EXPECT_FALSE(button.Enabled());
        LoggingButton late;
        EXPECT_THROW(form.Add(late), std::logic_error);
    }
    button.Invalidate();  // the form is gone and has let go of the control
}

}  // namespace
}  // namespace Quillon::Platform
