// The sysquell command as a user runs it. Every run gets a system bus
// address of the test's own: a missing socket or a stand-in login manager.

#include <linux/capability.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "testing/stand_in_login_manager.h"
#include "testing/thread_capabilities.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as an empty string, so a child that stops before its output
// is redirected shows up through its exit code, not here.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// How the command's process is started.
enum class Start {
    kAsThisProcess,
    kWithoutShutdownCapability,  // CAP_SYS_BOOT dropped, from the bounding set too
    kRefusingCapabilityCalls,    // a seccomp filter fails capget and capset with EPERM
};

// A seccomp filter that fails capget and capset with EPERM and allows every
// other call.
bool RefuseCapabilityCalls() {
    // Jump offsets count instructions to skip. A capget match skips one, over the capset test, to
    // the EPERM return. A capset match skips none and reaches the same return, while any other
    // call skips one and is allowed.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_capget, 1, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_capset, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    // Without no_new_privs the kernel refuses a filter from an unprivileged process, so it must be
    // set first. Both settings survive execv and so apply to the command itself.
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// Failures in the child before the command runs have exit codes of their own: 120 for redirection,
// 121 for execv and 122 for the capability setup. Keep them apart from the statuses the tests
// expect, which are 0 to 3 and 64.
Outcome RunCommand(const std::vector<std::string>& args, const std::string& busAddress,
                   Start start = Start::kAsThisProcess) {
    ClrUtil::testing::TempDir dir;
    const std::string outPath = dir.Path() + "/out";
    const std::string errPath = dir.Path() + "/err";
    const pid_t child = fork();
    if (child == 0) {
        // The pointers borrow the strings in args, which stay alive until execv copies them. execv
        // also needs the closing null pointer.
        std::vector<char*> argv{const_cast<char*>(SYSQUELL_COMMAND)};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        setenv("DBUS_SYSTEM_BUS_ADDRESS", busAddress.c_str(), 1);
        // When root executes a program, its permitted set is refilled up to the bounding set, so
        // clearing the capability from the process alone would not last past execv.
        if (start == Start::kWithoutShutdownCapability) {
            // Fails unprivileged, where exec leaves no capability anyway.
            prctl(PR_CAPBSET_DROP, CAP_SYS_BOOT, 0, 0, 0);
            if (!ClrUtil::testing::ArrangeCapability(CAP_SYS_BOOT, false, false)) _exit(122);
        }
        if (start == Start::kRefusingCapabilityCalls && !RefuseCapabilityCalls()) _exit(122);
        if (!freopen(outPath.c_str(), "w", stdout) || !freopen(errPath.c_str(), "w", stderr)) {
            _exit(120);
        }
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit keeps the child from running the test process's
        // exit handlers or flushing its copied stdio buffers.
        _exit(121);
    }
    Outcome outcome;
    int status = 0;
    // The wait must come before the files are read, or the output could be incomplete. A failed
    // fork or a child killed by a signal leaves exitCode at -1.
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        outcome.exitCode = WEXITSTATUS(status);
    }
    outcome.out = ReadFile(outPath);
    outcome.err = ReadFile(errPath);
    return outcome;
}

class SysquellCommand : public ::testing::Test {
  protected:
    ClrUtil::testing::TempDir dir_;
    // Members are initialized in declaration order, so dir_ must stay above this one.
    const std::string noBus_ = "unix:path=" + dir_.Path() + "/no_bus";
};

TEST_F(SysquellCommand, HelpSaysPlainlyWhatRestartAndShutdownDo) {
    const Outcome help = RunCommand({"--help"}, noBus_);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_THAT(help.out, HasSubstr("usage: sysquell enable NAME"));
    EXPECT_THAT(help.out, HasSubstr("RESTARTS THIS MACHINE"));
    EXPECT_THAT(help.out, HasSubstr("SHUTS THIS MACHINE DOWN"));
}

struct UsageCase {
    const char* label;
    std::vector<std::string> args;
};

// GoogleTest finds this by argument-dependent lookup and prints the label in place of the struct's
// raw bytes.
void PrintTo(const UsageCase& c, std::ostream* out) { *out << c.label; }

class SysquellUsageError : public SysquellCommand,
                           public ::testing::WithParamInterface<UsageCase> {};

TEST_P(SysquellUsageError, ExitsWithUsageAndSaysHow) {
    const Outcome wrong = RunCommand(GetParam().args, noBus_);
    EXPECT_EQ(wrong.exitCode, 64);
    EXPECT_EQ(wrong.out, "");
    EXPECT_THAT(wrong.err, HasSubstr("usage: sysquell"));
}

// The byte 0xFF never occurs in UTF-8, and 0xC3 opens a two-byte character whose second byte is
// absent. Both names are rejected as usage errors with 64, not as unknown names with 3.
INSTANTIATE_TEST_SUITE_P(
    Arguments, SysquellUsageError,
    ::testing::Values(UsageCase{"NoCommand", {}}, UsageCase{"UnknownCommand", {"reboot"}},
                      UsageCase{"EnableWithoutName", {"enable"}},
                      UsageCase{"EnableWithTwoArguments",
                                {"enable", "SeShutdownPrivilege", "extra"}},
                      UsageCase{"NameWithInvalidByte", {"enable", "Se\xff"}},
                      UsageCase{"NameEndingInsideACharacter", {"enable", "Se\xc3"}},
                      UsageCase{"RestartWithArgument", {"restart", "now"}},
                      UsageCase{"ShutdownWithOption", {"shutdown", "-f"}},
                      UsageCase{"HelpWithArgument", {"--help", "enable"}}),
    [](const ::testing::TestParamInfo<UsageCase>& param) {
        // Labels become part of the test names, so they must be unique in the suite and hold only
        // letters, digits and underscores.
        return std::string(param.param.label);
    });

