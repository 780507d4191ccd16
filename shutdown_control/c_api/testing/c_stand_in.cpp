// Runs a program with the stand-in login manager on a private bus, named to
// it in SYSQUELL_C_TEST_BUS, and checks the requests the manager got.
//
//     sysquell_c_stand_in <expected call>;... -- <program> [arg...]
//
// Exit status: the program's when it failed, 1 when the calls differ, 77
// (skipped) when the stand-in cannot run here.

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "testing/stand_in_login_manager.h"

int main(int argc, char** argv) {
    if (argc < 4 || std::strcmp(argv[2], "--") != 0) {
        std::fprintf(stderr, "usage: %s <expected call>;... -- <program> [arg...]\n", argv[0]);
        return 2;
    }
    ClrUtil::testing::TempDir dir;
    ClrUtil::testing::StandInLoginManager manager(dir.Path());
    if (!manager.Error().empty()) {
        std::fprintf(stderr, "skipped: %s\n", manager.Error().c_str());
        return 77;
    }
    const pid_t child = fork();
    if (child == 0) {
        setenv("SYSQUELL_C_TEST_BUS", manager.Address().c_str(), 1);
        execv(argv[3], argv + 3);
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return 1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1;

    std::string calls;
    for (const std::string& call : manager.Calls()) calls += (calls.empty() ? "" : ";") + call;
    if (calls != argv[1]) {
        std::fprintf(stderr, "the login manager got \"%s\", expected \"%s\"\n", calls.c_str(),
                     argv[1]);
        return 1;
    }
    std::printf("the login manager got %s\n", calls.c_str());
    return 0;
}
