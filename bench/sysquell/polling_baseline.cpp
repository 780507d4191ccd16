/*
 * Switches one capability on or off in the effective sets of the process's threads. Linux keeps
 * these sets per thread, so the calling thread changes its own through libcap and the others are
 * signalled to change theirs in a handler. AdjustPrivileges does the first part, then
 * PollOtherThreads publishes the request in two atomics, sends the signals and rereads the
 * threads' sets until they match or time runs out. The remaining platform calls go to the system's
 * platform, apart from RequestExit, which refuses.
 */
#include "polling_baseline.h"

#include <signal.h>
#include <sys/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "privilege_steps.h"
#include "thread_sets_linux.h"

namespace sysquell_bench {
namespace {

using ClrUtil::detail::AdjustResult;
using ClrUtil::detail::CapabilityMask;
using ClrUtil::detail::Luid;
using ClrUtil::detail::LuidAndAttributes;
using ClrUtil::detail::PrivilegePlatform;
using ClrUtil::detail::ProcessHandle;
using ClrUtil::detail::ThreadSets;
using ClrUtil::detail::TokenHandle;
using ClrUtil::detail::TokenPrivileges;

int BaselineSignal() { return SIGRTMAX - 3; }

// A signal handler receives no argument of ours, so the request travels here; both masks must be
// stored before the first signal goes out.
std::atomic<CapabilityMask> g_raise{0};
std::atomic<CapabilityMask> g_lower{0};

// Lowering wins over raising, and bits outside permitted drop out: effective 0001, raise 0110 and
// permitted 0011 give 0011. A thread not permitted the capability thus counts as done instead of
// holding up the poll.
CapabilityMask Wanted(const ThreadSets& sets, CapabilityMask raise, CapabilityMask lower) {
    return ((sets.effective | raise) & ~lower) & sets.permitted;
}

void OnBaselineSignal(int) {
    // The handler can interrupt code that has yet to read errno, so it is put back at the end.
    const int savedErrno = errno;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (capget(&header, data) == 0) {
        // The kernel passes each set as two 32-bit words: capability 33 is bit 1 of data[1].
        const ThreadSets sets{data[0].permitted | (CapabilityMask{data[1].permitted} << 32),
                              data[0].effective | (CapabilityMask{data[1].effective} << 32)};
        const CapabilityMask wanted = Wanted(sets, g_raise.load(), g_lower.load());
        if (wanted != sets.effective) {
            data[0].effective = static_cast<std::uint32_t>(wanted);
            data[1].effective = static_cast<std::uint32_t>(wanted >> 32);
            capset(&header, data);
        }
    }
    errno = savedErrno;
}

bool PollOtherThreads(CapabilityMask raise, CapabilityMask lower, std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    g_raise.store(raise);
    g_lower.store(lower);
    struct sigaction previous = {};
    bool installed = false;
    const auto install = [&] {
        struct sigaction action = {};
        action.sa_handler = &OnBaselineSignal;
        action.sa_flags = SA_RESTART;
        sigfillset(&action.sa_mask);
        installed = sigaction(BaselineSignal(), &action, &previous) == 0;
        return installed;
    };

    const pid_t self = static_cast<pid_t>(syscall(SYS_gettid));
    const pid_t process = getpid();
    std::set<pid_t> signalled;
    std::vector<pid_t> lastDone;
    bool reached = false;
    std::chrono::microseconds pause(20);
    // The pause doubles from 20 microseconds up to a cap of 2000: 20, 40, and so on to 1280, then
    // 2000.
    for (;; pause = std::min(pause * 2, std::chrono::microseconds(2000))) {
        std::vector<pid_t> done;
        bool allDone = true;
        const std::optional<std::vector<pid_t>> threads = ClrUtil::detail::ListThreads();
        if (!threads) break;
        for (const pid_t tid : *threads) {
            if (tid == self) continue;
            const std::optional<ThreadSets> sets = ClrUtil::detail::ReadThreadSets(tid);
            // A thread may end between the listing and this read, so one without readable sets is
            // passed over.
            if (!sets) continue;
            if (Wanted(*sets, raise, lower) == sets->effective) {
                done.push_back(tid);
                continue;
            }
            allDone = false;
            // The handler is installed when the first thread needs it, and a thread is signalled
            // once. ESRCH means it has gone; after other errors the next round tries again.
            if (signalled.contains(tid) || (!installed && !install())) continue;
            if (syscall(SYS_tgkill, process, tid, BaselineSignal()) == 0 || errno == ESRCH) {
                signalled.insert(tid);
            }
        }
        // Once signals were sent, two clean rounds in a row must list the same threads, since a
        // new thread may have inherited the old set from its creator. After 7 and 9, a round with
        // 7, 9 and 12 calls for another.
        if (allDone && (signalled.empty() || done == lastDone)) {
            reached = true;
            break;
        }
        lastDone = allDone ? done : std::vector<pid_t>{};
        if (std::chrono::steady_clock::now() >= deadline) break;
        if (!allDone) std::this_thread::sleep_for(pause);
    }
    // After a timeout the handler stays, because a signal may still be pending and a real-time
    // signal's default action ends the process.
    if (reached && installed) sigaction(BaselineSignal(), &previous, nullptr);
    return reached;
}

bool HasFlag(cap_t caps, cap_value_t capability, cap_flag_t set) {
    cap_flag_value_t value = CAP_CLEAR;
    return cap_get_flag(caps, capability, set, &value) == 0 && value == CAP_SET;
}

// The Linux platform as it was: the system's own but for the adjustment.
class PollingPlatform final : public PrivilegePlatform {
  public:
    ProcessHandle TakeCurrentProcess() override { return system_.TakeCurrentProcess(); }

