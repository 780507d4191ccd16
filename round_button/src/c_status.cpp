// The version, the thread's failure message and the names of the statuses
// of the C interface.
#include "c_status.h"

// The header's version is the library's: the build passes the project's.
static_assert(ORBKEY_VERSION_MAJOR == HOSTKIT_C_VERSION_MAJOR,
              "the header states another major version than the project");
static_assert(ORBKEY_VERSION_MINOR == HOSTKIT_C_VERSION_MINOR,
              "the header states another minor version than the project");
static_assert(ORBKEY_VERSION_PATCH == HOSTKIT_C_VERSION_PATCH,
              "the header states another patch version than the project");

extern "C" {

ORBKEY_C_API int ORBKEY_CALL orbkey_version(void) { return ORBKEY_VERSION_NUMBER; }

ORBKEY_C_API const char* ORBKEY_CALL orbkey_thread_error(void) {
    return Quillon::CFace::ThreadSlot().Text();
}

ORBKEY_C_API const char* ORBKEY_CALL orbkey_status_name(orbkey_status status) {
    static constexpr const char* kNames[] = {
        "ORBKEY_OK",
        "ORBKEY_INVALID_ARGUMENT",
        "ORBKEY_WINDOW_SYSTEM_FAILED",
        "ORBKEY_OUT_OF_MEMORY",
        "ORBKEY_INTERNAL",
    };
    return HostKit::CBoundary::StatusName(status, kNames, "ORBKEY_UNKNOWN_STATUS");
}

}  // extern "C"
