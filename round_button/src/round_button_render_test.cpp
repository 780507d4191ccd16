// Pixels of controls painted by the headless host with the drawing backend.
#include <gtest/gtest.h>

#include "Quillon/Platform/headless_host.h"
#include "orbkey_probe.h"

namespace Quillon {
namespace {

using Platform::KnownColor;
using Platform::SystemColorScheme;
using Testing::ProbeKey;

int Red(std::uint32_t argb) { return static_cast<int>((argb >> 16) & 0xFF); }

struct RenderFixture : ::testing::Test {
    Platform::HeadlessForm form;
    ProbeKey key;

    // The standard desktop scheme, whatever the system's colours are, so that
    // every colour of the looks is told apart.
    void SetUp() override {
        const std::pair<KnownColor, std::uint32_t> standard[] = {
            {KnownColor::ActiveCaption, 0xFF99B4D1u},
            {KnownColor::ButtonFace, 0xFFF0F0F0u},
            {KnownColor::ButtonHighlight, 0xFFFFFFFFu},
            {KnownColor::Control, 0xFFF0F0F0u},
            {KnownColor::ControlDarkDark, 0xFF696969u},
            {KnownColor::GradientActiveCaption, 0xFFB9D1EAu},
            {KnownColor::GradientInactiveCaption, 0xFFD7E4F2u},
        };
        for (const auto& [name, argb] : standard) SystemColorScheme::Set(name, argb);
        form.Add(key);
    }
    void TearDown() override { SystemColorScheme::Reset(); }

    const Platform::ArgbImage& Paint() {
        form.DoEvents();
        return form.Image(key);
    }
};

// Probe points of a 50 x 50 control: ring between the outline and the disc,
// disc away from the icon, inside the arrow, outside the region.
constexpr int kRingX = 4, kRingY = 25;
constexpr int kDiscX = 10, kDiscY = 25;
constexpr int kArrowX = 25, kArrowY = 24;

TEST_F(RenderFixture, DefaultLook) {
    const auto& image = Paint();
    ASSERT_EQ(image.Width, 50);
    EXPECT_EQ(image.Pixel(kRingX, kRingY), 0xFF696969u);
    EXPECT_EQ(image.Pixel(kDiscX, kDiscY), 0xFFF0F0F0u);
    EXPECT_EQ(image.Pixel(kArrowX, kArrowY), 0xFF696969u);
    EXPECT_EQ(image.Pixel(0, 0), 0u);
    EXPECT_EQ(image.Pixel(2, 25), 0u);
    EXPECT_EQ(image.Pixel(49, 49), 0u);
    // Inside the region every pixel is opaque: background first, then the pass.
    EXPECT_EQ(image.Pixel(3, 25) >> 24, 0xFFu);
}

TEST_F(RenderFixture, TheBasePaintingDoesNotRun) {
    // The pass draws everything itself: paint subscribers are never called.
    int paints = 0;
    Platform::Control& control = key;  // the probe's Paint hides the event
    control.Paint.Add([&](Platform::Control&, const Platform::PaintEventArgs&) { ++paints; });
    form.Focus(key);
    key.DrawFocuse(true);
    EXPECT_EQ(Paint().Pixel(kRingX, kRingY), 0xFF99B4D1u);
    EXPECT_EQ(paints, 0);
}

TEST_F(RenderFixture, PointerOverChangesTheDiscOnly) {
    form.MovePointer({25, 25});
    const auto& image = Paint();
    EXPECT_EQ(image.Pixel(kDiscX, kDiscY), 0xFFD7E4F2u);
    EXPECT_EQ(image.Pixel(kArrowX, kArrowY), 0xFF696969u);
    EXPECT_EQ(image.Pixel(kRingX, kRingY), 0xFF696969u);
}

TEST_F(RenderFixture, PressedAndFocusedLooks) {
    form.PressPointer({25, 25});  // presses and focuses
    const auto& image = Paint();
    EXPECT_EQ(image.Pixel(kRingX, kRingY), 0xFF99B4D1u);
    EXPECT_EQ(image.Pixel(kDiscX, kDiscY), 0xFFB9D1EAu);
    EXPECT_EQ(image.Pixel(kArrowX, kArrowY), 0xFFFFFFFFu);
}

TEST_F(RenderFixture, DisabledLookIsTranslucentOverTheBackground) {
    form.Enable(key, false);
    const auto& image = Paint();
    const int ring = Red(image.Pixel(kRingX, kRingY));
    EXPECT_NEAR(ring, 0xF0 - (0xF0 - 0x69) * 79 / 255, 2);
    // The disc lies over the translucent ring, the arrow over the disc.
    const int disc = Red(image.Pixel(kDiscX, kDiscY));
    EXPECT_NEAR(disc, ring + (0xF0 - ring) * 191 / 255, 2);
    EXPECT_NEAR(Red(image.Pixel(kArrowX, kArrowY)), disc - (disc - 0x69) * 79 / 255, 2);
    EXPECT_EQ(image.Pixel(kDiscX, kDiscY) >> 24, 0xFFu);
}

TEST_F(RenderFixture, ShutterOfIcon3) {
    key.IconNumber(3);
    // Inside the shutter (Cover2) left of the window (Cover).
    const int x = 21, y = 20;
    EXPECT_NEAR(Red(Paint().Pixel(x, y)), 0x69 + (0xF0 - 0x69) * 143 / 255, 2);
    form.Focus(key);
    EXPECT_EQ(Paint().Pixel(x, y), 0xFFF0F0F0u);
    // The window takes the disc colour; the body the icon colour.
    EXPECT_EQ(form.Image(key).Pixel(26, 20), 0xFFF0F0F0u);
    EXPECT_EQ(form.Image(key).Pixel(17, 30), 0xFF99B4D1u);
}

TEST_F(RenderFixture, SchemeChangeShowsAtTheNextPaint) {
    Paint();
    SystemColorScheme::Set(KnownColor::ControlDarkDark, 0xFF204080u);
    EXPECT_EQ(form.Image(key).Pixel(kRingX, kRingY), 0xFF696969u);
    key.Invalidate();
    EXPECT_EQ(Paint().Pixel(kRingX, kRingY), 0xFF204080u);
    EXPECT_EQ(form.Image(key).Pixel(kArrowX, kArrowY), 0xFF204080u);
}

TEST_F(RenderFixture, DrawFocuseWaitsForAnotherCauseToPaint) {
    form.Focus(key);
    key.IconNumber(-1);
    const Platform::ArgbImage before = Paint();
    key.DrawFocuse(true);
    EXPECT_FALSE(form.IsPending(key));
    EXPECT_EQ(form.DoEvents(), 0);
    key.Invalidate();
    const Platform::ArgbImage after = Paint();
    // The dashed ring lies on the ellipse in (7, 7, 36, 36).
    int changed = 0;
    for (int x = 0; x < 50; ++x) changed += before.Pixel(x, 25) != after.Pixel(x, 25);
    for (int y = 0; y < 50; ++y) changed += before.Pixel(25, y) != after.Pixel(25, y);
    EXPECT_GT(changed, 0);
    EXPECT_EQ(before.Pixel(kDiscX, kDiscY), after.Pixel(kDiscX, kDiscY));
}

}  // namespace
}  // namespace Quillon
