#include "change_signal_linux.h"

#include <fcntl.h>
#include <linux/futex.h>
#include <sched.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>
#include <string>
#include <utility>

#include "process_capabilities_linux.h"
#include "thread_sets_linux.h"

namespace sysquell_bench::all_threads {

int CapabilityChangeSignal() { return SIGRTMAX - 2; }

namespace change_signal {
namespace {

// A signal's value: its stage, then the value to give the capability, then
// the capability's number.
constexpr int kCapabilityBits = 7;
constexpr int kStageShift = kCapabilityBits + 1;
static_assert(kMaxCapability == (1 << kCapabilityBits) - 1);
static_assert(kMaxStage == ~std::uintptr_t{0} >> kStageShift);

// How many threads each answering handler sends the signal on to. The
// process's signals go out one at a time, each waking a thread on another
// CPU; shared among the threads that have answered, they go out sooner.
constexpr int kSentOnByEachAnswer = 3;

std::uintptr_t Payload(std::uintptr_t stage, bool value, int capability) {
    return stage << kStageShift | std::uintptr_t{value} << kCapabilityBits |
           static_cast<std::uintptr_t>(capability);
}

// A thread of the stage's orders.
enum SlotState : std::uint8_t { kNotSent, kSent, kAnswered };
struct Slot {
    pid_t tid = 0;
    bool value = false;
    std::atomic<std::uint8_t> state{kNotSent};
};

// Shared with the handlers. The orders are written only while no handler
// looks at them: between EnterStage and their publication.
std::atomic<std::uintptr_t> g_stage{0};
// Handlers between their look at the stage and their end.
std::atomic<std::uint32_t> g_inHandler{0};
Slot* g_slots = nullptr;  // sorted by thread id; replaced, never freed at exit
std::size_t g_slotCount = 0;
std::atomic<std::size_t> g_nextSlot{0};  // the next one to send, taken by anyone
std::atomic<bool> g_ordersPublished{false};
// Answers of this stage: the word the caller waits on with a futex, woken
// when it reaches g_awaited.
alignas(std::atomic_ref<std::uint32_t>::required_alignment) std::uint32_t g_answeredWord = 0;
std::atomic<std::uint32_t> g_awaited{UINT32_MAX};

static_assert(std::atomic<std::uintptr_t>::is_always_lock_free);
static_assert(std::atomic<std::size_t>::is_always_lock_free);
static_assert(std::atomic<std::uint32_t>::is_always_lock_free);
static_assert(std::atomic<std::uint8_t>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic_ref<std::uint32_t>::is_always_lock_free);

// The caller's own, under the change lock.
int g_capability = 0;
std::uint32_t g_expected = 0;
std::set<pid_t> g_sentOutsideOrders;
// Threads sent a signal in an ended stage that did not answer in it: the
// signal may still be pending there.
std::set<pid_t> g_maybePending;
struct sigaction g_hostAction = {};
bool g_installed = false;

std::atomic_ref<std::uint32_t> AnsweredCount() {
    return std::atomic_ref<std::uint32_t>(g_answeredWord);
}

long Futex(int operation, std::uint32_t value, const timespec* timeout) {
    return syscall(SYS_futex, &g_answeredWord, operation, value, timeout, nullptr, 0);
}

Queued Queue(pid_t tid, std::uintptr_t payload) {
    siginfo_t info = {};
    info.si_signo = CapabilityChangeSignal();
    info.si_code = SI_QUEUE;
    info.si_pid = getpid();
    info.si_uid = getuid();
    info.si_value.sival_ptr = reinterpret_cast<void*>(payload);
    if (syscall(SYS_rt_tgsigqueueinfo, info.si_pid, tid, info.si_signo, &info) == 0) {
        return Queued::kYes;
    }
    return errno == ESRCH ? Queued::kThreadGone : Queued::kRetry;
}

// Sends slot `index` its signal unless someone already has.
Queued SendSlot(std::size_t index, std::uintptr_t stage, int capability) {
    Slot& slot = g_slots[index];
    std::uint8_t state = kNotSent;
    if (!slot.state.compare_exchange_strong(state, kSent)) return Queued::kYes;
    const Queued queued = Queue(slot.tid, Payload(stage, slot.value, capability));
    if (queued == Queued::kRetry) slot.state.store(kNotSent);
    return queued;
}

// The slot of thread `tid`; nothing when it is not among the orders.
Slot* FindSlot(pid_t tid) {
    Slot* const end = g_slots + g_slotCount;
    Slot* const found = std::lower_bound(g_slots, end, tid,
                                         [](const Slot& slot, pid_t id) { return slot.tid < id; });
    return found != end && found->tid == tid ? found : nullptr;
}

// Runs in the signalled thread: changes that thread's own effective set as
// the signal says if its stage is still current, sends the signal on, and
// counts the answer. Only signals queued by this process carry a change.
void OnChangeSignal(int, siginfo_t* info, void*) {
    const int savedErrno = errno;
    if (info != nullptr && info->si_code == SI_QUEUE && info->si_pid == getpid()) {
        const auto payload = reinterpret_cast<std::uintptr_t>(info->si_value.sival_ptr);
        const std::uintptr_t stage = payload >> kStageShift;
        const auto capability = static_cast<int>(payload & kMaxCapability);
        g_inHandler.fetch_add(1);
        if (g_stage.load() == stage) {
            // An answer says that the set is as asked; one that could not be
            // changed is left for the bound.
            bool counts = SetOwnEffective(capability, ((payload >> kCapabilityBits) & 1) != 0);
            if (g_ordersPublished.load()) {
                for (int more = 0; more < kSentOnByEachAnswer; ++more) {
                    const std::size_t next = g_nextSlot.fetch_add(1);
                    if (next >= g_slotCount) break;
                    SendSlot(next, stage, capability);
                }
                Slot* const own = FindSlot(static_cast<pid_t>(syscall(SYS_gettid)));
                counts = counts && (own == nullptr || own->state.exchange(kAnswered) != kAnswered);
            }
            if (counts && AnsweredCount().fetch_add(1) + 1 >= g_awaited.load()) {
                Futex(FUTEX_WAKE_PRIVATE, INT_MAX, nullptr);
            }
        }
        g_inHandler.fetch_sub(1);
    }
    errno = savedErrno;
}

bool InstallHandler() {
    if (g_installed) return true;
    struct sigaction action = {};
    action.sa_sigaction = &OnChangeSignal;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigfillset(&action.sa_mask);
    g_installed = sigaction(CapabilityChangeSignal(), &action, &g_hostAction) == 0;
    return g_installed;
}

// Whether thread `tid` has the signal pending, from the "SigPnd:" line of
// its status (bit n - 1 for signal n). A thread that has gone has none.
bool SignalPending(pid_t tid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%d/status", static_cast<int>(tid));
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::string status;
    char chunk[1024];
    ssize_t got = 0;
    while ((got = read(fd, chunk, sizeof chunk)) > 0)
        status.append(chunk, static_cast<std::size_t>(got));
    close(fd);
    const std::size_t line = status.find("\nSigPnd:");
    if (line == std::string::npos) return true;  // unreadable: assume the worst
    const unsigned long long pending = std::strtoull(status.c_str() + line + 8, nullptr, 16);
    return ((pending >> (CapabilityChangeSignal() - 1)) & 1) != 0;
}

}  // namespace

void EnterStage(std::uintptr_t stage, int capability) {
    g_stage.store(stage);
    while (g_inHandler.load() != 0) sched_yield();
    if (g_ordersPublished.load()) {
        for (std::size_t i = 0; i < g_slotCount; ++i) {
            if (g_slots[i].state.load() == kSent) g_maybePending.insert(g_slots[i].tid);
        }
    }
    g_maybePending.insert(g_sentOutsideOrders.begin(), g_sentOutsideOrders.end());
    g_ordersPublished.store(false);
    AnsweredCount().store(0);
    g_capability = capability;
    g_expected = 0;
    g_sentOutsideOrders.clear();
}

bool SendOrders(std::vector<Order> orders, bool* retry) {
    if (orders.empty()) return true;
    if (!InstallHandler()) return false;
    std::sort(orders.begin(), orders.end(),
              [](const Order& a, const Order& b) { return a.tid < b.tid; });
    delete[] g_slots;
    g_slots = new Slot[orders.size()];
    for (std::size_t i = 0; i < orders.size(); ++i) {
        g_slots[i].tid = orders[i].tid;
        g_slots[i].value = orders[i].value;
    }
    g_slotCount = orders.size();
    g_nextSlot.store(0);
    g_expected = static_cast<std::uint32_t>(orders.size());
    g_ordersPublished.store(true);

    const std::uintptr_t stage = g_stage.load();
    for (;;) {
        const std::size_t next = g_nextSlot.fetch_add(1);
        if (next >= g_slotCount) break;
        if (SendSlot(next, stage, g_capability) == Queued::kRetry) *retry = true;
    }
    return true;
}

Queued SendIfNotSent(const Order& order) {
    const std::uintptr_t stage = g_stage.load();
    if (g_ordersPublished.load()) {
        if (Slot* const slot = FindSlot(order.tid)) {
            return SendSlot(static_cast<std::size_t>(slot - g_slots), stage, g_capability);
        }
    }
    if (g_sentOutsideOrders.contains(order.tid)) return Queued::kYes;
    if (!InstallHandler()) return Queued::kRetry;
    const Queued queued = Queue(order.tid, Payload(stage, order.value, g_capability));
    if (queued != Queued::kRetry) g_sentOutsideOrders.insert(order.tid);
    if (queued == Queued::kYes) ++g_expected;
    return queued;
}

std::uint32_t Expected() { return g_expected; }

std::uint32_t Answered() { return AnsweredCount().load(); }

bool HasAnswered(pid_t tid) {
    if (!g_ordersPublished.load()) return false;
    const Slot* const slot = FindSlot(tid);
    return slot != nullptr && slot->state.load() == kAnswered;
}

void WaitForAnswers(std::uint32_t count, Clock::time_point until) {
    g_awaited.store(count);
    for (;;) {
        const std::uint32_t answered = AnsweredCount().load();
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

void UninstallHandlerIfNothingPending() {
    if (!g_installed) return;
    std::erase_if(g_maybePending, [](pid_t tid) { return !SignalPending(tid); });
    if (g_maybePending.empty()) {
        g_installed = sigaction(CapabilityChangeSignal(), &g_hostAction, nullptr) != 0;
    }
}

}  // namespace change_signal
}  // namespace sysquell_bench::all_threads
