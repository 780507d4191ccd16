/*
 * Runs a table of test cases in order, clearing the shared failure count before each one; the
 * check macros raise that count, and a case passes if it is still zero when it returns.
 */
#include "c_check.h"

const char* c_check_current = "";
int c_check_case_failures = 0;

static int wanted(int name_count, char** names, const char* name) {
    int i;
    if (name_count == 0) return 1;
    for (i = 0; i < name_count; ++i) {
        if (strcmp(names[i], name) == 0) return 1;
    }
    return 0;
}

int c_check_run(int name_count, char** names, const c_check_case* cases, size_t count) {
    int passed = 0;
    int failed = 0;
    size_t i;
    for (i = 0; i < count; ++i) {
        if (!wanted(name_count, names, cases[i].name)) continue;
        c_check_current = cases[i].name;
        c_check_case_failures = 0;
        cases[i].run();
        if (c_check_case_failures == 0) {
            ++passed;
            printf("[ OK ] %s\n", cases[i].name);
        } else {
            ++failed;
            printf("[FAIL] %s\n", cases[i].name);
        }
        fflush(stdout);
    }
    printf("%d passed, %d failed\n", passed, failed);
    /* With 0 passed and 0 failed the status is 1, so names that match no case fail the run. */
    return failed == 0 && passed > 0 ? 0 : 1;
}
