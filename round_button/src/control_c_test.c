/* The calls for a control of another toolkit, from C: the region of a size,
   the input handlers' transitions, the painting over a given colour. */
#include "OrbKey/control_c.h"

#include <stdlib.h>

#include "c_check.h"

enum { kMaxRects = 256 };

/* The default button's pixels, row and buffer. */
static const size_t kPixels = (size_t)50 * 50;
/* Spelled out again because a static initialiser in C must be a constant expression, which the
   value of another const object need not be. */
static const size_t kStride = (size_t)50 * 4;
static const size_t kBytes = (size_t)50 * 50 * 4;

/* Whether pixel (x, y) lies in one of the rectangles. */
static int inside(const orbkey_rect* rects, size_t count, int x, int y) {
    for (size_t i = 0; i < count; ++i) {
        const orbkey_rect* r = &rects[i];
        /* The right and bottom edges are excluded: x 3 with width 44 covers the columns 3 to 46. */
        if (x >= r->x && x < r->x + r->width && y >= r->y && y < r->y + r->height) return 1;
    }
    return 0;
}

/* Checks each region in three ways: its rectangles stay within a margin of 3 pixels, their areas
   add up to about that of the ellipse, and sample points fall on the right side of its edge. */
static void region_of_sizes(void) {
    static const struct {
        int width, height;
        int in[3][2];  /* pixels inside the ellipse */
        int out[3][2]; /* pixels of the client area outside it */
        long min_area, max_area;
    } cases[] = {
        /* the new control: the ellipse in (3, 3, 44, 44), about 1521 pixels */
        {50, 50, {{25, 25}, {4, 25}, {25, 45}}, {{0, 0}, {2, 25}, {49, 49}}, 1450, 1600},
        /* a resized one: the ellipse in (3, 3, 74, 34) */
        {80, 40, {{40, 20}, {5, 20}, {40, 4}}, {{10, 5}, {2, 20}, {78, 20}}, 1900, 2050},
    };
    for (size_t c = 0; c < sizeof cases / sizeof cases[0]; ++c) {
        orbkey_rect rects[kMaxRects];
        size_t count = 0;
        CHECK(orbkey_region(cases[c].width, cases[c].height, rects, kMaxRects, &count) ==
              ORBKEY_OK);
        /* count is the number found, not the number written, so above kMaxRects the loop below
           would read past rects. */
        CHECK(count > 0 && count <= kMaxRects);
        long area = 0;
        for (size_t i = 0; i < count; ++i) {
            area += (long)rects[i].width * rects[i].height;
            CHECK(rects[i].x >= 3 && rects[i].y >= 3 && rects[i].width > 0 &&
                  rects[i].x + rects[i].width <= cases[c].width - 3 &&
                  rects[i].y + rects[i].height <= cases[c].height - 3);
        }
        /* The ellipse of 74 x 34 covers pi * 37 * 17, about 1976 pixels; the limits leave room for
           the rounding at the edge. Overlapping rectangles would count twice and raise the sum. */
        CHECK(area >= cases[c].min_area && area <= cases[c].max_area);
        for (int i = 0; i < 3; ++i) {
            CHECK(inside(rects, count, cases[c].in[i][0], cases[c].in[i][1]));
            /* In the 80 x 40 case (10, 5) lies within the bounding rectangle but outside the
               curve, so a plain rectangle would fail here. */
            CHECK(!inside(rects, count, cases[c].out[i][0], cases[c].out[i][1]));
        }
    }
}

static void region_counts_and_refusals(void) {
    size_t all = 0;
    CHECK(orbkey_region(50, 50, NULL, 0, &all) == ORBKEY_OK);
    CHECK(all > 1);
    /* No real rectangle has a width of -1, so the check of the width below shows that the entry
       was written. */
    orbkey_rect one[1] = {{-1, -1, -1, -1}};
    size_t count = 0;
    CHECK(orbkey_region(50, 50, one, 1, &count) == ORBKEY_OK);
    CHECK(count == all);
    CHECK(one[0].width > 0 && one[0].y >= 3);

    /* A margin of 3 on both sides leaves nothing of a width of 6: an empty region is a success
       with count 0, while a width of 0 is refused. */
    CHECK(orbkey_region(6, 40, NULL, 0, &count) == ORBKEY_OK);
    CHECK(count == 0);
    CHECK(orbkey_region(0, 40, NULL, 0, &count) == ORBKEY_INVALID_ARGUMENT);
    CHECK_TEXT(c_check_holds(orbkey_thread_error(), "the size 0 x 40 is not positive"),
               orbkey_thread_error(), "the size 0 x 40 is not positive");
    CHECK(orbkey_region(50, 50, NULL, 4, &count) == ORBKEY_INVALID_ARGUMENT);
    CHECK(orbkey_region(50, 50, NULL, 0, NULL) == ORBKEY_INVALID_ARGUMENT);
}

