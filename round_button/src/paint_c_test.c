/* orbkey_paint through the C header alone: each button of paint_c_cases.h
 * compared byte for byte with what the C++ API painted for it, the
 * defaults, the pixel rule and the refused arguments.
 *
 *     orbkey_c_paint_test <work directory/> [case...]
 *
 * The work directory is the one orbkey_c_reference wrote. */

#include <OrbKey/round_button_c.h>
#include <stdint.h>
#include <stdlib.h>

#include "c_check.h"
#include "paint_c_cases.h"

/* Set once by main before the cases run. It is put straight in front of the file name, so it must
   end in a separator: "out/" gives "out/paint_3.argb". */
static const char* work_dir = "";

/* An untouched pixel reads 0xA5A5A5A5, whose alpha is neither 0 nor 255, so it breaks the pixel
   rule whatever the reference holds. */
enum { kFill = 0xA5 };

/* The reference image of case index: count pixels in memory the caller
 * frees; NULL when the file is missing or of another size. */
static uint32_t* reference_of(size_t index, size_t count) {
    char path[1024];
    FILE* in;
    /* One pixel more, to see a file that is too long. */
    uint32_t* pixels = (uint32_t*)calloc(count + 1, sizeof(uint32_t));
    /* Stays 0 when the file does not open or the memory is not there, so the one length check
       below covers these failures too. */
    size_t got = 0;
    snprintf(path, sizeof path, "%spaint_%u.argb", work_dir, (unsigned)index);
    in = fopen(path, "rb");
    if (in != NULL && pixels != NULL) {
        /* Asks for one byte more than the image has: for 50 x 50 pixels, 10000 bytes are right,
           while a longer file yields 10001 and a shorter one less. */
        got = fread(pixels, 1, count * sizeof(uint32_t) + 1, in);
    }
    if (in != NULL) fclose(in);
    if (got != count * sizeof(uint32_t)) {
        fprintf(stderr, "%s: no reference of %u pixels in %s (run orbkey_c_reference)\n",
                c_check_current, (unsigned)count, path);
        free(pixels);
        return NULL;
    }
    return pixels;
}

/* The properties of a case over the defaults. */
static orbkey_properties properties_of(size_t index) {
    const paint_case* c = &paint_cases[index];
    orbkey_properties p;
    size_t i;
    CHECK(orbkey_properties_init(&p) == ORBKEY_OK);
    /* The reference sets nothing for this case, so the values of its table entry are left out here
       as well. */
    if (index == PAINT_CASE_DEFAULTS) return p;
    p.width = c->width;
    p.height = c->height;
    p.icon_number = c->icon_number;
    p.icon_width = c->icon_width;
    p.focus_ring = c->focus_ring;
    p.focused = c->focused;
    p.enabled = c->enabled;
    p.mouse_state = c->mouse_state;
    p.key_state = c->key_state;
    for (i = 0; i < ORBKEY_COLOR_COUNT; ++i) {
        /* A case that lists fewer than all the colours has the rest zeroed by C's initialisation
           rules, so their set is 0 and the default colour stays. */
        if (!c->colors[i].set) continue;
        p.colors[i].system = c->colors[i].system;
        p.colors[i].argb = c->colors[i].argb;
    }
    return p;
}

static uint32_t pixel_at(const unsigned char* row, int x) {
    uint32_t pixel;
    /* Copied rather than read through a uint32_t pointer, since a row may start at an address not
       aligned to four bytes. */
    memcpy(&pixel, row + (size_t)x * 4, 4);
    return pixel;
}

/* Paints case index into a buffer of exactly the bytes the rows need,
 * starting offset bytes into its allocation, rows extra bytes apart; each
 * row must equal the reference, the bytes between the rows keep their fill,
 * and every pixel is transparent 0 or opaque. */
