/* A round button in a window of another program on an X server, for C:
   installed where the X11 host is built. */
#ifndef ORBKEY_X11_BUTTON_C_H
#define ORBKEY_X11_BUTTON_C_H

/**
 * \file
 * A round button as a child of an X window that the host program owns, for
 * plain C (installed where the X11 host is built). The button keeps a
 * connection to the X server of its own; the host serves it from its own
 * event loop: it waits for OrbKey_X11FileDescriptor to become readable beside
 * its own descriptors and calls OrbKey_X11DoEvents, which returns with
 * nothing left waiting. Everything runs on the thread that made the button.
 *
 * The button takes the pointer inside its round shape and the keyboard when
 * it is clicked, and reports its clicks to the host's handler. Its
 * properties are set and read with the messages of round_button_c.h through
 * OrbKey_X11Send.
 */

#include <stdint.h>

#include "OrbKey/export.h"
#include "OrbKey/round_button_c.h"

#ifdef __cplusplus
extern "C" {
#endif

/** A round button in a window of another program; opaque. */
typedef struct OrbKeyX11Button OrbKeyX11Button;

/** Called for each click of \p button (its \p id) with the \p context the
    host gave OrbKey_X11OnClick. */
typedef void (*OrbKeyClickHandler)(OrbKeyX11Button* button, int id, void* context);

/**
 * Makes a round button of \p width x \p height pixels at (\p x, \p y) of the
 * X window \p parent on \p display (null or empty: the DISPLAY environment
 * variable), shown, with the number \p id for its click handler; stores it
 * in \p *button. Gives ORBKEY_ERROR_ARGUMENT for a null \p button or a size
 * that is not positive, ORBKEY_ERROR_WINDOW_SYSTEM when the display cannot
 * be opened or has no window \p parent (OrbKey_LastError says which).
 */
ORBKEY_EXPORT OrbKeyStatus OrbKey_X11Create(const char* display, unsigned long parent, int x, int y,
                                            int width, int height, int id,
                                            OrbKeyX11Button** button);

/** Destroys the button and its window and closes its connection; null does
    nothing. */
ORBKEY_EXPORT void OrbKey_X11Destroy(OrbKeyX11Button* button);

/** The X window of the button, a child of its parent (0 once the connection
    is lost). */
ORBKEY_EXPORT unsigned long OrbKey_X11Window(const OrbKeyX11Button* button);

/** The file descriptor of the button's connection, for the host's loop. */
ORBKEY_EXPORT int OrbKey_X11FileDescriptor(const OrbKeyX11Button* button);

/**
 * Handles every event that has arrived for the button, calls the click
 * handler for its clicks, and returns with every request sent. Gives
 * ORBKEY_ERROR_WINDOW_SYSTEM once the connection to the server is lost.
 */
ORBKEY_EXPORT OrbKeyStatus OrbKey_X11DoEvents(OrbKeyX11Button* button);

/** Calls \p handler with \p context for each later click of the button;
    null stops the calls. */
ORBKEY_EXPORT void OrbKey_X11OnClick(OrbKeyX11Button* button, OrbKeyClickHandler handler,
                                     void* context);

/** Enables (\p enabled nonzero) or disables the button; a disabled one takes
    no input and shows its disabled look. */
ORBKEY_EXPORT void OrbKey_X11Enable(OrbKeyX11Button* button, int enabled);

/** Sets the colour behind the button, 0xAARRGGBB, which shows outside its
    round shape and into which its edge blends; the system colour of
    controls at first. */
ORBKEY_EXPORT void OrbKey_X11SetBackground(OrbKeyX11Button* button, uint32_t argb);

/** Answers a property message of round_button_c.h (ORBKEYM_*) as the window
    class does on Windows; 0 for any other message. */
ORBKEY_EXPORT intptr_t OrbKey_X11Send(OrbKeyX11Button* button, unsigned message, uintptr_t wParam,
                                      intptr_t lParam);

#ifdef __cplusplus
}
#endif

#endif /* ORBKEY_X11_BUTTON_C_H */
