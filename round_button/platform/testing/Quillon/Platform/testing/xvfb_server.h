#pragma once

// A virtual X server (Xvfb) of a test's own, on a display number the server
// picks among the free ones, stopped when the object goes. Where no Xvfb is
// installed or it does not start, Started() is false and Reason() says why,
// for a test to skip with. It takes connections on its Unix socket only,
// unless the arguments added say otherwise ("-listen", "tcp"); a launcher
// runs it (its first word found on PATH, the server's command after the
// rest: "unshare", "--ipc").

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace Quillon::Platform::Testing {

// The full path of program on PATH, or empty.
inline std::string FindProgram(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (dir.empty()) continue;
        std::string candidate = dir + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

class XvfbServer {
  public:
    explicit XvfbServer(const std::string& screen = "1024x768x24",
                        const std::vector<std::string>& added = {},
                        std::vector<std::string> launcher = {}) {
        const std::string xvfb = FindProgram("Xvfb");
        if (xvfb.empty()) {
            reason_ = "Xvfb is not installed (Debian package xvfb): no X server to test against";
            return;
        }
        const std::string program = launcher.empty() ? xvfb : FindProgram(launcher.front());
        if (program.empty()) {
            reason_ = launcher.front() + " is not installed: cannot start Xvfb through it";
            return;
        }
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) {
            reason_ = "cannot make a pipe for Xvfb";
            return;
        }
        char logName[] = "/tmp/xvfb-test-XXXXXX";
        const int logFd = mkstemp(logName);
        log_ = logName;
        // The write end stays open in Xvfb, which writes the display number
        // there once it accepts connections.
        fcntl(fds[1], F_SETFD, 0);
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args = std::move(launcher);
        if (!args.empty()) args.front() = program;
        const std::vector<std::string> own = {xvfb,   "-displayfd", fd,    "-screen", "0",
                                              screen, "-nolisten",  "tcp", "-noreset"};
        args.insert(args.end(), own.begin(), own.end());
        args.insert(args.end(), added.begin(), added.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        if (logFd >= 0) {
            posix_spawn_file_actions_adddup2(&actions, logFd, 1);
            posix_spawn_file_actions_adddup2(&actions, logFd, 2);
        }
        const int spawned =
            posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (logFd >= 0) close(logFd);
        if (spawned != 0) {
            pid_ = -1;
            close(fds[0]);
            reason_ = "cannot start " + program;
            return;
        }
        std::string number;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 200) <= 0) continue;
            char buf[32];
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            number.append(buf, static_cast<std::size_t>(n));
            if (number.find('\n') != std::string::npos) break;
        }
        close(fds[0]);
        while (!number.empty() && (number.back() == '\n' || number.back() == ' '))
            number.pop_back();
        if (number.empty()) {
            reason_ = "Xvfb did not start: " + LogTail();
            Stop();
            return;
        }
        display_ = ":" + number;
    }

    ~XvfbServer() {
        Stop();
        if (!log_.empty()) unlink(log_.c_str());
    }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool Started() const { return !display_.empty() && pid_ > 0; }
    const std::string& Reason() const { return reason_; }
    const std::string& Display() const { return display_; }

    // Ends the server at once, as a crash or a lost network would.
    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

  private:
    std::string LogTail() const {
        std::ifstream in(log_);
        std::stringstream text;
        text << in.rdbuf();
        std::string all = text.str();
        if (all.size() > 400) all = all.substr(all.size() - 400);
        return all.empty() ? "no output" : all;
    }

    pid_t pid_ = -1;
    std::string display_;
    std::string reason_;
    std::string log_;
};

}  // namespace Quillon::Platform::Testing
