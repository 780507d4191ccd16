/*
 * Plugs the headless host into the shared table of host behaviour tests and then checks what is
 * particular to it: paint requests that wait for DoEvents, the images they leave, and what remains
 * of controls that go away. For the table, TheHostInput hands out one input object whose calls go
 * straight to the form's pointer and key methods. The other tests drive forms of their own through
 * the same methods. Nothing is painted before DoEvents or Run, so a test has to call one of them
 * before it reads an image or a paint count.
 */
#include "Quillon/Platform/headless_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Quillon/Platform/control_host.h"
#include "Quillon/Platform/testing/form_behaviour.h"
#include "Quillon/Platform/testing/recording_button.h"

namespace Quillon::Platform {
namespace Testing {

// The behaviour table on the headless host: the input is injected.
class HeadlessInput final : public HostInput {
  public:
    std::string SkipReason() override { return {}; }
    Form& TheForm() override {
        static HeadlessForm form({200, 80}, "behaviour");
        form.Show();
        return form;
    }
    void MoveTo(Form& form, Point point) override {
        // Kept because Press and Release get no place of their own; they act where the last move
        // ended.
        at_ = point;
        Of(form).MovePointer(point);
    }
    void Press(Form& form, MouseButtons button) override { Of(form).PressPointer(at_, button); }
    void Release(Form& form, MouseButtons button) override { Of(form).ReleasePointer(at_, button); }
    void Key(Form& form, Keys keyData) override {
        for (const auto& [keys, down] : KeyStrokes(keyData)) {
            if (down) {
                Of(form).PressKey(keys);
            } else {
                Of(form).ReleaseKey(keys);
            }
        }
    }
    void Settle(Form& form) override {
        // A paint may ask for another one, so this goes on until a round paints nothing. A control
        // that invalidates itself in each paint would keep it here for good.
        while (form.DoEvents() > 0) {
        }
    }

  private:
    static HeadlessForm& Of(Form& form) { return static_cast<HeadlessForm&>(form); }
    Point at_{};
};

HostInput& TheHostInput() {
    static HeadlessInput input;
    return input;
}

}  // namespace Testing

namespace {

using Testing::RecordingButton;

constexpr std::uint32_t kGrey = 0xFF808080u;

// The buttons are declared after the form and so are destroyed before it, which takes them off a
// form that still exists.
struct FormFixture : ::testing::Test {
    HeadlessForm form;
    RecordingButton left;
    RecordingButton right;

