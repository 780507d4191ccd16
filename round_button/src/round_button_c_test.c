/* The C headers of OrbKey compile as C11 and the C face answers from C. */
#include <stdio.h>
#include <string.h>

#include "OrbKey/round_button_c.h"

#if defined(_WIN32)
#include "OrbKey/window_class_c.h"
#elif defined(__unix__) && !defined(__APPLE__)
#include "OrbKey/x11_button_c.h"
#endif

_Static_assert(ORBKEYM_FIRST == 0x0400, "the messages follow WM_USER");
_Static_assert(ORBKEYM_LAST - ORBKEYM_FIRST == 12, "twelve property messages");
_Static_assert(ORBKEY_COLOR_COUNT == 10, "ten colours");

static int failures = 0;

static void expect(int condition, const char* what) {
    if (!condition) {
        printf("FAILED: %s\n", what);
        ++failures;
    }
}

int main(void) {
    expect(strcmp(OrbKey_LastError(), "") == 0, "no failure at first");
#if defined(_WIN32)
    expect(OrbKey_RegisterWindowClass() == ORBKEY_OK, "the window class registers");
    expect(OrbKey_RegisterWindowClass() == ORBKEY_OK, "registering again is no failure");
#elif defined(__unix__) && !defined(__APPLE__)
    {
        OrbKeyX11Button* button = (OrbKeyX11Button*)1;
        expect(OrbKey_X11Create(NULL, 0, 0, 0, 0, 10, 1, &button) == ORBKEY_ERROR_ARGUMENT,
               "a size that is not positive is refused");
        expect(button == NULL, "no button is made");
        expect(strstr(OrbKey_LastError(), "the size 0 x 10 is not positive") != NULL,
               "the failure is said");
        expect(
            OrbKey_X11Create(":999999", 0, 0, 0, 10, 10, 1, &button) == ORBKEY_ERROR_WINDOW_SYSTEM,
            "an unreachable display is a failure of the window system");
        expect(strstr(OrbKey_LastError(), "cannot open X display :999999") != NULL,
               "the display is named");
        expect(OrbKey_X11Send(NULL, ORBKEYM_GETICONNUMBER, 0, 0) == 0, "a null button answers 0");
        OrbKey_X11Destroy(NULL);
    }
#endif
    if (failures == 0) printf("the C face answers from C\n");
    return failures == 0 ? 0 : 1;
}
