// Linux stand-ins for the token and the shutdown request. Capabilities
// belong to threads on Linux, so the token is the calling thread's capability
// sets: a privilege is enabled by raising its capability from that thread's
// permitted into its effective set, and no other thread is touched. The
// login manager on the system bus receives the restart and shutdown requests,
// sent from the thread that enabled the shutdown privilege.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <optional>

#include "calling_thread_capabilities_linux.h"
#include "capability_names.h"
#include "logind_request_linux.h"
#include "privilege_platform.h"

namespace ClrUtil::detail {
namespace {

// How long a restart or shutdown request may wait for the login manager.
constexpr std::chrono::milliseconds kRequestBound{2000};

std::uintptr_t CallingThread() { return static_cast<std::uintptr_t>(syscall(SYS_gettid)); }

class LinuxPlatform final : public PrivilegePlatform {
  public:
    ProcessHandle TakeCurrentProcess() override {
        return ProcessHandle{static_cast<std::uintptr_t>(getpid())};
    }

    // The token is the calling thread's own sets: its handle is the thread's
    // id, and only that thread may adjust it.
    bool OpenToken(ProcessHandle process, std::uint32_t, TokenHandle* token) override {
        if (process.value != static_cast<std::uintptr_t>(getpid())) return false;
        if (!ReadCallingThreadSets()) return false;
        token->value = CallingThread();
        return true;
    }

    // Only the local system is known. The identifier is the capability number.
    bool LookupPrivilege(const char16_t* systemName, const char16_t* name, Luid* luid) override {
        if (systemName != nullptr) return false;
        const std::optional<int> capability = CapabilityForPrivilege(name);
        if (!capability) return false;
        *luid = Luid{static_cast<std::uint32_t>(*capability), 0};
        return true;
    }

    // Enabling raises a capability from the calling thread's permitted into
    // its effective set, disabling drops it. A capability outside the
    // permitted set is not held: it is left alone and reported as not all
    // assigned.
    AdjustResult AdjustPrivileges(TokenHandle token, bool disableAll,
                                  const TokenPrivileges* newState, std::uint32_t bufferLength,
                                  TokenPrivileges* previousState,
                                  std::uint32_t* returnLength) override {
        if (token.value != CallingThread() || disableAll || newState == nullptr) {
            return AdjustResult::kFailed;
        }
        // The record type has room for one entry.
        if (newState->PrivilegeCount > 1) return AdjustResult::kFailed;
        const std::optional<ThreadSets> sets = ReadCallingThreadSets();
        if (!sets) return AdjustResult::kFailed;

        CapabilityMask effective = sets->effective;
        bool allHeld = true;
        TokenPrivileges changed;
        if (newState->PrivilegeCount == 1) {
            const LuidAndAttributes& entry = newState->Privileges[0];
            if (entry.Id.HighPart != 0 ||
                entry.Id.LowPart >= static_cast<std::uint32_t>(kCapabilityLimit)) {
                return AdjustResult::kFailed;
            }
            const CapabilityMask bit = CapabilityBit(static_cast<int>(entry.Id.LowPart));
            const bool enable = (entry.Attributes & kPrivilegeEnabled) != 0;
            const bool wasEnabled = (sets->effective & bit) != 0;
            if ((sets->permitted & bit) == 0) {
                allHeld = false;
            } else if (wasEnabled != enable) {
                effective = enable ? effective | bit : effective & ~bit;
                changed.PrivilegeCount = 1;
                changed.Privileges[0] = {entry.Id, wasEnabled ? kPrivilegeEnabled : 0};
            }
        }

        const std::uint32_t needed = static_cast<std::uint32_t>(
            sizeof(std::uint32_t) + changed.PrivilegeCount * sizeof(LuidAndAttributes));
        if (previousState != nullptr && bufferLength < needed) {
            if (returnLength != nullptr) *returnLength = needed;
            return AdjustResult::kFailed;
        }
        if (effective != sets->effective && !SetCallingThreadEffective(*sets, effective)) {
            return AdjustResult::kFailed;
        }
        if (previousState != nullptr) *previousState = changed;
        if (returnLength != nullptr) *returnLength = needed;
        return allHeld ? AdjustResult::kAssigned : AdjustResult::kNotAllAssigned;
    }

    // Sent only while the calling thread has CAP_SYS_BOOT effective, as the
    // platform refuses the request unless the shutdown privilege is enabled.
    // The login manager ends the sessions on its own and honours inhibitor
    // locks.
    bool RequestExit(std::uint32_t flags, std::uint32_t) override {
        const char* method = flags == kExitReboot     ? "Reboot"
                             : flags == kExitShutdown ? "PowerOff"
                                                      : nullptr;
        if (method == nullptr) return false;
        const std::optional<ThreadSets> sets = ReadCallingThreadSets();
        if (!sets || (sets->effective & CapabilityBit(CAP_SYS_BOOT)) == 0) return false;
        return AskLoginManager(method, kRequestBound);
    }

    // The token holds nothing to release.
    bool CloseToken(TokenHandle) override { return true; }
};

}  // namespace

PrivilegePlatform& SystemPlatform() {
    static LinuxPlatform platform;
    return platform;
}

}  // namespace ClrUtil::detail
