/* The report of the window class's C test programs: "ok WHAT" for each
   check that holds, "FAILED WHAT: DETAIL" for each that does not, and the
   exit status at the end. One program includes it once. */
#ifndef ORBKEY_CHECK_REPORT_H
#define ORBKEY_CHECK_REPORT_H

#include <stdarg.h>
#include <stdio.h>

static int failures;

static void check(int holds, const char* what, const char* detail, ...) {
    if (holds) {
        printf("ok %s\n", what);
    } else {
        va_list args;
        printf("FAILED %s: ", what);
        va_start(args, detail);
        vprintf(detail, args);
        va_end(args);
        printf("\n");
        ++failures;
    }
    fflush(stdout);
}

/* Says how it went; the program's exit status. */
static int check_summary(void) {
    printf("%s\n", failures == 0 ? "all ok" : "some FAILED");
    return failures == 0 ? 0 : 1;
}

#endif
