/* A round button in a window of another program on an X server, for C:
   installed where the X11 host is built. */
#ifndef ORBKEY_X11_BUTTON_C_H
#define ORBKEY_X11_BUTTON_C_H

/**
 * \file
 * A round button as a child of an X window that the host program owns, for
 * plain C (installed where the X11 host is built). The buttons of a display
 * share one connection to its X server, opened with the first and closed
 * with the last (or use the host's own:
 * orbkey_x11_button_create_on_connection); the host serves each from its own
 * event loop: it waits for orbkey_x11_button_file_descriptor to become
 * readable beside its own descriptors and calls orbkey_x11_button_do_events,
 * which returns with
 * nothing left waiting. Everything runs on the thread that made the button.
 *
 * The button takes the pointer inside its round shape, and the keyboard
 * focus when it is clicked or the host gives it (orbkey_x11_button_focus);
 * the host decides the focus order. With the focus it keeps Enter and
 * Space, which click it, and sends every other key (Tab, Shift+Tab, Escape,
 * the rest) on to its parent window as the KeyPress and KeyRelease events
 * the host selects there, so that the host moves the focus on. It reports
 * its clicks and its focus changes to the host's handlers. Its
 * properties are set and read with the messages of round_button_c.h through
 * orbkey_x11_button_send.
 */

#include <stdint.h>

#include "OrbKey/round_button_c.h"

