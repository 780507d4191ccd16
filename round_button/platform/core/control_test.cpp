/*
 * Checks Button, and the Control behaviour under it, without any native window. The fixture
 * attaches a ProbeButton to a CountingHost and plays the host's part itself, sending mouse, key
 * and focus input through ControlDispatch. Results are read back from event subscribers, from the
 * probe's own records and from the host's counters. A few tests use a button with no host, which
 * must work as well.
 */
#include "Quillon/Platform/control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Quillon/Platform/button.h"
#include "Quillon/Platform/control_host.h"
#include "Quillon/Platform/testing/recording_graphics.h"

namespace Quillon::Platform {
namespace {

using Testing::CountingHost;

// A button that records which notifications reached it.
class ProbeButton : public Button {
  public:
    std::vector<std::string> log;
    int resizes = 0;
    std::vector<bool> disposals;

    using Control::Dispose;
    using Control::SetStyle;

  protected:
    void OnResize(const EventArgs& e) override {
        ++resizes;
        Button::OnResize(e);
    }
    // Records the flag of every disposal that reaches this class. Once destruction has come down
    // to a base class, a virtual call no longer lands here, so the disposal run by that destructor
    // is not recorded.
    void Dispose(bool disposing) override {
        disposals.push_back(disposing);
        Button::Dispose(disposing);
    }
};

// Gives each test a fresh button on a host, with a click counter that starts at 0. The host is
// declared after the button and so is destroyed before it; detaching in TearDown keeps the button
// from pointing at a host that is gone.
struct ButtonFixture : ::testing::Test {
    ProbeButton button;
    CountingHost host;
    int clicks = 0;

    void SetUp() override {
        ControlDispatch::Attach(button, host);
        button.Click.Add([this](Control&, const EventArgs&) { ++clicks; });
    }
    void TearDown() override { ControlDispatch::Detach(button); }

