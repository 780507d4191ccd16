/*
 * Checks the mapping from privilege names to capabilities with one parameterized test, fed by
 * three lists of cases: the known names, the same names in other case, and names that must give
 * nothing. Each case carries a label, which names the test and stands for the case in failure
 * messages.
 */
#include "capability_names.h"

#include <linux/capability.h>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace ClrUtil::detail {
namespace {

struct NameCase {
    const char* label;
    const char16_t* name;
    // Holds nullopt where the lookup must find no capability.
    std::optional<int> capability;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NameCase.
void PrintTo(const NameCase& c, std::ostream* out) { *out << c.label; }

// GoogleTest accepts only letters, digits and underscores here, and a label may not occur twice in
// one list.
std::string CaseName(const ::testing::TestParamInfo<NameCase>& param) { return param.param.label; }

class PrivilegeNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(PrivilegeNames, MapToTheirCapability) {
    EXPECT_EQ(CapabilityForPrivilege(GetParam().name), GetParam().capability);
}

// The pairs are written out rather than read from the table, so a wrong capability there fails
// here; a new row needs its own case.
INSTANTIATE_TEST_SUITE_P(
    Known, PrivilegeNames,
    ::testing::Values(NameCase{"Shutdown", u"SeShutdownPrivilege", CAP_SYS_BOOT},
                      NameCase{"Systemtime", u"SeSystemtimePrivilege", CAP_SYS_TIME},
                      NameCase{"TimeZone", u"SeTimeZonePrivilege", CAP_SYS_TIME},
                      NameCase{"Debug", u"SeDebugPrivilege", CAP_SYS_PTRACE},
                      NameCase{"LoadDriver", u"SeLoadDriverPrivilege", CAP_SYS_MODULE},
                      NameCase{"Backup", u"SeBackupPrivilege", CAP_DAC_READ_SEARCH},
                      NameCase{"Restore", u"SeRestorePrivilege", CAP_DAC_OVERRIDE},
                      NameCase{"TakeOwnership", u"SeTakeOwnershipPrivilege", CAP_FOWNER},
                      NameCase{"IncreaseBasePriority", u"SeIncreaseBasePriorityPrivilege",
                               CAP_SYS_NICE},
                      NameCase{"LockMemory", u"SeLockMemoryPrivilege", CAP_IPC_LOCK},
                      NameCase{"Tcb", u"SeTcbPrivilege", CAP_SYS_ADMIN}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    IgnoringCase, PrivilegeNames,
    ::testing::Values(NameCase{"AllLower", u"seshutdownprivilege", CAP_SYS_BOOT},
                      NameCase{"AllUpper", u"SESHUTDOWNPRIVILEGE", CAP_SYS_BOOT},
                      NameCase{"Inverted", u"sEdEBUGpRIVILEGE", CAP_SYS_PTRACE}),
    CaseName);

// The missing and the added letter test both ends of the comparison: a name that stops early and
// one that runs on after a full match.
INSTANTIATE_TEST_SUITE_P(
    Unknown, PrivilegeNames,
    ::testing::Values(NameCase{"Empty", u"", std::nullopt}, NameCase{"Null", nullptr, std::nullopt},
                      NameCase{"LastLetterMissing", u"SeShutdownPrivileg", std::nullopt},
                      NameCase{"LetterAdded", u"SeShutdownPrivilegeX", std::nullopt},
                      NameCase{"LeadingSpace", u" SeShutdownPrivilege", std::nullopt},
                      NameCase{"WithoutCounterpart", u"SeCreateTokenPrivilege", std::nullopt},
                      // U+0130 and U+017F fold to ASCII letters in full Unicode
                      // case mapping, which the platform does not do.
                      NameCase{"DottedCapitalI", u"SeShutdownPr\u0130vilege", std::nullopt},
                      NameCase{"LongS", u"\u017FeShutdownPrivilege", std::nullopt}),
    CaseName);

}  // namespace
}  // namespace ClrUtil::detail
