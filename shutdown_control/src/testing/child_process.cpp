#include "testing/child_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>

namespace ClrUtil::testing {
namespace {

int g_reportFd = -1;  // in the child: where its report goes

}  // namespace

void EndChild(const std::string& report) {
    const char* at = report.data();
    size_t left = report.size();
    while (left > 0) {
        const ssize_t put = write(g_reportFd, at, left);
        if (put <= 0) break;
        at += put;
        left -= static_cast<size_t>(put);
    }
    close(g_reportFd);
    // Skips the runner's own exit handlers, which belong to the parent.
    _exit(0);
}

std::string RunInChild(const std::function<std::string()>& body) {
    int pipeFds[2];
    // Close-on-exec: a program that the body starts does not hold the report open.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return "pipe failed";
    const pid_t child = fork();
    if (child < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return "fork failed";
    }
    if (child == 0) {
        close(pipeFds[0]);
        g_reportFd = pipeFds[1];
        std::string report;
        try {
            report = body();
        } catch (const std::exception& e) {
            report = std::string("exception: ") + e.what();
        }
        EndChild(report);
    }
    close(pipeFds[1]);
    std::string report;
    char chunk[512];
    ssize_t got;
    while ((got = read(pipeFds[0], chunk, sizeof chunk)) > 0) report.append(chunk, got);
    close(pipeFds[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child) return "waitpid failed";
    if (WIFSIGNALED(status))
        return report + "child ended by signal " + std::to_string(WTERMSIG(status));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return report + "child exited with " + std::to_string(WEXITSTATUS(status));
    }
    return report;
}

}  // namespace ClrUtil::testing
