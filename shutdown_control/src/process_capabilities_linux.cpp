#include "process_capabilities_linux.h"

#include <linux/futex.h>
#include <sched.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "thread_sets_linux.h"

namespace ClrUtil::detail {
namespace {

using Clock = std::chrono::steady_clock;

// A change runs in stages: a round per call, in which the threads first take
// the change and, when that is given up, put it back. Every signal carries
// its stage, the capability and the value to give it; its handler acts only
// while that stage is the current one, so a signal that arrives after its
// stage has ended changes nothing.
enum class Phase : std::uintptr_t { kClosed = 0, kApplying = 1, kRestoring = 2 };

constexpr int kCapabilityBits = 7;  // the capability's number, then its value
constexpr int kStageShift = kCapabilityBits + 1;
constexpr std::uintptr_t kCapabilityMask = (std::uintptr_t{1} << kCapabilityBits) - 1;
constexpr std::uintptr_t kStageMask = ~std::uintptr_t{0} >> kStageShift;

// The current stage; written under the change lock, read by the handlers.
std::atomic<std::uintptr_t> g_stage{0};
// Handlers between their look at the stage and their end. A caller that
// moves to another stage waits until none is left, so that no handler acts
// on the old stage afterwards.
std::atomic<std::uint32_t> g_inHandler{0};
// Handlers that acted in the current stage: the word the caller waits on
// with a futex, woken when it reaches g_awaited.
alignas(std::atomic_ref<std::uint32_t>::required_alignment) std::uint32_t g_answeredWord = 0;
std::atomic<std::uint32_t> g_awaited{UINT32_MAX};
// Signals of this process that reached the handler, whatever their stage.
std::atomic<std::uint32_t> g_delivered{0};

static_assert(std::atomic<std::uintptr_t>::is_always_lock_free);
static_assert(std::atomic<std::uint32_t>::is_always_lock_free);
static_assert(std::atomic_ref<std::uint32_t>::is_always_lock_free);

std::atomic_ref<std::uint32_t> Answered() { return std::atomic_ref<std::uint32_t>(g_answeredWord); }

long Futex(int operation, std::uint32_t value, const timespec* timeout) {
    return syscall(SYS_futex, &g_answeredWord, operation, value, timeout, nullptr, 0);
}

// Runs in the signalled thread: changes that thread's own effective set as
// the signal says, if its stage is still current, and counts the answer.
// Only signals queued by this process carry a change.
void OnChangeSignal(int, siginfo_t* info, void*) {
    const int savedErrno = errno;
    if (info != nullptr && info->si_code == SI_QUEUE && info->si_pid == getpid()) {
        g_delivered.fetch_add(1);
        const auto payload = reinterpret_cast<std::uintptr_t>(info->si_value.sival_ptr);
        g_inHandler.fetch_add(1);
        if (g_stage.load() == payload >> kStageShift) {
            SetOwnEffective(static_cast<int>(payload & kCapabilityMask),
                            ((payload >> kCapabilityBits) & 1) != 0);
            if (Answered().fetch_add(1) + 1 >= g_awaited.load()) {
                Futex(FUTEX_WAKE_PRIVATE, INT_MAX, nullptr);
            }
        }
        g_inHandler.fetch_sub(1);
    }
    errno = savedErrno;
}

// One change at a time: the handler and the stage are process-wide. The lock
// also guards the handler's installation below.
std::mutex& ChangeLock() {
    static std::mutex lock;
    return lock;
}

struct Installation {
    struct sigaction hostAction = {};
    bool installed = false;
    std::uint32_t queued = 0;  // signals this process has queued for the handler
};

Installation& TheInstallation() {
    static Installation installation;
    return installation;
}

// The handler is installed when a thread first needs a signal.
bool InstallHandler() {
    Installation& state = TheInstallation();
    if (state.installed) return true;
    struct sigaction action = {};
    action.sa_sigaction = &OnChangeSignal;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigfillset(&action.sa_mask);
    state.installed = sigaction(CapabilityChangeSignal(), &action, &state.hostAction) == 0;
    return state.installed;
}

// The signal's previous action is put back once every signal queued has been
// handled; until then a late one lands in the handler rather than in the
// signal's default action, which ends the process.
void UninstallHandlerIfNothingPending() {
    Installation& state = TheInstallation();
    if (state.installed && g_delivered.load() == state.queued) {
        state.installed = sigaction(CapabilityChangeSignal(), &state.hostAction, nullptr) != 0;
    }
}

enum class Queued { kYes, kThreadGone, kRetry };

Queued QueueSignal(pid_t process, pid_t tid, std::uintptr_t payload) {
    siginfo_t info = {};
    info.si_signo = CapabilityChangeSignal();
    info.si_code = SI_QUEUE;
    info.si_pid = process;
    info.si_uid = getuid();
    info.si_value.sival_ptr = reinterpret_cast<void*>(payload);
    if (syscall(SYS_rt_tgsigqueueinfo, process, tid, info.si_signo, &info) == 0) {
        ++TheInstallation().queued;
        return Queued::kYes;
    }
    return errno == ESRCH ? Queued::kThreadGone : Queued::kRetry;
}

// Makes `stage` the current one, once no handler acts on the one before.
void EnterStage(std::uintptr_t stage) {
    g_stage.store(stage);
    while (g_inHandler.load() != 0) sched_yield();
    Answered().store(0);
}

// Waits until `count` handlers have acted in the current stage, or until
// `until`.
void WaitForAnswers(std::uint32_t count, Clock::time_point until) {
    g_awaited.store(count);
    for (;;) {
        const std::uint32_t answered = Answered().load();
        if (answered >= count) break;
        const auto left =
            std::chrono::duration_cast<std::chrono::nanoseconds>(until - Clock::now());
        if (left.count() <= 0) break;
        const timespec timeout{static_cast<time_t>(left.count() / 1'000'000'000),
                               static_cast<long>(left.count() % 1'000'000'000)};
        Futex(FUTEX_WAIT_PRIVATE, answered, &timeout);
    }
    g_awaited.store(UINT32_MAX);
}

// How long a wait for answers lasts before the threads are listed again, so
// that a thread that ended with its signal pending is noticed, and a signal
// that could not be queued is sent again.
constexpr std::chrono::milliseconds kRelistAfter{5};

// The stages of one call.
class Round {
  public:
    Round(int capability, std::uintptr_t number) : capability_(capability), number_(number) {}

    // In a new stage, brings the capability's effective bit of every other
    // thread to `target(tid)`: signals each thread that is not there yet,
    // once, and waits for the answers. True once a listing made after every
    // answer finds every thread there. `firstSeen`, when given, receives each
    // thread's bit as the first listing found it, before any signal.
    bool Drive(Phase phase, const std::function<bool(pid_t)>& target, Clock::time_point deadline,
               std::map<pid_t, bool>* firstSeen);

    // Ends the round: a signal of it that arrives later changes nothing.
    void Close() const { EnterStage(StageOf(Phase::kClosed)); }

  private:
    std::uintptr_t StageOf(Phase phase) const {
        return ((number_ << 2) | static_cast<std::uintptr_t>(phase)) & kStageMask;
    }

    int capability_;
    std::uintptr_t number_;
    pid_t self_ = static_cast<pid_t>(syscall(SYS_gettid));
    pid_t process_ = getpid();
};

bool Round::Drive(Phase phase, const std::function<bool(pid_t)>& target, Clock::time_point deadline,
                  std::map<pid_t, bool>* firstSeen) {
    const std::uintptr_t stage = StageOf(phase);
    EnterStage(stage);
    std::set<pid_t> signalled;
    std::uint32_t sent = 0;
    std::vector<pid_t> lastDone;
    for (bool first = true;; first = false) {
        const std::uint32_t answeredBefore = Answered().load();
        const std::optional<std::vector<pid_t>> threads = ListThreads();
        if (!threads) return false;
        std::vector<pid_t> done;
        bool allDone = true;
        bool retrying = false;
        for (const pid_t tid : *threads) {
            if (tid == self_) continue;
            const std::optional<ThreadSets> sets = ReadThreadSets(tid);
            if (!sets) continue;  // gone meanwhile
            if (first && firstSeen != nullptr) {
                (*firstSeen)[tid] = (sets->effective & CapabilityBit(capability_)) != 0;
            }
            const bool value = target(tid);
            if (HasEffectiveAsAsked(*sets, capability_, value)) {
                done.push_back(tid);
                continue;
            }
            allDone = false;
            if (signalled.contains(tid)) continue;
            if (!InstallHandler()) return false;
            const std::uintptr_t payload = stage << kStageShift |
                                           std::uintptr_t{value} << kCapabilityBits |
                                           static_cast<std::uintptr_t>(capability_);
            switch (QueueSignal(process_, tid, payload)) {
                case Queued::kYes:
                    ++sent;
                    signalled.insert(tid);
                    break;
                case Queued::kThreadGone:
                    signalled.insert(tid);
                    break;
                case Queued::kRetry:
                    retrying = true;
                    break;
            }
        }
        // A thread started by a signalled one before its handler ran shows up
        // in a listing made after every answer. When a thread ended with its
        // signal pending, two such listings of the same threads settle it.
        if (allDone && (answeredBefore == sent || done == lastDone)) return true;
        lastDone = allDone ? std::move(done) : std::vector<pid_t>{};
        const auto now = Clock::now();
        if (now >= deadline) return false;
        // Waiting for one answer more than can come waits out the pause.
        if (!allDone)
            WaitForAnswers(retrying ? sent + 1 : sent, std::min(deadline, now + kRelistAfter));
    }
}

}  // namespace

int CapabilityChangeSignal() { return SIGRTMAX - 2; }

bool ChangeEffectiveInEveryThread(int capability, bool enable, std::chrono::milliseconds bound) {
    if (capability < 0 || static_cast<std::uintptr_t>(capability) > kCapabilityMask) return false;
    const auto deadline = Clock::now() + bound;
    const std::lock_guard<std::mutex> serial(ChangeLock());
    const std::optional<ThreadSets> own = ReadThreadSets(0);
    if (!own) return false;
    const bool ownBefore = (own->effective & CapabilityBit(capability)) != 0;
    if (!SetOwnEffective(capability, enable)) return false;

    static std::uintptr_t rounds = 0;  // under the change lock
    Round round(capability, ++rounds);
    std::map<pid_t, bool> before;
    if (round.Drive(
            Phase::kApplying, [enable](pid_t) { return enable; }, deadline, &before)) {
        round.Close();
        UninstallHandlerIfNothingPending();
        return true;
    }

    // Given up: every thread goes back to what the first listing found, a
    // thread started since to what the calling thread had. The stage stays
    // open, so that a thread that answers after the bound still goes back.
    round.Drive(
        Phase::kRestoring,
        [&before, ownBefore](pid_t tid) {
            const auto found = before.find(tid);
            return found != before.end() ? found->second : ownBefore;
        },
        Clock::now() + bound, nullptr);
    SetOwnEffective(capability, ownBefore);
    return false;
}

}  // namespace ClrUtil::detail
