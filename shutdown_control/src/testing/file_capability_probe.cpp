// Started by the file capabilities test as an unprivileged user, from a copy
// given cap_sys_boot+p: checks that it runs as such a program does (not root,
// CAP_SYS_BOOT permitted but not effective), then enables the shutdown
// privilege and asks for a restart. The login manager is the stand-in that
// the test put where the system bus is.
//
// Exit status: 0 when fnSetMandate was true, 1 when it was false, 2 when the
// program does not run as the test means it to.

#include <linux/capability.h>
#include <unistd.h>

#include <cstdio>

#include "Sysquell/shutdown_control.h"
#include "testing/thread_capabilities.h"

int main() {
    namespace t = ClrUtil::testing;
    const t::CapabilitySets own = t::OwnCapabilities();
    if (getuid() == 0 || geteuid() == 0 || own.permitted != t::Bit(CAP_SYS_BOOT) ||
        own.effective != 0) {
        std::fprintf(stderr, "probe: uid %d, permitted %llx, effective %llx\n",
                     static_cast<int>(geteuid()), static_cast<unsigned long long>(own.permitted),
                     static_cast<unsigned long long>(own.effective));
        return 2;
    }
    if (!ClrUtil::Sysquell::fnSetMandate(u"SeShutdownPrivilege")) return 1;
    ClrUtil::Sysquell::fnResetWindows();
    return 0;
}