static void input_transitions(void) {
    enum { R = ORBKEY_HANDLED_REPAINT, H = ORBKEY_HANDLED_HAND_ON };
    static const struct {
        orbkey_input input;
        /* The client area is 50 x 50, so a release at (49, 49) is inside and leaves mouse state 1,
           while (50, 10) and (10, 50) are just outside and leave 0. */
        int mouse_before, key_before;
        /* Compared exactly: entering and leaving ask for a repaint without handing on, a press
           does both, and a key down other than Space or Enter does neither. */
        int mouse_after, key_after, flags;
    } cases[] = {
        {{ORBKEY_INPUT_MOUSE_ENTER, 0, 0, 0, 0}, 0, 1, 1, 1, R},
        {{ORBKEY_INPUT_MOUSE_LEAVE, 0, 0, 0, 0}, 2, 0, 0, 0, R},
        {{ORBKEY_INPUT_MOUSE_DOWN, ORBKEY_MOUSE_LEFT, 9, 9, 0}, 1, 0, 2, 0, R | H},
        {{ORBKEY_INPUT_MOUSE_DOWN, ORBKEY_MOUSE_RIGHT, 9, 9, 0}, 0, 1, 2, 1, R | H},
        {{ORBKEY_INPUT_MOUSE_DOWN, ORBKEY_MOUSE_MIDDLE, 9, 9, 0}, 0, 0, 2, 0, R | H},
        /* the release is tested against the client rectangle, not the ellipse */
        {{ORBKEY_INPUT_MOUSE_UP, ORBKEY_MOUSE_LEFT, 0, 0, 0}, 2, 0, 1, 0, R | H},
        {{ORBKEY_INPUT_MOUSE_UP, ORBKEY_MOUSE_LEFT, 49, 49, 0}, 2, 0, 1, 0, R | H},
        {{ORBKEY_INPUT_MOUSE_UP, ORBKEY_MOUSE_LEFT, 1, 1, 0}, 2, 0, 1, 0, R | H},
        {{ORBKEY_INPUT_MOUSE_UP, ORBKEY_MOUSE_LEFT, 50, 10, 0}, 2, 0, 0, 0, R | H},
        {{ORBKEY_INPUT_MOUSE_UP, ORBKEY_MOUSE_RIGHT, 10, 50, 0}, 2, 0, 0, 0, R | H},
        {{ORBKEY_INPUT_MOUSE_UP, ORBKEY_MOUSE_LEFT, -20, 25, 0}, 2, 1, 0, 1, R | H},
        {{ORBKEY_INPUT_KEY_DOWN, 0, 0, 0, 13}, 1, 0, 1, 1, R | H},
        {{ORBKEY_INPUT_KEY_DOWN, 0, 0, 0, 32}, 0, 1, 0, 1, R | H},
        /* Shift+Space and Ctrl+Enter count as Space and Enter */
        {{ORBKEY_INPUT_KEY_DOWN, 0, 0, 0, 0x10000 | 32}, 0, 0, 0, 1, R | H},
        {{ORBKEY_INPUT_KEY_DOWN, 0, 0, 0, 0x20000 | 13}, 0, 0, 0, 1, R | H},
        /* another key: nothing changes, no repaint, not handed on */
        {{ORBKEY_INPUT_KEY_DOWN, 0, 0, 0, 65}, 2, 0, 2, 0, 0},
        {{ORBKEY_INPUT_KEY_DOWN, 0, 0, 0, 9}, 0, 1, 0, 1, 0},
        {{ORBKEY_INPUT_KEY_UP, 0, 0, 0, 65}, 1, 1, 1, 0, R | H},
        /* the states a derived control set are kept where a handler leaves them */
        {{ORBKEY_INPUT_KEY_UP, 0, 0, 0, 32}, 7, 5, 7, 0, R | H},
        {{ORBKEY_INPUT_MOUSE_ENTER, 0, 0, 0, 0}, -3, 9, 1, 9, R},
    };
    for (size_t c = 0; c < sizeof cases / sizeof cases[0]; ++c) {
        orbkey_properties p;
        CHECK(orbkey_properties_init(&p) == ORBKEY_OK);
        p.mouse_state = cases[c].mouse_before;
        p.key_state = cases[c].key_before;
        int flags = -1;
        CHECK(orbkey_handle_input(&p, &cases[c].input, &flags) == ORBKEY_OK);
        if (p.mouse_state != cases[c].mouse_after || p.key_state != cases[c].key_after ||
            flags != cases[c].flags) {
            fprintf(stderr, "  case %u: states %d %d flags %d, want %d %d flags %d\n", (unsigned)c,
                    p.mouse_state, p.key_state, flags, cases[c].mouse_after, cases[c].key_after,
                    cases[c].flags);
            /* A string literal is not null, so its negation is 0 and the check fails, after the
               details printed above. */
            CHECK(!"the transition of the case");
        }
    }
}

