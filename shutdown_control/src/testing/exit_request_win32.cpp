// exit_request restart|shutdown
//
// Asks for a restart or a shutdown through the DLL (fnResetWindows or
// fnShutdownWindows) and prints how long the call took:
//
//   returned after N ms
//
// It runs only under Wine, in a prefix that its test made to be thrown away
// (the prefix holds the marker file hostkit-throwaway-prefix): there, the
// request ends the programs of that prefix only. Anywhere else it refuses
// with exit status 2, so that starting it by mistake never restarts a
// machine or ends another prefix's programs.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Sysquell/shutdown_control.h"

namespace {

bool UnderWine() {
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// Wine passes the Unix environment on, WINEPREFIX included; drive Z: is the
// Unix root in a new prefix.
bool InThrowawayPrefix() {
    const char* prefix = std::getenv("WINEPREFIX");
    if (prefix == nullptr || prefix[0] != '/') return false;
    const std::string marker = std::string("Z:") + prefix + "/hostkit-throwaway-prefix";
    return ::GetFileAttributesA(marker.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

int main(int argc, char** argv) {
    const bool restart = argc == 2 && std::strcmp(argv[1], "restart") == 0;
    const bool shutdown = argc == 2 && std::strcmp(argv[1], "shutdown") == 0;
    if (!restart && !shutdown) {
        std::fputs("usage: exit_request restart|shutdown\n", stderr);
        return 2;
    }
    if (!UnderWine() || !InThrowawayPrefix()) {
        std::fputs("exit_request: runs only under Wine in a prefix made to be thrown away\n",
                   stderr);
        return 2;
    }

    const auto started = std::chrono::steady_clock::now();
    if (restart) {
        ClrUtil::Sysquell::fnResetWindows();
    } else {
        ClrUtil::Sysquell::fnShutdownWindows();
    }
    const auto took = std::chrono::steady_clock::now() - started;
    std::printf("returned after %lld ms\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
    std::fflush(stdout);
    return 0;
}
