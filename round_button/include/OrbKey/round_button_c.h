#ifndef ORBKEY_ROUND_BUTTON_C_H
#define ORBKEY_ROUND_BUTTON_C_H

/**
 * \file
 * The C interface of OrbKey: the stable ABI of the library, for hosts in any
 * language and built with any compiler.
 *
 * Plain C: this header compiles as C11 and as C++ and declares every
 * function with C linkage under an undecorated name starting with
 * "orbkey_". On Windows every function uses the `__cdecl` calling
 * convention (`ORBKEY_CALL`), which on x64 is the platform's one
 * convention; elsewhere the platform default.
 *
 * This header holds the version, the status codes, the calling thread's
 * last failure, the painting of a round button into a caller's pixels
 * (`orbkey_paint`) and the messages that set and read the properties of a
 * round button in a window that the host program owns: the window class of
 * window_class_c.h on Windows, the button of x11_button_c.h with the X11
 * host.
 *
 * **Strings.** Every string passed in is NUL-terminated UTF-8 and is copied
 * before the call returns. The only string given out, the message of
 * `orbkey_thread_error`, belongs to the calling thread and stays valid until
 * that thread's next call of the interface; copy it to keep it.
 *
 * **Results.** Every function that can fail returns an `orbkey_status` and
 * writes its results only on `ORBKEY_OK` (a handle asked for is set to NULL
 * on a failure). No C++ exception leaves the library. The message of the
 * calling thread's last failure (empty after a success) is read with
 * `orbkey_thread_error`; it has the form "<function>: <what>", such as
 * "orbkey_paint: pixels is NULL" (at most 1023 bytes: a longer one is cut
 * and ends with "..."). A NULL pointer where one is needed is
 * `ORBKEY_INVALID_ARGUMENT`; memory running out is `ORBKEY_OUT_OF_MEMORY`,
 * told without needing memory.
 *
 * **Pixels.** `orbkey_paint` writes 32-bit ARGB pixels: each pixel one
 * `uint32_t` 0xAARRGGBB in the machine's byte order (blue, green, red,
 * alpha in memory on x86 and x64, as a 32-bit DIB of Windows holds them),
 * not premultiplied, the values of `orbkey-render`'s PNG.
 *
 * **Property messages.** A round button in a host's window answers the
 * ORBKEYM_* messages below, on Windows as window messages of its window
 * (SendMessageW), with the X11 host through `orbkey_x11_button_send`. Each
 * message takes two arguments, \c wParam (an unsigned integer the size of a
 * pointer) and \c lParam (a signed one), and gives a result of the size of a
 * pointer. A setter stores the value as given and repaints the button; an
 * unknown colour or state leaves everything as it is and gives 0.
 */

#include <stddef.h>
#include <stdint.h>

/** \def ORBKEY_C_API
 *  Marks a function of the C interface: exported by the library, imported
 *  from OrbKey.dll by hosts on Windows. */
/** \def ORBKEY_CALL
 *  The calling convention of every function and callback: `__cdecl` on
 *  Windows (on x64 the platform's one convention), the platform default
 *  elsewhere. */
#if defined(_WIN32)
#if defined(OrbKey_EXPORTS)
#define ORBKEY_C_API __declspec(dllexport)
#else
#define ORBKEY_C_API __declspec(dllimport)
#endif
#define ORBKEY_CALL __cdecl
#elif defined(__GNUC__)
#define ORBKEY_C_API __attribute__((visibility("default")))
#define ORBKEY_CALL
#else
#define ORBKEY_C_API
#define ORBKEY_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/** Major version of the library this header belongs to. */
#define ORBKEY_VERSION_MAJOR 1
/** Minor version of the library this header belongs to. */
#define ORBKEY_VERSION_MINOR 2
/** Patch version of the library this header belongs to. */
#define ORBKEY_VERSION_PATCH 0
/** The version as one number: major * 1000000 + minor * 1000 + patch. */
#define ORBKEY_VERSION_NUMBER \
    (ORBKEY_VERSION_MAJOR * 1000000 + ORBKEY_VERSION_MINOR * 1000 + ORBKEY_VERSION_PATCH)

