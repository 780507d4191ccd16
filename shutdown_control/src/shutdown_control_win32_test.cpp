// Enabling privileges through the DLL on the system's own token. The
// restart and shutdown requests are never made here: they would end the
// programs of the session. exit_request_wine_test.sh makes them under Wine,
// in a prefix of its own.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "Sysquell/shutdown_control.h"

namespace ClrUtil {
namespace {

// The state of a privilege in the process token: nothing when the token does
// not hold it, else whether it is enabled.
std::optional<bool> PrivilegeState(const wchar_t* name) {
    LUID id{};
    if (!::LookupPrivilegeValueW(nullptr, name, &id)) return std::nullopt;
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return std::nullopt;
    DWORD size = 0;
    ::GetTokenInformation(token, TokenPrivileges, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    const BOOL ok = ::GetTokenInformation(token, TokenPrivileges, buffer.data(), size, &size);
    ::CloseHandle(token);
    if (!ok) return std::nullopt;
    const auto* list = reinterpret_cast<const TOKEN_PRIVILEGES*>(buffer.data());
    for (DWORD i = 0; i < list->PrivilegeCount; ++i) {
        const LUID_AND_ATTRIBUTES& entry = list->Privileges[i];
        if (entry.Luid.LowPart == id.LowPart && entry.Luid.HighPart == id.HighPart) {
            return (entry.Attributes & SE_PRIVILEGE_ENABLED) != 0;
        }
    }
    return std::nullopt;
}

TEST(Win32SetMandate, EnablesTheHeldShutdownPrivilegeAndAgainChangesNothing) {
    ASSERT_TRUE(PrivilegeState(L"SeShutdownPrivilege").has_value())
        << "the process token does not hold the shutdown privilege";
    EXPECT_TRUE(Sysquell::fnSetMandate(u"SeShutdownPrivilege"));
    EXPECT_EQ(PrivilegeState(L"SeShutdownPrivilege"), true);
    EXPECT_TRUE(Sysquell::fnSetMandate(u"SeShutdownPrivilege"));
    EXPECT_EQ(PrivilegeState(L"SeShutdownPrivilege"), true);
}

// Held but disabled in a default token, and enabled the same way: the
// operation is not limited to the shutdown privilege.
TEST(Win32SetMandate, EnablesAnotherHeldPrivilegeThroughTheWideOverload) {
    const wchar_t* const name = L"SeBackupPrivilege";
    const std::optional<bool> before = PrivilegeState(name);
    if (!before) GTEST_SKIP() << "the process token does not hold SeBackupPrivilege";
    EXPECT_TRUE(Sysquell::fnSetMandate(name));
    EXPECT_EQ(PrivilegeState(name), true);
}

TEST(Win32SetMandate, PrivilegeTheTokenLacksGivesFalseAndEnablesNothing) {
    ASSERT_FALSE(PrivilegeState(L"SeCreateTokenPrivilege").has_value())
        << "the process token holds SeCreateTokenPrivilege";
    EXPECT_FALSE(Sysquell::fnSetMandate(u"SeCreateTokenPrivilege"));
    EXPECT_FALSE(PrivilegeState(L"SeCreateTokenPrivilege").has_value());
}

TEST(Win32SetMandate, UnknownNameGivesFalse) {
    for (const char16_t* name : {u"SeNoSuchPrivilege", u""}) {
        EXPECT_FALSE(Sysquell::fnSetMandate(name));
    }
}

TEST(Win32SetMandate, ClosesTheTokenItOpens) {
    DWORD before = 0;
    ASSERT_TRUE(::GetProcessHandleCount(::GetCurrentProcess(), &before));
    for (int i = 0; i < 50; ++i) {
        Sysquell::fnSetMandate(u"SeShutdownPrivilege");
        Sysquell::fnSetMandate(u"SeNoSuchPrivilege");
    }
    DWORD after = 0;
    ASSERT_TRUE(::GetProcessHandleCount(::GetCurrentProcess(), &after));
    EXPECT_LE(after, before + 2) << "handles before: " << before << ", after: " << after;
}

}  // namespace
}  // namespace ClrUtil