#ifdef __cplusplus
extern "C" {
#endif

/** A round button in a window of another program; opaque. */
typedef struct orbkey_x11_button orbkey_x11_button;

/** Called for each click of \p button (its \p id) with the \p context the
    host gave orbkey_x11_button_on_click. */
typedef void(ORBKEY_CALL* orbkey_click_fn)(orbkey_x11_button* button, int id, void* context);

/** Called when \p button (its \p id) takes the keyboard focus (\p focused
    1) or loses it (0), with the \p context the host gave
    orbkey_x11_button_on_focus. */
typedef void(ORBKEY_CALL* orbkey_focus_fn)(orbkey_x11_button* button, int id, int focused,
                                           void* context);

/**
 * Makes a round button of \p width x \p height pixels at (\p x, \p y) of the
 * X window \p parent on \p display (null or empty: the DISPLAY environment
 * variable), shown, with the number \p id for its click handler; stores it
 * in \p *button. Gives ORBKEY_INVALID_ARGUMENT for a null \p button, or for
 * a size or place that no X window can have: sides from 1 to 32767,
 * coordinates from -32768 to 32767. ORBKEY_WINDOW_SYSTEM_FAILED when the display
 * cannot be opened or has no window \p parent (orbkey_thread_error says
 * which).
 *
 * \code
 * orbkey_x11_button* save = NULL;
 * if (orbkey_x11_button_create(NULL, host_window, 10, 10, 50, 50, 1, &save) != ORBKEY_OK) {
 *     fprintf(stderr, "%s\n", orbkey_thread_error());
 *     return 1;
 * }
 * orbkey_x11_button_on_click(save, on_click, &state);
 * // in the host's poll() loop, when orbkey_x11_button_file_descriptor(save) is readable:
 * orbkey_x11_button_do_events(save);
 * // ...
 * orbkey_x11_button_free(save);
 * \endcode
 *
 * A whole program: examples/orbkey/x11_window.c.
 */
ORBKEY_C_API orbkey_status ORBKEY_CALL orbkey_x11_button_create(const char* display,
                                                                unsigned long parent, int x, int y,
                                                                int width, int height, int id,
                                                                orbkey_x11_button** button);

/**
 * Makes a button as orbkey_x11_button_create does, on the host's own
 * connection \p x_display (an Xlib `Display*`) instead of the one the
 * library shares among the buttons of a display. The host keeps the
 * connection open while the button lives and its X error handlers stay in
 * force for it. It reads the connection's events itself and hands each to
 * orbkey_x11_take_event, which keeps those of the buttons' windows; it
 * still serves each button's descriptor with orbkey_x11_button_do_events,
 * which then only writes requests out. Gives ORBKEY_INVALID_ARGUMENT for a
 * null \p x_display, otherwise as orbkey_x11_button_create.
 */
ORBKEY_C_API orbkey_status ORBKEY_CALL
orbkey_x11_button_create_on_connection(void* x_display, unsigned long parent, int x, int y,
                                       int width, int height, int id, orbkey_x11_button** button);

/** Takes \p x_event (an Xlib `XEvent*` the host read from its connection)
    when it is for a window of a button made on that connection: 1, and the
    button's descriptor becomes readable; 0 for any other event (null
    included), which stays the host's. */
ORBKEY_C_API int ORBKEY_CALL orbkey_x11_take_event(const void* x_event);

/** Destroys the button and its window, and closes the shared connection
    with the last button on it; null does nothing. It may be called from
    the button's own click handler: the button then goes as
    orbkey_x11_button_do_events returns, and its handler is not called
    again. */
ORBKEY_C_API void ORBKEY_CALL orbkey_x11_button_free(orbkey_x11_button* button);

/** The X window of the button, a child of its parent (0 once the connection
    is lost). */
ORBKEY_C_API unsigned long ORBKEY_CALL orbkey_x11_button_window(const orbkey_x11_button* button);

/** The descriptor for the host's loop: readable when
    orbkey_x11_button_do_events has something to handle (the connection's
    data, a repaint asked for, events read while requests were written). It
    is the button's; the host does not close it. */
ORBKEY_C_API int ORBKEY_CALL orbkey_x11_button_file_descriptor(const orbkey_x11_button* button);

/**
 * Handles every event that has arrived for the button, calls the click
 * handler for its clicks, and returns with every request sent. Gives
 * ORBKEY_WINDOW_SYSTEM_FAILED once the connection to the server is lost.
 */
ORBKEY_C_API orbkey_status ORBKEY_CALL orbkey_x11_button_do_events(orbkey_x11_button* button);

/** Calls \p handler with \p context for each later click of the button;
    null stops the calls. */
ORBKEY_C_API void ORBKEY_CALL orbkey_x11_button_on_click(orbkey_x11_button* button,
                                                         orbkey_click_fn handler, void* context);

/** Moves the button's window to (\p x, \p y) of its parent and gives it
    \p width x \p height pixels; the button's picture and round shape
    follow, as they do when the host sizes the window itself
    (XResizeWindow on orbkey_x11_button_window). Gives
    ORBKEY_INVALID_ARGUMENT for a null \p button and as
    orbkey_x11_button_create for the bounds (the button stays as it was). */
ORBKEY_C_API orbkey_status ORBKEY_CALL orbkey_x11_button_set_bounds(orbkey_x11_button* button,
                                                                    int x, int y, int width,
                                                                    int height);

/** Calls \p handler with \p context each time the button later takes or
    loses the keyboard focus; null stops the calls. */
ORBKEY_C_API void ORBKEY_CALL orbkey_x11_button_on_focus(orbkey_x11_button* button,
                                                         orbkey_focus_fn handler, void* context);

/** Gives the button the keyboard focus (the host's focus order coming to
    it); the focus handler hears of it at the next
    orbkey_x11_button_do_events. Gives ORBKEY_INVALID_ARGUMENT for a null
    \p button. */
ORBKEY_C_API orbkey_status ORBKEY_CALL orbkey_x11_button_focus(orbkey_x11_button* button);

/** Keeps the button round (\p round nonzero) at any size: the largest
    circle centred in its window, where its shape, picture and pointer
    follow; 0, as a new button is, lets its ellipse fill the window and
    stretch with a size that is not square. The window-class style
    ORBKEY_STYLE_ROUND on Windows. Gives ORBKEY_INVALID_ARGUMENT for a null
    \p button. */
ORBKEY_C_API orbkey_status ORBKEY_CALL orbkey_x11_button_keep_round(orbkey_x11_button* button,
                                                                    int round);

/** Enables (\p enabled nonzero) or disables the button; a disabled one takes
    no input and shows its disabled look. */
ORBKEY_C_API void ORBKEY_CALL orbkey_x11_button_enable(orbkey_x11_button* button, int enabled);

/** Sets the colour behind the button, 0xAARRGGBB with its alpha taken as
    opaque, which shows where its edge covers a pixel in part: the older
    name of orbkey_x11_button_send(button, ORBKEYM_SETBACKGROUND, 1, argb),
    the way that every host takes (the system colour of controls until it
    is set). */
ORBKEY_C_API void ORBKEY_CALL orbkey_x11_button_set_background(orbkey_x11_button* button,
                                                               uint32_t argb);

/** Answers a property message of round_button_c.h (ORBKEYM_*) as the window
    class does on Windows; 0 for any other message. */
ORBKEY_C_API intptr_t ORBKEY_CALL orbkey_x11_button_send(orbkey_x11_button* button,
                                                         unsigned message, uintptr_t wParam,
                                                         intptr_t lParam);

#ifdef __cplusplus
}
#endif

#endif /* ORBKEY_X11_BUTTON_C_H */
