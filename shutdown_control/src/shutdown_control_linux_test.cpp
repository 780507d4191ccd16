// fnSetMandate on the process's real capability sets. Each case runs in a
// forked child that first arranges its sets and starts threads of its own.

#include <linux/capability.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Sysquell/shutdown_control.h"
#include "testing/child_process.h"
#include "testing/parked_threads.h"
#include "testing/thread_capabilities.h"

namespace ClrUtil {
namespace {

using testing::Bit;
using testing::CapabilitySets;
using testing::RunInChild;

constexpr std::uint64_t kArranged = Bit(CAP_SYS_BOOT) | Bit(CAP_SYS_PTRACE);

#define SKIP_UNLESS_CAPABILITIES_CAN_BE_ARRANGED()                                               \
    if (!testing::MayArrange(kArranged))                                                         \
    GTEST_SKIP() << "needs CAP_SYS_BOOT and CAP_SYS_PTRACE in the permitted set to arrange the " \
                    "children's capabilities (run as root)"

struct MandateCase {
    const char* label;
    const char16_t* name;
    int capability;  // arranged before the call, checked after it
    bool held;
    bool enabled;
    bool result;
    bool enabledAfter;
};

void PrintTo(const MandateCase& c, std::ostream* out) { *out << c.label; }

std::string CaseName(const ::testing::TestParamInfo<MandateCase>& param) {
    return param.param.label;
}

class SetMandate : public ::testing::TestWithParam<MandateCase> {};

TEST_P(SetMandate, ChangesEveryThreadAsTheTokenAllows) {
    const MandateCase& c = GetParam();
    // Dropping a capability needs nothing; keeping one needs it held.
    if (c.held) {
        SKIP_UNLESS_CAPABILITIES_CAN_BE_ARRANGED();
    }
    const std::string failure = RunInChild([&c]() -> std::string {
        if (!testing::ArrangeCapability(c.capability, c.held, c.enabled)) return "arranging failed";
        testing::ParkedThreads threads;
        if (!threads.Started()) return "threads did not start";
        const auto before = testing::EveryThreadsCapabilities();
        const CapabilitySets ownBefore = testing::OwnCapabilities();

        const bool result = Sysquell::fnSetMandate(c.name);

        const auto after = testing::EveryThreadsCapabilities();
        const CapabilitySets own = testing::OwnCapabilities();
        const auto seen = threads.ReleaseAndJoin();
        std::ostringstream report;
        if (result != c.result) report << "result " << result << "; ";
        if (after.size() != 3) report << after.size() << " threads; ";

        // Every thread ends with the same sets: those of the calling thread
        // before the call, with the capability's effective bit as expected.
        CapabilitySets expected = ownBefore;
        expected.effective = c.enabledAfter ? expected.effective | Bit(c.capability)
                                            : expected.effective & ~Bit(c.capability);
        if (own != expected) report << "calling thread differs; ";
        if (seen.standardThread != expected) report << "std::thread differs; ";
        if (seen.rawThread != expected) report << "pthread differs; ";
        for (const auto& [tid, sets] : after) {
            if (sets != expected) report << "thread " << tid << " differs; ";
        }
        if (!report.str().empty()) {
            report << "before:" << testing::DescribeSets(before)
                   << " after:" << testing::DescribeSets(after);
        }
        return report.str();
    });
    EXPECT_EQ(failure, "");
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, SetMandate,
    ::testing::Values(
        MandateCase{"HeldNotEnabled", u"SeShutdownPrivilege", CAP_SYS_BOOT, true, false, true,
                    true},
        MandateCase{"HeldAndEnabled", u"SeShutdownPrivilege", CAP_SYS_BOOT, true, true, true, true},
        // The platform assigns nothing here; that is reported as a failure.
        MandateCase{"NotHeld", u"SeShutdownPrivilege", CAP_SYS_BOOT, false, false, false, false},
        MandateCase{"UnknownName", u"SeNoSuchPrivilege", CAP_SYS_BOOT, true, false, false, false},
        MandateCase{"NameInOtherCase", u"seshutdownprivilege", CAP_SYS_BOOT, true, false, true,
                    true},
        MandateCase{"OtherKnownName", u"SeDebugPrivilege", CAP_SYS_PTRACE, true, false, true, true},
        MandateCase{"OtherNameNotHeld", u"SeDebugPrivilege", CAP_SYS_PTRACE, false, false, false,
                    false}),
    CaseName);

TEST(SetMandateTwice, SecondCallReturnsTrueAndChangesNothing) {
    SKIP_UNLESS_CAPABILITIES_CAN_BE_ARRANGED();
    EXPECT_EQ(RunInChild([]() -> std::string {
                  if (!testing::ArrangeCapability(CAP_SYS_BOOT, true, false)) return "arranging";
                  testing::ParkedThreads threads;
                  if (!Sysquell::fnSetMandate(u"SeShutdownPrivilege")) return "first call false";
                  const auto once = testing::EveryThreadsCapabilities();
                  if (!Sysquell::fnSetMandate(u"SeShutdownPrivilege")) return "second call false";
                  const auto twice = testing::EveryThreadsCapabilities();
                  if (once != twice) return "second call changed" + testing::DescribeSets(twice);
                  return "";
              }),
              "");
}

// Several threads of the process enable the same privilege at once: every
// call succeeds and every thread ends with it enabled.
TEST(SetMandateConcurrently, EveryCallerSucceedsAndEveryThreadEndsEnabled) {
    SKIP_UNLESS_CAPABILITIES_CAN_BE_ARRANGED();
    EXPECT_EQ(RunInChild([]() -> std::string {
                  if (!testing::ArrangeCapability(CAP_SYS_BOOT, true, false)) return "arranging";
                  constexpr int kCallers = 8;
                  std::atomic<int> ready{0};
                  std::atomic<int> succeeded{0};
                  std::vector<std::thread> callers;
                  for (int i = 0; i < kCallers; ++i) {
                      callers.emplace_back([&] {
                          ++ready;
                          while (ready.load() < kCallers) std::this_thread::yield();
                          if (Sysquell::fnSetMandate(u"SeShutdownPrivilege")) ++succeeded;
                      });
                  }
                  for (std::thread& caller : callers) caller.join();
                  std::ostringstream report;
                  if (succeeded != kCallers) report << succeeded << " calls succeeded; ";
                  for (const auto& [tid, sets] : testing::EveryThreadsCapabilities()) {
                      if (!(sets.effective & Bit(CAP_SYS_BOOT))) report << "thread " << tid << "; ";
                  }
                  return report.str();
              }),
              "");
}

// A thread that blocks every signal cannot take the change in time: the call
// gives up within its bound and says false, and the process's capabilities
// are as they were: the calling thread and the thread that took the change
// are put back, and the blocked thread changes nothing when it unblocks.
TEST(SetMandateBlockedThread, GivesUpWithinTheBoundAndLeavesEveryThreadAsItWas) {
    SKIP_UNLESS_CAPABILITIES_CAN_BE_ARRANGED();
    EXPECT_EQ(
        RunInChild([]() -> std::string {
            if (!testing::ArrangeCapability(CAP_SYS_BOOT, true, false)) return "arranging";
            testing::ParkedThreads answering;
            testing::ParkedThreads blocked(/*blockSignals=*/true);
            const auto before = testing::EveryThreadsCapabilities();
            const auto start = std::chrono::steady_clock::now();
            const bool result = Sysquell::fnSetMandate(u"SeShutdownPrivilege");
            const auto took = std::chrono::steady_clock::now() - start;
            const auto after = testing::EveryThreadsCapabilities();
            const auto late = blocked.ReleaseAndJoin();
            std::ostringstream report;
            if (result) report << "result true; ";
            if (took > std::chrono::seconds(3)) report << "took too long; ";
            if (after != before) {
                report << "changed: before" << testing::DescribeSets(before) << " after"
                       << testing::DescribeSets(after) << "; ";
            }
            if ((late.standardThread.effective | late.rawThread.effective) & Bit(CAP_SYS_BOOT)) {
                report << "a blocked thread raised it after unblocking; ";
            }
            return report.str();
        }),
        "");
}

}  // namespace
}  // namespace ClrUtil
