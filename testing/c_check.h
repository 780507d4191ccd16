#ifndef HOSTKIT_TESTING_C_CHECK_H
#define HOSTKIT_TESTING_C_CHECK_H

/* A small test harness for the test programs written in C: checks that
 * report the file, line and case, a table of cases, and a closing line
 * "N passed, N failed". A program defines its cases and calls
 * c_check_run(name_count, names, cases, count), which runs the cases named
 * in names, or all of them when name_count is 0. */

#include <stddef.h>
#include <stdio.h>
#include <string.h>

typedef struct c_check_case {
    const char* name;
    void (*run)(void);
} c_check_case;

/* The case that runs, and the number of its failed checks so far. */
extern const char* c_check_current;
extern int c_check_case_failures;

/* Runs the cases; 0 when every case that ran passed and one ran at all. */
int c_check_run(int name_count, char** names, const c_check_case* cases, size_t count);

static inline const char* c_check_show(const char* text) { return text != NULL ? text : "(NULL)"; }

#define CHECK(condition)                                                                    \
    do {                                                                                    \
        if (!(condition)) {                                                                 \
            fprintf(stderr, "%s:%d: %s: failed: %s\n", __FILE__, __LINE__, c_check_current, \
                    #condition);                                                            \
            ++c_check_case_failures;                                                        \
        }                                                                                   \
    } while (0)

/* A check that also prints two strings, for comparisons of text. */
#define CHECK_TEXT(condition, actual, expected)                                                  \
    do {                                                                                         \
        if (!(condition)) {                                                                      \
            fprintf(stderr, "%s:%d: %s: failed: %s\n  actual:   %s\n  expected: %s\n", __FILE__, \
                    __LINE__, c_check_current, #condition, c_check_show(actual),                 \
                    c_check_show(expected));                                                     \
            ++c_check_case_failures;                                                             \
        }                                                                                        \
    } while (0)

/* Text equality; NULL never equals anything. */
static inline int c_check_same(const char* a, const char* b) {
    return a != NULL && b != NULL && strcmp(a, b) == 0;
}

/* Whether text holds part; NULL holds nothing. */
static inline int c_check_holds(const char* text, const char* part) {
    return text != NULL && part != NULL && strstr(text, part) != NULL;
}

#endif
