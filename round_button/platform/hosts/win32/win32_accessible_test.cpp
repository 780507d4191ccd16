// The MSAA face of the Win32 form's controls, read through oleacc as a
// screen reader reads it: the object of a control's window, its default
// action through the message loop, the changes heard by a WinEvent hook, and
// an object that outlives its window. Runs under a private X display with
// the Win32 host's other tests.
#include "hosts/win32/win32_accessible.h"

#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Quillon/Platform/testing/recording_button.h"
#include "Quillon/Platform/win32_host.h"

namespace Quillon::Platform {
namespace {

using Testing::RecordingButton;

HWND WindowOf(NativeHandle handle) { return reinterpret_cast<HWND>(handle); }

// Names the object itself rather than one of its children in each call that takes a child id. A
// VT_I4 variant owns nothing, so no caller has to clear it.
VARIANT Self() {
    VARIANT id;
    VariantInit(&id);
    id.vt = VT_I4;
    id.lVal = CHILDID_SELF;
    return id;
}

// The events of OBJID_CLIENT that an out-of-context hook of this process
// heard, with their windows.
std::vector<std::pair<DWORD, HWND>> heard;

// Out-of-context events arrive through the message loop of the thread that set the hook, so the
// list grows only while that thread pumps messages, and no lock is needed.
void CALLBACK Hear(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
    if (object == OBJID_CLIENT && child == CHILDID_SELF) heard.emplace_back(event, hwnd);
}

// Releases a COM interface at the end of the scope.
template <class T>
struct Held {
    T* p = nullptr;
    ~Held() {
        if (p != nullptr) p->Release();
    }
    T* operator->() const { return p; }
};

// One form serves the whole suite, while the two buttons and the click count are made anew for
// each test. The buttons lie side by side, at x 10 to 60 and 100 to 150, so neither covers a point
// of the other.
struct AccessibleFixture : ::testing::Test {
    static inline std::unique_ptr<Win32Form> shared;
    static void SetUpTestSuite() {
        CoInitialize(nullptr);
        shared = std::make_unique<Win32Form>(Size{200, 100}, "accessible test");
        shared->Show();
    }
    static void TearDownTestSuite() {
        // The form goes before COM is shut down on this thread, the reverse of the order in which
        // they were set up.
        shared.reset();
        CoUninitialize();
    }

    Win32Form* form = shared.get();
    RecordingButton button{{50, 50}};
    RecordingButton other{{50, 50}};
    int clicks = 0;

