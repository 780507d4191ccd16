#include "privilege_steps.h"

namespace ClrUtil::detail {

bool SetMandate(PrivilegePlatform& platform, const char16_t* lpName) {
    const ProcessHandle process = platform.TakeCurrentProcess();

    TokenHandle token;
    if (!platform.OpenToken(process, kTokenAdjustPrivileges | kTokenQuery, &token)) {
        return false;
    }

    Luid id;
    if (!platform.LookupPrivilege(nullptr, lpName, &id)) {
        platform.CloseToken(token);
        return false;
    }

    TokenPrivileges wanted;
    wanted.PrivilegeCount = 1;
    wanted.Privileges[0].Id = id;
    wanted.Privileges[0].Attributes = kPrivilegeEnabled;

    // Filled by the platform and never read: the privilege stays enabled.
    TokenPrivileges previous;
    std::uint32_t previousLength = 0;
    const AdjustResult adjusted = platform.AdjustPrivileges(token, false, &wanted, sizeof previous,
                                                            &previous, &previousLength);

    platform.CloseToken(token);

    // A token that lacks the privilege is told apart from success: nothing
    // was enabled, so that is no success for the caller.
    return adjusted == AdjustResult::kAssigned;
}

namespace {

void EnableShutdownThenRequest(PrivilegePlatform& platform, std::uint32_t flags) {
    // The request follows whatever the enabling gave; the platform refuses it
    // when the privilege is not enabled, and nothing is reported either way.
    SetMandate(platform, kShutdownPrivilegeName);
    platform.RequestExit(flags, 0);
}

}  // namespace

void ResetWindows(PrivilegePlatform& platform) { EnableShutdownThenRequest(platform, kExitReboot); }

void ShutdownWindows(PrivilegePlatform& platform) {
    EnableShutdownThenRequest(platform, kExitShutdown);
}

}  // namespace ClrUtil::detail
