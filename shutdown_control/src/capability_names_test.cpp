#include "capability_names.h"

#include <linux/capability.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace ClrUtil::detail {
namespace {

struct NameCase {
    const char16_t* name;
    std::optional<int> capability;
};

class PrivilegeNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(PrivilegeNames, MapToTheirCapability) {
    EXPECT_EQ(CapabilityForPrivilege(GetParam().name), GetParam().capability);
}

INSTANTIATE_TEST_SUITE_P(Known, PrivilegeNames,
                         ::testing::Values(NameCase{u"SeShutdownPrivilege", CAP_SYS_BOOT},
                                           NameCase{u"SeSystemtimePrivilege", CAP_SYS_TIME},
                                           NameCase{u"SeTimeZonePrivilege", CAP_SYS_TIME},
                                           NameCase{u"SeDebugPrivilege", CAP_SYS_PTRACE},
                                           NameCase{u"SeLoadDriverPrivilege", CAP_SYS_MODULE},
                                           NameCase{u"SeBackupPrivilege", CAP_DAC_READ_SEARCH},
                                           NameCase{u"SeRestorePrivilege", CAP_DAC_OVERRIDE},
                                           NameCase{u"SeTakeOwnershipPrivilege", CAP_FOWNER},
                                           NameCase{u"SeIncreaseBasePriorityPrivilege",
                                                    CAP_SYS_NICE},
                                           NameCase{u"SeLockMemoryPrivilege", CAP_IPC_LOCK},
                                           NameCase{u"SeTcbPrivilege", CAP_SYS_ADMIN}));

INSTANTIATE_TEST_SUITE_P(IgnoringCase, PrivilegeNames,
                         ::testing::Values(NameCase{u"seshutdownprivilege", CAP_SYS_BOOT},
                                           NameCase{u"SESHUTDOWNPRIVILEGE", CAP_SYS_BOOT},
                                           NameCase{u"sEdEBUGpRIVILEGE", CAP_SYS_PTRACE}));

INSTANTIATE_TEST_SUITE_P(Unknown, PrivilegeNames,
                         ::testing::Values(NameCase{u"", std::nullopt},
                                           NameCase{nullptr, std::nullopt},
                                           NameCase{u"SeShutdownPrivileg", std::nullopt},
                                           NameCase{u"SeShutdownPrivilegeX", std::nullopt},
                                           NameCase{u" SeShutdownPrivilege", std::nullopt},
                                           NameCase{u"SeCreateTokenPrivilege", std::nullopt},
                                           // U+0130 and U+017F fold to ASCII letters in full
                                           // Unicode case mapping, which the platform does not do.
                                           NameCase{u"SeShutdownPr\u0130vilege", std::nullopt},
                                           NameCase{u"\u017FeShutdownPrivilege", std::nullopt}));

}  // namespace
}  // namespace ClrUtil::detail
