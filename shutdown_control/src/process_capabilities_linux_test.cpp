// The whole-process change on its own: what it leaves of the signal it uses,
// and the drop direction that the enabling steps do not take.

#include "process_capabilities_linux.h"

#include <linux/capability.h>
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "testing/child_process.h"
#include "testing/parked_threads.h"
#include "testing/thread_capabilities.h"

namespace ClrUtil::detail {
namespace {

using testing::Bit;

constexpr std::chrono::milliseconds kBound{1000};

void HostHandler(int) {}

#define SKIP_UNLESS_SHUTDOWN_CAPABILITY_HELD()                            \
    if (!testing::MayArrange(Bit(CAP_SYS_BOOT)))                          \
    GTEST_SKIP() << "needs CAP_SYS_BOOT in the permitted set to arrange " \
                    "the children's capabilities (run as root)"

TEST(ChangeInOtherThreads, PutsTheHostsOwnActionForTheSignalBack) {
    SKIP_UNLESS_SHUTDOWN_CAPABILITY_HELD();
    EXPECT_EQ(
        testing::RunInChild([]() -> std::string {
            struct sigaction host = {};
            host.sa_handler = &HostHandler;
            if (sigaction(CapabilityChangeSignal(), &host, nullptr) != 0) return "sigaction";
            if (!testing::ArrangeCapability(CAP_SYS_BOOT, true, false)) return "arranging";
            testing::ParkedThreads threads;
            if (!ChangeEffectiveInOtherThreads(Bit(CAP_SYS_BOOT), 0, kBound)) {
                return "change not reached";
            }
            const auto seen = threads.ReleaseAndJoin();
            if (!(seen.standardThread.effective & seen.rawThread.effective & Bit(CAP_SYS_BOOT))) {
                return "threads not changed";
            }
            struct sigaction after = {};
            sigaction(CapabilityChangeSignal(), nullptr, &after);
            return after.sa_handler == &HostHandler ? "" : "the host's handler is gone";
        }),
        "");
}

TEST(ChangeInOtherThreads, DropsFromEveryOtherThreadAndLeavesTheCallerAlone) {
    SKIP_UNLESS_SHUTDOWN_CAPABILITY_HELD();
    EXPECT_EQ(
        testing::RunInChild([]() -> std::string {
            if (!testing::ArrangeCapability(CAP_SYS_BOOT, true, true)) return "arranging";
            testing::ParkedThreads threads;
            if (!ChangeEffectiveInOtherThreads(0, Bit(CAP_SYS_BOOT), kBound)) {
                return "change not reached";
            }
            const auto seen = threads.ReleaseAndJoin();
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

}  // namespace
}  // namespace ClrUtil::detail
