#ifndef SYSQUELL_C_TEST_H
#define SYSQUELL_C_TEST_H

#include "c_check.h"

/* The cases of this platform's file, count in *count. */
const c_check_case* platform_cases(size_t* count);

#endif