    bool OpenToken(ProcessHandle process, std::uint32_t desiredAccess,
                   TokenHandle* token) override {
        return system_.OpenToken(process, desiredAccess, token);
    }

    bool LookupPrivilege(const char16_t* systemName, const char16_t* name, Luid* luid) override {
        return system_.LookupPrivilege(systemName, name, luid);
    }

    // One entry, as the steps pass it: the calling thread through libcap,
    // then the others by polling.
    AdjustResult AdjustPrivileges(TokenHandle token, bool, const TokenPrivileges* newState,
                                  std::uint32_t, TokenPrivileges* previousState,
                                  std::uint32_t* returnLength) override {
        auto caps = reinterpret_cast<cap_t>(token.value);
        const LuidAndAttributes& entry = newState->Privileges[0];
        const auto capability = static_cast<cap_value_t>(entry.Id.LowPart);
        const bool enable = (entry.Attributes & ClrUtil::detail::kPrivilegeEnabled) != 0;
        if (!HasFlag(caps, capability, CAP_PERMITTED)) return AdjustResult::kNotAllAssigned;
        const bool wasEnabled = HasFlag(caps, capability, CAP_EFFECTIVE);
        // cap_set_flag edits the copy in memory and cap_set_proc applies it. Both are skipped when
        // the calling thread already matches, yet the others are still polled.
        if (wasEnabled != enable &&
            (cap_set_flag(caps, CAP_EFFECTIVE, 1, &capability, enable ? CAP_SET : CAP_CLEAR) != 0 ||
             cap_set_proc(caps) != 0)) {
            return AdjustResult::kFailed;
        }
        const CapabilityMask bit = ClrUtil::detail::CapabilityBit(capability);
        if (!PollOtherThreads(enable ? bit : 0, enable ? 0 : bit,
                              std::chrono::milliseconds(1000))) {
            return AdjustResult::kFailed;
        }
        // The count is 1 if the calling thread's own state changed, otherwise 0; the entry holds
        // its state from before.
        previousState->PrivilegeCount = wasEnabled != enable ? 1 : 0;
        previousState->Privileges[0] = {entry.Id,
                                        wasEnabled ? ClrUtil::detail::kPrivilegeEnabled : 0};
        *returnLength = 16;
        return AdjustResult::kAssigned;
    }

    bool RequestExit(std::uint32_t, std::uint32_t) override { return false; }

    bool CloseToken(TokenHandle token) override { return system_.CloseToken(token); }

  private:
    PrivilegePlatform& system_ = ClrUtil::detail::SystemPlatform();
};

}  // namespace

bool PollingSetMandate(const char16_t* lpName) {
    static PollingPlatform platform;
    return ClrUtil::detail::SetMandate(platform, lpName);
}

}  // namespace sysquell_bench