/** What a call did. The values are fixed; new ones may be added. */
typedef enum orbkey_status {
    /** Done. */
    ORBKEY_OK = 0,
    /** A NULL pointer where one is needed, or a value that is unknown or
     *  out of range; the message names it. */
    ORBKEY_INVALID_ARGUMENT = 1,
    /** The window system refused or was lost; the message says what it
     *  refused. */
    ORBKEY_WINDOW_SYSTEM_FAILED = 2,
    /** Memory ran out. */
    ORBKEY_OUT_OF_MEMORY = 3,
    /** Any other failure inside the library, such as a drawing surface that
     *  the drawing backend could not make. */
    ORBKEY_INTERNAL = 4
} orbkey_status;

/** The library's version number, `ORBKEY_VERSION_NUMBER` of the header it
 *  was built with. */
ORBKEY_C_API int ORBKEY_CALL orbkey_version(void);

/** The message of the calling thread's last failed call, in UTF-8, as a
 *  person reads it; empty after a success. */
ORBKEY_C_API const char* ORBKEY_CALL orbkey_thread_error(void);

/** The name of \p status as the header spells it ("ORBKEY_OUT_OF_MEMORY"),
 *  a static string; "ORBKEY_UNKNOWN_STATUS" for a value the library does
 *  not know. */
ORBKEY_C_API const char* ORBKEY_CALL orbkey_status_name(orbkey_status status);

/** \name The ten colours (orbkey_properties::colors, wParam of the colour messages) */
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

/** \name System colours to follow (orbkey_color::system, lParam of ORBKEYM_SETSYSCOLOR) */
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

/* ---- Painting into a caller's pixels -------------------------------- */

/** One colour of a round button: a system colour that it follows, or a
 *  fixed ARGB value. */
typedef struct orbkey_color {
    /** The system colour followed (an ORBKEY_SYSCOLOR_*), as the system
     *  gives it at the paint; ORBKEY_SYSCOLOR_NONE for the fixed \c argb. */
    int system;
    /** The fixed colour 0xAARRGGBB, used only when \c system is
     *  ORBKEY_SYSCOLOR_NONE. */
    uint32_t argb;
} orbkey_color;

/**
 * The properties and the state of one round button, as `orbkey_paint`
 * draws it. `orbkey_properties_init` gives those of a new button of the
 * C++ API: 50 x 50 pixels, icon 0, an icon pen width of 8, no focus ring,
 * the colours following the system colours, enabled, without the focus,
 * the pointer away and no key held. The layout is part of the stable ABI.
 *
 * **Growing within 1.x.** Members are only ever added at the end, and a
 * member added later has 0 as its default. `orbkey_properties_init` and
 * `orbkey_paint` take the struct as version 1.1 laid it out
 * (`ORBKEY_PROPERTIES_SIZE_1_1` bytes), so callers built against 1.1 keep
 * working with every later 1.x library. A caller that wants the members of
 * a later header passes `sizeof(orbkey_properties)` to
 * `orbkey_properties_init_sized` and `orbkey_paint_sized`: a library older
 * than the header fills and reads the members it knows, gives 0 to the
 * others, and refuses (`ORBKEY_INVALID_ARGUMENT`) a struct in which one it
 * does not know is not 0.
 */
typedef struct orbkey_properties {
    /** Width in pixels, at least 1. */
    int width;
    /** Height in pixels, at least 1. */
    int height;
    /** IconNumber: 0 right arrow, 1 left arrow, 2 cross, 3 floppy disk,
     *  4 page of lines, 5 letter i; any other value draws none. */
    int32_t icon_number;
    /** XIconWidth: pen width of the strokes of icons 2, 4 and 5 and size of
     *  the dot of icon 5. */
    float icon_width;
    /** DrawFocuse: nonzero draws the dashed focus ring while \c focused. */
    int focus_ring;
    /** The ten colours, indexed by ORBKEY_COLOR_*. */
    orbkey_color colors[ORBKEY_COLOR_COUNT];
    /** Nonzero: the button has the keyboard focus (the focused colours). */
    int focused;
    /** Nonzero: enabled; 0 draws the disabled look. */
    int enabled;
    /** MouseState: 0 pointer away, 1 pointer over the button, 2 pressed. */
    int mouse_state;
    /** KeyState: 0 no key held, 1 Enter or Space held down. */
    int key_state;
} orbkey_properties;

/** The size of orbkey_properties in version 1.1, which orbkey_properties_init
 *  and orbkey_paint take. */
#define ORBKEY_PROPERTIES_SIZE_1_1 (offsetof(orbkey_properties, key_state) + sizeof(int))

