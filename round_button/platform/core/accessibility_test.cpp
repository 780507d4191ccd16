// What assistive technology is told of a control: the description of a plain
// control and of a button, its states as the form's input changes them, the
// default action, and the changes the form tells its driver.
#include "Quillon/Platform/accessibility.h"

#include <gtest/gtest.h>

#include <vector>

#include "Quillon/Platform/button.h"
#include "Quillon/Platform/control.h"
#include "Quillon/Platform/headless_host.h"
#include "Quillon/Platform/testing/recording_button.h"

namespace Quillon::Platform {
namespace {

using Testing::RecordingButton;
using States = AccessibleStates;
using Told = std::vector<AccessibleNotification>;

class PlainControl : public Control {
  public:
    PlainControl() { Size({30, 20}); }
};

TEST(Accessibility, APlainControlIsAClientAreaWithoutAnAction) {
    PlainControl control;
    AccessibleInfo info = control.Accessibility();
    EXPECT_EQ(info.Role, AccessibleRole::Client);
    EXPECT_EQ(info.Name, "");
    EXPECT_EQ(info.DefaultAction, "");
    EXPECT_EQ(info.State, States::Focusable);
    EXPECT_EQ(info.Bounds, (Rectangle{0, 0, 30, 20}));
    EXPECT_FALSE(control.DoDefaultAction());

    control.Enabled(false);
    EXPECT_EQ(control.Accessibility().State, States::Unavailable);
}

TEST(Accessibility, AButtonIsAPushButtonWhoseDefaultActionClicksUnlessDisabled) {
    Button button;
    int clicks = 0;
    button.Click.Add([&clicks](Control&, const EventArgs&) { ++clicks; });
    const AccessibleInfo info = button.Accessibility();
    EXPECT_EQ(info.Role, AccessibleRole::PushButton);
    EXPECT_EQ(info.DefaultAction, "Press");
    EXPECT_EQ(info.Bounds, (Rectangle{0, 0, 75, 23}));

    EXPECT_TRUE(button.DoDefaultAction());
    EXPECT_EQ(clicks, 1);
    button.Enabled(false);
    EXPECT_FALSE(button.DoDefaultAction());
    EXPECT_EQ(clicks, 1);
    // Still described as what it does when enabled.
    EXPECT_EQ(button.Accessibility().DefaultAction, "Press");
}

TEST(Accessibility, TheNameAndTheDescriptionAreTheHostsAndAnEmptyNameIsNone) {
    Button button;
    button.AccessibleName("Connect");
    button.AccessibleDescription("Opens the link to the node");
    EXPECT_EQ(button.AccessibleName(), "Connect");
    EXPECT_EQ(button.Accessibility().Name, "Connect");
    EXPECT_EQ(button.Accessibility().Description, "Opens the link to the node");
    button.AccessibleName("");
    EXPECT_EQ(button.AccessibleName(), "");
}

// A button of the layer on the headless form, the pointer away, nothing
// told yet.
struct AccessibleOnAForm : ::testing::Test {
    HeadlessForm form;
    RecordingButton button;  // 40 x 40, clipped to its circle
    RecordingButton other;

    void SetUp() override {
        form.Add(button, {10, 10});
        form.Add(other, {60, 10});
        form.ClearAccessibleNotifications();
    }
    States State() const { return button.Accessibility().State; }
    Told TakeTold() {
        Told told = form.AccessibleNotifications();
        form.ClearAccessibleNotifications();
        return told;
    }
    AccessibleNotification Of(AccessibleEvents what) const { return {&button, what}; }
};

TEST_F(AccessibleOnAForm, TheStatesFollowThePointerTheKeysTheFocusAndTheEnabling) {
    form.MovePointer({30, 30});
    EXPECT_EQ(State(), States::Focusable | States::HotTracked);
    EXPECT_EQ(TakeTold(), (Told{Of(AccessibleEvents::StateChange)}));

    form.PressPointer({30, 30});
    EXPECT_EQ(State(), States::Focusable | States::HotTracked | States::Focused | States::Pressed);
    EXPECT_EQ(TakeTold(), (Told{Of(AccessibleEvents::Focus), Of(AccessibleEvents::StateChange)}));
    form.ReleasePointer({30, 30});
    EXPECT_EQ(State(), States::Focusable | States::HotTracked | States::Focused);
    EXPECT_EQ(TakeTold(), (Told{Of(AccessibleEvents::StateChange)}));

    // The right button presses nothing.
    form.PressPointer({30, 30}, MouseButtons::Right);
    form.ReleasePointer({30, 30}, MouseButtons::Right);
    EXPECT_TRUE(TakeTold().empty());

    form.MovePointer({5, 70});
    EXPECT_EQ(State(), States::Focusable | States::Focused);
    form.PressKey(Keys::Space);
    EXPECT_TRUE(button.Accessibility().Has(States::Pressed));
    form.ReleaseKey(Keys::Space);
    EXPECT_FALSE(button.Accessibility().Has(States::Pressed));
    EXPECT_EQ(TakeTold(),
              (Told{Of(AccessibleEvents::StateChange), Of(AccessibleEvents::StateChange),
                    Of(AccessibleEvents::StateChange)}));

    // Disabled under the pointer: unavailable, not focusable, no longer hot;
    // the focus goes on to the other button, which is told.
    form.MovePointer({30, 30});
    TakeTold();
    form.Enable(button, false);
    EXPECT_EQ(State(), States::Unavailable);
    EXPECT_EQ(TakeTold(),
              (Told{Of(AccessibleEvents::StateChange), {&other, AccessibleEvents::Focus}}));
    form.Enable(button, true);
    EXPECT_EQ(State(), States::Focusable);
    EXPECT_EQ(TakeTold(), (Told{Of(AccessibleEvents::StateChange)}));
}

TEST_F(AccessibleOnAForm, AChangedNameIsToldAndTheSameNameIsNot) {
    button.AccessibleName("Connect");
    button.AccessibleName("Connect");
    button.AccessibleDescription("a description is not a name");
    button.AccessibleName("");
    EXPECT_EQ(TakeTold(),
              (Told{Of(AccessibleEvents::NameChange), Of(AccessibleEvents::NameChange)}));
}

TEST_F(AccessibleOnAForm, AControlOffTheFormTellsNothing) {
    form.Remove(button);
    button.AccessibleName("Connect");
    button.Enabled(false);
    EXPECT_TRUE(TakeTold().empty());
    // Put back, it starts from what it is now.
    form.Add(button, {10, 10});
    button.Enabled(false);
    button.AccessibleName("Connect");
    EXPECT_TRUE(TakeTold().empty());
    button.Enabled(true);
    EXPECT_EQ(TakeTold(), (Told{Of(AccessibleEvents::StateChange)}));
}

}  // namespace
}  // namespace Quillon::Platform
