// The table of behaviour that every host's form shows alike. Each host's test
// program compiles this file with QUILLON_BEHAVIOUR_HOST naming the host and
// defines TheHostInput() for it.
#include "Quillon/Platform/testing/form_behaviour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Quillon/Platform/accessibility.h"
#include "Quillon/Platform/control_host.h"
#include "Quillon/Platform/testing/recording_button.h"

namespace Quillon::Platform::Testing {
namespace {

using Log = std::vector<std::string>;

// Three 40 x 40 buttons clipped to their circles in a row at x 10, 60 and
// 110 of the host's 200 x 80 form, the pointer away from them and the focus
// on the first.
class FormBehaviour;

// One row of the table: the body gets the fixture by reference, so it drives the form through the
// fixture's public helpers. The class is only forward-declared at this point, which is enough for
// the std::function signature.
struct BehaviourCase {
    const char* name;
    std::function<void(FormBehaviour&)> run;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name as the parameter
// instead of the raw bytes of the struct.
void PrintTo(const BehaviourCase& c, std::ostream* out) { *out << c.name; }

// GoogleTest makes a new fixture for each case, so the buttons and their logs start fresh, while
// the form belongs to the host and outlives them. SetUp and TearDown therefore have to put the
// buttons on it and take them off again.
class FormBehaviour : public ::testing::TestWithParam<BehaviourCase> {
  public:
    // Below the buttons, which end at y 50, or 58 for the one a case resizes, and still inside the
    // 80-high form.
    static constexpr Point kAway{5, 70};

    RecordingButton a;
    RecordingButton b;
    RecordingButton c;
    // Stays null when SetUp skips, which is how TearDown knows there is nothing to undo.
    Form* form = nullptr;

    HostInput& Host() { return TheHostInput(); }

    // Repeats the positions SetUp passes to Add, so the two must change together. A button that is
    // neither a nor b counts as c.
    Point Origin(const RecordingButton& button) const {
        if (&button == &a) return {10, 10};
        if (&button == &b) return {60, 10};
        return {110, 10};
    }
    // A point of button in its client coordinates, on the form.
    Point At(const RecordingButton& button, int x, int y) const {
        // For example, At(b, 2, 2) is {60 + 2, 10 + 2}, the form point {62, 12}.
        return {Origin(button).X + x, Origin(button).Y + y};
    }
    // Holds for the 40 x 40 size only; a button resized to 48 x 48 has its centre at 24, 24.
    Point Centre(const RecordingButton& button) const { return At(button, 20, 20); }

    // Like the other input helpers, settles before returning, so a case can check logs and paints
    // right after the call.
    void MoveTo(Point point) {
        Host().MoveTo(*form, point);
        Host().Settle(*form);
    }
    void Press(MouseButtons button = MouseButtons::Left) {
        Host().Press(*form, button);
        Host().Settle(*form);
    }
    void Release(MouseButtons button = MouseButtons::Left) {
        Host().Release(*form, button);
        Host().Settle(*form);
    }
    void Click(Point point) {
        MoveTo(point);
        Press();
        Release();
    }
    void Key(Keys keyData) {
        Host().Key(*form, keyData);
        Host().Settle(*form);
    }
    void ClearLogs() {
        for (RecordingButton* button : {&a, &b, &c}) button->Clear();
    }

