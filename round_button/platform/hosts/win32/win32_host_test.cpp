// The Win32 host with real windows. Needs a display: it runs under a private
// X display (with_xvfb.py). The behaviour table gets real input through
// SendInput, which the system delivers as a person's would arrive.
#include "Quillon/Platform/win32_host.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Quillon/Platform/control_host.h"
#include "Quillon/Platform/testing/form_behaviour.h"
#include "Quillon/Platform/testing/recording_button.h"

namespace Quillon::Platform {
namespace Testing {

// Checks the Win32 form from outside, through its window handles and the logs of recording
// buttons. Win32Input plays real input into a form of its own for the behaviour table, and that
// input arrives only as Idle runs the message loop. The fixture's tests mostly use SendMessageW
// instead, which calls the window procedure before it returns, so that results can be checked at
// once. They share one shown form, and each test brings its own two buttons. The last tests make
// forms of their own, because they close or destroy them or expect the constructor to fail.
HWND WindowOf(NativeHandle handle) { return reinterpret_cast<HWND>(handle); }

// Handles messages until none has come for a while.
void Idle(Form& form) {
    // Three empty rounds in a row end the wait: counts of 2, 0, 1, 0, 0, 0 take six rounds. The
    // limit of 200 keeps a form that never falls quiet from hanging the test.
    for (int quiet = 0, rounds = 0; quiet < 3 && rounds < 200; ++rounds) {
        quiet = form.DoEvents() > 0 ? 0 : quiet + 1;
        Sleep(5);
    }
}

// SendInput acts on the system's pointer and keyboard, not on a given window: a press lands where
// the last MoveTo left the pointer, and a key goes to the window with the focus.
class Win32Input final : public HostInput {
  public:
    std::string SkipReason() override { return {}; }
    Form& TheForm() override {
        // Made at the first request and then kept, so its state carries over from one use to the
        // next.
        if (!form_) {
            form_ = std::make_unique<Win32Form>(Size{200, 80}, "behaviour");
            form_->Show();
            Idle(*form_);
        }
        return *form_;
    }
    void MoveTo(Form& form, Point point) override {
        POINT at{point.X, point.Y};
        ClientToScreen(WindowOf(form.Handle()), &at);
        // Absolute positions are in 1/65536 of the screen: the smallest
        // value that lands on the pixel.
        const auto scale = [](LONG pixel, int extent) {
            // Rounds up. Pixel 100 of 1920 gives 3414, which maps back to 100.02; 3413 would give
            // 99.99 and land on pixel 99. The product needs 64 bits, as it leaves a 32-bit LONG
            // from pixel 32768 on.
            return static_cast<LONG>((static_cast<long long>(pixel) * 65536 + extent - 1) / extent);
        };
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dx = scale(at.x, GetSystemMetrics(SM_CXSCREEN));
        input.mi.dy = scale(at.y, GetSystemMetrics(SM_CYSCREEN));
        input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        SendInput(1, &input, sizeof(input));
    }
    void Press(Form&, MouseButtons button) override { Button(button, true); }
    void Release(Form&, MouseButtons button) override { Button(button, false); }
    void Key(Form&, Keys keyData) override {
        for (const auto& [keys, down] : KeyStrokes(keyData)) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            // wVk has room for the key code alone, so modifier bits are masked off.
            input.ki.wVk = static_cast<WORD>(static_cast<int>(keys & Keys::KeyCode));
            input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
            SendInput(1, &input, sizeof(input));
        }
    }
    void Settle(Form& form) override { Idle(form); }

  private:
    static void Button(MouseButtons button, bool down) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        switch (button) {
            case MouseButtons::Right:
                input.mi.dwFlags = down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP;
                break;
            case MouseButtons::Middle:
                input.mi.dwFlags = down ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP;
                break;
            // Any button other than right and middle is sent as the left one.
            default:
                input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
        }
        SendInput(1, &input, sizeof(input));
    }

    std::unique_ptr<Win32Form> form_;
};

HostInput& TheHostInput() {
    static Win32Input input;
    return input;
}

}  // namespace Testing

namespace {

using Testing::Idle;
using Testing::RecordingButton;
using Testing::WindowOf;

// Packs a point as mouse messages carry it, with 16 signed bits for each coordinate: At(-5, 60)
// gives 0xFFFB in the low word and 0x003C in the high one.
LPARAM At(int x, int y) {
    return MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(x)),
                      static_cast<WORD>(static_cast<SHORT>(y)));
}

