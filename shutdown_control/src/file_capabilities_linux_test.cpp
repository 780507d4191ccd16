// The least-privilege way a host runs: a program given cap_sys_boot+p by file
// capabilities, started by an unprivileged user. It enables the shutdown
// privilege, and its restart request reaches the stand-in login manager.
//
// Such a program runs in secure mode, which ignores DBUS_SYSTEM_BUS_ADDRESS,
// so the stand-in is put where the system bus is: in a mount namespace of
// the program's own, /run is a fresh tmpfs whose system bus socket leads to
// the stand-in. The program is never started without that in place.

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testing/stand_in_login_manager.h"

namespace ClrUtil {
namespace {

using ::testing::ElementsAre;

constexpr uid_t kNobody = 65534;
constexpr int kSetupFailed = 120;  // the child could not arrange the bus or the user
constexpr const char* kSystemBusSocket = "/run/dbus/system_bus_socket";

std::string FindSetcap() {
    for (const char* path : {"/usr/sbin/setcap", "/sbin/setcap"}) {
        if (access(path, X_OK) == 0) return path;
    }
    return "";
}

// In the child: the stand-in at the system bus's place, then the user's
// own uid and gid with no capabilities left, then the program.
[[noreturn]] void StartAsNobody(const std::string& program, const std::string& socket) {
    alarm(60);  // the hang guard, kept across exec
    std::error_code ignored;
    if (unshare(CLONE_NEWNS) != 0 ||
        mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", "/run", "tmpfs", 0, "mode=0755") != 0 || mkdir("/run/dbus", 0755) != 0 ||
        symlink(socket.c_str(), kSystemBusSocket) != 0 ||
        std::filesystem::canonical(kSystemBusSocket, ignored) != socket) {
        _exit(kSetupFailed);
    }
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) {
        _exit(kSetupFailed);
    }
    char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
    char* const env[] = {nullptr};
    execve(program.c_str(), argv, env);
    _exit(kSetupFailed);
}

TEST(FileCapabilities, ProgramGivenTheShutdownCapabilityEnablesAndRequests) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give a program file capabilities";
    const std::string setcap = FindSetcap();
    if (setcap.empty()) GTEST_SKIP() << "needs setcap (package libcap2-bin)";

    testing::TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    const std::string program = dir.Path() + "/file_capability_probe";
    std::filesystem::copy_file(FILE_CAPABILITY_PROBE, program);
    ASSERT_EQ(chmod(program.c_str(), 0755), 0);
    const std::string command = setcap + " cap_sys_boot+p " + program + " 2>/dev/null";
    if (std::system(command.c_str()) != 0) {
        GTEST_SKIP() << "setcap is not possible on the file system of " << dir.Path();
    }

    testing::StandInLoginManager manager(dir.Path());
    ASSERT_EQ(manager.Error(), "");
    const std::string socket = dir.Path() + "/system_bus_socket";
    ASSERT_EQ(chmod(socket.c_str(), 0777), 0);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) StartAsNobody(program, socket);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) == kSetupFailed) {
        GTEST_SKIP() << "no mount namespace to put the stand-in at " << kSystemBusSocket
                     << ", or no unprivileged user " << kNobody;
    }
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: fnSetMandate false, 2: not run as meant";
    EXPECT_THAT(manager.Calls(), ElementsAre("Reboot False"));
}

}  // namespace
}  // namespace ClrUtil
