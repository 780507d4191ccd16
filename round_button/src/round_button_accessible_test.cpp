// What a screen reader is told of the round button: a push button named by
// its icon unless the host names it, pressed while it looks pressed, pressed
// for it by the default action, and the changes told on the headless form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OrbKey/round_button.h"
#include "Quillon/Platform/accessibility.h"
#include "Quillon/Platform/headless_host.h"
#include "orbkey_probe.h"

namespace Quillon {
namespace {

using Platform::AccessibleEvents;
using Platform::AccessibleNotification;
using Platform::AccessibleRole;
using Platform::Keys;
using States = Platform::AccessibleStates;
using Told = std::vector<AccessibleNotification>;
using Testing::ProbeKey;

TEST(OrbKeyAccessible, ANewKeyIsAPushButtonNamedNextThatPresses) {
    const OrbKey key;
    const Platform::AccessibleInfo info = key.Accessibility();
    EXPECT_EQ(info.Role, AccessibleRole::PushButton);
    EXPECT_EQ(info.Name, "Next");
    EXPECT_EQ(info.Description, "");
    EXPECT_EQ(info.DefaultAction, "Press");
    EXPECT_EQ(info.State, States::Focusable);
    EXPECT_EQ(info.Bounds, (Platform::Rectangle{0, 0, 50, 50}));
}

TEST(OrbKeyAccessible, TheDefaultNameSaysWhatTheIconShows) {
    const struct {
        std::int32_t icon;
        const char* name;
    } kNames[] = {{0, "Next"},     {1, "Back"},        {2, "Close"}, {3, "Save"},
                  {4, "Document"}, {5, "Information"}, {6, ""},      {-1, ""}};
    OrbKey key;
    for (const auto& [icon, name] : kNames) {
        key.IconNumber(icon);
        EXPECT_EQ(key.AccessibleName(), name) << "icon " << icon;
    }
}

TEST(OrbKeyAccessible, TheHostsNameWinsOverTheIconUntilItIsEmptied) {
    OrbKey key;
    key.IconNumber(3);
    key.AccessibleName("Save the node");
    key.AccessibleDescription("Writes netload.cfg");
    key.IconNumber(2);
    EXPECT_EQ(key.AccessibleName(), "Save the node");
    EXPECT_EQ(key.Accessibility().Description, "Writes netload.cfg");
    key.AccessibleName("");
    EXPECT_EQ(key.AccessibleName(), "Close");
}

TEST(OrbKeyAccessible, TheDefaultActionClicksAsSpaceDoesAndNothingWhenDisabled) {
    OrbKey key;
    int clicks = 0;
    key.Click.Add([&clicks](Platform::Control&, const Platform::EventArgs&) { ++clicks; });
    EXPECT_TRUE(key.DoDefaultAction());
    EXPECT_EQ(clicks, 1);
    key.Enabled(false);
    EXPECT_FALSE(key.DoDefaultAction());
    EXPECT_EQ(clicks, 1);
}

// A key at (10, 10) of the headless form, the pointer away, nothing told.
struct KeyOnAForm : ::testing::Test {
    Platform::HeadlessForm form;
    ProbeKey key;

    void SetUp() override {
        form.Add(key, {10, 10});
        form.ClearAccessibleNotifications();
    }
    States State() const { return key.Accessibility().State; }
    Told TakeTold() {
        Told told = form.AccessibleNotifications();
        form.ClearAccessibleNotifications();
        return told;
    }
    AccessibleNotification Of(AccessibleEvents what) const { return {&key, what}; }
};

TEST_F(KeyOnAForm, ThePressedStateFollowsThePressedLook) {
    form.MovePointer({35, 35});
    EXPECT_EQ(State(), States::Focusable | States::HotTracked);
    EXPECT_EQ(TakeTold(), (Told{Of(AccessibleEvents::StateChange)}));
    form.PressPointer({35, 35});
    EXPECT_EQ(State(), States::Focusable | States::HotTracked | States::Focused | States::Pressed);
    EXPECT_EQ(TakeTold(), (Told{Of(AccessibleEvents::Focus), Of(AccessibleEvents::StateChange)}));
    form.ReleasePointer({35, 35});
    EXPECT_EQ(State(), States::Focusable | States::HotTracked | States::Focused);
    EXPECT_EQ(TakeTold(), (Told{Of(AccessibleEvents::StateChange)}));

    // Enter and Space held look pressed; any key's release ends it.
    for (const Keys held : {Keys::Enter, Keys::Space}) {
        form.PressKey(held);
        EXPECT_TRUE(key.Accessibility().Has(States::Pressed)) << static_cast<int>(held);
        form.ReleaseKey(Keys::A);
        EXPECT_FALSE(key.Accessibility().Has(States::Pressed)) << static_cast<int>(held);
    }
    // A letter changes nothing.
    TakeTold();
    form.PressKey(Keys::A);
    EXPECT_TRUE(TakeTold().empty());
}

TEST_F(KeyOnAForm, ADisabledKeyIsUnavailableAndNotPressedWhateverItsStates) {
    form.PressPointer({35, 35});
    TakeTold();
    form.Enable(key, false);
    // The pressed state stays stored, as the look's, and is not shown.
    EXPECT_EQ(key.MouseState, 2);
    EXPECT_EQ(State(), States::Unavailable);
    EXPECT_EQ(TakeTold(), (Told{Of(AccessibleEvents::StateChange)}));
    form.Enable(key, true);
    EXPECT_EQ(State(), States::Focusable | States::Pressed);
}

TEST_F(KeyOnAForm, ANameChangeIsToldWhenTheNameHeardChanges) {
    key.IconNumber(3);                 // Next -> Save
    key.IconNumber(3);                 // the same
    key.AccessibleName("Save");        // the same name, now the host's
    key.IconNumber(4);                 // the host's name stays
    key.AccessibleName("Write node");  // another
    key.AccessibleName("");            // back to the icon's: Document
    key.IconNumber(9);                 // no name
    EXPECT_EQ(TakeTold(),
              (Told{Of(AccessibleEvents::NameChange), Of(AccessibleEvents::NameChange),
                    Of(AccessibleEvents::NameChange), Of(AccessibleEvents::NameChange)}));
    EXPECT_EQ(key.AccessibleName(), "");
}

}  // namespace
}  // namespace Quillon
