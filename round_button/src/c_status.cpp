// The version and the thread's failure message of the C interface.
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

}  // extern "C"
