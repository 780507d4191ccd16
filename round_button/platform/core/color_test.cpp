/*
 * Checks that a system colour follows the scheme, that giving it an alpha freezes it, and that
 * equality compares the kind of colour as well as its value. The tests change one shared colour
 * scheme, which the fixture resets after each of them.
 */
#include "Quillon/Platform/color.h"

#include <gtest/gtest.h>

namespace Quillon::Platform {
namespace {

class ColorTest : public ::testing::Test {
  protected:
    // Without this, a colour set in one test would carry over into the next.
    void TearDown() override { SystemColorScheme::Reset(); }
};

TEST_F(ColorTest, KnownColorIsResolvedAtEveryUse) {
    const Color face = Color::FromKnownColor(KnownColor::ButtonFace);
    SystemColorScheme::Set(KnownColor::ButtonFace, 0x00123456u);
    // System colours are opaque whatever alpha the scheme is given.
    EXPECT_EQ(face.ToArgb(), 0xFF123456u);
    EXPECT_EQ(face.R(), 0x12);
    SystemColorScheme::Reset();
    EXPECT_EQ(face.ToArgb(), SystemColorScheme::Default(KnownColor::ButtonFace));
    EXPECT_TRUE(face.IsKnownColor());
    EXPECT_EQ(face.ToKnownColor(), KnownColor::ButtonFace);
}

TEST_F(ColorTest, FromArgbWithAlphaReplacesTheAlpha) {
    // 79 is 0x4F, which takes the place of the old alpha 0x80 rather than combining with it.
    EXPECT_EQ(Color::FromArgb(79, Color::FromArgb(0x80102030u)).ToArgb(), 0x4F102030u);
    SystemColorScheme::Set(KnownColor::ButtonFace, 0xFFF0F0F0u);
    EXPECT_EQ(Color::FromArgb(143, Color::FromKnownColor(KnownColor::ButtonFace)).ToArgb(),
              0x8FF0F0F0u);
    // The translucent form is a fixed colour taken from the value of the moment.
    const Color fixed = Color::FromArgb(191, Color::FromKnownColor(KnownColor::ButtonFace));
    // The scheme turns black after the colour was made, yet the colour keeps F0F0F0 with alpha
    // 191, or 0xBF.
    SystemColorScheme::Set(KnownColor::ButtonFace, 0xFF000000u);
    EXPECT_EQ(fixed.ToArgb(), 0xBFF0F0F0u);
    EXPECT_FALSE(fixed.IsKnownColor());
}

TEST_F(ColorTest, EqualityTellsReferencesFromFixedValues) {
    EXPECT_EQ(Color::FromKnownColor(KnownColor::Control),
              Color::FromKnownColor(KnownColor::Control));
    EXPECT_NE(Color::FromKnownColor(KnownColor::Control),
              Color::FromKnownColor(KnownColor::ButtonFace));
    // A reference to a system colour differs from a fixed colour even where both would resolve to
    // the same number.
    EXPECT_NE(Color::FromKnownColor(KnownColor::Control), Color::FromArgb(0xFFF0F0F0u));
    EXPECT_EQ(Color(), Color::FromArgb(0));
}

}  // namespace
}  // namespace Quillon::Platform
