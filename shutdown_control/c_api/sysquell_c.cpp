// The C interface of Sysquell over ClrUtil::Sysquell: the operations with
// their names in UTF-8, the version, the thread's failure message and the
// names of the statuses.

#include <string>

#include "Sysquell/shutdown_control.h"
#include "guard.h"
#include "hostkit_c_boundary/utf16.h"
#include "set_mandate.h"

// The header's version is the library's: the build passes the project's.
static_assert(SYSQUELL_VERSION_MAJOR == HOSTKIT_C_VERSION_MAJOR,
              "the header states another major version than the project");
static_assert(SYSQUELL_VERSION_MINOR == HOSTKIT_C_VERSION_MINOR,
              "the header states another minor version than the project");
static_assert(SYSQUELL_VERSION_PATCH == HOSTKIT_C_VERSION_PATCH,
              "the header states another patch version than the project");

namespace ClrUtil::c_api {

void SetMandateInto(const char16_t* name, int* enabled) {
    Need(enabled, "enabled");
    Need(name, "name");
    if (name[0] == u'\0') throw ArgumentError("name is empty");
    const MandateReason reason = fnSetMandateWithReason(name);
    if (reason == MandateReason::kUnknownName) {
        throw ArgumentError("name is no privilege that the system knows");
    }
    *enabled = reason == MandateReason::kEnabled ? 1 : 0;
}

}  // namespace ClrUtil::c_api

using ClrUtil::c_api::ArgumentError;
using ClrUtil::c_api::Guard;
using ClrUtil::c_api::Need;

extern "C" {

SYSQUELL_C_API int SYSQUELL_CALL sysquell_version(void) { return SYSQUELL_VERSION_NUMBER; }

SYSQUELL_C_API const char* SYSQUELL_CALL sysquell_thread_error(void) {
    return ClrUtil::c_api::ThreadSlot().Text();
}

SYSQUELL_C_API const char* SYSQUELL_CALL sysquell_status_name(sysquell_status status) {
    static constexpr const char* kNames[] = {
        "SYSQUELL_OK",
        "SYSQUELL_INVALID_ARGUMENT",
        "SYSQUELL_OUT_OF_MEMORY",
        "SYSQUELL_INTERNAL",
    };
    return HostKit::CBoundary::StatusName(status, kNames, "SYSQUELL_UNKNOWN_STATUS");
}

SYSQUELL_C_API sysquell_status SYSQUELL_CALL sysquell_set_mandate(const char* name, int* enabled) {
    return Guard(__func__, [&] {
        Need(enabled, "enabled");
        Need(name, "name");
        std::size_t bad = 0;
        const auto wide = HostKit::CBoundary::Utf8ToUtf16(name, bad);
        if (!wide) {
            throw ArgumentError("name is not valid UTF-8 (byte " + std::to_string(bad) + ")");
        }
        ClrUtil::c_api::SetMandateInto(wide->c_str(), enabled);
    });
}

SYSQUELL_C_API sysquell_status SYSQUELL_CALL sysquell_reset_windows(void) {
    // SYSQUELL_OK says only that nothing was thrown; on Linux a request refused for lack of the
    // capability returns it too.
    return Guard(__func__, [] { ClrUtil::Sysquell::fnResetWindows(); });
}

SYSQUELL_C_API sysquell_status SYSQUELL_CALL sysquell_shutdown_windows(void) {
    return Guard(__func__, [] { ClrUtil::Sysquell::fnShutdownWindows(); });
}

}  // extern "C"
