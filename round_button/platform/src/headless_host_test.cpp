/*
 * Drives a headless form through two round 40 by 40 buttons and checks what reaches them. Each
 * test makes paint, pointer, key or focus calls on the form, then compares the buttons' logs and
 * paint counts, or the image the form keeps for each control, with the expected result.
 * PaintPending does the painting and returns how many controls it painted, so tests call it before
 * they read an image. The last test covers controls that are destroyed or disposed while the form
 * still knows them.
 */
#include "Quillon/Platform/headless_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Quillon/Platform/button.h"
#include "Quillon/Platform/graphics.h"

namespace Quillon::Platform {
namespace {

constexpr std::uint32_t kBlue = 0xFF0000FFu;

// A button clipped to a circle that fills a square in its middle and logs the
// input it gets.
class DiscButton : public Button {
  public:
    std::vector<std::string> log;
    int paints = 0;

    DiscButton() {
        Size({40, 40});
        // Without this style the form fills the background before OnPaint runs. A plain Button
        // keeps the style and gets no fill.
        SetStyle(ControlStyles::Opaque, false);
        GraphicsPath path;
        path.AddEllipse({0, 0, 40, 40});
        // Inside the class, Region names the setter, so the type needs its namespace in front.
        Region(Platform::Region(path));
    }

  protected:
    void OnPaint(const PaintEventArgs& e) override {
        ++paints;
        // The square covers 10 to 29 on both axes: pixel 20,20 is blue, while 20,3 is in the
        // circle but shows background.
        e.Graphics().FillRectangle(SolidBrush(Color::FromArgb(kBlue)), {10, 10, 20, 20});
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
        log.push_back("down " + std::to_string(e.X()) + "," + std::to_string(e.Y()));
        Button::OnMouseDown(e);
    }
    void OnMouseUp(const MouseEventArgs& e) override {
        log.push_back("up " + std::to_string(e.X()) + "," + std::to_string(e.Y()));
        Button::OnMouseUp(e);
    }
    void OnKeyDown(const KeyEventArgs& e) override {
        log.push_back("keydown " + std::to_string(static_cast<int>(e.KeyCode())));
        Button::OnKeyDown(e);
    }
};

struct FormFixture : ::testing::Test {
    HeadlessForm form;
    // Declared after the form, so both buttons are destroyed first, while the form is still there
    // to forget them.
    DiscButton left;
    DiscButton right;

