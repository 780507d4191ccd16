#ifndef ORBKEY_CONTROL_C_H
#define ORBKEY_CONTROL_C_H

/**
 * \file
 * The round button's behaviour for a button control of another toolkit (the
 * Windows Forms control of the .NET binding): the window region of its size,
 * the reaction of its input handlers to one notification, and its painting
 * over the colour behind it. The toolkit's control keeps the properties and
 * the states in an `orbkey_properties` of its own and asks the library at
 * each resize, notification and paint; the library keeps nothing between
 * the calls.
 *
 * Plain C, as round_button_c.h: the same status codes, the calling thread's
 * last failure in `orbkey_thread_error`, results written only on
 * `ORBKEY_OK`.
 */

#include <stddef.h>
#include <stdint.h>

#include "OrbKey/round_button_c.h"

#ifdef __cplusplus
extern "C" {
#endif

/** One rectangle of whole pixels: x, y, width, height. */
typedef struct orbkey_rect {
    int32_t x;      /**< Left edge. */
    int32_t y;      /**< Top edge. */
    int32_t width;  /**< Width, more than 0. */
    int32_t height; /**< Height, more than 0. */
} orbkey_rect;

/**
 * The window region of a round button of \p width x \p height pixels, the
 * inside of its ellipse, as rectangles that do not overlap, top to bottom:
 * a pixel belongs to the region when it lies in one of them. Writes the
 * first \p capacity of them to \p rects (which may be NULL when \p capacity
 * is 0) and their number to \p *count, however many were written: a caller
 * that got fewer than \p *count asks again with room for all.
 *
 * A button 6 pixels or less wide or high has an empty region (count 0).
 * `ORBKEY_INVALID_ARGUMENT` for a NULL \p count, NULL \p rects with a
 * \p capacity, and a width or height that is not positive: a control of
 * width or height 0 keeps the region it has.
 *
 * \code
 * size_t count = 0;
 * orbkey_region(50, 50, NULL, 0, &count);                 // how many
 * orbkey_rect* rects = malloc(count * sizeof *rects);
 * if (rects != NULL && orbkey_region(50, 50, rects, count, &count) == ORBKEY_OK)
 *     set_window_shape(rects, count);                     // the toolkit's own call
 * free(rects);
 * \endcode
 */
ORBKEY_C_API orbkey_status ORBKEY_CALL orbkey_region(int width, int height, orbkey_rect* rects,
                                                     size_t capacity, size_t* count);

/** \name The notifications of a button's input handlers (orbkey_input::kind) */
/**@{*/
/** The pointer has come over the button. */
#define ORBKEY_INPUT_MOUSE_ENTER 0
/** The pointer has left the button. */
#define ORBKEY_INPUT_MOUSE_LEAVE 1
/** A mouse button went down over the button. */
#define ORBKEY_INPUT_MOUSE_DOWN 2
/** A mouse button was released; x and y say where. */
#define ORBKEY_INPUT_MOUSE_UP 3
/** A key went down while the button had the focus. */
#define ORBKEY_INPUT_KEY_DOWN 4
/** A key was released while the button had the focus. */
#define ORBKEY_INPUT_KEY_UP 5
/**@}*/

/** \name Mouse buttons (orbkey_input::button) */
/**@{*/
/** The left (primary) button. */
#define ORBKEY_MOUSE_LEFT 0
/** The right button. */
#define ORBKEY_MOUSE_RIGHT 1
/** The middle button or wheel. */
#define ORBKEY_MOUSE_MIDDLE 2
/**@}*/

/** One notification of the toolkit to the button's input handlers. */
typedef struct orbkey_input {
    /** Which notification: an ORBKEY_INPUT_*. */
    int kind;
    /** For the mouse notifications, the mouse button: an ORBKEY_MOUSE_*. */
    int button;
    /** For ORBKEY_INPUT_MOUSE_UP, the release point in pixels of the
     *  button's client area (it may lie outside, negative included). */
    int32_t x;
    /** See \c x. */
    int32_t y;
    /** For the key notifications, the key data as Windows Forms gives it:
     *  a Windows virtual-key code in the low 16 bits, Shift 0x10000, Ctrl
     *  0x20000 and Alt 0x40000 above. */
    int32_t key_data;
} orbkey_input;

/** \name What a handler did (flags of orbkey_handle_input's result) */
/**@{*/
/** The button asked for a repaint of its whole area. */
#define ORBKEY_HANDLED_REPAINT 1
/** The notification goes on to the toolkit's own button handling (its
 *  public event of the same name and its click), after the state was
 *  stored. */
#define ORBKEY_HANDLED_HAND_ON 2
/**@}*/

/**
 * Runs the round button's input handler for \p input on a button of the
 * size of \p properties (its \c width and \c height make the client area of
 * the hit test of a release), and stores the states that it leaves in
 * \p properties: \c mouse_state and \c key_state, and nothing else; the
 * states held before are not read, so any values a derived control set are
 * taken. \p result gets the ORBKEY_HANDLED_* flags of what the handler did.
 *
 * `ORBKEY_INVALID_ARGUMENT` for NULL pointers, a size that is not positive,
 * an unknown kind or mouse button.
 *
 * \code
 * orbkey_input press = {0};
 * press.kind = ORBKEY_INPUT_MOUSE_DOWN;
 * press.button = ORBKEY_MOUSE_LEFT;
 * int done = 0;
 * if (orbkey_handle_input(&button, &press, &done) == ORBKEY_OK) {
 *     if (done & ORBKEY_HANDLED_REPAINT) invalidate();    // button.mouse_state is now 2
 *     if (done & ORBKEY_HANDLED_HAND_ON) base_mouse_down();
 * }
 * \endcode
 *
 * The Windows Forms control that drives a button this way:
 * bindings/dotnet/Quillon/OrbKey.cs.
 */
ORBKEY_C_API orbkey_status ORBKEY_CALL orbkey_handle_input(orbkey_properties* properties,
                                                           const orbkey_input* input, int* result);

/**
 * Paints the round button of \p properties as `orbkey_paint` does, but over
 * the colour \p background (0xAARRGGBB, its alpha taken as opaque) instead
 * of the system colour of controls: the edge of the drawing blends into it.
 * The states are those a control holds: a \c mouse_state other than 1 and 2
 * paints as 0, a \c key_state other than 0 as 1. The pixels outside the
 * window region become 0 (transparent), every other one is opaque.
 *
 * The same refusals as `orbkey_paint`, the states excepted.
 */
ORBKEY_C_API orbkey_status ORBKEY_CALL orbkey_paint_on(const orbkey_properties* properties,
                                                       uint32_t background, void* pixels,
                                                       size_t stride, size_t size);

/**
 * What assistive technology calls a round button of icon \p icon_number
 * that the host gave no name of its own: the icon's meaning ("Save" for
 * icon 3), UTF-8; empty for a number that draws no icon. The text belongs to
 * the calling thread and stays valid until its next call of the interface.
 */
ORBKEY_C_API const char* ORBKEY_CALL orbkey_accessible_name(int32_t icon_number);

#ifdef __cplusplus
}
#endif

#endif /* ORBKEY_CONTROL_C_H */
