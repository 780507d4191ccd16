// The change of the other threads on its own: what it leaves of the signal
// it uses, the drop direction that the enabling steps do not take, and a
// change that is given up and put back.

#include "process_capabilities_linux.h"

#include <linux/capability.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <semaphore>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "testing/child_process.h"
#include "testing/parked_threads.h"
#include "testing/thread_capabilities.h"

namespace ClrUtil::detail {
namespace {

using testing::Bit;

// Time limit for the calls that are expected to succeed; the call that is meant to give up passes
// a shorter one of its own.
constexpr std::chrono::milliseconds kBound{1000};

// Does nothing when called: only its address counts, as the mark by which HostHandlerIsBack
// recognises the host's action.
void HostHandler(int) {}

// Signal actions belong to the whole process, so this runs inside the child, where it cannot
// disturb the test runner or the other cases.
bool SetHostHandler() {
    struct sigaction host = {};
    host.sa_handler = &HostHandler;
    return sigaction(CapabilityChangeSignal(), &host, nullptr) == 0;
}

// Passing a null new action only queries the current one. `after` starts zeroed, so a failed query
// leaves a null handler and the answer is false.
bool HostHandlerIsBack() {
    struct sigaction after = {};
    sigaction(CapabilityChangeSignal(), nullptr, &after);
    return after.sa_handler == &HostHandler;
}

// GTEST_SKIP returns from the enclosing function, so this belongs at the top of a test body, not
// in the child's lambda, which has to return a string.
#define SKIP_UNLESS_SHUTDOWN_CAPABILITY_HELD()                            \
    if (!testing::MayArrange(Bit(CAP_SYS_BOOT)))                          \
    GTEST_SKIP() << "needs CAP_SYS_BOOT in the permitted set to arrange " \
                    "the children's capabilities (run as root)"

TEST(ChangeInOtherThreads, PutsTheHostsOwnActionForTheSignalBack) {
    SKIP_UNLESS_SHUTDOWN_CAPABILITY_HELD();
    EXPECT_EQ(
        testing::RunInChild([]() -> std::string {
            if (!SetHostHandler()) return "sigaction";
            // Held but not effective. This comes before the threads start because a new thread
            // inherits the capability sets of its creator, so they too begin without the effective
            // bit.
            if (!testing::ArrangeCapability(CAP_SYS_BOOT, true, false)) return "arranging";
            testing::ParkedThreads threads;
            if (!ChangeEffectiveInOtherThreads(CAP_SYS_BOOT, true, false, kBound)) {
                return "change not reached";
            }
            const auto seen = threads.ReleaseAndJoin();
            // The AND of both sets keeps the bit only if each of the two threads has it, so one
            // missed thread is enough to fail.
            if (!(seen.standardThread.effective & seen.rawThread.effective & Bit(CAP_SYS_BOOT))) {
                return "threads not changed";
            }
            return HostHandlerIsBack() ? "" : "the host's handler is gone";
        }),
        "");
}

TEST(ChangeInOtherThreads, DropsFromEveryOtherThreadAndLeavesTheCallerAlone) {
    SKIP_UNLESS_SHUTDOWN_CAPABILITY_HELD();
    EXPECT_EQ(
        testing::RunInChild([]() -> std::string {
            // Effective from the start, so that the threads inherit something to drop and the
            // caller has something it could wrongly lose.
            if (!testing::ArrangeCapability(CAP_SYS_BOOT, true, true)) return "arranging";
            testing::ParkedThreads threads;
            if (!ChangeEffectiveInOtherThreads(CAP_SYS_BOOT, false, true, kBound)) {
                return "change not reached";
            }
            const auto seen = threads.ReleaseAndJoin();
            // With OR instead of AND, the bit shows up if even one of the two threads kept it.
            if ((seen.standardThread.effective | seen.rawThread.effective) & Bit(CAP_SYS_BOOT)) {
                return "a thread still has it";
            }
            if (!(testing::OwnCapabilities().effective & Bit(CAP_SYS_BOOT))) {
                return "the caller lost it";
            }
            if (!(seen.standardThread.permitted & Bit(CAP_SYS_BOOT))) {
                return "the permitted set changed";
            }
            return "";
        }),
        "");
}

// With many threads most signals are sent on by threads that have answered:
// every thread is reached, both ways.
TEST(ChangeInOtherThreads, ReachesEveryOneOfManyThreads) {
    SKIP_UNLESS_SHUTDOWN_CAPABILITY_HELD();
    EXPECT_EQ(
        testing::RunInChild([]() -> std::string {
            if (!testing::ArrangeCapability(CAP_SYS_BOOT, true, false)) return "arranging";
            constexpr int kThreads = 40;
            std::counting_semaphore<kThreads> release(0);
            std::vector<std::thread> threads;
            // Each thread waits on the semaphore, so all 40 are still alive to be signalled and to
            // have their sets read.
            for (int i = 0; i < kThreads; ++i) threads.emplace_back([&] { release.acquire(); });
            std::ostringstream report;
            // Raising comes first, because the threads start without the effective bit; the second
            // pass then drops what the first one raised.
            for (const bool enable : {true, false}) {
                if (!ChangeEffectiveInOtherThreads(CAP_SYS_BOOT, enable, !enable, kBound)) {
                    // Failures are collected rather than returned at once: leaving the lambda with
                    // unjoined std::thread objects would end the child through std::terminate.
                    report << "not reached (" << enable << "); ";
                }
                const pid_t self = static_cast<pid_t>(syscall(SYS_gettid));
                for (const auto& [tid, sets] : testing::EveryThreadsCapabilities()) {
                    // The calling thread is skipped, as the change leaves it alone. For the others
                    // the effective bit has to equal `enable`: set after the first pass, clear
                    // after the second.
                    if (tid != self && ((sets.effective & Bit(CAP_SYS_BOOT)) != 0) != enable) {
                        report << "thread " << tid << " missed (" << enable << "); ";
                    }
                }
            }
            // One permit for each waiting thread; with fewer, a join below would never return.
            release.release(kThreads);
            for (std::thread& thread : threads) thread.join();
            return report.str();
        }),
        "");
}

struct Direction {
    const char* label;
    bool enable;
};

// GoogleTest finds this overload by argument type and prints the label in place of the raw bytes
// of the struct.
void PrintTo(const Direction& direction, std::ostream* out) { *out << direction.label; }

class GivenUpChange : public ::testing::TestWithParam<Direction> {};

// Two threads block every signal and two answer: the call gives up and puts
// back what it changed, the blocked threads change nothing when they take
// their signal later, and the next call works and leaves the host's action
// for the signal as it was. The calling thread is the caller's to change.
TEST_P(GivenUpChange, PutsEveryThreadBackAndALateAnswerChangesNothing) {
    SKIP_UNLESS_SHUTDOWN_CAPABILITY_HELD();
    const bool enable = GetParam().enable;
    EXPECT_EQ(
        testing::RunInChild([enable]() -> std::string {
            if (!SetHostHandler()) return "sigaction";
            // The effective bit starts opposite to the requested change: clear for Raise, set for
            // Drop. Otherwise a change that was never put back would look the same as one that
            // was.
            if (!testing::ArrangeCapability(CAP_SYS_BOOT, true, !enable)) return "arranging";
            testing::ParkedThreads answering;
            testing::ParkedThreads blocked(/*blockSignals=*/true);
            if (!answering.Started() || !blocked.Started()) return "threads did not start";
            const auto before = testing::EveryThreadsCapabilities();

            // The blocked threads cannot answer, so the whole bound is always used up; 200 ms
            // keeps that wait short.
            const bool result = ChangeEffectiveInOtherThreads(CAP_SYS_BOOT, enable, !enable,
                                                              std::chrono::milliseconds(200));

            std::ostringstream report;
            if (result) report << "result true; ";
            // Taken while the blocked threads are still parked with their signals pending, so it
            // shows the putting back alone, before a late answer can play a part.
            const auto after = testing::EveryThreadsCapabilities();
            if (after != before) {
                report << "changed: before" << testing::DescribeSets(before) << " after"
                       << testing::DescribeSets(after) << "; ";
            }
            const auto late = blocked.ReleaseAndJoin();
            // One entry can stand for all threads, since they inherited the sets arranged in the
            // calling thread before they were started.
            const testing::CapabilitySets unchanged = before.begin()->second;
            if (late.standardThread != unchanged || late.rawThread != unchanged) {
                report << "a blocked thread changed when it took its signal; ";
            }
            // Has to follow the join of the blocked threads: while they lived, they would hold up
            // this call as well.
            if (!ChangeEffectiveInOtherThreads(CAP_SYS_BOOT, enable, !enable, kBound)) {
                report << "the next call failed; ";
            }
            const auto seen = answering.ReleaseAndJoin();
            for (const testing::CapabilitySets& sets : {seen.standardThread, seen.rawThread}) {
                if (((sets.effective & Bit(CAP_SYS_BOOT)) != 0) != enable) {
                    report << "the next call did not reach every thread; ";
                }
            }
            if (!HostHandlerIsBack()) report << "the host's handler is gone; ";
            return report.str();
        }),
        "");
}

INSTANTIATE_TEST_SUITE_P(Directions, GivenUpChange,
                         ::testing::Values(Direction{"Raise", true}, Direction{"Drop", false}),
                         [](const ::testing::TestParamInfo<Direction>& param) {
                             // The label becomes the last part of the test's name, where
                             // GoogleTest accepts only letters, digits and underscores, so a label
                             // cannot contain spaces.
                             return std::string(param.param.label);
                         });

}  // namespace
}  // namespace ClrUtil::detail
