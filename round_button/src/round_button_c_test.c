/* The C headers of OrbKey compile as C11 and the C face answers from C. */
#include "OrbKey/round_button_c.h"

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
#if defined(_WIN32)
        {"window_class", window_class},
#elif defined(__unix__) && !defined(__APPLE__)
        {"x11_button_refusals", x11_button_refusals},
#endif
    };
    return c_check_run(argc - 1, argv + 1, cases, sizeof cases / sizeof cases[0]);
}
