// Pointer and key state: the transition table, what reaches the base button
// and the public events, and the guard of the handlers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Quillon/Platform/control_host.h"
#include "Quillon/Platform/headless_host.h"
#include "Quillon/Platform/testing/recording_graphics.h"
#include "orbkey_probe.h"

namespace Quillon {
namespace {

using Platform::ControlDispatch;
using Platform::Keys;
using Platform::MouseButtons;
using Platform::MouseEventArgs;
using Platform::Testing::CountingHost;
using Testing::ProbeKey;

// A key on a counting host whose public events log themselves, each with the
// state the key held when the base raised it.
struct InputFixture {
    // Declared before host and so destroyed after it, which is why the destructor detaches the two
    // first.
    ProbeKey key;
    CountingHost host;
    std::vector<std::string> events;

    // Attaches the host after the key is built, so the repaints asked for by the key's constructor
    // are not in the count.
    InputFixture() {
        ControlDispatch::Attach(key, host);
        // Writes for example "MouseDown m2 k1 r1": the event, the mouse state, the key state and
        // the repaints counted so far. It holds this, so a fixture must stay where it was built.
        const auto log = [this](const std::string& name) {
            events.push_back(name + " m" + std::to_string(key.MouseState) + " k" +
                             std::to_string(key.KeyState) + " r" +
                             std::to_string(host.invalidations));
        };
        // Subscribed although the key does not hand enter and leave on: an entry from either would
        // make the event lists differ. The lambda copies log, which is gone once the constructor
        // ends.
        key.MouseEnter.Add([log](auto&, const auto&) { log("MouseEnter"); });
        key.MouseLeave.Add([log](auto&, const auto&) { log("MouseLeave"); });
        key.MouseDown.Add([log](auto&, const auto&) { log("MouseDown"); });
        key.MouseUp.Add([log](auto&, const auto&) { log("MouseUp"); });
        key.KeyDown.Add([log](auto&, const auto&) { log("KeyDown"); });
        key.KeyUp.Add([log](auto&, const auto&) { log("KeyUp"); });
        key.Click.Add([log](auto&, const auto&) { log("Click"); });
    }
    ~InputFixture() { ControlDispatch::Detach(key); }
};

// Presses at the middle of the default 50 x 50 key; only the button varies.
void Down(ProbeKey& k, MouseButtons b) {
    ControlDispatch::MouseDown(k, MouseEventArgs(b, 1, 25, 25));
}
// Releases always use the left button; only the place varies, since it decides between over and
// away.
void Up(ProbeKey& k, int x, int y) {
    ControlDispatch::MouseUp(k, MouseEventArgs(MouseButtons::Left, 1, x, y));
}

// One row of the transition table: the states before, the input, then the states, repaint count
// and events that must follow.
struct TransitionCase {
    const char* name;
    int mouseBefore;
    int keyBefore;
    std::function<void(ProbeKey&)> act;
    int mouseAfter;
    int keyAfter;
    int repaints;
    std::vector<std::string> events;
};

// Makes GoogleTest print the row's name, as the function member has no readable form.
void PrintTo(const TransitionCase& c, std::ostream* out) { *out << c.name; }

class Transitions : public ::testing::TestWithParam<TransitionCase> {};

TEST_P(Transitions, StateRepaintAndHandOn) {
    const TransitionCase& c = GetParam();
    InputFixture f;
    // The states are set directly, so a row can start from a combination without the inputs that
    // lead to it, and the repaint count still starts at 0.
    f.key.MouseState = c.mouseBefore;
    f.key.KeyState = c.keyBefore;
    c.act(f.key);
    EXPECT_EQ(f.key.MouseState, c.mouseAfter);
    EXPECT_EQ(f.key.KeyState, c.keyAfter);
    EXPECT_EQ(f.host.invalidations, c.repaints);
    // The whole list is compared, so an extra event or another order fails too.
    EXPECT_EQ(f.events, c.events);
}

const auto kEnter = [](ProbeKey& k) { ControlDispatch::MouseEnter(k); };
const auto kLeave = [](ProbeKey& k) { ControlDispatch::MouseLeave(k); };
// The lambdas made by these helpers run later, inside the test, so they capture their arguments by
// value.
auto KeyDownOf(Keys keys) {
    return [keys](ProbeKey& k) { ControlDispatch::KeyDown(k, keys); };
}
auto KeyUpOf(Keys keys) {
    return [keys](ProbeKey& k) { ControlDispatch::KeyUp(k, keys); };
}
auto UpAt(int x, int y) {
    return [x, y](ProbeKey& k) { Up(k, x, y); };
}
auto DownWith(MouseButtons b) {
    return [b](ProbeKey& k) { Down(k, b); };
}

// After the name come mouse and key state before, the input, mouse and key state after, repaints
// and events. LeftPress, for example, goes from mouse 1, key 1 to mouse 2, key 1 with one repaint,
// and its event already shows m2 and r1. On a side of 50, 49 is the last coordinate inside and 50
// the first outside.
INSTANTIATE_TEST_SUITE_P(
    Table, Transitions,
    ::testing::Values(
        // Enter and leave are never handed on.
        TransitionCase{"EnterFromAway", 0, 1, kEnter, 1, 1, 1, {}},
        TransitionCase{"EnterWhilePressed", 2, 0, kEnter, 1, 0, 1, {}},
        TransitionCase{"LeaveFromOver", 1, 1, kLeave, 0, 1, 1, {}},
        TransitionCase{"LeaveWhenAway", 0, 0, kLeave, 0, 0, 1, {}},
        // Any button presses; the base sees the state already stored.
        TransitionCase{
            "LeftPress", 1, 1, DownWith(MouseButtons::Left), 2, 1, 1, {"MouseDown m2 k1 r1"}},
        TransitionCase{
            "RightPress", 0, 0, DownWith(MouseButtons::Right), 2, 0, 1, {"MouseDown m2 k0 r1"}},
        TransitionCase{
            "MiddlePress", 2, 0, DownWith(MouseButtons::Middle), 2, 0, 1, {"MouseDown m2 k0 r1"}},
        // Release: the whole client rectangle, left and top edges inside.
        TransitionCase{"ReleaseAtOrigin", 2, 0, UpAt(0, 0), 1, 0, 1, {"MouseUp m1 k0 r1"}},
        TransitionCase{"ReleaseAtLastPixel", 2, 0, UpAt(49, 49), 1, 0, 1, {"MouseUp m1 k0 r1"}},
        TransitionCase{
            "ReleaseInCornerOutsideCircle", 2, 0, UpAt(1, 1), 1, 0, 1, {"MouseUp m1 k0 r1"}},
        TransitionCase{"ReleaseAtWidth", 2, 0, UpAt(50, 10), 0, 0, 1, {"MouseUp m0 k0 r1"}},
        TransitionCase{"ReleaseAtHeight", 2, 1, UpAt(10, 50), 0, 1, 1, {"MouseUp m0 k1 r1"}},
        TransitionCase{"ReleaseAtNegativeX", 2, 0, UpAt(-1, 10), 0, 0, 1, {"MouseUp m0 k0 r1"}},
        TransitionCase{"ReleaseAtNegativeY", 1, 0, UpAt(10, -30), 0, 0, 1, {"MouseUp m0 k0 r1"}},
        // Enter and Space, modifiers stripped; the base clicks on Enter.
        TransitionCase{"EnterKey",
                       1,
                       0,
                       KeyDownOf(Keys::Enter),
                       1,
                       1,
                       1,
                       {"KeyDown m1 k1 r1", "Click m1 k1 r1"}},
        TransitionCase{"SpaceKey", 0, 1, KeyDownOf(Keys::Space), 0, 1, 1, {"KeyDown m0 k1 r1"}},
        TransitionCase{"ShiftSpace",
                       2,
                       0,
                       KeyDownOf(Keys::Space | Keys::Shift),
                       2,
                       1,
                       1,
                       {"KeyDown m2 k1 r1"}},
        TransitionCase{"CtrlEnter",
                       0,
                       0,
                       KeyDownOf(Keys::Enter | Keys::Control),
                       0,
                       1,
                       1,
                       {"KeyDown m0 k1 r1", "Click m0 k1 r1"}},
        // Other keys go nowhere: no state, no repaint, no KeyDown event.
        TransitionCase{"LetterKey", 1, 0, KeyDownOf(Keys::A), 1, 0, 0, {}},
        TransitionCase{"DigitKey", 0, 1, KeyDownOf(Keys::D0), 0, 1, 0, {}},
        TransitionCase{"ShiftLetter", 0, 0, KeyDownOf(Keys::A | Keys::Shift), 0, 0, 0, {}},
        // Every key-up clears the key state and is handed on.
        TransitionCase{"LetterKeyUp", 2, 1, KeyUpOf(Keys::A), 2, 0, 1, {"KeyUp m2 k0 r1"}},
        TransitionCase{
            "SpaceUpWithoutDown", 0, 0, KeyUpOf(Keys::Space), 0, 0, 1, {"KeyUp m0 k0 r1"}}));

// Runs the inputs in their natural order on one key, so the repaint count adds up over the steps.
TEST(InputSequences, UsualClickAndAutoRepeat) {
    InputFixture f;
    std::vector<int> states;
    ControlDispatch::MouseEnter(f.key);
    states.push_back(f.key.MouseState);
    Down(f.key, MouseButtons::Left);
    states.push_back(f.key.MouseState);
    Up(f.key, 25, 25);
    states.push_back(f.key.MouseState);
    ControlDispatch::MouseLeave(f.key);
    states.push_back(f.key.MouseState);
    EXPECT_EQ(states, (std::vector<int>{1, 2, 1, 0}));
    // Entering took the first repaint without an event, so the press logs r2. The click comes
    // after MouseUp with the same r3, as it asks for no repaint of its own.
    EXPECT_EQ(f.events, (std::vector<std::string>{"MouseDown m2 k0 r2", "MouseUp m1 k0 r3",
                                                  "Click m1 k0 r3"}));

    // Space held, another key released, Space repeating.
    f.events.clear();
    // The second key-down without a release between them stands for auto-repeat.
    ControlDispatch::KeyDown(f.key, Keys::Space);
    ControlDispatch::KeyDown(f.key, Keys::Space);
    // Four repaints from the pointer steps and one for each key-down, repeated or not.
    EXPECT_EQ(f.host.invalidations, 6);
    // Releasing A clears the state although Space is still held; the next repeat of Space sets it
    // again.
    ControlDispatch::KeyUp(f.key, Keys::A);
    EXPECT_EQ(f.key.KeyState, 0);
    ControlDispatch::KeyDown(f.key, Keys::Space);
    EXPECT_EQ(f.key.KeyState, 1);
    ControlDispatch::KeyUp(f.key, Keys::Space);
    EXPECT_EQ(f.key.KeyState, 0);
    // Space clicks on its release, after the state is cleared. The count of 9 is the 6 above plus
    // a release, a repeat and the last release.
    EXPECT_EQ(f.events.back(), "Click m0 k0 r9");
}

TEST(InputSequences, ThroughTheHeadlessForm) {
    Platform::HeadlessForm form;
    ProbeKey key;
    ProbeKey other;
    // The keys cover x from 0 to 49 and from 100 to 149, so 125, 25 is the middle of the other
    // one.
    form.Add(key, {0, 0});
    form.Add(other, {100, 0});
    int clicks = 0;
    key.Click.Add([&](auto&, const auto&) { ++clicks; });

    form.MovePointer({25, 25});
    EXPECT_EQ(key.MouseState, 1);
    // Press, drag off the control, release there: pointer away at the end.
    form.PressPointer({25, 25});
    EXPECT_EQ(key.MouseState, 2);
    EXPECT_TRUE(key.Focused());
    // The release still reaches the key that was pressed; the place lies outside its client area,
    // so it ends at 0 and there is no click.
    form.ReleasePointer({125, 25});
    EXPECT_EQ(key.MouseState, 0);
    EXPECT_EQ(clicks, 0);
    // The pointer now rests on the other key, which gets its enter.
    EXPECT_EQ(other.MouseState, 1);

    // Space held while the focus moves on: the key keeps its pressed look.
    form.Focus(key);
    form.PressKey(Keys::Space);
    form.Focus(other);
    EXPECT_EQ(key.KeyState, 1);
    // The key-up goes to the control that has the focus now, so the first key never sees it and
    // its state stays 1.
    form.ReleaseKey(Keys::Space);
    EXPECT_EQ(key.KeyState, 1);
    EXPECT_EQ(other.KeyState, 0);
    EXPECT_EQ(clicks, 0);

    // A corner outside the circle takes no pointer input at all.
    form.LeavePointer();
    // The point is inside the square but outside the elliptical region, so the form sends nothing.
    // A release sent straight to the key at 1, 1, as in the table, does count as inside.
    form.PressPointer({1, 1});
    EXPECT_EQ(key.MouseState, 0);
}

TEST(InputGuards, FailingRepaintStillStoresAndHandsOn) {
    InputFixture f;
    // From here each repaint request throws, yet the host still counts it, as the rising r numbers
    // below show.
    f.host.failInvalidate = true;
    EXPECT_NO_THROW(ControlDispatch::MouseEnter(f.key));
    EXPECT_EQ(f.key.MouseState, 1);
    EXPECT_NO_THROW(Down(f.key, MouseButtons::Left));
    // 60 is beyond the width of 50, so the state goes to 0 and no click is logged.
    EXPECT_NO_THROW(Up(f.key, 60, 0));
    EXPECT_NO_THROW(ControlDispatch::KeyDown(f.key, Keys::Enter));
    EXPECT_NO_THROW(ControlDispatch::KeyUp(f.key, Keys::Enter));
    EXPECT_NO_THROW(ControlDispatch::MouseLeave(f.key));
    EXPECT_EQ(f.key.MouseState, 0);
    EXPECT_EQ(f.key.KeyState, 0);
    // The state is stored before the failing request and the base is called after the guard, so
    // both survive the error. Enter clicks on the key-down, hence Click before KeyUp.
    EXPECT_EQ(f.events,
              (std::vector<std::string>{"MouseDown m2 k0 r2", "MouseUp m0 k0 r3",
                                        "KeyDown m0 k1 r4", "Click m0 k1 r4", "KeyUp m0 k0 r5"}));
}

TEST(InputGuards, ErrorsOfTheBaseHandlerReachTheCaller) {
    InputFixture f;
    // The event is raised by the base handler, which is called outside the guard, so this error is
    // not swallowed.
    f.key.MouseDown.Add([](auto&, const auto&) { throw std::runtime_error("subscriber"); });
    EXPECT_THROW(Down(f.key, MouseButtons::Left), std::runtime_error);
    // The pressed state was stored before the hand-on and is not rolled back.
    EXPECT_EQ(f.key.MouseState, 2);
}

}  // namespace
}  // namespace Quillon