static void paint_and_compare(size_t index, size_t extra, size_t offset) {
    const orbkey_properties p = properties_of(index);
    const size_t row = (size_t)p.width * 4;
    const size_t stride = row + extra;
    /* The last row has no gap after it. At 50 x 50 with 7 extra bytes the stride is 207 and the
       size 207 * 49 + 200 = 10343, the least that orbkey_paint accepts. */
    const size_t size = stride * (size_t)(p.height - 1) + row;
    uint32_t* reference = reference_of(index, (size_t)p.width * (size_t)p.height);
    unsigned char* block = (unsigned char*)malloc(offset + size);
    unsigned char* pixels = block + offset;
    int y;
    int x;
    if (reference == NULL || block == NULL) {
        /* Repeats the condition, now known to be false, to record the failure; whichever of the
           two was obtained is then freed. */
        CHECK(reference != NULL && block != NULL);
        free(reference);
        free(block);
        return;
    }
    memset(block, kFill, offset + size);
    CHECK_TEXT(orbkey_paint(&p, pixels, stride, size) == ORBKEY_OK, orbkey_thread_error(), "");
    for (y = 0; y < p.height; ++y) {
        const unsigned char* line = pixels + (size_t)y * stride;
        size_t gap;
        for (x = 0; x < p.width; ++x) {
            const uint32_t got = pixel_at(line, x);
            const uint32_t want = reference[(size_t)y * (size_t)p.width + (size_t)x];
            const uint32_t alpha = got >> 24;
            /* The second half applies even where both images agree, so a translucent pixel in the
               reference fails too. */
            if (got != want || (alpha != 255 && got != 0)) {
                fprintf(stderr,
                        "%s: \"%s\", stride %u: pixel %d,%d is %08lX, the C++ API painted %08lX\n",
                        c_check_current, paint_cases[index].name, (unsigned)stride, x, y,
                        (unsigned long)got, (unsigned long)want);
                ++c_check_case_failures;
                /* Ends the loop over the rows as well, and keeps the gap loop below from running,
                   so a case reports its first wrong pixel only. */
                y = p.height;
                break;
            }
        }
        /* The buffer ends with the last row's pixels, so the gap is looked at only where another
           row follows; with no extra bytes there is nothing to check. */
        for (gap = row; y + 1 < p.height && gap < stride; ++gap) CHECK(line[gap] == kFill);
    }
    free(reference);
    free(block);
}

static void paints_as_the_cpp_api(void) {
    size_t i;
    for (i = 0; i < PAINT_CASE_COUNT; ++i) paint_and_compare(i, 0, 0);
}

/* Each button after buttons of every other size and state: nothing of an
 * earlier call shows in a later one. */
static void paints_each_case_whatever_came_before(void) {
    size_t i;
    /* Starts with the 1 x 1 case, so when this test runs alone the painter's pixel memory has to
       grow on the way to the larger buttons. */
    for (i = PAINT_CASE_COUNT; i > 0; --i) paint_and_compare(i - 1, 0, 0);
    /* The step of 5 shares no factor with the 19 cases, so two rounds paint each case twice, in
       the order 0, 5, 10, 15, 1, 6 and so on. A case count divisible by 5 would leave some out. */
    for (i = 0; i < 2 * PAINT_CASE_COUNT; ++i) paint_and_compare((i * 5) % PAINT_CASE_COUNT, 0, 0);
}

/* Rows apart and not aligned to four bytes, as a caller's buffer may be. */
static void paints_into_a_padded_unaligned_buffer(void) {
    size_t i;
    /* A row is a multiple of four bytes, so 7 extra bytes shift each row's alignment. At a width
       of 50 the rows start at bytes 1, 208, 415 and 622, which covers all four remainders. */
    for (i = 0; i < PAINT_CASE_COUNT; ++i) paint_and_compare(i, 7, 1);
}