    void SetUp() override {
        form->Add(button, {10, 10});
        form->Add(other, {100, 10});
        button.Click.Add([this](Control&, const EventArgs&) { ++clicks; });
        Idle();
    }
    void Idle() {
        // Ends after three rounds in a row without an event; any event starts the count again.
        // Rounds that handle 2, 0, 0, 0 events stop after the fourth. The pauses let messages that
        // arrive late still be seen, and the cap of 200 rounds ends the wait, without a failure,
        // when events never cease.
        for (int quiet = 0, rounds = 0; quiet < 3 && rounds < 200; ++rounds) {
            quiet = form->DoEvents() > 0 ? 0 : quiet + 1;
            Sleep(5);
        }
    }
    HWND Window(const Control& control) const { return WindowOf(form->HandleOf(control)); }
    Held<IAccessible> ObjectOf(const Control& control) const {
        Held<IAccessible> object;
        // Sends WM_GETOBJECT to the window. A failure is recorded but does not end the test, and
        // the pointer then stays null, so a caller that goes on to use the object checks it first.
        EXPECT_EQ(AccessibleObjectFromWindow(Window(control), static_cast<DWORD>(OBJID_CLIENT),
                                             kIidAccessible, reinterpret_cast<void**>(&object.p)),
                  S_OK);
        return object;
    }
    static std::wstring Text(HRESULT (IAccessible::*get)(VARIANT, BSTR*), IAccessible* object) {
        BSTR text = nullptr;
        // A failed call, S_FALSE and a null string all read as "(none)", so one comparison covers
        // each way of having no text.
        if ((object->*get)(Self(), &text) != S_OK || text == nullptr) return L"(none)";
        std::wstring copy(text);
        SysFreeString(text);
        return copy;
    }
};

TEST_F(AccessibleFixture, AControlsWindowAnswersWithTheControlsDescription) {
    button.AccessibleName("Connect");
    button.AccessibleDescription("Opens the link to the node");
    const Held<IAccessible> object = ObjectOf(button);
    ASSERT_NE(object.p, nullptr);
    VARIANT role;
    VariantInit(&role);
    ASSERT_EQ(object->get_accRole(Self(), &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_PUSHBUTTON);
    EXPECT_EQ(Text(&IAccessible::get_accName, object.p), L"Connect");
    EXPECT_EQ(Text(&IAccessible::get_accDescription, object.p), L"Opens the link to the node");
    EXPECT_EQ(Text(&IAccessible::get_accDefaultAction, object.p), L"Press");
    // The temporary object lives until the end of the full expression, so the raw pointer stays
    // valid while the name is read.
    EXPECT_EQ(Text(&IAccessible::get_accName, ObjectOf(other).p), L"(none)");

    form->Focus(button);
    VARIANT state;
    VariantInit(&state);
    ASSERT_EQ(object->get_accState(Self(), &state), S_OK);
    // Compares the whole mask, so a stray bit such as unavailable or pressed would fail here too.
    EXPECT_EQ(state.lVal, STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED);

    RECT rect{};
    GetWindowRect(Window(button), &rect);
    LONG left = 0, top = 0, width = 0, height = 0;
    ASSERT_EQ(object->accLocation(&left, &top, &width, &height, Self()), S_OK);
    EXPECT_EQ((std::vector<LONG>{left, top, width, height}),
              (std::vector<LONG>{rect.left, rect.top, 50, 50}));
    VARIANT hit;
    VariantInit(&hit);
    // The centre of the 50 by 50 window hits. The point (3, 3) tried next lies 22 from the centre
    // on both axes, about 31 away and so beyond a radius of 25: inside the window's rectangle, yet
    // a miss that must also reset the variant to empty.
    EXPECT_EQ(object->accHitTest(rect.left + 25, rect.top + 25, &hit), S_OK);
    EXPECT_EQ(hit.vt, VT_I4);
    EXPECT_EQ(object->accHitTest(rect.left + 3, rect.top + 3, &hit), S_FALSE);  // the corner
    EXPECT_EQ(hit.vt, VT_EMPTY);

    HWND own = nullptr;
    EXPECT_EQ(WindowFromAccessibleObject(object.p, &own), S_OK);
    EXPECT_EQ(own, Window(button));
    Held<IDispatch> parent;
    ASSERT_EQ(object->get_accParent(&parent.p), S_OK);
    Held<IAccessible> above;
    // The parent comes back as IDispatch, so its IAccessible is asked for before its window can be
    // compared with the form's.
    ASSERT_EQ(parent->QueryInterface(kIidAccessible, reinterpret_cast<void**>(&above.p)), S_OK);
    HWND aboveWindow = nullptr;
    WindowFromAccessibleObject(above.p, &aboveWindow);
    EXPECT_EQ(aboveWindow, WindowOf(form->Handle()));
    // Only the object itself is there.
    VARIANT first;
    VariantInit(&first);
    first.vt = VT_I4;
    first.lVal = 1;
    BSTR none = nullptr;
    EXPECT_EQ(object->get_accName(first, &none), E_INVALIDARG);
}

TEST_F(AccessibleFixture, TheDefaultActionClicksFromTheMessageLoopAndADisabledControlRefuses) {
    const Held<IAccessible> object = ObjectOf(button);
    // The call only posts the click, so it succeeds with the count still at 0; the count reaches 1
    // once Idle has run the message loop.
    EXPECT_EQ(object->accDoDefaultAction(Self()), S_OK);
    EXPECT_EQ(clicks, 0);  // the client is not held by the click
    Idle();
    EXPECT_EQ(clicks, 1);
    form->Enable(button, false);
    EXPECT_EQ(object->accDoDefaultAction(Self()), E_FAIL);
    // Pumps again to show that the refused call left no click waiting in the queue.
    Idle();
    EXPECT_EQ(clicks, 1);
}

TEST_F(AccessibleFixture, AWinEventHookHearsTheFocusTheStatesAndTheName) {
    // Puts the focus elsewhere and drains the queue before the hook exists, so that focusing the
    // button below is a real change and no earlier event is counted.
    form->Focus(other);
    Idle();
    // The range from focus to name change also takes in the state change event, which lies between
    // them. Only events of this process are delivered.
    const HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_NAMECHANGE, nullptr, Hear,
                        GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    heard.clear();
    form->Focus(button);
    form->Enable(other, false);
    button.AccessibleName("Connect");
    // Setting the same name again is no change, which is why exactly one name event is expected
    // below.
    button.AccessibleName("Connect");
    // Must come before the unhooking: events still queued at that point would not be delivered.
    Idle();
    UnhookWinEvent(hook);
    const auto count = [](DWORD event, HWND hwnd) {
        return std::count(heard.begin(), heard.end(), std::make_pair(event, hwnd));
    };
    // The system may tell of the focus itself as well.
    EXPECT_GE(count(EVENT_OBJECT_FOCUS, Window(button)), 1);
    EXPECT_EQ(count(EVENT_OBJECT_STATECHANGE, Window(other)), 1);
    EXPECT_EQ(count(EVENT_OBJECT_NAMECHANGE, Window(button)), 1);
}

TEST_F(AccessibleFixture, AnObjectHeldPastItsWindowFailsItsCalls) {
    const Held<IAccessible> removed = ObjectOf(button);
    const Held<IAccessible> disposed = ObjectOf(other);
    // The two objects lose their controls in different ways, one by removal from the form and one
    // by disposal, and both must end up disconnected.
    form->Remove(button);
    other.Dispose();
    BSTR name = nullptr;
    EXPECT_EQ(removed->get_accName(Self(), &name), RPC_E_DISCONNECTED);
    EXPECT_EQ(name, nullptr);
    EXPECT_EQ(removed->accDoDefaultAction(Self()), RPC_E_DISCONNECTED);
    VARIANT state;
    VariantInit(&state);
    EXPECT_EQ(disposed->get_accState(Self(), &state), RPC_E_DISCONNECTED);
    // Runs whatever might have been posted, to show that the action refused above clicks nothing
    // afterwards.
    Idle();
    EXPECT_EQ(clicks, 0);
}

TEST_F(AccessibleFixture, ACallFromAnotherThreadIsRefused) {
    const Held<IAccessible> object = ObjectOf(button);
    HRESULT answer = S_OK;
    // The object itself, not a proxy that would bring the call to the
    // window's thread.
    std::thread([&] {
        BSTR name = nullptr;
        answer = object->get_accName(Self(), &name);
    }).join();
    // Read only after the join, so the other thread's write to the variable is complete.
    EXPECT_EQ(answer, RPC_E_WRONG_THREAD);
}

}  // namespace
}  // namespace Quillon::Platform
