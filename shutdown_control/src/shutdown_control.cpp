#include "Sysquell/shutdown_control.h"

#include "privilege_steps.h"

namespace ClrUtil {

bool Sysquell::fnSetMandate(const char16_t* lpName) {
    return detail::SetMandate(detail::SystemPlatform(), lpName);
}

void Sysquell::fnResetWindows() { detail::ResetWindows(detail::SystemPlatform()); }

void Sysquell::fnShutdownWindows() { detail::ShutdownWindows(detail::SystemPlatform()); }

MandateReason fnSetMandateWithReason(const char16_t* lpName) {
    return detail::SetMandateWithReason(detail::SystemPlatform(), lpName);
}

}  // namespace ClrUtil
