#ifndef HOSTKIT_TESTING_C_CHECK_H
#define HOSTKIT_TESTING_C_CHECK_H

/* A small test harness for the test programs written in C: checks that
 * report the file, line and case, a table of cases, and a closing line
 * "N passed, N failed". A program defines its cases and calls
 * c_check_run(name_count, names, cases, count), which runs the cases named
 * in names, or all of them when name_count is 0. */

#include <stdio.h>
#include <string.h>

typedef struct c_check_case {
    const char* name;
    void (*run)(void);
} c_check_case;

static const char* c_check_current = "";
static int c_check_case_failures = 0;

#define CHECK(condition)                                                                   \
    do {                                                                                   \
        if (!(condition)) {                                                                \
            fprintf(stderr, "%s:%d: %s: failed: %s\n", __FILE__, __LINE__, c_check_current, \
                    #condition);                                                           \
            ++c_check_case_failures;                                                       \
        }                                                                                  \
    } while (0)

static const char* c_check_show(const char* text) { return text != NULL ? text : "(NULL)"; }

/* A check that also prints two strings, for comparisons of text. */
#define CHECK_TEXT(condition, actual, expected)                                            \
    do {                                                                                   \
        if (!(condition)) {                                                                \
            fprintf(stderr, "%s:%d: %s: failed: %s\n  actual:   %s\n  expected: %s\n",     \
                    __FILE__, __LINE__, c_check_current, #condition, c_check_show(actual),  \
                    c_check_show(expected));                                               \
            ++c_check_case_failures;                                                       \
        }                                                                                  \
    } while (0)

/* Text equality; NULL never equals anything. */
static int c_check_same(const char* a, const char* b) {
    return a != NULL && b != NULL && strcmp(a, b) == 0;
}

/* Whether text holds part; NULL holds nothing. */
static int c_check_holds(const char* text, const char* part) {
    return text != NULL && part != NULL && strstr(text, part) != NULL;
}

static int c_check_wanted(int name_count, char** names, const char* name) {
    int i;
    if (name_count == 0) return 1;
    for (i = 0; i < name_count; ++i) {
        if (strcmp(names[i], name) == 0) return 1;
    }
    return 0;
}

static int c_check_run(int name_count, char** names, const c_check_case* cases, size_t count) {
    int passed = 0;
    int failed = 0;
    size_t i;
    for (i = 0; i < count; ++i) {
        if (!c_check_wanted(name_count, names, cases[i].name)) continue;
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
    return failed == 0 && passed > 0 ? 0 : 1;
}

#endif
