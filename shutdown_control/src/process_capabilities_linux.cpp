#include "process_capabilities_linux.h"

#include <dirent.h>
#include <signal.h>
#include <sys/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

namespace ClrUtil::detail {
namespace {

// What the handler applies. Written under the change lock before any signal
// is sent; a signal that arrives late applies the latest request, which only
// ever grants what the thread's permitted set allows.
std::atomic<CapabilityMask> g_raise{0};
std::atomic<CapabilityMask> g_lower{0};
static_assert(std::atomic<CapabilityMask>::is_always_lock_free);

// One change at a time: the handler and its masks are process-wide.
std::mutex& ChangeLock() {
    static std::mutex lock;
    return lock;
}

struct ThreadSets {
    CapabilityMask permitted = 0;
    CapabilityMask effective = 0;
};

ThreadSets Join(const __user_cap_data_struct (&data)[_LINUX_CAPABILITY_U32S_3]) {
    return {data[0].permitted | (CapabilityMask{data[1].permitted} << 32),
            data[0].effective | (CapabilityMask{data[1].effective} << 32)};
}

CapabilityMask Wanted(const ThreadSets& sets, CapabilityMask raise, CapabilityMask lower) {
    return ((sets.effective | raise) & ~lower) & sets.permitted;
}

// Runs in the signalled thread: changes that thread's own effective set with
// the raw capget/capset calls, which are safe in a signal handler.
void OnChangeSignal(int) {
    const int savedErrno = errno;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (capget(&header, data) == 0) {
        const ThreadSets sets = Join(data);
        const CapabilityMask wanted = Wanted(sets, g_raise.load(), g_lower.load());
        if (wanted != sets.effective) {
            data[0].effective = static_cast<std::uint32_t>(wanted);
            data[1].effective = static_cast<std::uint32_t>(wanted >> 32);
            capset(&header, data);
        }
    }
    errno = savedErrno;
}

// The ids of the process's threads; nothing when /proc cannot be read.
std::optional<std::vector<pid_t>> ListThreads() {
    std::vector<pid_t> tids;
    DIR* dir = opendir("/proc/self/task");
    if (dir == nullptr) return std::nullopt;
    while (const dirent* entry = readdir(dir)) {
        char* end = nullptr;
        const long tid = std::strtol(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == '\0' && tid > 0)
            tids.push_back(static_cast<pid_t>(tid));
    }
    closedir(dir);
    return tids;
}

// The sets of thread `tid` of this process (capget reads any thread's sets);
// nothing once it has gone.
std::optional<ThreadSets> ReadThreadSets(pid_t tid) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, tid};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (capget(&header, data) != 0) return std::nullopt;
    return Join(data);
}

}  // namespace

int CapabilityChangeSignal() { return SIGRTMAX - 2; }

bool ChangeEffectiveInOtherThreads(CapabilityMask raise, CapabilityMask lower,
                                   std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    const std::lock_guard<std::mutex> serial(ChangeLock());
    g_raise.store(raise);
    g_lower.store(lower);

    // The handler is installed when the first thread needs the change, and
    // the signal's previous action is put back once all have taken it.
    struct sigaction previous = {};
    bool installed = false;
    const auto install = [&] {
        struct sigaction action = {};
        action.sa_handler = &OnChangeSignal;
        action.sa_flags = SA_RESTART;
        sigfillset(&action.sa_mask);
        installed = sigaction(CapabilityChangeSignal(), &action, &previous) == 0;
        return installed;
    };

    const pid_t self = static_cast<pid_t>(syscall(SYS_gettid));
    const pid_t process = getpid();
    std::set<pid_t> signalled;
    std::vector<pid_t> lastDone;
    bool reached = false;
    std::chrono::microseconds pause(20);
    for (;; pause = std::min(pause * 2, std::chrono::microseconds(2000))) {
        // Done once a pass finds every thread changed. When some had to be
        // signalled, a second such pass listing the same threads is needed: a
        // thread started from one before its handler ran shows up there.
        std::vector<pid_t> done;
        bool allDone = true;
        const std::optional<std::vector<pid_t>> threads = ListThreads();
        if (!threads) break;
        for (const pid_t tid : *threads) {
            if (tid == self) continue;
            const std::optional<ThreadSets> sets = ReadThreadSets(tid);
            if (!sets) continue;  // gone meanwhile
            if (Wanted(*sets, raise, lower) == sets->effective) {
                done.push_back(tid);
                continue;
            }
            allDone = false;
            if (signalled.contains(tid) || (!installed && !install())) continue;
            // A signal that could not be queued is sent again on the next pass.
            if (syscall(SYS_tgkill, process, tid, CapabilityChangeSignal()) == 0 ||
                errno == ESRCH) {
                signalled.insert(tid);
            }
        }
        if (allDone && (signalled.empty() || done == lastDone)) {
            reached = true;
            break;
        }
        lastDone = allDone ? done : std::vector<pid_t>{};
        if (std::chrono::steady_clock::now() >= deadline) break;
        if (!allDone) std::this_thread::sleep_for(pause);
    }

    // A thread that has not answered may still hold the signal pending (for
    // instance blocked); the handler then stays so that it lands here rather
    // than in the signal's default action, which ends the process.
    if (reached && installed) sigaction(CapabilityChangeSignal(), &previous, nullptr);
    return reached;
}

}  // namespace ClrUtil::detail
