/* The C headers of OrbKey compile as C11 and the C face answers from C. */
#include "OrbKey/round_button_c.h"

#include <stdint.h>
#include <string.h>

#include "c_check.h"

#if defined(_WIN32)
#include "OrbKey/window_class_c.h"
#elif defined(__unix__) && !defined(__APPLE__)
#include "OrbKey/x11_button_c.h"
#endif

_Static_assert(ORBKEYM_FIRST == 0x0400, "the messages follow WM_USER");
_Static_assert(ORBKEYM_LAST - ORBKEYM_FIRST == 14, "fourteen property messages");
_Static_assert(ORBKEY_COLOR_COUNT == 10, "ten colours");

static void version(void) {
    CHECK(orbkey_version() == ORBKEY_VERSION_NUMBER);
    CHECK(ORBKEY_VERSION_NUMBER ==
          ORBKEY_VERSION_MAJOR * 1000000 + ORBKEY_VERSION_MINOR * 1000 + ORBKEY_VERSION_PATCH);
    CHECK(c_check_same(orbkey_thread_error(), ""));
}

/* Every status has its name; a value the library does not know has one too. */
static void every_status_has_a_name(void) {
    static const struct {
        orbkey_status status;
        const char* name;
    } names[] = {
        {ORBKEY_OK, "ORBKEY_OK"},
        {ORBKEY_INVALID_ARGUMENT, "ORBKEY_INVALID_ARGUMENT"},
        {ORBKEY_WINDOW_SYSTEM_FAILED, "ORBKEY_WINDOW_SYSTEM_FAILED"},
        {ORBKEY_OUT_OF_MEMORY, "ORBKEY_OUT_OF_MEMORY"},
        {ORBKEY_INTERNAL, "ORBKEY_INTERNAL"},
        {(orbkey_status)5, "ORBKEY_UNKNOWN_STATUS"},
        {(orbkey_status)-1, "ORBKEY_UNKNOWN_STATUS"},
    };
    size_t i;
    for (i = 0; i < sizeof names / sizeof names[0]; ++i) {
        CHECK_TEXT(c_check_same(orbkey_status_name(names[i].status), names[i].name),
                   orbkey_status_name(names[i].status), names[i].name);
    }
}

/* A struct of a later header: the 1.1 members and one the library does not
 * know. */
typedef struct later_properties {
    orbkey_properties known;
    int32_t added;
} later_properties;

_Static_assert(ORBKEY_PROPERTIES_SIZE_1_1 == sizeof(orbkey_properties),
               "1.1 is the layout of this header");

static int same_properties(const orbkey_properties* a, const orbkey_properties* b) {
    size_t i;
    if (a->width != b->width || a->height != b->height || a->icon_number != b->icon_number ||
        a->icon_width != b->icon_width || a->focus_ring != b->focus_ring ||
        a->focused != b->focused || a->enabled != b->enabled || a->mouse_state != b->mouse_state ||
        a->key_state != b->key_state) {
        return 0;
    }
    for (i = 0; i < ORBKEY_COLOR_COUNT; ++i) {
        if (a->colors[i].system != b->colors[i].system || a->colors[i].argb != b->colors[i].argb) {
            return 0;
        }
    }
    return 1;
}

/* The struct grows within 1.x: a caller's size decides what is read and
 * filled; members the library does not know are 0 or refused. */
static void properties_grow_by_their_size(void) {
    enum { side = 20, stride = side * 4 };
    static uint32_t plain[(size_t)side * side];
    static uint32_t sized[(size_t)side * side];
    later_properties later;
    orbkey_properties base;
    size_t i;
    memset(&later, 0x5A, sizeof later);
    CHECK(orbkey_properties_init_sized(&later.known, sizeof later) == ORBKEY_OK);
    CHECK(orbkey_properties_init(&base) == ORBKEY_OK);
    CHECK(same_properties(&later.known, &base));
    CHECK(later.added == 0);

    base.width = base.height = later.known.width = later.known.height = side;
    CHECK(orbkey_paint(&base, plain, stride, sizeof plain) == ORBKEY_OK);
    CHECK(orbkey_paint_sized(&later.known, sizeof later, sized, stride, sizeof sized) == ORBKEY_OK);
    CHECK(memcmp(plain, sized, sizeof plain) == 0);

    /* A member this library does not know, set: refused, nothing written. */
    later.added = 1;
    memset(sized, 0x77, sizeof sized);
    CHECK(orbkey_paint_sized(&later.known, sizeof later, sized, stride, sizeof sized) ==
          ORBKEY_INVALID_ARGUMENT);
    CHECK_TEXT(c_check_holds(orbkey_thread_error(), "members this library does not know"),
               orbkey_thread_error(), "orbkey_paint_sized: ... members this library does not know");
    for (i = 0; i < sizeof sized / sizeof sized[0]; ++i) CHECK(sized[i] == 0x77777777u);

    /* Smaller than the first layout. */
    CHECK(orbkey_properties_init_sized(&base, sizeof(int)) == ORBKEY_INVALID_ARGUMENT);
    CHECK(orbkey_paint_sized(&base, sizeof(int), sized, stride, sizeof sized) ==
          ORBKEY_INVALID_ARGUMENT);
    CHECK(c_check_holds(orbkey_thread_error(), "orbkey_paint_sized: properties_size 4 is less"));
    CHECK(orbkey_properties_init_sized(NULL, sizeof base) == ORBKEY_INVALID_ARGUMENT);
    CHECK(c_check_same(orbkey_thread_error(), "orbkey_properties_init_sized: properties is NULL"));
}

#if defined(_WIN32)
static void window_class(void) {
    CHECK(orbkey_register_window_class() == ORBKEY_OK);
    CHECK(orbkey_register_window_class() == ORBKEY_OK); /* registering again is no failure */
}
#elif defined(__unix__) && !defined(__APPLE__)
static void x11_button_refusals(void) {
    orbkey_x11_button* button = (orbkey_x11_button*)1;
    CHECK(orbkey_x11_button_create(NULL, 0, 0, 0, 0, 10, 1, &button) == ORBKEY_INVALID_ARGUMENT);
    CHECK(button == NULL);
    CHECK_TEXT(c_check_holds(orbkey_thread_error(), "the size 0 x 10 is not positive"),
               orbkey_thread_error(), "the size 0 x 10 is not positive");
    CHECK(orbkey_x11_button_create(":999999", 0, 0, 0, 10, 10, 1, &button) ==
          ORBKEY_WINDOW_SYSTEM_FAILED);
    CHECK_TEXT(c_check_holds(orbkey_thread_error(), "cannot open X display :999999"),
               orbkey_thread_error(), "cannot open X display :999999");
    CHECK(orbkey_x11_button_send(NULL, ORBKEYM_GETICONNUMBER, 0, 0) == 0);
    orbkey_x11_button_free(NULL);
}
#endif

int main(int argc, char** argv) {
    static const c_check_case cases[] = {
        {"version", version},
        {"every_status_has_a_name", every_status_has_a_name},
        {"properties_grow_by_their_size", properties_grow_by_their_size},
#if defined(_WIN32)
        {"window_class", window_class},
#elif defined(__unix__) && !defined(__APPLE__)
        {"x11_button_refusals", x11_button_refusals},
#endif
    };
    return c_check_run(argc - 1, argv + 1, cases, sizeof cases / sizeof cases[0]);
}