    void Down(MouseButtons b, Point p) {
        ControlDispatch::MouseDown(button, MouseEventArgs(b, 1, p.X, p.Y));
    }
    void Up(MouseButtons b, Point p) {
        ControlDispatch::MouseUp(button, MouseEventArgs(b, 1, p.X, p.Y));
    }
};

TEST(Control, ButtonStartsAsAnOpaque75By23Button) {
    Button button;
    EXPECT_EQ(button.Size(), (Size{75, 23}));
    EXPECT_EQ(button.ClientRectangle(), (Rectangle{0, 0, 75, 23}));
    EXPECT_TRUE(button.GetStyle(ControlStyles::Opaque));
    EXPECT_TRUE(button.Enabled());
    EXPECT_FALSE(button.Focused());
    EXPECT_EQ(button.Region(), nullptr);
    EXPECT_EQ(button.BackColor(), Color::FromKnownColor(KnownColor::Control));
    button.Invalidate();  // without a host: nothing happens
}

// Three of the four calls change the size: 50x50, then 60x50 by the width, then 60x0 because a
// height of -5 becomes 0. Setting 50x50 again is no change, so the override, the Resize event and
// the host each count 3.
TEST_F(ButtonFixture, SizeChangesRunOnResizeOnceAndClampNegativeExtents) {
    int raised = 0;
    button.Resize.Add([&](Control&, const EventArgs&) { ++raised; });
    button.Size({50, 50});
    button.Size({50, 50});
    button.Width(60);
    button.Height(-5);
    EXPECT_EQ(button.Size(), (Size{60, 0}));
    EXPECT_EQ(button.resizes, 3);
    EXPECT_EQ(raised, 3);
    EXPECT_EQ(host.boundsChanges, 3);
}

// The host has its say before the new region is stored. When it throws, the exception reaches the
// caller and the button still has the 10x10 ellipse.
TEST_F(ButtonFixture, RegionRefusedByTheHostKeepsThePreviousOne) {
    GraphicsPath path;
    path.AddEllipse({0, 0, 10, 10});
    button.Region(Region(path));
    ASSERT_NE(button.Region(), nullptr);
    host.failRegion = true;
    GraphicsPath other;
    other.AddEllipse({0, 0, 40, 20});
    EXPECT_THROW(button.Region(Region(other)), std::runtime_error);
    EXPECT_EQ(*button.Region(), Region(path));
}

TEST_F(ButtonFixture, InvalidateGoesToTheHost) {
    button.Invalidate();
    button.Invalidate();
    EXPECT_EQ(host.invalidations, 2);
}

TEST_F(ButtonFixture, SetStyleTogglesOneFlag) {
    button.SetStyle(ControlStyles::Opaque, false);
    EXPECT_FALSE(button.GetStyle(ControlStyles::Opaque));
    button.SetStyle(ControlStyles::Opaque, true);
    EXPECT_TRUE(button.GetStyle(ControlStyles::Opaque));
}

// A click takes a left press and a left release inside the 75x23 client rectangle. The right and
// bottom edges are exclusive: a release at (74, 22) hits the last pixel and clicks, one at x = 75
// or x = -1 does not.
TEST_F(ButtonFixture, MouseClickNeedsALeftPressAndAReleaseOverTheButton) {
    struct Case {
        MouseButtons button;
        Point release;
        int clicks;
    };
    const Case cases[] = {
        {MouseButtons::Left, {10, 10}, 1},  {MouseButtons::Left, {74, 22}, 1},
        {MouseButtons::Left, {75, 10}, 0},  {MouseButtons::Left, {-1, 10}, 0},
        {MouseButtons::Right, {10, 10}, 0}, {MouseButtons::Middle, {10, 10}, 0},
    };
    for (const Case& c : cases) {
        // Reset for each case, so that a click from one row cannot count in the next.
        clicks = 0;
        Down(c.button, {10, 10});
        Up(c.button, c.release);
        EXPECT_EQ(clicks, c.clicks) << c.release.X;
    }
    clicks = 0;
    Up(MouseButtons::Left, {10, 10});  // a release without a press
    EXPECT_EQ(clicks, 0);
}

// The point (1, 1) is inside the client rectangle but outside the ellipse that fills it, so this
// fails if the release is judged by the rectangle alone. The second press and release shows that
// the missed one leaves nothing behind that blocks a click.
TEST_F(ButtonFixture, ReleaseOutsideTheRegionDoesNotClick) {
    GraphicsPath path;
    path.AddEllipse({0, 0, 75, 23});
    button.Region(Region(path));
    Down(MouseButtons::Left, {37, 11});
    Up(MouseButtons::Left, {1, 1});
    EXPECT_EQ(clicks, 0);
    Down(MouseButtons::Left, {37, 11});
    Up(MouseButtons::Left, {37, 11});
    EXPECT_EQ(clicks, 1);
}

// Enter clicks as it goes down, while Space waits for its release and needs a Space press before
// it. Shift held with Space makes no difference, since modifiers are not part of the key compared.
TEST_F(ButtonFixture, EnterClicksOnKeyDownSpaceOnKeyUp) {
    ControlDispatch::KeyDown(button, Keys::Enter);
    EXPECT_EQ(clicks, 1);
    ControlDispatch::KeyDown(button, Keys::Space | Keys::Shift);
    EXPECT_EQ(clicks, 1);
    ControlDispatch::KeyUp(button, Keys::Space);
    EXPECT_EQ(clicks, 2);
    ControlDispatch::KeyUp(button, Keys::Space);  // no Space went down since
    ControlDispatch::KeyDown(button, Keys::A);
    ControlDispatch::KeyUp(button, Keys::A);
    EXPECT_EQ(clicks, 2);
}

// Subscribers of MouseUp and KeyDown hear of the input before the click it causes. "MouseUp 5"
// also shows that the event carries the position of the release, not that of the press at x = 3.
TEST_F(ButtonFixture, EventsReachSubscribersBeforeTheClick) {
    std::vector<std::string> order;
    button.Click.Add([&](Control&, const EventArgs&) { order.push_back("Click"); });
    button.MouseDown.Add([&](Control&, const MouseEventArgs&) { order.push_back("MouseDown"); });
    button.MouseUp.Add([&](Control&, const MouseEventArgs& e) {
        order.push_back("MouseUp " + std::to_string(e.X()));
    });
    button.KeyDown.Add([&](Control&, const KeyEventArgs&) { order.push_back("KeyDown"); });
    button.KeyUp.Add([&](Control&, const KeyEventArgs&) { order.push_back("KeyUp"); });
    button.MouseEnter.Add([&](Control&, const EventArgs&) { order.push_back("MouseEnter"); });
    Down(MouseButtons::Left, {3, 4});
    Up(MouseButtons::Left, {5, 4});
    ControlDispatch::KeyDown(button, Keys::Enter);
    ControlDispatch::KeyUp(button, Keys::Enter);
    ControlDispatch::MouseEnter(button);
    EXPECT_EQ(order, (std::vector<std::string>{"MouseDown", "MouseUp 5", "Click", "KeyDown",
                                               "Click", "KeyUp", "MouseEnter"}));
}

// Being disabled blocks the mouse, the keyboard and PerformClick alike. Enabling the button again
// brings no late click from the input it ignored, so the count is exactly 1.
TEST_F(ButtonFixture, DisabledButtonDoesNotClick) {
    button.Enabled(false);
    Down(MouseButtons::Left, {3, 4});
    Up(MouseButtons::Left, {3, 4});
    ControlDispatch::KeyDown(button, Keys::Enter);
    button.PerformClick();
    EXPECT_EQ(clicks, 0);
    button.Enabled(true);
    button.PerformClick();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonFixture, FocusAndEnablingRepaint) {
    int got = 0;
    button.GotFocus.Add([&](Control&, const EventArgs&) { ++got; });
    ControlDispatch::SetFocused(button, true);
    ControlDispatch::SetFocused(button, true);
    EXPECT_TRUE(button.Focused());
    EXPECT_EQ(got, 1);
    button.Enabled(false);
    // One repaint request for gaining the focus and one for being disabled; the repeated
    // SetFocused adds none.
    EXPECT_EQ(host.invalidations, 2);
}

TEST(Control, DisposeRunsTheDisposalWithTrueOnceAndDestructionWithFalse) {
    int disposedEvents = 0;
    std::vector<bool> flags;
    {
        ProbeButton button;
        button.Disposed.Add([&](Control&, const EventArgs&) { ++disposedEvents; });
        button.Dispose();
        button.Dispose();
        EXPECT_TRUE(button.IsDisposed());
        // Copied while the button lives, because the record goes with it at the end of the block.
        flags = button.disposals;
    }
    // A single entry for two calls: the second Dispose does nothing.
    EXPECT_EQ(flags, std::vector<bool>{true});
    EXPECT_EQ(disposedEvents, 1);

    // Destroyed without Dispose(): only the base disposal runs, with false, so
    // no Disposed event.
    {
        ProbeButton button;
        button.Disposed.Add([&](Control&, const EventArgs&) { ++disposedEvents; });
    }
    EXPECT_EQ(disposedEvents, 1);
}

// Add returns a token that stands for that one subscription, so removing it leaves the other
// subscriber in place.
TEST(Event, RemovedSubscribersAreNotCalled) {
    Button button;
    int a = 0;
    int b = 0;
    const int token = button.Click.Add([&](Control&, const EventArgs&) { ++a; });
    button.Click.Add([&](Control&, const EventArgs&) { ++b; });
    button.Click.Remove(token);
    button.PerformClick();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

}  // namespace
}  // namespace Quillon::Platform
