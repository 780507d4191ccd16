/*
 * Sends the numeric property messages to a hosted round button through AnswerPropertyMessage and
 * checks the key behind them. Accepted and refused values go through the fixture's Send, which
 * insists that the message was answered and hands back its result; the tests then read the key and
 * the host's repaint count to see what really changed. Messages outside the property range call
 * the function directly and must come back unanswered.
 */
#include <gtest/gtest.h>

#include "OrbKey/round_button_c.h"
#include "Quillon/Platform/testing/recording_graphics.h"
#include "hosted_key.h"

namespace Quillon {
namespace {

using Platform::Color;
using Platform::KnownColor;
using Platform::Testing::CountingHost;

struct MessageFixture : ::testing::Test {
    HostedKey key;
    CountingHost host;

    // The key is built before it gets the counting host, so the repaints its constructor asks for
    // are not counted and a test starts from zero.
    void SetUp() override { Platform::ControlDispatch::Attach(key, host); }
    // Detach while both objects still exist: host is declared after key and so is destroyed first.
    void TearDown() override { Platform::ControlDispatch::Detach(key); }

    std::intptr_t Send(unsigned message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0) {
        // No test expects -99, so an answer that leaves the result unwritten shows up.
        std::intptr_t result = -99;
        EXPECT_TRUE(AnswerPropertyMessage(key, message, wParam, lParam, result)) << message;
        return result;
    }
    template <class T>
    static std::intptr_t Address(T& value) {
        return reinterpret_cast<std::intptr_t>(&value);
    }
};

TEST_F(MessageFixture, EveryPropertyIsSetAndReadAsTheControlHasIt) {
    // wParam is unsigned, so -1 travels as the largest value and must come back signed.
    EXPECT_EQ(Send(ORBKEYM_SETICONNUMBER, static_cast<std::uintptr_t>(-1)), 1);
    EXPECT_EQ(key.IconNumber(), -1);
    EXPECT_EQ(Send(ORBKEYM_GETICONNUMBER), -1);

    const float width = 2.5f;
    EXPECT_EQ(Send(ORBKEYM_SETICONWIDTH, 0, Address(width)), 1);
    float read = 0;
    EXPECT_EQ(Send(ORBKEYM_GETICONWIDTH, 0, Address(read)), 1);
    EXPECT_EQ(read, 2.5f);

    // Taken after the icon number and the width, so the last check's plus 4 counts the two colours
    // and the two states.
    const int repaints = host.invalidations;
    // 7 is stored as true and reads back as 1, not as 7.
    EXPECT_EQ(Send(ORBKEYM_SETFOCUSRING, 7), 1);
    EXPECT_TRUE(key.DrawFocuse());
    EXPECT_EQ(Send(ORBKEYM_GETFOCUSRING), 1);
    EXPECT_EQ(host.invalidations, repaints);  // the focus ring shows at the next paint

    EXPECT_EQ(Send(ORBKEYM_SETCOLOR, ORBKEY_COLOR_ENTERICON, 0x80112233), 1);
    EXPECT_EQ(key.EnterIconColor(), Color::FromArgb(0x80112233u));
    // The result is as wide as a pointer; the cast compares the 32 colour bits alone, whatever the
    // alpha bit did to the sign.
    EXPECT_EQ(static_cast<std::uint32_t>(Send(ORBKEYM_GETCOLOR, ORBKEY_COLOR_ENTERICON)),
              0x80112233u);
    EXPECT_EQ(Send(ORBKEYM_GETSYSCOLOR, ORBKEY_COLOR_ENTERICON), ORBKEY_SYSCOLOR_NONE);

    EXPECT_EQ(
        Send(ORBKEYM_SETSYSCOLOR, ORBKEY_COLOR_OUTSIDE, ORBKEY_SYSCOLOR_GRADIENTACTIVECAPTION), 1);
    EXPECT_EQ(key.OutsideColor(), Color::FromKnownColor(KnownColor::GradientActiveCaption));
    EXPECT_EQ(Send(ORBKEYM_GETSYSCOLOR, ORBKEY_COLOR_OUTSIDE),
              ORBKEY_SYSCOLOR_GRADIENTACTIVECAPTION);
    // A system colour can still be read as plain ARGB, resolved through the current scheme.
    EXPECT_EQ(static_cast<std::uint32_t>(Send(ORBKEYM_GETCOLOR, ORBKEY_COLOR_OUTSIDE)),
              Platform::SystemColorScheme::Get(KnownColor::GradientActiveCaption));
    // The defaults follow the system.
    EXPECT_EQ(Send(ORBKEYM_GETSYSCOLOR, ORBKEY_COLOR_ICON), ORBKEY_SYSCOLOR_CONTROLDARKDARK);
    EXPECT_EQ(Send(ORBKEYM_GETSYSCOLOR, ORBKEY_COLOR_FLOAT),
              ORBKEY_SYSCOLOR_GRADIENTINACTIVECAPTION);

    EXPECT_EQ(Send(ORBKEYM_SETSTATE, ORBKEY_STATE_MOUSE, 2), 1);
    EXPECT_EQ(Send(ORBKEYM_SETSTATE, ORBKEY_STATE_KEY, 1), 1);
    EXPECT_EQ(key.MouseState, 2);
    EXPECT_EQ(Send(ORBKEYM_GETSTATE, ORBKEY_STATE_KEY), 1);
    // Icon number, width, two colours and two states each asked for a repaint.
    EXPECT_EQ(host.invalidations, repaints + 4);
}

TEST_F(MessageFixture, UnknownColoursStatesAndNullPointersChangeNothing) {
    const Color before = key.InsideColor();
    // A refused value is still an answered message: Send expects true, and the refusal is the 0 in
    // the result.
    EXPECT_EQ(Send(ORBKEYM_SETCOLOR, ORBKEY_COLOR_COUNT, 0x12345678), 0);
    EXPECT_EQ(Send(ORBKEYM_SETSYSCOLOR, ORBKEY_COLOR_INSIDE, ORBKEY_SYSCOLOR_NONE), 0);
    EXPECT_EQ(Send(ORBKEYM_SETSYSCOLOR, ORBKEY_COLOR_INSIDE, 7), 0);
    EXPECT_EQ(key.InsideColor(), before);
    EXPECT_EQ(Send(ORBKEYM_GETCOLOR, 99), 0);
    EXPECT_EQ(Send(ORBKEYM_GETSYSCOLOR, 99), ORBKEY_SYSCOLOR_NONE);
    EXPECT_EQ(Send(ORBKEYM_SETSTATE, 2, 1), 0);
    EXPECT_EQ(Send(ORBKEYM_GETSTATE, 2), 0);
    // lParam defaults to 0, which is the null pointer here.
    EXPECT_EQ(Send(ORBKEYM_SETICONWIDTH), 0);
    EXPECT_EQ(Send(ORBKEYM_GETICONWIDTH), 0);
    EXPECT_EQ(key.XIconWidth(), 8.0f);
    EXPECT_EQ(host.invalidations, 0);
}

TEST_F(MessageFixture, OtherMessagesAreLeftAlone) {
    std::intptr_t result = 0;
    // ORBKEYM_FIRST is only the base; the property messages start one above it and include
    // ORBKEYM_LAST.
    EXPECT_FALSE(AnswerPropertyMessage(key, ORBKEYM_FIRST, 0, 0, result));
    EXPECT_FALSE(AnswerPropertyMessage(key, ORBKEYM_LAST + 1, 0, 0, result));
    EXPECT_FALSE(AnswerPropertyMessage(key, 0x000F /* WM_PAINT */, 0, 0, result));
}

}  // namespace
}  // namespace Quillon