// One form for the suite: Wine takes a while to destroy a shown top-level
// window without a window manager.
struct HostFixture : ::testing::Test {
    static inline std::unique_ptr<Win32Form> shared;
    static void SetUpTestSuite() {
        shared = std::make_unique<Win32Form>(Size{200, 100}, "host test");
        shared->Show();
    }
    static void TearDownTestSuite() { shared.reset(); }

    // Read anew for each test, as the fixture object is built after SetUpTestSuite has made the
    // form.
    Win32Form* form = shared.get();
    RecordingButton left{{50, 50}};
    RecordingButton right{{50, 50}};
    int clicks = 0;

    void SetUp() override {
        form->Add(left, {10, 10});
        form->Add(right, {100, 10});
        left.Click.Add([this](Control&, const EventArgs&) { ++clicks; });
        // Adding the buttons can cause events of its own; they are handled and cleared here, so
        // that the logs start empty.
        Idle(*form);
        left.Clear();
        right.Clear();
    }

    // Looks the handle up at each call. For a control that has left the form HandleOf throws, so a
    // test that needs the old handle must fetch it beforehand.
    HWND Window(const Control& control) const { return WindowOf(form->HandleOf(control)); }
    LRESULT Send(const Control& control, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendMessageW(Window(control), message, wParam, lParam);
    }
};

TEST_F(HostFixture, ControlWindowsAreChildrenOfAClassThatHonoursTheRegion) {
    const HWND hwnd = Window(left);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(GetParent(hwnd), WindowOf(form->Handle()));
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    EXPECT_STREQ(name, L"QuillonControl");
    const auto classStyle = static_cast<UINT>(GetClassLongPtrW(hwnd, GCL_STYLE));
    EXPECT_EQ(classStyle & CS_PARENTDC, 0u);
    EXPECT_EQ(classStyle & CS_DBLCLKS, 0u);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    EXPECT_NE(style & WS_CHILD, 0u);
    EXPECT_NE(style & WS_TABSTOP, 0u);
}

TEST_F(HostFixture, TheWindowRegionIsTheEllipseAndFollowsEveryResize) {
    // GetWindowRgn copies into a region that must already exist, and the copy is the test's to
    // delete.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(Window(left), region), ERROR);
    EXPECT_TRUE(PtInRegion(region, 25, 25));
    EXPECT_TRUE(PtInRegion(region, 25, 2));
    // The circle has its centre at (25, 25) and a radius of 25: (2, 2) is about 32.5 away and
    // outside, (25, 2) is 23 away and inside.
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
    EXPECT_NEAR(box.left, 0, 1);
    EXPECT_NEAR(box.right, 80, 1);
    EXPECT_NEAR(box.bottom, 40, 1);
    // In the 80 by 40 ellipse (70, 20) gives 0.56 + 0, which is inside; (70, 3) gives 0.56 + 0.72,
    // above 1 and outside.
    EXPECT_TRUE(PtInRegion(region, 70, 20));
    EXPECT_FALSE(PtInRegion(region, 70, 3));
    DeleteObject(region);
}

TEST_F(HostFixture, RepaintRequestsBeforeAPaintLeadToOnePaint) {
    const int before = left.paints;
    left.Invalidate();
    left.Invalidate();
    left.Invalidate();
    RECT dirty{};
    EXPECT_TRUE(GetUpdateRect(Window(left), &dirty, FALSE));
    EXPECT_FALSE(GetUpdateRect(Window(right), &dirty, FALSE));
    // Sends the WM_PAINT at once, without the message loop.
    UpdateWindow(Window(left));
    EXPECT_EQ(left.paints, before + 1);
    EXPECT_FALSE(GetUpdateRect(Window(left), &dirty, FALSE));
}

// The pressed control keeps the pointer until every button is up.
TEST_F(HostFixture, ThePointerIsCapturedUntilEveryButtonIsUp) {
    Send(left, WM_LBUTTONDOWN, MK_LBUTTON, At(25, 25));
    EXPECT_EQ(GetCapture(), Window(left));
    EXPECT_EQ(GetFocus(), Window(left));
    Send(left, WM_MBUTTONDOWN, MK_LBUTTON | MK_MBUTTON, At(25, 25));
    // wParam names the buttons still down: the middle one is, so the capture has to stay.
    Send(left, WM_LBUTTONUP, MK_MBUTTON, At(25, 25));
    EXPECT_EQ(GetCapture(), Window(left));
    Send(left, WM_MBUTTONUP, 0, At(-5, 60));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(left.log.back(), "leave");  // released below it
}

