/* The round button's plain C interface: for C, for C++ of any compiler, for
   .NET and script languages. Plain C11 (and valid C++): status codes, the
   message of the last failure, and the messages that set and read the
   properties of a round button that another program's window holds. */
#ifndef ORBKEY_ROUND_BUTTON_C_H
#define ORBKEY_ROUND_BUTTON_C_H

/**
 * \file
 * The plain C interface of OrbKey: status codes, the last failure's message
 * and the property messages of a round button in a window that the host
 * program owns (window_class_c.h on Windows, x11_button_c.h with the X11
 * host). It compiles as C11 and as C++; no exception crosses it.
 *
 * A round button answers the property messages below, on Windows as window
 * messages of its window (SendMessageW), with the X11 host through
 * OrbKey_X11Send. Each message takes two arguments, \c wParam (an unsigned
 * integer the size of a pointer) and \c lParam (a signed one), and gives a
 * result of the size of a pointer. A setter stores the value as given and
 * repaints the button; an unknown colour or state leaves everything as it
 * is and gives 0.
 */

#include <stdint.h>

#include "OrbKey/export.h"

#ifdef __cplusplus
extern "C" {
#endif

/** The outcome of a call of the C interface. */
typedef enum OrbKeyStatus {
    ORBKEY_OK = 0,                  /**< It worked. */
    ORBKEY_ERROR_ARGUMENT = 1,      /**< An argument was null, unknown or out of range. */
    ORBKEY_ERROR_WINDOW_SYSTEM = 2, /**< The window system refused or was lost. */
    ORBKEY_ERROR_MEMORY = 3         /**< Memory ran out. */
} OrbKeyStatus;

/**
 * What went wrong in the calling thread's last failing call of the C
 * interface, in UTF-8, as a person reads it; an empty string when none
 * failed. Valid until the thread's next call of the interface.
 */
ORBKEY_EXPORT const char* OrbKey_LastError(void);

/** \name The ten colours of a round button (wParam of the colour messages) */
/**@{*/
/** OutsideColor: the ring without the focus. */
#define ORBKEY_COLOR_OUTSIDE 0
/** InsideColor: the disc without the focus. */
#define ORBKEY_COLOR_INSIDE 1
/** IconColor: the icon without the focus. */
#define ORBKEY_COLOR_ICON 2
/** FocusOutsideColor: the ring and the focus ring, focused. */
#define ORBKEY_COLOR_FOCUSOUTSIDE 3
/** FocusInsideColor: the disc, focused. */
#define ORBKEY_COLOR_FOCUSINSIDE 4
/** FocusIconColor: the icon, focused. */
#define ORBKEY_COLOR_FOCUSICON 5
/** AntiAliasColor: the thin outline around the ring. */
#define ORBKEY_COLOR_ANTIALIAS 6
/** FloatColor: the disc under the pointer. */
#define ORBKEY_COLOR_FLOAT 7
/** EnterColor: the disc while pressed. */
#define ORBKEY_COLOR_ENTER 8
/** EnterIconColor: the icon while pressed. */
#define ORBKEY_COLOR_ENTERICON 9
/** How many colours there are. */
#define ORBKEY_COLOR_COUNT 10
/**@}*/

/** \name System colours that a colour may follow (lParam of ORBKEYM_SETSYSCOLOR) */
/**@{*/
/** A fixed colour, following none. */
#define ORBKEY_SYSCOLOR_NONE (-1)
/** Title bar of the active window (COLOR_ACTIVECAPTION). */
#define ORBKEY_SYSCOLOR_ACTIVECAPTION 0
/** Face of a push button (COLOR_BTNFACE). */
#define ORBKEY_SYSCOLOR_BUTTONFACE 1
/** Lit edge of a push button (COLOR_BTNHIGHLIGHT). */
#define ORBKEY_SYSCOLOR_BUTTONHIGHLIGHT 2
/** Background of controls (COLOR_BTNFACE). */
#define ORBKEY_SYSCOLOR_CONTROL 3
/** Darkest shadow of controls (COLOR_3DDKSHADOW). */
#define ORBKEY_SYSCOLOR_CONTROLDARKDARK 4
/** Gradient of the active title bar (COLOR_GRADIENTACTIVECAPTION). */
#define ORBKEY_SYSCOLOR_GRADIENTACTIVECAPTION 5
/** Gradient of an inactive title bar (COLOR_GRADIENTINACTIVECAPTION). */
#define ORBKEY_SYSCOLOR_GRADIENTINACTIVECAPTION 6
/**@}*/

/** \name The states of a round button (wParam of the state messages) */
/**@{*/
/** MouseState: 0 pointer away, 1 over the button, 2 pressed. */
#define ORBKEY_STATE_MOUSE 0
/** KeyState: 0 no key held, 1 Enter or Space held. */
#define ORBKEY_STATE_KEY 1
/**@}*/

/** \name Property messages (the numbers follow WM_USER, 0x0400, of Windows) */
/**@{*/
/** The first message number of the round button. */
#define ORBKEYM_FIRST 0x0400
/** IconNumber := (int)wParam, any value (0 to 5 draw an icon); gives 1. */
#define ORBKEYM_SETICONNUMBER (ORBKEYM_FIRST + 1)
/** Gives IconNumber. */
#define ORBKEYM_GETICONNUMBER (ORBKEYM_FIRST + 2)
/** XIconWidth := *(const float*)lParam; gives 1, or 0 for a null pointer. */
#define ORBKEYM_SETICONWIDTH (ORBKEYM_FIRST + 3)
/** *(float*)lParam := XIconWidth; gives 1, or 0 for a null pointer. */
#define ORBKEYM_GETICONWIDTH (ORBKEYM_FIRST + 4)
/** DrawFocuse := wParam != 0, shown at the next paint; gives 1. */
#define ORBKEYM_SETFOCUSRING (ORBKEYM_FIRST + 5)
/** Gives 1 when the focus ring is drawn (DrawFocuse), else 0. */
#define ORBKEYM_GETFOCUSRING (ORBKEYM_FIRST + 6)
/** Colour wParam (an ORBKEY_COLOR_*) := the fixed ARGB value 0xAARRGGBB in the
    low 32 bits of lParam; gives 1. */
#define ORBKEYM_SETCOLOR (ORBKEYM_FIRST + 7)
/** Gives the current ARGB value of colour wParam in the low 32 bits (a system
    colour as it is now, opaque). */
#define ORBKEYM_GETCOLOR (ORBKEYM_FIRST + 8)
/** Colour wParam follows the system colour lParam (an ORBKEY_SYSCOLOR_* other
    than NONE); a change of the system's colours shows at the next paint;
    gives 1. */
#define ORBKEYM_SETSYSCOLOR (ORBKEYM_FIRST + 9)
/** Gives the system colour that colour wParam follows, ORBKEY_SYSCOLOR_NONE
    for a fixed colour (and for an unknown one). */
#define ORBKEYM_GETSYSCOLOR (ORBKEYM_FIRST + 10)
/** State wParam (an ORBKEY_STATE_*) := (int)lParam, as a derived control may
    set it; gives 1. */
#define ORBKEYM_SETSTATE (ORBKEYM_FIRST + 11)
/** Gives state wParam. */
#define ORBKEYM_GETSTATE (ORBKEYM_FIRST + 12)
/** The last message number of the round button. */
#define ORBKEYM_LAST ORBKEYM_GETSTATE
/**@}*/

#ifdef __cplusplus
}
#endif

#endif /* ORBKEY_ROUND_BUTTON_C_H */
