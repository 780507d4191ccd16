// The benchmark's baseline: the Linux platform as it was before enabling
// became the calling thread's alone. The process's capability sets (libcap)
// stand for the token, every other thread takes a change by signal, and the
// login manager on the system bus receives the restart and shutdown requests.

#include <sys/capability.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <optional>

#include "all_threads_platform.h"
#include "logind_request_linux.h"
#include "privilege_platform.h"
#include "process_capabilities_linux.h"

namespace sysquell_bench::all_threads {

// The platform interface and the request that the library itself has.
using namespace ClrUtil::detail;

namespace {

// How long the other threads get to take over a change of the token.
constexpr std::chrono::milliseconds kThreadsBound{1000};
// How long a restart or shutdown request may wait for the login manager.
constexpr std::chrono::milliseconds kRequestBound{2000};

cap_t CapsOf(TokenHandle token) { return reinterpret_cast<cap_t>(token.value); }

bool HasFlag(cap_t caps, cap_value_t capability, cap_flag_t set) {
    cap_flag_value_t value = CAP_CLEAR;
    return cap_get_flag(caps, capability, set, &value) == 0 && value == CAP_SET;
}

// Sets the calling thread's sets to `caps` with `capability` effective or
// not as `enable` says.
bool SetInCallingThread(cap_t caps, cap_value_t capability, bool enable) {
    return cap_set_flag(caps, CAP_EFFECTIVE, 1, &capability, enable ? CAP_SET : CAP_CLEAR) == 0 &&
           cap_set_proc(caps) == 0;
}

class LinuxPlatform final : public PrivilegePlatform {
  public:
    // As the library's own platform does it.
    ProcessHandle TakeCurrentProcess() override { return system_.TakeCurrentProcess(); }

    // The token is a copy of the calling thread's capability sets; every
    // thread of the process shares them unless the host changed one itself.
    bool OpenToken(ProcessHandle process, std::uint32_t, TokenHandle* token) override {
        if (process.value != static_cast<std::uintptr_t>(getpid())) return false;
        cap_t caps = cap_get_proc();
        if (caps == nullptr) return false;
        token->value = reinterpret_cast<std::uintptr_t>(caps);
        return true;
    }

    // As the library's own platform does it: the capability number.
    bool LookupPrivilege(const char16_t* systemName, const char16_t* name, Luid* luid) override {
        return system_.LookupPrivilege(systemName, name, luid);
    }

    // Enabling raises a capability from the permitted into the effective set,
    // disabling drops it, in every thread or, failing that, in none: the
    // calling thread changes first and is put back when the other threads
    // have not all taken the change. A capability outside the permitted set
    // is not held: it is left alone and reported as not all assigned.
    AdjustResult AdjustPrivileges(TokenHandle token, bool disableAll,
                                  const TokenPrivileges* newState, std::uint32_t bufferLength,
                                  TokenPrivileges* previousState,
                                  std::uint32_t* returnLength) override {
        cap_t caps = CapsOf(token);
        if (caps == nullptr || disableAll || newState == nullptr) return AdjustResult::kFailed;
        // The record type has room for one entry.
        if (newState->PrivilegeCount > 1) return AdjustResult::kFailed;

        struct Change {
            cap_value_t capability;
            bool enable;
            bool wasEnabled;
        };
        std::optional<Change> change;
        bool allHeld = true;
        TokenPrivileges changed;
        if (newState->PrivilegeCount == 1) {
            const LuidAndAttributes& entry = newState->Privileges[0];
            if (entry.Id.HighPart != 0 ||
                entry.Id.LowPart >= static_cast<std::uint32_t>(cap_max_bits())) {
                return AdjustResult::kFailed;
            }
            const auto capability = static_cast<cap_value_t>(entry.Id.LowPart);
            const bool enable = (entry.Attributes & kPrivilegeEnabled) != 0;
            if (HasFlag(caps, capability, CAP_PERMITTED)) {
                // Made even when this thread has it already, so that every
                // other thread ends the same.
                const bool wasEnabled = HasFlag(caps, capability, CAP_EFFECTIVE);
                change = Change{capability, enable, wasEnabled};
                if (wasEnabled != enable) {
                    changed.PrivilegeCount = 1;
                    changed.Privileges[0] = {entry.Id, wasEnabled ? kPrivilegeEnabled : 0};
                }
            } else {
                allHeld = false;
            }
        }

        const std::uint32_t needed = static_cast<std::uint32_t>(
            sizeof(std::uint32_t) + changed.PrivilegeCount * sizeof(LuidAndAttributes));
        if (previousState != nullptr && bufferLength < needed) {
            if (returnLength != nullptr) *returnLength = needed;
            return AdjustResult::kFailed;
        }
        if (change) {
            if (changed.PrivilegeCount > 0 &&
                !SetInCallingThread(caps, change->capability, change->enable)) {
                return AdjustResult::kFailed;
            }
            if (!ChangeEffectiveInOtherThreads(change->capability, change->enable,
                                               change->wasEnabled, kThreadsBound)) {
                if (changed.PrivilegeCount > 0) {
                    SetInCallingThread(caps, change->capability, change->wasEnabled);
                }
                return AdjustResult::kFailed;
            }
        }

        if (previousState != nullptr) *previousState = changed;
        if (returnLength != nullptr) *returnLength = needed;
        return allHeld ? AdjustResult::kAssigned : AdjustResult::kNotAllAssigned;
    }

    // Sent only while CAP_SYS_BOOT is effective, as the platform refuses the
    // request unless the shutdown privilege is enabled. The login manager
    // ends the sessions on its own and honours inhibitor locks.
    bool RequestExit(std::uint32_t flags, std::uint32_t) override {
        const char* method = flags == kExitReboot     ? "Reboot"
                             : flags == kExitShutdown ? "PowerOff"
                                                      : nullptr;
        if (method == nullptr) return false;
        cap_t caps = cap_get_proc();
        if (caps == nullptr) return false;
        const bool enabled = HasFlag(caps, CAP_SYS_BOOT, CAP_EFFECTIVE);
        cap_free(caps);
        return enabled && AskLoginManager(method, kRequestBound);
    }

    bool CloseToken(TokenHandle token) override { return cap_free(CapsOf(token)) == 0; }

  private:
    PrivilegePlatform& system_ = ClrUtil::detail::SystemPlatform();
};

}  // namespace

PrivilegePlatform& AllThreadsPlatform() {
    static LinuxPlatform platform;
    return platform;
}

}  // namespace sysquell_bench::all_threads