/** Fills \p properties with those of a new button (see orbkey_properties);
 *  `ORBKEY_INVALID_ARGUMENT` for NULL. */
ORBKEY_C_API orbkey_status ORBKEY_CALL orbkey_properties_init(orbkey_properties* properties);

/** The same for a struct of \p properties_size bytes, the caller's
 *  `sizeof(orbkey_properties)`: members this library does not know become
 *  0; `ORBKEY_INVALID_ARGUMENT` for a size below
 *  `ORBKEY_PROPERTIES_SIZE_1_1`. */
ORBKEY_C_API orbkey_status ORBKEY_CALL orbkey_properties_init_sized(orbkey_properties* properties,
                                                                    size_t properties_size);

/**
 * Paints the round button that \p properties describe, as the C++ API
 * paints an OrbKey with those properties and that state on a form (and
 * `orbkey-render` writes it), into the caller's \p pixels: `height` rows of
 * `width` pixels, row y starting \p stride bytes after row y - 1, in the
 * pixel format of this header (straight ARGB). \p size is the length of the
 * buffer in bytes, at least `stride * (height - 1) + width * 4`; the
 * buffer needs no alignment, and bytes between the rows stay as they are.
 *
 * The pixels outside the button's round window region become 0
 * (transparent); every other pixel is opaque: the drawing over the system
 * colour of controls, which also shows where the edge of the drawing
 * covers a pixel only in part.
 *
 * `ORBKEY_INVALID_ARGUMENT`, with nothing written, for NULL \p properties or
 * \p pixels, a size that is not positive, a stride shorter than a row, a
 * buffer shorter than the rows, an unknown system colour, a \c mouse_state
 * other than 0, 1 or 2 or a \c key_state other than 0 or 1;
 * `ORBKEY_OUT_OF_MEMORY`, or `ORBKEY_INTERNAL` when the drawing backend
 * cannot make a surface of that size.
 *
 * \code
 * orbkey_properties button;
 * orbkey_properties_init(&button);          // a new button: 50 x 50, icon 0
 * button.icon_number = 3;                   // "Save"
 * button.mouse_state = 1;                   // as the pointer over it shows it
 * uint32_t pixels[50 * 50];
 * if (orbkey_paint(&button, pixels, 50 * 4, sizeof pixels) != ORBKEY_OK)
 *     fprintf(stderr, "%s\n", orbkey_thread_error());
 * \endcode
 */
ORBKEY_C_API orbkey_status ORBKEY_CALL orbkey_paint(const orbkey_properties* properties,
                                                    void* pixels, size_t stride, size_t size);

/** `orbkey_paint` for a struct of \p properties_size bytes, the caller's
 *  `sizeof(orbkey_properties)` (see orbkey_properties): members past it
 *  take their defaults; `ORBKEY_INVALID_ARGUMENT` for a size below
 *  `ORBKEY_PROPERTIES_SIZE_1_1` or a member this library does not know that
 *  is not 0. */
ORBKEY_C_API orbkey_status ORBKEY_CALL orbkey_paint_sized(const orbkey_properties* properties,
                                                          size_t properties_size, void* pixels,
                                                          size_t stride, size_t size);

/* ---- The property messages of a button in a host's window ------------ */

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
/** The colour behind the button, which shows where its anti-aliased edge
    covers a pixel in part (and, where the host paints the button's whole
    rectangle, around it), the same on every host: wParam nonzero makes it
    the ARGB value 0xAARRGGBB in the low 32 bits of lParam, its alpha taken
    as opaque; wParam 0 gives it back to the host, whose own is the colour
    the parent gives for buttons (WM_CTLCOLORBTN with a solid brush,
    ButtonFace otherwise) on Windows and the system colour of controls on
    X11. Gives 1. */
#define ORBKEYM_SETBACKGROUND (ORBKEYM_FIRST + 13)
/** Gives the ARGB value, opaque, of the colour behind the button as the
    next paint takes it, in the low 32 bits. */
#define ORBKEYM_GETBACKGROUND (ORBKEYM_FIRST + 14)
/** The last message number of the round button. */
#define ORBKEYM_LAST ORBKEYM_GETBACKGROUND
/**@}*/

#ifdef __cplusplus
}
#endif

#endif /* ORBKEY_ROUND_BUTTON_C_H */
