/*
 * Looks a privilege name up in a fixed table by linear search, folding ASCII case on both sides,
 * and gives the capability of the first row that matches.
 */
#include "capability_names.h"

#include <linux/capability.h>

#include <string_view>

namespace ClrUtil::detail {
namespace {

struct NamedCapability {
    std::u16string_view privilege;
    int capability;
};

// Several names may share a capability, as the two for CAP_SYS_TIME do, but a repeated name would
// never get past its first row.
constexpr NamedCapability kTable[] = {
    {u"SeShutdownPrivilege", CAP_SYS_BOOT},
    {u"SeSystemtimePrivilege", CAP_SYS_TIME},
    {u"SeTimeZonePrivilege", CAP_SYS_TIME},
    {u"SeDebugPrivilege", CAP_SYS_PTRACE},
    {u"SeLoadDriverPrivilege", CAP_SYS_MODULE},
    {u"SeBackupPrivilege", CAP_DAC_READ_SEARCH},
    {u"SeRestorePrivilege", CAP_DAC_OVERRIDE},
    {u"SeTakeOwnershipPrivilege", CAP_FOWNER},
    {u"SeIncreaseBasePriorityPrivilege", CAP_SYS_NICE},
    {u"SeLockMemoryPrivilege", CAP_IPC_LOCK},
    {u"SeTcbPrivilege", CAP_SYS_ADMIN},
};

constexpr char16_t FoldAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// Compares the NUL-terminated `name` with `known`, stopping at the first
// difference so that a long name is never read past it.
bool SameIgnoringCase(const char16_t* name, std::u16string_view known) {
    for (char16_t k : known) {
        // The NUL test keeps the pointer from moving beyond the end of a shorter name.
        if (*name == u'\0' || FoldAscii(*name) != FoldAscii(k)) return false;
        ++name;
    }
    // Without this, "SeShutdownPrivilegeX" would match on its prefix.
    return *name == u'\0';
}

}  // namespace

std::optional<int> CapabilityForPrivilege(const char16_t* name) {
    if (name == nullptr) return std::nullopt;
    for (const NamedCapability& entry : kTable) {
        if (SameIgnoringCase(name, entry.privilege)) return entry.capability;
    }
    return std::nullopt;
}

}  // namespace ClrUtil::detail