  protected:
    void SetUp() override {
        if (const std::string reason = Host().SkipReason(); !reason.empty()) {
            GTEST_SKIP() << reason;
        }
        form = &Host().TheForm();
        // The form and pointer carry over from the case before, so the pointer leaves the button
        // area before new buttons appear under it.
        MoveTo(kAway);
        form->Add(a, {10, 10});
        form->Add(b, {60, 10});
        form->Add(c, {110, 10});
        form->Focus(a);
        Host().Settle(*form);
        // Drops the "gotfocus" that focusing a has just logged; each case then expects only what
        // its own input causes.
        ClearLogs();
    }
    // GoogleTest calls this even after a skip in SetUp. The buttons are members of the fixture and
    // die with it, so they must be off the longer-lived form first.
    void TearDown() override {
        if (form == nullptr) return;
        // Two cases have already removed b by now, so Remove is also called for a control that is
        // no longer on the form.
        for (RecordingButton* button : {&a, &b, &c}) form->Remove(*button);
        Host().Settle(*form);
    }
};

TEST_P(FormBehaviour, Holds) { GetParam().run(*this); }

const BehaviourCase kCases[] = {
    {"HoverEntersAndLeaves",
     [](FormBehaviour& f) {
         f.MoveTo(f.Centre(f.a));
         f.MoveTo(f.At(f.a, 21, 20));  // one enter while over it
         f.MoveTo(f.Centre(f.b));
         f.MoveTo(FormBehaviour::kAway);
         EXPECT_EQ(f.a.log, (Log{"enter", "leave"}));
         EXPECT_EQ(f.b.log, (Log{"enter", "leave"}));
         EXPECT_TRUE(f.c.log.empty());
     }},
    {"PressAndReleaseInsideClick",
     [](FormBehaviour& f) {
         f.Click(f.Centre(f.b));
         // The focus arrives before the press is reported, and the click follows the release.
         EXPECT_EQ(f.b.log, (Log{"enter", "gotfocus", "down 20,20", "up 20,20", "click"}));
         EXPECT_EQ(f.a.log, (Log{"lostfocus"}));
         EXPECT_EQ(f.form->FocusedControl(), &f.b);
         EXPECT_TRUE(f.b.Focused());
         EXPECT_EQ(f.b.mouseState, 1);
     }},
    {"OtherButtonsPressWithoutClicking",
     [](FormBehaviour& f) {
         f.MoveTo(f.Centre(f.b));
         f.Press(MouseButtons::Right);
         f.Release(MouseButtons::Right);
         EXPECT_EQ(f.b.log, (Log{"enter", "gotfocus", "down 20,20 right", "up 20,20 right"}));
     }},
    {"ReleaseOutsideGoesToThePressedControlWithoutAClick",
     [](FormBehaviour& f) {
         f.MoveTo(f.Centre(f.b));
         f.Press();
         f.MoveTo({56, 3});  // off it, up and left, over the form
         f.Release();
         f.MoveTo(FormBehaviour::kAway);
         // The release is reported in b's own coordinates: 56 - 60 = -4 and 3 - 10 = -7. A second
         // leave follows it, although the first came when the pointer left.
         EXPECT_EQ(f.b.log, (Log{"enter", "gotfocus", "down 20,20", "leave", "up -4,-7", "leave"}));
         EXPECT_EQ(f.b.mouseState, 0);
         EXPECT_TRUE(f.a.log == Log{"lostfocus"});
     }},
    {"WhileHeldOnlyThePressedControlIsTracked",
     [](FormBehaviour& f) {
         f.MoveTo(f.Centre(f.a));
         f.Press();
         f.MoveTo(f.Centre(f.b));
         f.MoveTo(f.At(f.a, 30, 20));
         f.Release();
         // The streamed front() is evaluated only when the expectation fails, that is, when the
         // log has an entry to show.
         EXPECT_TRUE(f.b.log.empty()) << f.b.log.front();
         // No "gotfocus" here, since a has held the focus since SetUp. Coming back before the
         // release still makes a click.
         EXPECT_EQ(f.a.log, (Log{"enter", "down 20,20", "leave", "enter", "up 30,20", "click"}));
     }},
    {"ACornerOutsideTheEllipseBelongsToTheForm",
     [](FormBehaviour& f) {
         // The circle has radius 20 around 20, 20; the point 1, 1 is about 26.9 away from that
         // centre, so the press falls on the form and leaves the focus alone.
         f.Click(f.At(f.c, 1, 1));
         f.Click(f.At(f.c, 38, 38));
         EXPECT_TRUE(f.c.log.empty()) << f.c.log.front();
         EXPECT_EQ(f.form->FocusedControl(), &f.a);
     }},
    {"ReleaseOverACornerThenAwayEndsWithALeave",
     [](FormBehaviour& f) {
         f.MoveTo(f.Centre(f.b));
         f.Press();
         f.MoveTo(f.At(f.b, 2, 2));  // inside its square, outside its circle
         f.Release();
         f.MoveTo(FormBehaviour::kAway);
         EXPECT_EQ(f.b.log, (Log{"enter", "gotfocus", "down 20,20", "leave", "up 2,2", "leave"}));
         // At 2, 2 the client rectangle contains the release, so OnMouseUp sets the state to 1;
         // only the closing leave brings it back to 0.
         EXPECT_EQ(f.b.mouseState, 0);
     }},
    {"TabAndShiftTabFollowTheOrderOfAddingPastDisabledControls",
     [](FormBehaviour& f) {
         f.b.Enabled(false);
         f.Key(Keys::Tab);
         EXPECT_EQ(f.form->FocusedControl(), &f.c);
         EXPECT_TRUE(f.c.Focused());
         f.Key(Keys::Tab);
         EXPECT_EQ(f.form->FocusedControl(), &f.a);
         f.Key(Keys::Tab | Keys::Shift);
         EXPECT_EQ(f.form->FocusedControl(), &f.c);
         f.Key(Keys::Tab | Keys::Shift);
         EXPECT_EQ(f.form->FocusedControl(), &f.a);
         EXPECT_TRUE(f.a.Focused());
         EXPECT_FALSE(f.c.Focused());
         EXPECT_TRUE(f.b.log.empty());
         // Tab's release reaches the control it moved the focus to; Shift goes
         // down before Tab and up after it, with its own flag while down.
         const auto code = [](Keys keys) { return std::to_string(static_cast<int>(keys)); };
         const Keys shiftKey = static_cast<Keys>(16);
         // The Tab press that moves the focus is not reported as a key down, so c logs only
         // "lostfocus" for the second Tab. In the first Shift+Tab, Shift goes down while a has the
         // focus, and c sees just the two releases.
         EXPECT_EQ(f.c.log, (Log{"gotfocus", "keyup 9", "lostfocus", "gotfocus",
                                 "keyup " + code(Keys::Tab | Keys::Shift), "keyup 16",
                                 "keydown " + code(shiftKey | Keys::Shift), "lostfocus"}));
     }},
    {"SpaceAndEnterClickTheFocusedControl",
     [](FormBehaviour& f) {
         f.Key(Keys::Space);
         f.Key(Keys::Enter);
         // Space clicks on its release, Enter already on its press.
         EXPECT_EQ(f.a.log,
                   (Log{"keydown 32", "keyup 32", "click", "keydown 13", "click", "keyup 13"}));
         EXPECT_TRUE(f.b.log.empty());
     }},
    {"ADisabledControlTakesNoInputAndPassesTheFocusOn",
     [](FormBehaviour& f) {
         f.b.Enabled(false);
         f.Click(f.Centre(f.b));
         // Focusing a disabled control is ignored without an exception, and the focus stays on a.
         f.form->Focus(f.b);
         EXPECT_EQ(f.form->FocusedControl(), &f.a);
         f.Key(Keys::Space);
         EXPECT_TRUE(f.b.log.empty()) << f.b.log.front();
         // Disabling the focused control moves the focus to the next enabled one.
         f.a.log.clear();
         f.form->Enable(f.a, false);
         f.Host().Settle(*f.form);
         EXPECT_EQ(f.form->FocusedControl(), &f.c);
         EXPECT_TRUE(f.c.Focused());
         EXPECT_FALSE(f.a.Focused());
         EXPECT_EQ(f.a.log, (Log{"lostfocus"}));
         EXPECT_THROW(f.form->Enable(*std::make_unique<RecordingButton>(), true),
                      std::invalid_argument);
     }},
    {"AFocusedControlPaintsWithTheFocus",
     [](FormBehaviour& f) {
         EXPECT_TRUE(f.a.paintedFocused);
         EXPECT_FALSE(f.b.paintedFocused);
         f.Key(Keys::Tab);
         EXPECT_TRUE(f.b.paintedFocused);
         EXPECT_FALSE(f.a.paintedFocused);
         // Counts b's paints while it has the focus, so the check below proves that losing it
         // causes a repaint.
         const int before = f.b.paints;
         f.Key(Keys::Tab);
         EXPECT_FALSE(f.b.paintedFocused);
         EXPECT_GT(f.b.paints, before);
     }},
    {"AResizeRepaintsAndTheRegionFollows",
     [](FormBehaviour& f) {
         const int before = f.form->PaintCount(f.a);
         f.a.Size({48, 48});
         f.Host().Settle(*f.form);
         EXPECT_EQ(f.a.paintedSize, (Size{48, 48}));
         EXPECT_GT(f.form->PaintCount(f.a), before);
         // The new circle has radius 24 around 24, 24, and this point is 22 from the centre. The
         // old square ended at 40, so an enter shows that the region was rebuilt.
         f.MoveTo(f.At(f.a, 46, 24));  // outside the old square, inside the new circle
         EXPECT_EQ(f.a.log, (Log{"enter"}));
         f.MoveTo(f.At(f.a, 46, 46));  // the new corner
         EXPECT_EQ(f.a.log, (Log{"enter", "leave"}));
     }},
    {"TheAccessibleStatesFollowHoverPressFocusAndDisabling",
     [](FormBehaviour& f) {
         using S = AccessibleStates;
         const auto state = [](const Control& control) { return control.Accessibility().State; };
         EXPECT_EQ(f.b.Accessibility().Role, AccessibleRole::PushButton);
         EXPECT_EQ(state(f.b), S::Focusable);
         f.MoveTo(f.Centre(f.b));
         EXPECT_EQ(state(f.b), S::Focusable | S::HotTracked);
         f.Press();
         EXPECT_EQ(state(f.b), S::Focusable | S::HotTracked | S::Focused | S::Pressed);
         EXPECT_EQ(state(f.a), S::Focusable);
         f.Release();
         EXPECT_EQ(state(f.b), S::Focusable | S::HotTracked | S::Focused);
         f.form->Enable(f.b, false);
         f.Host().Settle(*f.form);
         // Disabling replaces the whole state: hover and focus are no longer reported, though the
         // pointer has not moved.
         EXPECT_EQ(state(f.b), S::Unavailable);
         EXPECT_EQ(state(f.c), S::Focusable | S::Focused);
     }},
    {"RemovingAHoveredControlEndsItsNotifications",
     [](FormBehaviour& f) {
         f.MoveTo(f.Centre(f.b));
         f.form->Remove(f.b);
         f.Host().Settle(*f.form);
         f.MoveTo(f.At(f.b, 21, 20));
         f.MoveTo(f.Centre(f.c));
         // Removal sends no leave, and moving over the place where b was logs nothing more.
         EXPECT_EQ(f.b.log, (Log{"enter"}));
         EXPECT_EQ(f.c.log, (Log{"enter"}));
         EXPECT_THROW(f.form->HandleOf(f.b), std::invalid_argument);
         EXPECT_EQ(ControlDispatch::HostOf(f.b), nullptr);
     }},
    // The "Remove" button: its own click handler takes it off the form
    // while the form is still handling the release; the form works on.
    {"AClickHandlerMayRemoveItsOwnControl",
     [](FormBehaviour& f) {
         // Captures the fixture by reference, which is fine because the handler belongs to a
         // button inside that fixture.
         f.b.Click.Add([&f](Control&, const EventArgs&) { f.form->Remove(f.b); });
         f.Click(f.Centre(f.b));
         EXPECT_THROW(f.form->HandleOf(f.b), std::invalid_argument);
         f.Click(f.Centre(f.c));
         EXPECT_NE(std::find(f.c.log.begin(), f.c.log.end(), "click"), f.c.log.end());
         EXPECT_EQ(std::count(f.b.log.begin(), f.b.log.end(), "click"), 1);
     }},
};

// Each row becomes a test of its own, numbered by its place in the table because no name generator
// is given; inserting a row renumbers those after it.
INSTANTIATE_TEST_SUITE_P(QUILLON_BEHAVIOUR_HOST, FormBehaviour, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace Quillon::Platform::Testing
