#include "process_capabilities_linux.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "change_signal_linux.h"
#include "thread_sets_linux.h"

namespace sysquell_bench::all_threads {
namespace {

using change_signal::Clock;
using change_signal::Order;
using change_signal::Queued;

// One change at a time: the signal's handler and its stage are process-wide.
std::mutex& ChangeLock() {
    static std::mutex lock;
    return lock;
}

// How long a wait for answers lasts before the threads are listed again, so
// that a thread that ended with its signal pending is noticed, and a signal
// that could not be queued is sent again.
constexpr std::chrono::milliseconds kRelistAfter{5};

// A round per call: the threads first take the change and, when that is
// given up, put it back.
enum class Phase : std::uintptr_t { kClosed = 0, kApplying = 1, kRestoring = 2 };

class Round {
  public:
    Round(int capability, std::uintptr_t number) : capability_(capability), number_(number) {}

    // In a new stage, brings the capability's effective bit of every other
    // thread to `target(tid)`: signals each thread that is not there yet,
    // once, and waits for the answers. True once a listing made after every
    // answer finds every thread there. `firstSeen`, when given, receives each
    // thread's bit as the first listing found it, before any signal.
    bool Drive(Phase phase, const std::function<bool(pid_t)>& target, Clock::time_point deadline,
               std::map<pid_t, bool>* firstSeen) const;

    // Ends the round: a signal of it that arrives later changes nothing.
    void Close() const { change_signal::EnterStage(StageOf(Phase::kClosed), capability_); }

  private:
    std::uintptr_t StageOf(Phase phase) const {
        return ((number_ << 2) | static_cast<std::uintptr_t>(phase)) & change_signal::kMaxStage;
    }

    int capability_;
    std::uintptr_t number_;
    pid_t self_ = static_cast<pid_t>(syscall(SYS_gettid));
};

bool Round::Drive(Phase phase, const std::function<bool(pid_t)>& target, Clock::time_point deadline,
                  std::map<pid_t, bool>* firstSeen) const {
    change_signal::EnterStage(StageOf(phase), capability_);
    std::vector<pid_t> lastDone;
    std::vector<pid_t> doneAtFirst;  // sorted
    for (bool first = true;; first = false) {
        const std::uint32_t answeredBefore = change_signal::Answered();
        const std::optional<std::vector<pid_t>> threads = ListThreads();
        if (!threads) return false;
        std::vector<pid_t> done;
        std::vector<Order> unchanged;
        for (const pid_t tid : *threads) {
            if (tid == self_) continue;
            // Known to be at the target: so at the first listing, or answered since.
            if (!first && (std::binary_search(doneAtFirst.begin(), doneAtFirst.end(), tid) ||
                           change_signal::HasAnswered(tid))) {
                done.push_back(tid);
                continue;
            }
            const std::optional<ThreadSets> sets = ReadThreadSets(tid);
            if (!sets) continue;  // gone meanwhile
            if (first && firstSeen != nullptr) {
                (*firstSeen)[tid] = (sets->effective & CapabilityBit(capability_)) != 0;
            }
            const bool value = target(tid);
            if (HasEffectiveAsAsked(*sets, capability_, value)) {
                done.push_back(tid);
            } else {
                unchanged.push_back({tid, value});
            }
        }
        const bool allDone = unchanged.empty();
        bool pause = false;  // a signal to send again, or a thread on its way out
        if (first) {
            doneAtFirst = done;
            std::sort(doneAtFirst.begin(), doneAtFirst.end());
            if (!change_signal::SendOrders(std::move(unchanged), &pause)) return false;
        } else {
            for (const Order& order : unchanged) {
                if (change_signal::SendIfNotSent(order) != Queued::kYes) pause = true;
            }
        }
        // A thread started by a signalled one before its handler ran shows up
        // in a listing made after every answer. When a thread ended with its
        // signal pending, two such listings of the same threads settle it.
        if (allDone && (answeredBefore == change_signal::Expected() || done == lastDone)) {
            return true;
        }
        lastDone = allDone ? std::move(done) : std::vector<pid_t>{};
        const auto now = Clock::now();
        if (now >= deadline) return false;
        // Waiting for one answer more than can come waits out the pause.
        if (!allDone) {
            change_signal::WaitForAnswers(change_signal::Expected() + (pause ? 1 : 0),
                                          std::min(deadline, now + kRelistAfter));
        }
    }
}

}  // namespace

bool ChangeEffectiveInOtherThreads(int capability, bool enable, bool callerHadIt,
                                   std::chrono::milliseconds bound) {
    if (capability < 0 || capability > change_signal::kMaxCapability) return false;
    const auto deadline = Clock::now() + bound;
    const std::lock_guard<std::mutex> serial(ChangeLock());

    static std::uintptr_t rounds = 0;  // under the change lock
    const Round round(capability, ++rounds);
    std::map<pid_t, bool> before;
    if (round.Drive(
            Phase::kApplying, [enable](pid_t) { return enable; }, deadline, &before)) {
        round.Close();
        change_signal::UninstallHandlerIfNothingPending();
        return true;
    }

    // Given up: every thread goes back to what the first listing found, a
    // thread started since to what the calling thread had. The stage stays
    // open, so that a thread that answers after the bound still goes back.
    round.Drive(
        Phase::kRestoring,
        [&before, callerHadIt](pid_t tid) {
            const auto found = before.find(tid);
            return found != before.end() ? found->second : callerHadIt;
        },
        Clock::now() + bound, nullptr);
    return false;
}

}  // namespace sysquell_bench::all_threads