static void defaults(void) {
    /* Listed by colour index, OutsideColor first and EnterIconColor last; a change to the defaults
       in orbkey_properties_init has to be made here too. */
    static const int systems[ORBKEY_COLOR_COUNT] = {
        ORBKEY_SYSCOLOR_CONTROLDARKDARK,
        ORBKEY_SYSCOLOR_BUTTONFACE,
        ORBKEY_SYSCOLOR_CONTROLDARKDARK,
        ORBKEY_SYSCOLOR_ACTIVECAPTION,
        ORBKEY_SYSCOLOR_BUTTONFACE,
        ORBKEY_SYSCOLOR_ACTIVECAPTION,
        ORBKEY_SYSCOLOR_BUTTONHIGHLIGHT,
        ORBKEY_SYSCOLOR_GRADIENTINACTIVECAPTION,
        ORBKEY_SYSCOLOR_GRADIENTACTIVECAPTION,
        ORBKEY_SYSCOLOR_BUTTONHIGHLIGHT,
    };
    orbkey_properties p;
    int i;
    /* Fills the struct with a pattern that none of the expected values has, so a field the call
       leaves unset fails its check. */
    memset(&p, 0x5A, sizeof p);
    CHECK(orbkey_properties_init(&p) == ORBKEY_OK);
    CHECK(p.width == 50 && p.height == 50);
    CHECK(p.icon_number == 0);
    CHECK(p.icon_width == 8.0f);
    CHECK(p.focus_ring == 0);
    CHECK(p.focused == 0);
    CHECK(p.enabled == 1);
    CHECK(p.mouse_state == 0 && p.key_state == 0);
    for (i = 0; i < ORBKEY_COLOR_COUNT; ++i) CHECK(p.colors[i].system == systems[i]);
    CHECK(orbkey_properties_init(NULL) == ORBKEY_INVALID_ARGUMENT);
    CHECK_TEXT(c_check_same(orbkey_thread_error(), "orbkey_properties_init: properties is null"),
               orbkey_thread_error(), "orbkey_properties_init: properties is null");
}

static void zero_width(orbkey_properties* p) { p->width = 0; }
static void negative_height(orbkey_properties* p) { p->height = -3; }
/* One past the highest system colour that orbkey_paint accepts. */
static void unknown_system_color(orbkey_properties* p) {
    p->colors[ORBKEY_COLOR_FLOAT].system = ORBKEY_SYSCOLOR_GRADIENTINACTIVECAPTION + 1;
}
static void system_color_below_none(orbkey_properties* p) {
    p->colors[ORBKEY_COLOR_OUTSIDE].system = -2;
}
static void mouse_state_3(orbkey_properties* p) { p->mouse_state = 3; }
static void key_state_minus_1(orbkey_properties* p) { p->key_state = -1; }

/* One refused call: change, where given, spoils a single value of the default properties. As 0 in
   stride or size selects the fitting value, the table cannot pass a real 0 for either. */
typedef struct bad_call {
    const char* what;
    void (*change)(orbkey_properties*);
    int no_properties;
    int no_pixels;
    size_t stride; /* 0: a row */
    size_t size;   /* 0: the rows */
    const char* message;
} bad_call;

