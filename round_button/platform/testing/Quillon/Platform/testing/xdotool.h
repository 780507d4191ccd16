#pragma once

// Real input on an X display through xdotool, which sends it through the
// server's test extension as a person's would arrive.

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "Quillon/Platform/testing/xvfb_server.h"

namespace Quillon::Platform::Testing {

// Why xdotool cannot be used here, or empty.
inline std::string XdotoolMissing() {
    return FindProgram("xdotool").empty() ? "xdotool is not installed (Debian package xdotool)"
                                          : std::string();
}

// Runs xdotool with args on display and waits for it; returns what went
// wrong, or an empty string.
inline std::string Xdotool(const std::string& display, std::vector<std::string> args) {
    const std::string program = FindProgram("xdotool");
    if (program.empty()) return XdotoolMissing();
    const std::string first = args.empty() ? std::string() : args.front();
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {"DISPLAY=" + display, "PATH=/usr/bin:/bin"};
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) {
        return "cannot start xdotool";
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "xdotool " + first + " failed";
    return {};
}

}  // namespace Quillon::Platform::Testing
