/* Sysquell's C interface on Windows: privileges of the process token, by
 * their UTF-8 and their UTF-16 names. The restart and shutdown requests are
 * never made here: they would end the programs of the session. */

#include <Sysquell/sysquell_c.h>

#include "sysquell_c_test.h"

/* The token of a default process holds the shutdown privilege (disabled)
 * and never the one to create tokens. */
static void set_mandate_as_the_token_allows(void) {
    int enabled = 7;
    CHECK(sysquell_set_mandate("SeShutdownPrivilege", &enabled) == SYSQUELL_OK && enabled == 1);
    enabled = 7;
    CHECK(sysquell_set_mandate_w(L"SeShutdownPrivilege", &enabled) == SYSQUELL_OK && enabled == 1);
    enabled = 7;
    CHECK(sysquell_set_mandate("SeCreateTokenPrivilege", &enabled) == SYSQUELL_OK && enabled == 0);
    enabled = 7;
    CHECK(sysquell_set_mandate_w(L"SeNoSuchPrivilege", &enabled) == SYSQUELL_INVALID_ARGUMENT);
    enabled = 7;
    CHECK(sysquell_set_mandate_w(NULL, &enabled) == SYSQUELL_INVALID_ARGUMENT);
    CHECK(sysquell_set_mandate_w(L"SeShutdownPrivilege", NULL) == SYSQUELL_INVALID_ARGUMENT);
    CHECK(c_check_same(sysquell_thread_error(), "sysquell_set_mandate_w: enabled is NULL"));
}

const c_check_case* platform_cases(size_t* count) {
    static const c_check_case cases[] = {
        {"set_mandate_as_the_token_allows", set_mandate_as_the_token_allows},
    };
    *count = sizeof cases / sizeof cases[0];
    return cases;
}