TEST_F(HostFixture, FocusAndEnablingFollowTheWindows) {
    form->Focus(right);
    EXPECT_EQ(GetFocus(), Window(right));
    EXPECT_TRUE(right.Focused());
    EXPECT_FALSE(left.Focused());
    form->Focus(left);
    EXPECT_FALSE(right.Focused());
    EXPECT_TRUE(left.Focused());

    // Disabling the focused control's window moves the focus on.
    form->Enable(left, false);
    EXPECT_FALSE(IsWindowEnabled(Window(left)));
    EXPECT_FALSE(left.Enabled());
    EXPECT_FALSE(left.Focused());
    EXPECT_EQ(GetFocus(), Window(right));
    // A change made on the control reaches its window, and one made on the
    // window reaches the control.
    left.Enabled(true);
    EXPECT_TRUE(IsWindowEnabled(Window(left)));
    // Goes past the form straight to the window; the control can learn of it only through the
    // message this sends.
    EnableWindow(Window(right), FALSE);
    EXPECT_FALSE(right.Enabled());
}

TEST_F(HostFixture, AHandlersErrorReachesTheMessageLoopNotTheSystem) {
    left.throwOnPress = true;
    // ControlProc catches the error and answers 0; DoEvents then throws it, once.
    EXPECT_EQ(Send(left, WM_LBUTTONDOWN, MK_LBUTTON, At(25, 25)), 0);
    try {
        form->DoEvents();
        FAIL() << "the handler's error was lost";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "press handler failed");
    }
    EXPECT_NO_THROW(form->DoEvents());
    // The matching release, so that the next test does not find the button pressed on the shared
    // form.
    Send(left, WM_LBUTTONUP, 0, At(25, 25));
}

TEST_F(HostFixture, ReleasedControlsLoseTheirWindows) {
    const HWND leftWindow = Window(left);
    const HWND rightWindow = Window(right);
    left.Dispose();
    EXPECT_FALSE(IsWindow(leftWindow));
    EXPECT_THROW(form->HandleOf(left), std::invalid_argument);
    form->Remove(right);
    EXPECT_FALSE(IsWindow(rightWindow));
    right.Invalidate();  // no host any more
    {
        // Destroyed at the end of the block while still on the form; the loop must then run
        // without it.
        RecordingButton passing;
        form->Add(passing, {0, 0});
        EXPECT_TRUE(IsWindow(Window(passing)));
    }
    form->DoEvents();
}

TEST(Win32Form, ControlsOutliveAClosedForm) {
    RecordingButton button;
    {
        Win32Form form({100, 100}, "closed");
        form.Add(button, {0, 0});
        const HWND window = WindowOf(form.HandleOf(button));
        // The default handling destroys the window within this call, so the form is closed as soon
        // as it returns.
        SendMessageW(WindowOf(form.Handle()), WM_CLOSE, 0, 0);
        EXPECT_TRUE(form.IsClosed());
        EXPECT_EQ(form.Handle(), 0u);
        EXPECT_FALSE(IsWindow(window));
        // Still on the form, without a window: requests go nowhere.
        button.Invalidate();
        button.Size({60, 60});
        form.Enable(button, false);
        EXPECT_FALSE(button.Enabled());
        RecordingButton late;
        EXPECT_THROW(form.Add(late), std::logic_error);
    }
    button.Invalidate();  // the form is gone and has let go of the control
}

// The form lets go of its controls without a word, also of the one whose
// window has the focus while the windows go.
TEST(Win32Form, ADestroyedFormTellsItsControlsNothing) {
    RecordingButton button;
    {
        Win32Form form({100, 100}, "gone");
        form.Add(button, {0, 0});
        form.Focus(button);
        ASSERT_EQ(GetFocus(), WindowOf(form.HandleOf(button)));
        // Drops the events of adding and focusing, so that whatever the log holds later came from
        // the form's end.
        button.Clear();
    }
    // The message is evaluated only on failure, when the log has a first entry to show.
    EXPECT_TRUE(button.log.empty()) << button.log.front();
}

TEST(Win32Form, ATitleThatIsNotUtf8IsRefused) {
    try {
        // Bytes 0 to 2 are plain ASCII; 0xC3 at byte 3 opens a two-byte sequence that the end of
        // the text cuts short.
        Win32Form form({10, 10}, "caf\xC3");
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "text is not valid UTF-8 (at byte 3)");
    }
}

}  // namespace
}  // namespace Quillon::Platform
