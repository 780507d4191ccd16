#pragma once

// The fixed call sequences behind ClrUtil::Sysquell, written against the
// platform interface so that they can run on any platform or a recording fake.

#include "Sysquell/shutdown_control.h"
#include "privilege_platform.h"

namespace ClrUtil::detail {

// Name of the shutdown privilege: 19 characters, 20 UTF-16 code units with
// the terminator, held once in read-only data and passed by address.
inline constexpr char16_t kShutdownPrivilegeName[] = u"SeShutdownPrivilege";
static_assert(sizeof(kShutdownPrivilegeName) == 40);

// Opens the process token, looks the privilege up, enables it, closes the
// token. kEnabled only when the platform assigned the privilege; otherwise
// the step that failed: the token (not permitted), the lookup (unknown
// name), the adjustment (not permitted, or not held when the platform
// assigned nothing).
MandateReason SetMandateWithReason(PrivilegePlatform& platform, const char16_t* lpName);

// SetMandateWithReason gave kEnabled.
bool SetMandate(PrivilegePlatform& platform, const char16_t* lpName);

// Enables the shutdown privilege and, whatever that gave, asks for a restart.
void ResetWindows(PrivilegePlatform& platform);

// Enables the shutdown privilege and, whatever that gave, asks for a shutdown.
void ShutdownWindows(PrivilegePlatform& platform);

}  // namespace ClrUtil::detail
