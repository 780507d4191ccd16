/*
 * Turns what X reports about a key into Windows-style key data. KeyCodeOfKeysym maps a key symbol
 * to a code, by arithmetic for runs of consecutive symbols and by table search for the rest.
 * KeyDataOf joins such a code with the flags that ModifiersOfState reads from the event's state.
 * Nothing is kept between calls.
 */
#include "hosts/x11/x11_keys.h"

#include <utility>

#include "hosts/x11/x11_xlib.h"

namespace Quillon::Platform {
namespace {

constexpr Keys Vk(int code) { return static_cast<Keys>(code); }

// Keys whose symbols do not follow from a range below.
constexpr std::pair<unsigned long, int> kSingles[] = {
    {XK_BackSpace, 8},     {XK_Tab, 9},           {XK_ISO_Left_Tab, 9},
    {XK_Clear, 12},        {XK_KP_Begin, 12},     {XK_Return, 13},
    {XK_KP_Enter, 13},     {XK_Shift_L, 16},      {XK_Shift_R, 16},
    {XK_Control_L, 17},    {XK_Control_R, 17},    {XK_Alt_L, 18},
    {XK_Alt_R, 18},        {XK_Pause, 19},        {XK_Caps_Lock, 20},
    {XK_Escape, 27},       {XK_space, 32},        {XK_KP_Space, 32},
    {XK_Prior, 33},        {XK_KP_Prior, 33},     {XK_Next, 34},
    {XK_KP_Next, 34},      {XK_End, 35},          {XK_KP_End, 35},
    {XK_Home, 36},         {XK_KP_Home, 36},      {XK_Left, 37},
    {XK_KP_Left, 37},      {XK_Up, 38},           {XK_KP_Up, 38},
    {XK_Right, 39},        {XK_KP_Right, 39},     {XK_Down, 40},
    {XK_KP_Down, 40},      {XK_Print, 44},        {XK_Insert, 45},
    {XK_KP_Insert, 45},    {XK_Delete, 46},       {XK_KP_Delete, 46},
    {XK_Super_L, 91},      {XK_Super_R, 92},      {XK_Menu, 93},
    {XK_KP_Multiply, 106}, {XK_KP_Add, 107},      {XK_KP_Separator, 108},
    {XK_KP_Subtract, 109}, {XK_KP_Decimal, 110},  {XK_KP_Divide, 111},
    {XK_Num_Lock, 144},    {XK_Scroll_Lock, 145}, {XK_semicolon, 186},
    {XK_equal, 187},       {XK_comma, 188},       {XK_minus, 189},
    {XK_period, 190},
};

// The punctuation keys of a US layout.
constexpr std::pair<unsigned long, int> kPunctuation[] = {
    {XK_slash, 191},     {XK_grave, 192},        {XK_bracketleft, 219},
    {XK_backslash, 220}, {XK_bracketright, 221}, {XK_apostrophe, 222},
};

}  // namespace

Keys KeyCodeOfKeysym(unsigned long keysym) {
    // Both letter cases land on the same code: XK_q and XK_Q are each 16 past the start of their
    // run and give 65 + 16 = 81.
    if (keysym >= XK_a && keysym <= XK_z) return Vk(65 + static_cast<int>(keysym - XK_a));
    if (keysym >= XK_A && keysym <= XK_Z) return Vk(65 + static_cast<int>(keysym - XK_A));
    if (keysym >= XK_0 && keysym <= XK_9) return Vk(48 + static_cast<int>(keysym - XK_0));
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return Vk(96 + static_cast<int>(keysym - XK_KP_0));
    if (keysym >= XK_F1 && keysym <= XK_F24) return Vk(112 + static_cast<int>(keysym - XK_F1));
    for (const auto& [sym, code] : kSingles) {
        if (sym == keysym) return Vk(code);
    }
    for (const auto& [sym, code] : kPunctuation) {
        if (sym == keysym) return Vk(code);
    }
    // Shifted punctuation such as XK_exclam is in neither table and ends here, so callers must
    // pass the key's unshifted symbol.
    return Keys::None;
}

Keys ModifiersOfState(unsigned int state) {
    Keys keys = Keys::None;
    if ((state & ShiftMask) != 0) keys = keys | Keys::Shift;
    if ((state & ControlMask) != 0) keys = keys | Keys::Control;
    if ((state & Mod1Mask) != 0) keys = keys | Keys::Alt;
    return keys;
}

Keys KeyDataOf(Keys code, unsigned int state, bool down) {
    int flags = static_cast<int>(ModifiersOfState(state));
    int own = 0;
    // code must come without flags, or these comparisons fail: 16 names the Shift key, while
    // Keys::Shift says that it is held.
    if (code == Vk(16)) own = static_cast<int>(Keys::Shift);
    if (code == Vk(17)) own = static_cast<int>(Keys::Control);
    if (code == Vk(18)) own = static_cast<int>(Keys::Alt);
    // state predates the event, so the key's own flag is corrected here: Shift going down with
    // state 0 gains it, Shift coming up with ShiftMask loses it. For other keys own is 0 and
    // changes nothing.
    flags = down ? (flags | own) : (flags & ~own);
    return code | static_cast<Keys>(flags);
}

}  // namespace Quillon::Platform
