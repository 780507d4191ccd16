#include "privilege_steps.h"

namespace ClrUtil::detail {

namespace {

// Holds an opened token and closes it when the step that opened it ends,
// whichever way it ends.
class OpenedToken {
  public:
    OpenedToken(PrivilegePlatform& platform, TokenHandle token)
        : platform_(platform), token_(token) {}
    OpenedToken(const OpenedToken&) = delete;
    OpenedToken& operator=(const OpenedToken&) = delete;
    ~OpenedToken() { platform_.CloseToken(token_); }

    TokenHandle get() const { return token_; }

  private:
    PrivilegePlatform& platform_;
    TokenHandle token_;
};

MandateReason EnableInToken(PrivilegePlatform& platform, TokenHandle opened,
                            const char16_t* lpName) {
    const OpenedToken token(platform, opened);

    Luid id;
    if (!platform.LookupPrivilege(nullptr, lpName, &id)) return MandateReason::kUnknownName;

    TokenPrivileges wanted;
    wanted.PrivilegeCount = 1;
    wanted.Privileges[0].Id = id;
    wanted.Privileges[0].Attributes = kPrivilegeEnabled;

    // Filled by the platform and never read: the privilege stays enabled.
    TokenPrivileges previous;
    std::uint32_t previousLength = 0;
    switch (platform.AdjustPrivileges(token.get(), false, &wanted, sizeof previous, &previous,
                                      &previousLength)) {
        case AdjustResult::kAssigned:
            return MandateReason::kEnabled;
        case AdjustResult::kNotAllAssigned:
            return MandateReason::kNotHeld;
        case AdjustResult::kFailed:
            break;
    }
    return MandateReason::kNotPermitted;
}

}  // namespace

MandateReason SetMandateWithReason(PrivilegePlatform& platform, const char16_t* lpName) {
    const ProcessHandle process = platform.TakeCurrentProcess();

    TokenHandle token;
    if (!platform.OpenToken(process, kTokenAdjustPrivileges | kTokenQuery, &token)) {
        return MandateReason::kNotPermitted;
    }
    return EnableInToken(platform, token, lpName);
}

// A token that lacks the privilege is told apart from success: nothing was
// enabled, so that is no success for the caller.
bool SetMandate(PrivilegePlatform& platform, const char16_t* lpName) {
    return SetMandateWithReason(platform, lpName) == MandateReason::kEnabled;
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
