/*
 * Checks the key translation without a display, since the functions under test work on plain
 * numbers. The cases cover symbols to codes, X state bits to flags, and the two joined into key
 * data.
 */
#include "hosts/x11/x11_keys.h"

#include <gtest/gtest.h>

#include "hosts/x11/x11_xlib.h"

namespace Quillon::Platform {
namespace {

// The table takes both ends of the letter, digit and keypad digit runs, where an offset error
// would show, and one capital from the middle: XK_Q is 65 + 16 = 81.
TEST(X11Keys, KeysymsGiveVirtualKeyCodes) {
    const struct {
        unsigned long keysym;
        int code;
    } cases[] = {
        {XK_Return, 13},    {XK_KP_Enter, 13},    {XK_space, 32},    {XK_Escape, 27},
        {XK_Tab, 9},        {XK_ISO_Left_Tab, 9}, {XK_BackSpace, 8}, {XK_a, 65},
        {XK_z, 90},         {XK_Q, 81},           {XK_0, 48},        {XK_9, 57},
        {XK_Left, 37},      {XK_Up, 38},          {XK_Right, 39},    {XK_Down, 40},
        {XK_KP_Left, 37},   {XK_Home, 36},        {XK_End, 35},      {XK_Prior, 33},
        {XK_Next, 34},      {XK_Insert, 45},      {XK_Delete, 46},   {XK_F1, 112},
        {XK_F12, 123},      {XK_KP_0, 96},        {XK_KP_9, 105},    {XK_Shift_L, 16},
        {XK_Control_R, 17}, {XK_Alt_L, 18},       {XK_comma, 188},   {XK_slash, 191},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<int>(KeyCodeOfKeysym(c.keysym)), c.code) << "keysym " << c.keysym;
    }
}

TEST(X11Keys, SymbolsWithoutAKeyCodeGiveNone) {
    EXPECT_EQ(KeyCodeOfKeysym(NoSymbol), Keys::None);
    EXPECT_EQ(KeyCodeOfKeysym(XK_eacute), Keys::None);
    // The sum lies above the ranges and matches no table entry, so the lookup falls through to
    // None.
    EXPECT_EQ(KeyCodeOfKeysym(0x1000000 + 0x263A), Keys::None);  // a Unicode symbol
}

TEST(X11Keys, ModifierStateGivesShiftControlAlt) {
    EXPECT_EQ(ModifiersOfState(0), Keys::None);
    EXPECT_EQ(ModifiersOfState(ShiftMask), Keys::Shift);
    EXPECT_EQ(ModifiersOfState(ControlMask | Mod1Mask), Keys::Control | Keys::Alt);
    // Caps Lock, Num Lock (Mod2) and the pointer buttons are not modifiers of
    // a key.
    EXPECT_EQ(ModifiersOfState(LockMask | Mod2Mask | Button1Mask), Keys::None);
}

// A modifier key's own flag is held while it is down, as Windows has it.
TEST(X11Keys, AModifierKeyCarriesItsFlagWhileDown) {
    const Keys shiftKey = KeyCodeOfKeysym(XK_Shift_L);
    EXPECT_EQ(KeyDataOf(shiftKey, 0, true), shiftKey | Keys::Shift);
    EXPECT_EQ(KeyDataOf(shiftKey, ShiftMask, false), shiftKey);
    // Shift comes from the state and Alt from the key itself, as the state does not yet show the
    // Alt press.
    EXPECT_EQ(KeyDataOf(KeyCodeOfKeysym(XK_Alt_L), ShiftMask, true),
              KeyCodeOfKeysym(XK_Alt_L) | Keys::Shift | Keys::Alt);
    // Tab has no flag of its own, so its release keeps the held Shift.
    EXPECT_EQ(KeyDataOf(Keys::Tab, ShiftMask, false), Keys::Tab | Keys::Shift);
}

}  // namespace
}  // namespace Quillon::Platform
