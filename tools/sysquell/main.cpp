// sysquell: enables a privilege of its own process, or restarts or shuts
// down the machine, through the Sysquell library.

#include <Sysquell/shutdown_control.h>

#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "entry.h"
#include "hostkit_c_boundary/utf16.h"
#include "shown.h"
#include "version.h"

namespace {

constexpr int kUsageError = 64;  // EX_USAGE

// Why enable did not enable: the exit status and the line on standard error.
struct NotEnabled {
    ClrUtil::MandateReason reason;
    int exitCode;
    const char* why;
};

constexpr NotEnabled kNotEnabled[] = {
    {ClrUtil::MandateReason::kNotHeld, 1, "this process does not hold the privilege"},
    {ClrUtil::MandateReason::kNotPermitted, 2,
     "the system does not permit this process to change its privileges"},
    {ClrUtil::MandateReason::kUnknownName, 3, "no privilege of that name is known"},
};

constexpr const char* kUsage =
    "usage: sysquell enable NAME\n"
    "       sysquell restart\n"
    "       sysquell shutdown\n"
    "       sysquell --help | --version\n";

constexpr const char* kHelp =
    "\n"
    "  enable NAME   enables the privilege NAME (such as SeShutdownPrivilege) for this\n"
    "                command's process; prints true and exits 0 when it was enabled,\n"
    "                otherwise prints false, says why on standard error and exits:\n"
    "                  1  the process does not hold the privilege\n"
    "                  2  the system does not permit the process to change it\n"
    "                  3  no privilege of that name is known\n"
    "  restart       RESTARTS THIS MACHINE: enables the shutdown privilege and asks the\n"
    "                system to restart; running programs are asked to end\n"
    "  shutdown      SHUTS THIS MACHINE DOWN: enables the shutdown privilege and asks\n"
    "                the system to power off; running programs are asked to end\n"
    "\n"
    "restart and shutdown report nothing: when the system refuses, the machine keeps\n"
    "running and the command exits 0.\n"
    "\n"
    "Exit status 64 is a usage error, 74 output that could not be written. On\n"
    "Windows, sysquell prints to a console as Unicode, and to a file or a pipe in\n"
    "the ANSI code page.\n";

int UsageError(const std::string& why) {
    std::cerr << "sysquell: " + Tools::Shown(why) + "\n" + kUsage;
    return kUsageError;
}

}  // namespace

const char* const Tools::kProgram = "sysquell";

int Tools::Main(const std::vector<std::string>& args) {
    if (args.empty()) return UsageError("no command given");
    const std::string_view command = args[0];

    if (command == "--help" || command == "-h" || command == "--version") {
        if (args.size() != 1) return UsageError(std::string(command) + " takes no arguments");
        std::cout << (command == "--version" ? Tools::VersionLine("sysquell")
                                             : std::string(kUsage) + kHelp);
        return 0;
    }
    if (command == "enable") {
        if (args.size() != 2) return UsageError("enable takes one privilege NAME");
        std::size_t bad = 0;
        const std::optional<std::u16string> name = HostKit::CBoundary::Utf8ToUtf16(args[1], bad);
        if (!name) return UsageError("NAME is not valid UTF-8");
        const ClrUtil::MandateReason reason = ClrUtil::fnSetMandateWithReason(name->c_str());
        const bool enabled = reason == ClrUtil::MandateReason::kEnabled;
        std::cout << (enabled ? "true\n" : "false\n");
        if (enabled) return 0;
        for (const NotEnabled& notEnabled : kNotEnabled) {
            if (notEnabled.reason == reason) {
                std::cout.flush();
                std::cerr << "sysquell: not enabled: " << notEnabled.why << '\n';
                return notEnabled.exitCode;
            }
        }
        return 1;
    }
    if (command == "restart" || command == "shutdown") {
        if (args.size() != 1) return UsageError("restart and shutdown take no arguments");
        if (command == "restart") {
            ClrUtil::Sysquell::fnResetWindows();
        } else {
            ClrUtil::Sysquell::fnShutdownWindows();
        }
        return 0;
    }
    return UsageError("unknown command '" + std::string(command) + "'");
}
