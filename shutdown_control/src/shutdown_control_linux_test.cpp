// fnSetMandate on the calling thread's real capability sets. Each case runs
// in a forked child that first arranges its sets and starts threads of its
// own, which the call must leave as they were.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Sysquell/shutdown_control.h"
#include "testing/child_process.h"
#include "testing/host_threads.h"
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

pid_t OwnThreadId() { return static_cast<pid_t>(syscall(SYS_gettid)); }

// Every thread but the calling one whose sets differ between `before` and
// `after`, and threads that came or went.
std::string OtherThreadsChanged(const std::map<pid_t, CapabilitySets>& before,
                                const std::map<pid_t, CapabilitySets>& after) {
    std::map<pid_t, CapabilitySets> others = before;
    others.erase(OwnThreadId());
    std::map<pid_t, CapabilitySets> othersAfter = after;
    othersAfter.erase(OwnThreadId());
    if (others == othersAfter) return "";
    return "other threads changed: before" + testing::DescribeSets(others) + " after" +
           testing::DescribeSets(othersAfter) + "; ";
}

struct MandateCase {
    const char* label;
    const char16_t* name;
    int capability;   // arranged before the call, checked after it
    bool held;        // in the other threads' permitted set
    bool callerHeld;  // in the calling thread's permitted set
    bool enabled;
    bool result;
};

void PrintTo(const MandateCase& c, std::ostream* out) { *out << c.label; }

class SetMandate : public ::testing::TestWithParam<MandateCase> {};

// The calling thread ends with the capability effective exactly when the
// call says true (or it was effective before); no other thread changes.
TEST_P(SetMandate, ChangesTheCallingThreadAloneAsItsSetsAllow) {
    const MandateCase& c = GetParam();
    // Dropping a capability needs nothing; keeping one needs it held.
    if (c.held) {
        SKIP_UNLESS_CAPABILITIES_CAN_BE_ARRANGED();
    }
    const std::string failure = RunInChild([&c]() -> std::string {
        if (!testing::ArrangeCapability(c.capability, c.held, c.enabled)) return "arranging failed";
        testing::HostThreads threads(2);
        if (!threads.Started()) return "threads did not start";
        std::thread standard([] {});  // a std::thread that has ended meanwhile
        standard.join();
        if (c.held && !c.callerHeld && !testing::ArrangeCapability(c.capability, false, false)) {
            return "dropping the caller's capability failed";
        }
        const auto before = testing::EveryThreadsCapabilities();
        const CapabilitySets ownBefore = testing::OwnCapabilities();

        const bool result = Sysquell::fnSetMandate(c.name);

        const auto after = testing::EveryThreadsCapabilities();
        const CapabilitySets own = testing::OwnCapabilities();
        std::ostringstream report;
        if (result != c.result) report << "result " << result << "; ";
        CapabilitySets expected = ownBefore;
        if (c.result) expected.effective |= Bit(c.capability);
        if (own != expected)
            report << "calling thread" << testing::DescribeSets({{0, own}}) << "; ";
        report << OtherThreadsChanged(before, after);
        return report.str();
    });
    EXPECT_EQ(failure, "");
}

INSTANTIATE_TEST_SUITE_P(
    Threads, SetMandate,
    ::testing::Values(
        MandateCase{"HeldNotEnabled", u"SeShutdownPrivilege", CAP_SYS_BOOT, true, true, false,
                    true},
        MandateCase{"HeldAndEnabled", u"SeShutdownPrivilege", CAP_SYS_BOOT, true, true, true, true},
        // The platform assigns nothing here; that is reported as a failure.
        MandateCase{"NotHeld", u"SeShutdownPrivilege", CAP_SYS_BOOT, false, false, false, false},
        // Other threads may hold it: the caller's own permitted set decides.
        MandateCase{"HeldByOtherThreadsOnly", u"SeShutdownPrivilege", CAP_SYS_BOOT, true, false,
                    false, false},
        MandateCase{"UnknownName", u"SeNoSuchPrivilege", CAP_SYS_BOOT, true, true, false, false},
        MandateCase{"NullName", nullptr, CAP_SYS_BOOT, true, true, false, false},
        MandateCase{"NameInOtherCase", u"seshutdownprivilege", CAP_SYS_BOOT, true, true, false,
                    true},
        MandateCase{"OtherKnownName", u"SeDebugPrivilege", CAP_SYS_PTRACE, true, true, false, true},
        MandateCase{"OtherNameNotHeld", u"SeDebugPrivilege", CAP_SYS_PTRACE, false, false, false,
                    false}),
    [](const ::testing::TestParamInfo<MandateCase>& param) {
        return std::string(param.param.label);
    });

TEST(SetMandateTwice, SecondCallReturnsTrueAndChangesNothing) {
    SKIP_UNLESS_CAPABILITIES_CAN_BE_ARRANGED();
    EXPECT_EQ(RunInChild([]() -> std::string {
                  if (!testing::ArrangeCapability(CAP_SYS_BOOT, true, false)) return "arranging";
                  testing::HostThreads threads(1);
                  if (!Sysquell::fnSetMandate(u"SeShutdownPrivilege")) return "first call false";
                  const auto once = testing::EveryThreadsCapabilities();
                  if (!Sysquell::fnSetMandate(u"SeShutdownPrivilege")) return "second call false";
                  const auto twice = testing::EveryThreadsCapabilities();
                  if (once != twice) return "second call changed" + testing::DescribeSets(twice);
                  return "";
              }),
              "");
}

// Several threads enable the same privilege at once: every call is true and
// every caller ends with it enabled, the thread that did not call without.
TEST(SetMandateConcurrently, EveryCallerSucceedsForItself) {
    SKIP_UNLESS_CAPABILITIES_CAN_BE_ARRANGED();
    EXPECT_EQ(RunInChild([]() -> std::string {
                  if (!testing::ArrangeCapability(CAP_SYS_BOOT, true, false)) return "arranging";
                  constexpr int kCallers = 8;
                  std::atomic<int> ready{0};
                  std::atomic<int> holding{0};
                  std::vector<std::thread> callers;
                  for (int i = 0; i < kCallers; ++i) {
                      callers.emplace_back([&] {
                          ++ready;
                          while (ready.load() < kCallers) std::this_thread::yield();
                          if (Sysquell::fnSetMandate(u"SeShutdownPrivilege") &&
                              (testing::OwnCapabilities().effective & Bit(CAP_SYS_BOOT)) != 0) {
                              ++holding;
                          }
                      });
                  }
                  for (std::thread& caller : callers) caller.join();
                  std::ostringstream report;
                  if (holding != kCallers) report << holding << " callers hold it; ";
                  if (testing::OwnCapabilities().effective & Bit(CAP_SYS_BOOT)) {
                      report << "the thread that did not call has it; ";
                  }
                  return report.str();
              }),
              "");
}

}  // namespace
}  // namespace ClrUtil