static void input_refusals(void) {
    orbkey_properties p;
    CHECK(orbkey_properties_init(&p) == ORBKEY_OK);
    int flags = 0;
    orbkey_input bad = {9, 0, 0, 0, 0};
    CHECK(orbkey_handle_input(&p, &bad, &flags) == ORBKEY_INVALID_ARGUMENT);
    CHECK(c_check_holds(orbkey_thread_error(), "input kind 9"));
    orbkey_input button = {ORBKEY_INPUT_MOUSE_DOWN, 3, 0, 0, 0};
    CHECK(orbkey_handle_input(&p, &button, &flags) == ORBKEY_INVALID_ARGUMENT);
    /* The button is refused before the states are written back, so the press leaves no trace. */
    CHECK(p.mouse_state == 0);
    orbkey_input enter = {ORBKEY_INPUT_MOUSE_ENTER, 0, 0, 0, 0};
    CHECK(orbkey_handle_input(NULL, &enter, &flags) == ORBKEY_INVALID_ARGUMENT);
    CHECK(orbkey_handle_input(&p, NULL, &flags) == ORBKEY_INVALID_ARGUMENT);
    CHECK(orbkey_handle_input(&p, &enter, NULL) == ORBKEY_INVALID_ARGUMENT);
    p.width = 0;
    CHECK(orbkey_handle_input(&p, &enter, &flags) == ORBKEY_INVALID_ARGUMENT);
}

/* A button of fixed colours, so that the pixels do not hang on a scheme. */
static orbkey_properties fixed_button(void) {
    orbkey_properties p;
    orbkey_properties_init(&p);
    for (int i = 0; i < ORBKEY_COLOR_COUNT; ++i) {
        p.colors[i].system = ORBKEY_SYSCOLOR_NONE;
        /* Each slot gets its own grey, 0xFF111111 for index 0 and 0xFF888888 for index 7, so a
           part painted with the wrong colour is noticed. */
        p.colors[i].argb = 0xFF000000u | (uint32_t)(0x111111 * (unsigned)(i + 1));
    }
    return p;
}

/* Gives a buffer without padding between rows, which the caller frees, or NULL when there is no
   memory. */
static uint32_t* paint_on(const orbkey_properties* p, uint32_t background) {
    uint32_t* pixels = calloc((size_t)p->width * (size_t)p->height, 4);
    CHECK(pixels != NULL);
    if (pixels == NULL) return NULL;
    const size_t stride = (size_t)p->width * 4;
    CHECK(orbkey_paint_on(p, background, pixels, stride, stride * (size_t)p->height) == ORBKEY_OK);
    return pixels;
}

static void paint_over_the_background(void) {
    const orbkey_properties p = fixed_button();
    /* Red and blue share no channel, so a pixel that takes in the background differs between the
       two buffers. */
    uint32_t* red = paint_on(&p, 0xFFFF0000u);
    uint32_t* blue = paint_on(&p, 0x000000FFu); /* the alpha is taken as opaque */
    uint32_t* plain = calloc(kPixels, 4);
    if (red == NULL || blue == NULL || plain == NULL) return;
    CHECK(orbkey_paint(&p, plain, kStride, kBytes) == ORBKEY_OK);
    int edge = 0;
    for (size_t i = 0; i < kPixels; ++i) {
        /* outside the region, transparent; inside, opaque */
        CHECK((red[i] == 0) == (plain[i] == 0));
        CHECK(red[i] == 0 || (red[i] >> 24) == 0xFF);
        if (red[i] != blue[i]) {
            ++edge;
            /* only the edge blends, and only into the background given */
            CHECK(((red[i] >> 16) & 0xFF) > ((blue[i] >> 16) & 0xFF));
            CHECK((red[i] & 0xFF) < (blue[i] & 0xFF));
        } else {
            /* A pixel that is the same over both backgrounds holds nothing of either, so it must
               match orbkey_paint. */
            CHECK(red[i] == plain[i]);
        }
    }
    /* The outline of the ellipse is about 138 pixels long (pi * 44). Hardly any blended pixels
       would mean that the background was ignored, many more that it reached the inside. */
    CHECK(edge > 20 && edge < 400);
    /* The index is y * 50 + x: this is pixel (8, 25), and the next check takes (4, 25), close to
       the left end of the ellipse at x 3. */
    CHECK(red[25 * 50 + 8] == p.colors[ORBKEY_COLOR_INSIDE].argb);  /* the disc */
    CHECK(red[25 * 50 + 4] == p.colors[ORBKEY_COLOR_OUTSIDE].argb); /* the ring */
    free(red);
    free(blue);
    free(plain);
}