    void SetUp() override {
        form.Add(left, {0, 0});
        // Right covers x 100 to 139, so form point 120,20 is its centre, as 20,20 is the centre of
        // left.
        form.Add(right, {100, 0});
    }
};

TEST_F(FormFixture, RequestsBeforeAPaintCoalesce) {
    EXPECT_EQ(form.PaintPending(), 2);  // new controls need a paint
    EXPECT_EQ(form.PaintPending(), 0);
    left.Invalidate();
    left.Invalidate();
    left.Invalidate();
    EXPECT_TRUE(form.IsPending(left));
    EXPECT_FALSE(form.IsPending(right));
    EXPECT_EQ(form.PaintPending(), 1);
    // One paint came from the first pass and one from the three requests together.
    EXPECT_EQ(left.paints, 2);
    EXPECT_EQ(right.paints, 1);
}

TEST_F(FormFixture, PaintFillsTheBackgroundAndClearsOutsideTheRegion) {
    SystemColorScheme::Set(KnownColor::Control, 0xFF102030u);
    form.PaintPending();
    // Reset before the assertions, so that a failing one cannot leave the changed scheme to later
    // tests. The image keeps the colour it was painted with.
    SystemColorScheme::Reset();
    const ArgbImage& image = form.Image(left);
    ASSERT_EQ(image.Width, 40);
    ASSERT_EQ(image.Height, 40);
    EXPECT_EQ(image.Pixel(20, 20), kBlue);
    EXPECT_EQ(image.Pixel(20, 3), 0xFF102030u);  // inside the circle, background
    EXPECT_EQ(image.Pixel(0, 0), 0u);            // outside the region
    EXPECT_EQ(image.Pixel(39, 39), 0u);
}

TEST_F(FormFixture, OpaqueControlGetsNoBackground) {
    Button plain;
    plain.Size({10, 10});
    form.Add(plain, {200, 0});
    form.PaintPending();
    EXPECT_EQ(form.Image(plain).Pixel(5, 5), 0u);
}

TEST_F(FormFixture, ResizeRepaintsAtTheNewSize) {
    form.PaintPending();
    left.Size({30, 20});
    EXPECT_EQ(form.PaintPending(), 1);
    EXPECT_EQ(form.Image(left).Width, 30);
    EXPECT_EQ(form.Image(left).Height, 20);
}

TEST_F(FormFixture, PointerReachesAControlOnlyInsideItsRegion) {
    form.MovePointer({1, 1});  // corner of left, outside its circle
    form.PressPointer({1, 1});
    form.ReleasePointer({1, 1});
    EXPECT_TRUE(left.log.empty());
    form.MovePointer({20, 20});
    form.MovePointer({21, 20});
    form.MovePointer({120, 20});
    form.LeavePointer();
    EXPECT_EQ(left.log, (std::vector<std::string>{"enter", "leave"}));
    EXPECT_EQ(right.log, (std::vector<std::string>{"enter", "leave"}));
}

TEST_F(FormFixture, ReleaseGoesToTheControlThatTookThePress) {
    form.PressPointer({20, 20});
    form.ReleasePointer({120, 20});
    // A press with no move before it still logs an enter first. Left holds the pointer until the
    // release, so its leave follows the up, and only then does right get its enter.
    EXPECT_EQ(left.log, (std::vector<std::string>{"enter", "down 20,20", "up 120,20", "leave"}));
    EXPECT_EQ(right.log, (std::vector<std::string>{"enter"}));
}

TEST_F(FormFixture, PressFocusesAndKeysGoToTheFocusedControl) {
    form.PressPointer({120, 20});
    form.ReleasePointer({120, 20});
    EXPECT_TRUE(right.Focused());
    form.PressKey(Keys::Space);
    form.Focus(left);
    EXPECT_FALSE(right.Focused());
    form.PressKey(Keys::Enter | Keys::Control);
    // KeyCode drops the modifier: Enter with Control logs as plain 13.
    EXPECT_EQ(left.log, (std::vector<std::string>{"keydown 13"}));
    EXPECT_EQ(right.log.back(), "keydown 32");
}

TEST_F(FormFixture, DisabledControlGetsNoInputAndLosesTheFocus) {
    form.Focus(left);
    form.Enable(left, false);
    EXPECT_FALSE(left.Focused());
    // The focus goes to no control; it does not move on to right.
    EXPECT_EQ(form.FocusedControl(), nullptr);
    form.PressPointer({20, 20});
    form.PressKey(Keys::Enter);
    EXPECT_TRUE(left.log.empty());
    EXPECT_TRUE(form.IsPending(left));
}

TEST(HeadlessForm, ForgetsControlsThatGoAway) {
    HeadlessForm form;
    {
        DiscButton temporary;
        form.Add(temporary);
        form.Focus(temporary);
        // Leaves the button both focused and pressed when it is destroyed, so the release below
        // must find neither.
        form.PressPointer({20, 20});
    }
    EXPECT_EQ(form.FocusedControl(), nullptr);
    form.ReleasePointer({20, 20});
    EXPECT_EQ(form.PaintPending(), 0);

    DiscButton disposed;
    form.Add(disposed);
    disposed.Dispose();
    EXPECT_EQ(form.PaintPending(), 0);
    EXPECT_THROW(form.Image(disposed), std::invalid_argument);
}

}  // namespace
}  // namespace Quillon::Platform
