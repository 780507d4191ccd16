// The version, the thread's failure message and the names of the statuses
// of the C interface.

#include "guard.h"

// The header's version is the library's: the build passes the project's.
static_assert(LINKPLAN_VERSION_MAJOR == HOSTKIT_C_VERSION_MAJOR,
              "the header states another major version than the project");
static_assert(LINKPLAN_VERSION_MINOR == HOSTKIT_C_VERSION_MINOR,
              "the header states another minor version than the project");
static_assert(LINKPLAN_VERSION_PATCH == HOSTKIT_C_VERSION_PATCH,
              "the header states another patch version than the project");

extern "C" {

LINKPLAN_C_API int LINKPLAN_CALL linkplan_version(void) { return LINKPLAN_VERSION_NUMBER; }

LINKPLAN_C_API const char* LINKPLAN_CALL linkplan_thread_error(void) {
    return Linkplan::c_api::ThreadSlot().Text();
}

LINKPLAN_C_API const char* LINKPLAN_CALL linkplan_status_name(linkplan_status status) {
    static constexpr const char* kNames[] = {
        "LINKPLAN_OK",
        "LINKPLAN_FILE_FAILED",
        "LINKPLAN_REJECTED",
        "LINKPLAN_INVALID_ARGUMENT",
        "LINKPLAN_OUT_OF_MEMORY",
        "LINKPLAN_INTERNAL",
        "LINKPLAN_BUSY",
    };
    return HostKit::CBoundary::StatusName(status, kNames, "LINKPLAN_UNKNOWN_STATUS");
}

}  // extern "C"
