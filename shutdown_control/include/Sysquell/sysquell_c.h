#ifndef SYSQUELL_SYSQUELL_C_H
#define SYSQUELL_SYSQUELL_C_H

/**
 * \file
 * The C interface of Sysquell: the stable ABI of the library, for hosts in
 * any language and built with any compiler.
 *
 * Plain C: this header compiles as C11 and as C++ and declares every
 * function with C linkage under an undecorated name starting with
 * "sysquell_". On Windows every function uses the `__cdecl` calling
 * convention (`SYSQUELL_CALL`), which on x64 is the platform's one
 * convention; elsewhere the platform default.
 *
 * The library holds no state, so there are no handles: every function may
 * be called from any thread. Strings passed in are NUL-terminated (UTF-8,
 * or UTF-16 for the `wchar_t` form on Windows); the only string given out,
 * the message of `sysquell_thread_error`, belongs to the calling thread and
 * stays valid until that thread's next call. Every function that can fail
 * returns a `sysquell_status` and writes its result only on `SYSQUELL_OK`;
 * no C++ exception leaves the library. A message has the form
 * "<function>: <what>", such as "sysquell_set_mandate: enabled is NULL" (at
 * most 1023 bytes: a longer one is cut and ends with "..."). A NULL pointer
 * where one is needed is `SYSQUELL_INVALID_ARGUMENT`; memory running out is
 * `SYSQUELL_OUT_OF_MEMORY`, told without needing memory.
 */

#include <stddef.h> /* size_t, and wchar_t in C */

/** \def SYSQUELL_C_API
 *  Marks a function of the C interface: exported by the library, imported
 *  from Sysquell.dll by hosts on Windows. */
/** \def SYSQUELL_CALL
 *  The calling convention of every function: `__cdecl` on Windows (on x64
 *  the platform's one convention), the platform default elsewhere. */
#if defined(_WIN32)
#if defined(Sysquell_EXPORTS)
#define SYSQUELL_C_API __declspec(dllexport)
#else
#define SYSQUELL_C_API __declspec(dllimport)
#endif
#define SYSQUELL_CALL __cdecl
#elif defined(__GNUC__)
#define SYSQUELL_C_API __attribute__((visibility("default")))
#define SYSQUELL_CALL
#else
#define SYSQUELL_C_API
#define SYSQUELL_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/** Major version of the library this header belongs to. */
#define SYSQUELL_VERSION_MAJOR 1
/** Minor version of the library this header belongs to. */
#define SYSQUELL_VERSION_MINOR 2
/** Patch version of the library this header belongs to. */
#define SYSQUELL_VERSION_PATCH 0
/** The version as one number: major * 1000000 + minor * 1000 + patch. */
#define SYSQUELL_VERSION_NUMBER \
    (SYSQUELL_VERSION_MAJOR * 1000000 + SYSQUELL_VERSION_MINOR * 1000 + SYSQUELL_VERSION_PATCH)

/** What a call did. The values are fixed; new ones may be added. */
typedef enum sysquell_status {
    /** Done; a privilege that could not be enabled is a result, not a
     *  failure. */
    SYSQUELL_OK = 0,
    /** A NULL pointer where one is needed, or a privilege name that is
     *  empty, not valid UTF-8 or no privilege the system knows. */
    SYSQUELL_INVALID_ARGUMENT = 1,
    /** Memory ran out. */
    SYSQUELL_OUT_OF_MEMORY = 2,
    /** Any other failure inside the library. */
    SYSQUELL_INTERNAL = 3
} sysquell_status;

/** The library's version number, `SYSQUELL_VERSION_NUMBER` of the header it
 *  was built with. */
SYSQUELL_C_API int SYSQUELL_CALL sysquell_version(void);

/** The message of the calling thread's last failed call; empty after a
 *  success. */
SYSQUELL_C_API const char* SYSQUELL_CALL sysquell_thread_error(void);

/** The name of \p status as the header spells it ("SYSQUELL_INTERNAL"), a
 *  static string; "SYSQUELL_UNKNOWN_STATUS" for a value the library does
 *  not know. */
SYSQUELL_C_API const char* SYSQUELL_CALL sysquell_status_name(sysquell_status status);

/** Enables the privilege named \p name (UTF-8, such as
 *  "SeShutdownPrivilege"): for the whole process on Windows, for the calling
 *  thread on Linux. \p enabled becomes 1 when the privilege was assigned
 *  (the process, on Linux the calling thread, now holds it enabled), 0 when
 *  the token cannot be opened, the adjustment fails or the privilege is not
 *  held (the privileges are then as they were). On Linux a privilege is a
 *  capability ("SeShutdownPrivilege" is CAP_SYS_BOOT), and Linux keeps
 *  capabilities per thread: it is raised from the calling thread's permitted
 *  into its effective set, and no other thread is touched. A \p name that is NULL, empty or no
 * privilege the system knows gives `SYSQUELL_INVALID_ARGUMENT` with the reason in
 *  `sysquell_thread_error`; nothing is enabled then.
 *
 *  \code
 *  int enabled = 0;
 *  if (sysquell_set_mandate("SeShutdownPrivilege", &enabled) != SYSQUELL_OK)
 *      fprintf(stderr, "%s\n", sysquell_thread_error());
 *  else if (!enabled)
 *      fputs("the shutdown privilege is not held\n", stderr);
 *  \endcode
 *
 *  A whole program: examples/c/sysquell_c_example.c. */
SYSQUELL_C_API sysquell_status SYSQUELL_CALL sysquell_set_mandate(const char* name, int* enabled);

#if defined(_WIN32)
/** The same with the name in UTF-16, as Windows' wide-character functions
 *  take it. */
SYSQUELL_C_API sysquell_status SYSQUELL_CALL sysquell_set_mandate_w(const wchar_t* name,
                                                                    int* enabled);
#endif

/** Enables the shutdown privilege, then asks for a restart of the machine;
 *  returns at once, and a refused or failed request is not reported. On
 *  Linux the calling thread enables it and sends the request.
 *
 *  \code
 *  sysquell_reset_windows();  // the machine restarts if the request is granted
 *  \endcode */
SYSQUELL_C_API sysquell_status SYSQUELL_CALL sysquell_reset_windows(void);

/** Enables the shutdown privilege, then asks for the machine to shut down;
 *  returns at once, and a refused or failed request is not reported. On
 *  Linux the calling thread enables it and sends the request. */
SYSQUELL_C_API sysquell_status SYSQUELL_CALL sysquell_shutdown_windows(void);

#ifdef __cplusplus
}
#endif

#endif
