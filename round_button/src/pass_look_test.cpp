// A painting pass in the look its window asks for, the properties kept.
#include "pass_look.h"

#include <gtest/gtest.h>

#include "Quillon/Platform/testing/recording_graphics.h"

namespace Quillon {
namespace {

using Platform::Color;
using Platform::KnownColor;
using Platform::Testing::CountingHost;

struct PassLookTest : ::testing::Test {
    HostedKey key;
    CountingHost host;
    const Color green = Color::FromArgb(0xFF00AA00u);

    void SetUp() override {
        key.InsideColor(green);
        key.OutsideColor(green);
        key.EnterIconColor(green);
        key.XIconWidth(8.0f);
        key.DrawFocuse(true);
        Platform::ControlDispatch::Attach(key, host);
    }
    void TearDown() override { Platform::ControlDispatch::Detach(key); }
};

// A high-contrast scheme: every colour is the system's for the pass, even
// those the host set; the strokes scale, the ring goes; after the pass the
// properties are as the host left them, and no repaint was asked for (one
// would loop, as the pass is that repaint).
TEST_F(PassLookTest, SystemColoursScaledStrokesAndNoRingForThePassOnly) {
    {
        const PassLook look(key, {true, 1.5f, false});
        EXPECT_EQ(key.InsideColor(), Color::FromKnownColor(KnownColor::ButtonFace));
        EXPECT_EQ(key.OutsideColor(), Color::FromKnownColor(KnownColor::ControlDarkDark));
        EXPECT_EQ(key.EnterIconColor(), Color::FromKnownColor(KnownColor::ButtonHighlight));
        EXPECT_FLOAT_EQ(key.XIconWidth(), 12.0f);
        EXPECT_FALSE(key.DrawFocuse());
    }
    EXPECT_EQ(key.InsideColor(), green);
    EXPECT_EQ(key.OutsideColor(), green);
    EXPECT_EQ(key.EnterIconColor(), green);
    EXPECT_FLOAT_EQ(key.XIconWidth(), 8.0f);
    EXPECT_TRUE(key.DrawFocuse());
    EXPECT_EQ(host.invalidations, 0);
}

// The standard look changes nothing: the properties paint as they are.
TEST_F(PassLookTest, TheStandardLookLeavesThePropertiesAsTheyAre) {
    const PassLook look(key, {});
    EXPECT_EQ(key.InsideColor(), green);
    EXPECT_FLOAT_EQ(key.XIconWidth(), 8.0f);
    EXPECT_TRUE(key.DrawFocuse());
}

}  // namespace
}  // namespace Quillon