static void refuses_bad_arguments(void) {
    /* The short stride and the short buffer each miss by one byte, 199 for 200 and 9999 for 10000.
       With a stride of SIZE_MAX / 8 the 49 full rows would overflow size_t; the check divides
       instead and finds room for only 7. That message stops before the stride, whose digits depend
       on the width of size_t. */
    static const bad_call calls[] = {
        {"no properties", NULL, 1, 0, 0, 0, "orbkey_paint: properties is null"},
        {"no pixels", NULL, 0, 1, 0, 0, "orbkey_paint: pixels is null"},
        {"zero width", zero_width, 0, 0, 0, 0, "orbkey_paint: the size 0 x 50 is not positive"},
        {"negative height", negative_height, 0, 0, 0, 0,
         "orbkey_paint: the size 50 x -3 is not positive"},
        {"stride shorter than a row", NULL, 0, 0, 199, 0,
         "orbkey_paint: the stride of 199 bytes is shorter than a row of 50 pixels"},
        {"buffer shorter than the rows", NULL, 0, 0, 0, 9999,
         "orbkey_paint: the buffer of 9999 bytes is shorter than 50 rows of 200 bytes"},
        {"rows beyond the address space", NULL, 0, 0, SIZE_MAX / 8, 10000,
         "orbkey_paint: the buffer of 10000 bytes is shorter than 50 rows of"},
        {"unknown system colour", unknown_system_color, 0, 0, 0, 0,
         "orbkey_paint: colors[7] (FloatColor) follows the unknown system colour 7"},
        {"system colour below none", system_color_below_none, 0, 0, 0, 0,
         "orbkey_paint: colors[0] (OutsideColor) follows the unknown system colour -2"},
        {"mouse state 3", mouse_state_3, 0, 0, 0, 0,
         "orbkey_paint: the mouse_state 3 is none of 0 (pointer away), 1 (pointer over) and 2 "
         "(pressed)"},
        {"key state -1", key_state_minus_1, 0, 0, 0, 0,
         "orbkey_paint: the key_state -1 is none of 0 (no key held) and 1 (Enter or Space held)"},
    };
    /* Exactly the 50 * 50 * 4 bytes of the default button, so each row of the table is refused for
       its own reason and not for a lack of room. */
    static unsigned char buffer[10000];
    size_t i;
    size_t b;
    for (i = 0; i < sizeof calls / sizeof calls[0]; ++i) {
        const bad_call* call = &calls[i];
        orbkey_properties p;
        int untouched = 1;
        CHECK(orbkey_properties_init(&p) == ORBKEY_OK);
        if (call->change != NULL) call->change(&p);
        /* Filled again for each call, so that a write is blamed on the call that made it. */
        memset(buffer, kFill, sizeof buffer);
        if (orbkey_paint(call->no_properties ? NULL : &p, call->no_pixels ? NULL : buffer,
                         call->stride != 0 ? call->stride : 200,
                         call->size != 0 ? call->size : sizeof buffer) != ORBKEY_INVALID_ARGUMENT) {
            fprintf(stderr, "%s: %s: not refused as an invalid argument\n", c_check_current,
                    call->what);
            ++c_check_case_failures;
        }
        CHECK_TEXT(c_check_holds(orbkey_thread_error(), call->message), orbkey_thread_error(),
                   call->message);
        /* Gathers the whole buffer into one flag, so a written buffer counts as one failure and
           not one for each byte. */
        for (b = 0; b < sizeof buffer; ++b) untouched = untouched && buffer[b] == kFill;
        if (!untouched) {
            fprintf(stderr, "%s: %s: the buffer was written\n", c_check_current, call->what);
            ++c_check_case_failures;
        }
    }
    {
        orbkey_properties p;
        CHECK(orbkey_properties_init(&p) == ORBKEY_OK);
        /* A good call after the refused ones must also clear the error text they left on this
           thread. */
        CHECK(orbkey_paint(&p, buffer, 200, sizeof buffer) == ORBKEY_OK);
        CHECK_TEXT(c_check_same(orbkey_thread_error(), ""), orbkey_thread_error(), "");
    }
}

int main(int argc, char** argv) {
    static const c_check_case cases[] = {
        {"paints_as_the_cpp_api", paints_as_the_cpp_api},
        {"paints_each_case_whatever_came_before", paints_each_case_whatever_came_before},
        {"paints_into_a_padded_unaligned_buffer", paints_into_a_padded_unaligned_buffer},
        {"defaults", defaults},
        {"refuses_bad_arguments", refuses_bad_arguments},
    };
    if (argc < 2) {
        fprintf(stderr, "usage: orbkey_c_paint_test <work directory/> [case...]\n");
        return 2;
    }
    work_dir = argv[1];
    /* Passes on what follows the directory as the case names. */
    return c_check_run(argc - 2, argv + 2, cases, sizeof cases / sizeof cases[0]);
}
