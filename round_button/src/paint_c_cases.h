/* The buttons that the C test paints through orbkey_paint and that
 * orbkey_c_reference paints through the C++ API, in C and C++ alike. The
 * reference writes each case's image to <work directory>/paint_<index>.argb:
 * the pixels as uint32_t 0xAARRGGBB in the machine's byte order, row by row,
 * nothing else. */
#ifndef ORBKEY_PAINT_C_CASES_H
#define ORBKEY_PAINT_C_CASES_H

#include <stdint.h>

#include "OrbKey/round_button_c.h"

/* A colour of a case; set 0 keeps the button's own. */
typedef struct paint_case_color {
    int set;
    int system;
    uint32_t argb;
} paint_case_color;

#define PAINT_KEEP \
    { 0, 0, 0u }
#define PAINT_FIXED(argb) \
    { 1, ORBKEY_SYSCOLOR_NONE, (argb) }
#define PAINT_SYSTEM(number) \
    { 1, (number), 0u }

/* What a case sets, field by field as in orbkey_properties. */
typedef struct paint_case {
    const char* name;
    int width;
    int height;
    int32_t icon_number;
    float icon_width;
    int focus_ring;
    int focused;
    int enabled;
    int mouse_state;
    int key_state;
    paint_case_color colors[ORBKEY_COLOR_COUNT];
} paint_case;

/* The first case is the button as made: the reference sets nothing, the C
 * test paints what orbkey_properties_init gives. */
#define PAINT_CASE_DEFAULTS 0

/* Ten colours that differ from each other and from the system's. */
#define PAINT_OWN_COLORS                                                                  \
    {                                                                                     \
        PAINT_FIXED(0xFF102030u), PAINT_FIXED(0xFF405060u), PAINT_FIXED(0xFF708090u),     \
            PAINT_FIXED(0xFFA0B0C0u), PAINT_FIXED(0xFFD0E0F0u), PAINT_FIXED(0xFF201000u), \
            PAINT_FIXED(0xFF00FF40u), PAINT_FIXED(0xFFC03000u), PAINT_FIXED(0xFF0030C0u), \
            PAINT_FIXED(0xFFF0F000u)                                                      \
    }

/* name, width, height, icon, icon width, focus ring, focused, enabled,
 * mouse state, key state, colours */
static const paint_case paint_cases[] = {
    {"defaults", 50, 50, 0, 8.0f, 0, 0, 1, 0, 0, {PAINT_KEEP}},
    {"icon 1 at 75 x 23", 75, 23, 1, 8.0f, 0, 0, 1, 0, 0, {PAINT_KEEP}},
    {"icon 2 with a pen of 3.5", 50, 50, 2, 3.5f, 0, 0, 1, 0, 0, {PAINT_KEEP}},
    {"icon 3 focused with its ring", 50, 50, 3, 8.0f, 1, 1, 1, 0, 0, {PAINT_KEEP}},
    {"icon 4 under the pointer", 64, 64, 4, 8.0f, 0, 0, 1, 1, 0, {PAINT_KEEP}},
    {"icon 5 pressed with a pen of 2", 50, 50, 5, 2.0f, 0, 0, 1, 2, 0, {PAINT_KEEP}},
    {"icon 6 draws none, disabled", 50, 50, 6, 8.0f, 0, 0, 0, 0, 0, {PAINT_KEEP}},
    {"icon -1 draws none", 40, 40, -1, 8.0f, 0, 0, 1, 0, 0, {PAINT_KEEP}},
    {"Space held", 50, 50, 0, 8.0f, 0, 0, 1, 0, 1, {PAINT_KEEP}},
    {"focused and disabled", 50, 50, 1, 8.0f, 1, 1, 0, 0, 0, {PAINT_KEEP}},
    {"the ring without the focus", 50, 50, 2, 8.0f, 1, 0, 1, 0, 0, {PAINT_KEEP}},
    {"own colours", 48, 48, 3, 8.0f, 0, 0, 1, 0, 0, PAINT_OWN_COLORS},
    {"own colours, focused with the ring", 48, 48, 3, 8.0f, 1, 1, 1, 0, 0, PAINT_OWN_COLORS},
    {"own colours under the pointer", 48, 48, 4, 8.0f, 0, 0, 1, 1, 0, PAINT_OWN_COLORS},
    {"own colours pressed", 48, 48, 4, 8.0f, 0, 0, 1, 2, 0, PAINT_OWN_COLORS},
    {"own colours disabled", 48, 48, 0, 8.0f, 0, 0, 0, 0, 0, PAINT_OWN_COLORS},
    {"other system colours and a translucent one",
     56,
     44,
     0,
     8.0f,
     0,
     0,
     1,
     0,
     0,
     {PAINT_SYSTEM(ORBKEY_SYSCOLOR_GRADIENTACTIVECAPTION),
      PAINT_SYSTEM(ORBKEY_SYSCOLOR_ACTIVECAPTION), PAINT_SYSTEM(ORBKEY_SYSCOLOR_CONTROL),
      PAINT_KEEP, PAINT_KEEP, PAINT_KEEP, PAINT_FIXED(0x80FF0000u)}},
    {"icon 4 at 203 x 121, focused with its ring", 203, 121, 4, 8.0f, 1, 1, 1, 0, 0, {PAINT_KEEP}},
    {"1 x 1", 1, 1, 0, 8.0f, 0, 0, 1, 0, 0, {PAINT_KEEP}},
};

#define PAINT_CASE_COUNT (sizeof paint_cases / sizeof paint_cases[0])

#endif
