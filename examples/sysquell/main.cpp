// Enables the shutdown privilege of this process and reports whether it was
// granted. Nothing is restarted or shut down.
#include <Sysquell/shutdown_control.h>

#include <cstdio>

int main() {
    const bool enabled = ClrUtil::Sysquell::fnSetMandate(u"SeShutdownPrivilege");
    std::printf("SeShutdownPrivilege: %s\n", enabled ? "enabled" : "not enabled");
    return enabled ? 0 : 1;
}
