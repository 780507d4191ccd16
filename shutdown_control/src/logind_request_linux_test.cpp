// fnResetWindows and fnShutdownWindows against a stand-in login manager on a
// private bus. DBUS_SYSTEM_BUS_ADDRESS always points at a bus of the test's
// own, so no request can reach the machine's bus.

#include <linux/capability.h>
#include <stdlib.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "Sysquell/shutdown_control.h"
#include "testing/child_process.h"
#include "testing/stand_in_login_manager.h"
#include "testing/thread_capabilities.h"

namespace ClrUtil {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::RunInChild;

// Before any test runs, the system bus is a socket that does not exist.
class NoSystemBusByDefault : public ::testing::Environment {
  public:
    void SetUp() override {
        dir_ = std::make_unique<testing::TempDir>();
        setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + dir_->Path() + "/no_bus").c_str(), 1);
    }
    void TearDown() override { dir_.reset(); }

  private:
    std::unique_ptr<testing::TempDir> dir_;
};
const auto* const kNoSystemBus = ::testing::AddGlobalTestEnvironment(new NoSystemBusByDefault);

#define SKIP_UNLESS_SHUTDOWN_CAPABILITY_CAN_BE_ARRANGED()                                     \
    if (!testing::MayArrange(testing::Bit(CAP_SYS_BOOT)))                                     \
    GTEST_SKIP() << "needs CAP_SYS_BOOT in the permitted set to arrange the children's sets " \
                    "(run as root)"

using Operation = void (*)();

// Runs `operation` in a child whose shutdown capability is held but not
// enabled (or not held), with the system bus at `address`; returns the
// child's report and how long the operation took.
std::string RunRequest(Operation operation, bool held, const std::string& address,
                       std::chrono::milliseconds* took = nullptr) {
    setenv("DBUS_SYSTEM_BUS_ADDRESS", address.c_str(), 1);
    const auto start = std::chrono::steady_clock::now();
    std::string report = RunInChild([&]() -> std::string {
        if (!testing::ArrangeCapability(CAP_SYS_BOOT, held, false)) return "arranging failed";
        operation();
        return "";
    });
    if (took != nullptr) {
        *took = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
    }
    return report;
}

class LoginManagerRequests : public ::testing::Test {
  protected:
    void SetUp() override {
        manager_ = std::make_unique<testing::StandInLoginManager>(dir_.Path());
        ASSERT_EQ(manager_->Error(), "");
    }

    testing::TempDir dir_;
    std::unique_ptr<testing::StandInLoginManager> manager_;
};

TEST_F(LoginManagerRequests, ResetSendsOneRebootWithoutInteraction) {
    SKIP_UNLESS_SHUTDOWN_CAPABILITY_CAN_BE_ARRANGED();
    EXPECT_EQ(RunRequest(&Sysquell::fnResetWindows, true, manager_->Address()), "");
    EXPECT_THAT(manager_->Calls(), ElementsAre("Reboot False"));
}

TEST_F(LoginManagerRequests, ShutdownSendsOnePowerOffWithoutInteraction) {
    SKIP_UNLESS_SHUTDOWN_CAPABILITY_CAN_BE_ARRANGED();
    EXPECT_EQ(RunRequest(&Sysquell::fnShutdownWindows, true, manager_->Address()), "");
    EXPECT_THAT(manager_->Calls(), ElementsAre("PowerOff False"));
}

// Without the capability the request is refused before it is sent; both
// operations return normally all the same.
TEST_F(LoginManagerRequests, NothingIsSentWithoutTheShutdownCapability) {
    EXPECT_EQ(RunRequest(&Sysquell::fnResetWindows, false, manager_->Address()), "");
    EXPECT_EQ(RunRequest(&Sysquell::fnShutdownWindows, false, manager_->Address()), "");
    EXPECT_THAT(manager_->Calls(), IsEmpty());
}

struct Unreachable {
    const char* label;
    bool silentPeer;  // else no bus at all
};

void PrintTo(const Unreachable& c, std::ostream* out) { *out << c.label; }

struct Request {
    const char* label;
    Operation operation;
};

void PrintTo(const Request& r, std::ostream* out) { *out << r.label; }

class UnreachableManager : public ::testing::TestWithParam<std::tuple<Unreachable, Request>> {};

// Whatever the bus does, the operation returns within about two seconds.
TEST_P(UnreachableManager, ReturnsWithinTheBound) {
    SKIP_UNLESS_SHUTDOWN_CAPABILITY_CAN_BE_ARRANGED();
    const auto& [where, request] = GetParam();
    testing::TempDir dir;
    testing::SilentPeer peer(dir.Path());
    ASSERT_TRUE(peer.Listening());
    const std::string address =
        where.silentPeer ? peer.Address() : "unix:path=" + dir.Path() + "/no_bus";

    std::chrono::milliseconds took{};
    EXPECT_EQ(RunRequest(request.operation, true, address, &took), "");
    EXPECT_LT(took, std::chrono::milliseconds(3500));
}

INSTANTIATE_TEST_SUITE_P(
    Buses, UnreachableManager,
    ::testing::Combine(::testing::Values(Unreachable{"NoBus", false},
                                         Unreachable{"SilentPeer", true}),
                       ::testing::Values(Request{"Reset", &Sysquell::fnResetWindows},
                                         Request{"Shutdown", &Sysquell::fnShutdownWindows})),
    [](const ::testing::TestParamInfo<std::tuple<Unreachable, Request>>& param) {
        return std::string(std::get<0>(param.param).label) + std::get<1>(param.param).label;
    });

size_t OpenDescriptors() {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

// In the runner's own process, so that the leak checker of the sanitizer
// build sees every path: each call closes the token, the bus connection and
// whatever else it opened.
TEST(RequestsInProcess, ReleaseWhatTheyOpened) {
    testing::TempDir dir;
    testing::SilentPeer peer(dir.Path());
    ASSERT_TRUE(peer.Listening());
    const size_t before = OpenDescriptors();
    for (const std::string& address : {"unix:path=" + dir.Path() + "/no_bus", peer.Address()}) {
        setenv("DBUS_SYSTEM_BUS_ADDRESS", address.c_str(), 1);
        Sysquell::fnResetWindows();
        Sysquell::fnShutdownWindows();
    }
    EXPECT_FALSE(Sysquell::fnSetMandate(u"SeNoSuchPrivilege"));
    EXPECT_EQ(OpenDescriptors(), before);
}

}  // namespace
}  // namespace ClrUtil