    void SetUp() override {
        form.Add(left, {0, 0});
        form.Add(right, {100, 0});
    }
};

TEST_F(FormFixture, RequestsBeforeAPaintCoalesce) {
    EXPECT_EQ(form.DoEvents(), 2);  // new controls need a paint
    EXPECT_EQ(form.DoEvents(), 0);
    left.Invalidate();
    left.Invalidate();
    left.Invalidate();
    EXPECT_TRUE(form.IsPending(left));
    EXPECT_FALSE(form.IsPending(right));
    EXPECT_EQ(form.DoEvents(), 1);
    // One paint for being new and one for the three requests together; right had only the first.
    EXPECT_EQ(left.paints, 2);
    EXPECT_EQ(right.paints, 1);
    EXPECT_EQ(form.PaintCount(left), 2);
}

// Inside the region whole pixels get the control's colour, edge pixels the
// form's; outside it the image is transparent.
TEST_F(FormFixture, PaintFillsTheBackgroundAndClearsOutsideTheRegion) {
    // Without a fill the button leaves its background to be seen.
    left.fill.reset();
    left.BackColor(Color::FromArgb(0xFF102030u));
    form.BackColor(Color::FromArgb(0xFF0000FFu));
    form.DoEvents();
    const ArgbImage& image = form.Image(left);
    ASSERT_EQ(image.Width, 40);
    ASSERT_EQ(image.Height, 40);
    EXPECT_EQ(image.Pixel(20, 20), 0xFF102030u);
    EXPECT_EQ(image.Pixel(20, 0), 0xFF0000FFu);  // the top edge of the circle
    EXPECT_EQ(image.Pixel(0, 0), 0u);            // outside the region
    EXPECT_EQ(image.Pixel(39, 39), 0u);
    EXPECT_EQ(form.Image(right).Pixel(20, 20), kGrey);
}

TEST_F(FormFixture, OpaqueControlGetsNoBackground) {
    Button plain;
    plain.Size({10, 10});
    form.Add(plain, {200, 0});
    form.DoEvents();
    EXPECT_EQ(form.Image(plain).Pixel(5, 5), 0u);
}

// A repaint shows the new paint alone: a control that is not opaque gets its
// background anew, an opaque one a transparent surface.
TEST_F(FormFixture, ARepaintShowsNothingOfTheLastPaint) {
    struct OpaqueButton final : RecordingButton {
        OpaqueButton() { SetStyle(ControlStyles::Opaque, true); }
    } opaque;
    form.Add(opaque, {200, 0});
    form.DoEvents();
    ASSERT_EQ(form.Image(left).Pixel(20, 20), kGrey);
    ASSERT_EQ(form.Image(opaque).Pixel(20, 20), kGrey);
    // Both list elements need the same pointer type, hence the cast of &opaque.
    for (RecordingButton* button : {&left, static_cast<RecordingButton*>(&opaque)}) {
        button->fill.reset();
        button->Invalidate();
    }
    form.DoEvents();
    EXPECT_EQ(form.Image(left).Pixel(20, 20), left.BackColor().ToArgb());
    EXPECT_EQ(form.Image(opaque).Pixel(20, 20), 0u);
}

TEST_F(FormFixture, ImagesFollowTheSizeAndAnEmptyControlHasNone) {
    form.DoEvents();
    left.Size({30, 20});
    EXPECT_EQ(form.DoEvents(), 1);
    EXPECT_EQ(form.Image(left).Width, 30);
    EXPECT_EQ(form.Image(left).Height, 20);
    left.Size({0, 20});
    form.DoEvents();
    EXPECT_TRUE(form.Image(left).Pixels.empty());
}

TEST(HeadlessForm, ForgetsControlsThatGoAway) {
    HeadlessForm form;
    {
        RecordingButton temporary;
        form.Add(temporary);
        form.Focus(temporary);
        // The button is destroyed with the focus and a press still on it; the release below must
        // find nothing to call.
        form.PressPointer({20, 20});
    }
    EXPECT_EQ(form.FocusedControl(), nullptr);
    form.ReleasePointer({20, 20});
    EXPECT_EQ(form.DoEvents(), 0);

    RecordingButton disposed;
    form.Add(disposed);
    disposed.Dispose();
    EXPECT_EQ(form.DoEvents(), 0);
    EXPECT_THROW(form.Image(disposed), std::invalid_argument);
}

// A closed form keeps its controls, without windows, and takes no more.
TEST(HeadlessForm, AClosedFormTakesNoControlsAndRunReturns) {
    HeadlessForm form;
    RecordingButton button;
    form.Add(button);
    form.Run();  // paints what is pending; nothing else can come
    EXPECT_EQ(button.paints, 1);
    // Nothing called Focus: the first control added gets it, and the headless form has the
    // keyboard from the start.
    EXPECT_TRUE(button.Focused());
    form.Close();
    EXPECT_TRUE(form.IsClosed());
    EXPECT_FALSE(button.Focused());
    // Closing does not end the membership, so Invalidate below still has a host to ask, and
    // DoEvents shows that no paint comes of it.
    EXPECT_NE(ControlDispatch::HostOf(button), nullptr);
    RecordingButton late;
    EXPECT_THROW(form.Add(late), std::logic_error);
    button.Invalidate();
    EXPECT_EQ(form.DoEvents(), 0);
}

// The key preview sees every key going down first.
TEST(HeadlessForm, TheKeyPreviewSeesKeysFirst) {
    HeadlessForm form;
    RecordingButton button;
    form.Add(button);
    form.Show();
    std::vector<int> seen;
    form.KeyPreview([&seen](Keys keys) {
        seen.push_back(static_cast<int>(keys));
        // True swallows the key: Escape (27) is in seen but not in the button's log, while Space
        // (32) is in both. The release of Space is not previewed, so seen has two entries for
        // three key calls.
        return keys == Keys::Escape;
    });
    form.PressKey(Keys::Escape);
    form.PressKey(Keys::Space);
    form.ReleaseKey(Keys::Space);
    EXPECT_EQ(seen, (std::vector<int>{27, 32}));
    EXPECT_EQ(button.log,
              (std::vector<std::string>{"gotfocus", "keydown 32", "keyup 32", "click"}));
}

}  // namespace
}  // namespace Quillon::Platform
