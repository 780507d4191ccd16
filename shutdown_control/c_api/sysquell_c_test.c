/* Sysquell through its C header alone: the cases every platform shares
 * here, the platform's own in sysquell_c_test_<platform>.c.
 *
 *     sysquell_c_test [case...] */

#include <Sysquell/sysquell_c.h>

#include "c_check.h"
#include "sysquell_c_test.h"

/* Checks the C interface with the cases that hold on every platform. main puts them ahead of the
   platform's own cases in one table and passes that, with the command line's case names, to
   c_check_run. The cases share the thread's failure message: sysquell_version leaves it alone, so
   the empty text expected here needs a thread with no failure left over. */
static void version(void) {
    CHECK(sysquell_version() == SYSQUELL_VERSION_NUMBER);
    CHECK(c_check_same(sysquell_thread_error(), ""));
}

/* Names that are no privilege, or no text: a status with the function's
 * message, and nothing written. */
static void names_that_enable_nothing(void) {
    static const char* const not_utf8[] = {"Se\xC0\xAFShutdown", "Se\xED\xA0\x80", "Se\xF4\x90",
                                           "Se\xE2\x82"};
    static const struct {
        const char* name;
        const char* message;
    } no_privilege[] = {
        {"SeNoSuchPrivilege", "sysquell_set_mandate: name is no privilege that the system knows"},
        {"", "sysquell_set_mandate: name is empty"},
        {NULL, "sysquell_set_mandate: name is NULL"},
    };
    size_t i;
    int enabled = 7;
    for (i = 0; i < sizeof no_privilege / sizeof no_privilege[0]; ++i) {
        enabled = 7;
        CHECK(sysquell_set_mandate(no_privilege[i].name, &enabled) == SYSQUELL_INVALID_ARGUMENT);
        CHECK(enabled == 7);
        CHECK_TEXT(c_check_same(sysquell_thread_error(), no_privilege[i].message),
                   sysquell_thread_error(), no_privilege[i].message);
    }
    for (i = 0; i < sizeof not_utf8 / sizeof not_utf8[0]; ++i) {
        enabled = 7;
        CHECK(sysquell_set_mandate(not_utf8[i], &enabled) == SYSQUELL_INVALID_ARGUMENT);
        CHECK(enabled == 7);
        CHECK_TEXT(c_check_holds(sysquell_thread_error(),
                                 "sysquell_set_mandate: name is not valid UTF-8 (byte 2)"),
                   sysquell_thread_error(),
                   "sysquell_set_mandate: name is not valid UTF-8 (byte 2)");
    }
    CHECK(sysquell_set_mandate("SeShutdownPrivilege", NULL) == SYSQUELL_INVALID_ARGUMENT);
    CHECK(c_check_same(sysquell_thread_error(), "sysquell_set_mandate: enabled is NULL"));
    /* A known name is a result, whether it was enabled or not. */
    CHECK(sysquell_set_mandate("SeShutdownPrivilege", &enabled) == SYSQUELL_OK);
    CHECK(enabled == 0 || enabled == 1);
    CHECK(c_check_same(sysquell_thread_error(), ""));
}

/* Every status has its name; a value the library does not know has one too. */
static void every_status_has_a_name(void) {
    static const struct {
        sysquell_status status;
        const char* name;
    } names[] = {
        {SYSQUELL_OK, "SYSQUELL_OK"},
        {SYSQUELL_INVALID_ARGUMENT, "SYSQUELL_INVALID_ARGUMENT"},
        {SYSQUELL_OUT_OF_MEMORY, "SYSQUELL_OUT_OF_MEMORY"},
        {SYSQUELL_INTERNAL, "SYSQUELL_INTERNAL"},
        {(sysquell_status)-1, "SYSQUELL_UNKNOWN_STATUS"},
        {(sysquell_status)99, "SYSQUELL_UNKNOWN_STATUS"},
    };
    size_t i;
    for (i = 0; i < sizeof names / sizeof names[0]; ++i) {
        CHECK_TEXT(c_check_same(sysquell_status_name(names[i].status), names[i].name),
                   sysquell_status_name(names[i].status), names[i].name);
    }
}

int main(int argc, char** argv) {
    static const c_check_case shared[] = {
        {"version", version},
        {"names_that_enable_nothing", names_that_enable_nothing},
        {"every_status_has_a_name", every_status_has_a_name},
    };
    c_check_case all[64];
    size_t count = sizeof shared / sizeof shared[0];
    size_t platform_count = 0;
    const c_check_case* platform = platform_cases(&platform_count);
    memcpy(all, shared, sizeof shared);
    if (count + platform_count > sizeof all / sizeof all[0]) return 2;
    memcpy(all + count, platform, platform_count * sizeof platform[0]);
    return c_check_run(argc - 1, argv + 1, all, count + platform_count);
}