static void paint_states_as_a_control_holds_them(void) {
    static const struct {
        int mouse, key;
        /* The states that must paint alike: mouse states 7 and -1 look like 0, and key states 3
           and -5 look like 1. */
        int like_mouse, like_key;
    } cases[] = {{7, 0, 0, 0}, {-1, 0, 0, 0}, {1, 3, 1, 1}, {2, -5, 2, 1}};
    for (size_t c = 0; c < sizeof cases / sizeof cases[0]; ++c) {
        orbkey_properties odd = fixed_button(), like = fixed_button();
        odd.mouse_state = cases[c].mouse;
        odd.key_state = cases[c].key;
        like.mouse_state = cases[c].like_mouse;
        like.key_state = cases[c].like_key;
        uint32_t* a = paint_on(&odd, 0xFF808080u);
        uint32_t* b = paint_on(&like, 0xFF808080u);
        if (a == NULL || b == NULL) return;
        CHECK(memcmp(a, b, kBytes) == 0);
        free(a);
        free(b);
    }
}

static void paint_refusals(void) {
    orbkey_properties p = fixed_button();
    uint32_t pixels[50 * 50];
    /* A stride of 196 is one pixel short of the row's 200 bytes. */
    CHECK(orbkey_paint_on(&p, 0, pixels, kStride - 4, sizeof pixels) == ORBKEY_INVALID_ARGUMENT);
    CHECK(c_check_holds(orbkey_thread_error(), "stride"));
    /* 200 * 49 + 200 = 10000 bytes are needed; 9999 are offered. */
    CHECK(orbkey_paint_on(&p, 0, pixels, kStride, sizeof pixels - 1) == ORBKEY_INVALID_ARGUMENT);
    CHECK(orbkey_paint_on(NULL, 0, pixels, kStride, sizeof pixels) == ORBKEY_INVALID_ARGUMENT);
    CHECK(orbkey_paint_on(&p, 0, NULL, kStride, sizeof pixels) == ORBKEY_INVALID_ARGUMENT);
    p.colors[ORBKEY_COLOR_FLOAT].system = 17;
    CHECK(orbkey_paint_on(&p, 0, pixels, kStride, sizeof pixels) == ORBKEY_INVALID_ARGUMENT);
    /* The message gives the slot by its index, so this also holds ORBKEY_COLOR_FLOAT to 7. */
    CHECK(c_check_holds(orbkey_thread_error(), "colors[7] follows the unknown system colour 17"));
}

static void accessible_names(void) {
    static const char* const names[] = {"Next", "Back", "Close", "Save", "Document", "Information"};
    for (int i = 0; i < 6; ++i) {
        CHECK_TEXT(c_check_same(orbkey_accessible_name(i), names[i]), orbkey_accessible_name(i),
                   names[i]);
    }
    /* -1 and 6 are the neighbours of the valid numbers 0 to 5; they give an empty name, not null. */
    CHECK(c_check_same(orbkey_accessible_name(-1), ""));
    CHECK(c_check_same(orbkey_accessible_name(6), ""));
}

int main(int argc, char** argv) {
    static const c_check_case cases[] = {
        {"region_of_sizes", region_of_sizes},
        {"region_counts_and_refusals", region_counts_and_refusals},
        {"input_transitions", input_transitions},
        {"input_refusals", input_refusals},
        {"paint_over_the_background", paint_over_the_background},
        {"paint_states_as_a_control_holds_them", paint_states_as_a_control_holds_them},
        {"paint_refusals", paint_refusals},
        {"accessible_names", accessible_names},
    };
    /* The program's own name is left out; the remaining arguments go to c_check_run, whose result
       is the exit status. */
    return c_check_run(argc - 1, argv + 1, cases, sizeof cases / sizeof cases[0]);
}