TEST_F(SysquellCommand, ControlCharactersOfArgumentsAreShownEscaped) {
    // The bell is written in octal because a hex escape would take in the following b: \x07b is
    // the single character 0x7B.
    const Outcome wrong = RunCommand({"re\x1b]0;title\007boot"}, noBus_);
    EXPECT_EQ(wrong.exitCode, 64);
    EXPECT_THAT(wrong.err, HasSubstr("unknown command 're\\x1B]0;title\\x07boot'"));
    EXPECT_EQ(wrong.err.find('\x1b'), std::string::npos);
}

TEST_F(SysquellCommand, EnablePrintsTheResultAndExitsWithIt) {
    // The command runs with this process's capabilities.
    const bool held = ClrUtil::testing::MayArrange(ClrUtil::testing::Bit(CAP_SYS_BOOT));
    // The lower-case spelling must be recognized as well; an unknown name would exit with 3.
    const Outcome shutdownPrivilege = RunCommand({"enable", "seshutdownprivilege"}, noBus_);
    EXPECT_EQ(shutdownPrivilege.exitCode, held ? 0 : 1);
    EXPECT_EQ(shutdownPrivilege.out, held ? "true\n" : "false\n");
}

struct NotEnabledCase {
    const char* label;
    std::vector<std::string> args;
    Start start;
    int exitCode;
    const char* why;
};

void PrintTo(const NotEnabledCase& c, std::ostream* out) { *out << c.label; }

class SysquellNotEnabled : public SysquellCommand,
                           public ::testing::WithParamInterface<NotEnabledCase> {};

// false on standard output, the reason on standard error, and an exit
// status of its own for each reason, as --help lists them.
TEST_P(SysquellNotEnabled, SaysWhyAndExitsWithTheReasonsStatus) {
    const NotEnabledCase& c = GetParam();
    const Outcome run = RunCommand(c.args, noBus_, c.start);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.out, "false\n");
    EXPECT_EQ(run.err, std::string("sysquell: not enabled: ") + c.why + "\n");
    // For status 3 this looks for the digit with two spaces on each side in the help text.
    const std::string line = "  " + std::to_string(c.exitCode) + "  ";
    EXPECT_THAT(RunCommand({"--help"}, noBus_).out, HasSubstr(line));
}

// An empty name still counts as an argument, so it gets status 3, whereas leaving the name out is
// a usage error with 64.
INSTANTIATE_TEST_SUITE_P(
    Reasons, SysquellNotEnabled,
    ::testing::Values(NotEnabledCase{"UnknownName",
                                     {"enable", "SeBogus"},
                                     Start::kAsThisProcess,
                                     3,
                                     "no privilege of that name is known"},
                      NotEnabledCase{"EmptyName",
                                     {"enable", ""},
                                     Start::kAsThisProcess,
                                     3,
                                     "no privilege of that name is known"},
                      NotEnabledCase{"NotHeld",
                                     {"enable", "SeShutdownPrivilege"},
                                     Start::kWithoutShutdownCapability,
                                     1,
                                     "this process does not hold the privilege"},
                      NotEnabledCase{
                          "NotPermitted",
                          {"enable", "SeShutdownPrivilege"},
                          Start::kRefusingCapabilityCalls,
                          2,
                          "the system does not permit this process to change its privileges"}),
    [](const ::testing::TestParamInfo<NotEnabledCase>& param) {
        return std::string(param.param.label);
    });

// An unreachable bus gives status 0 and no message, so callers cannot tell from either that
// nothing was asked.
TEST_F(SysquellCommand, RestartAndShutdownReportNothingWithoutABus) {
    for (const char* command : {"restart", "shutdown"}) {
        const Outcome run = RunCommand({command}, noBus_);
        EXPECT_EQ(run.exitCode, 0) << command;
        EXPECT_EQ(run.out + run.err, "") << command;
    }
}

TEST_F(SysquellCommand, RestartAndShutdownAskTheLoginManager) {
    if (!ClrUtil::testing::MayArrange(ClrUtil::testing::Bit(CAP_SYS_BOOT))) {
        GTEST_SKIP() << "needs CAP_SYS_BOOT in the permitted set (run as root)";
    }
    ClrUtil::testing::StandInLoginManager manager(dir_.Path());
    ASSERT_EQ(manager.Error(), "");
    EXPECT_EQ(RunCommand({"restart"}, manager.Address()).exitCode, 0);
    EXPECT_EQ(RunCommand({"shutdown"}, manager.Address()).exitCode, 0);
    // ElementsAre checks order and count too. RunCommand waits for each child, so the restart call
    // is made before the shutdown one.
    EXPECT_THAT(manager.Calls(), ElementsAre("Reboot False", "PowerOff False"));
}

}  // namespace
