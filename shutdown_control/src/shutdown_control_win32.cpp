// The Windows platform: the process token and the shutdown request through
// the system's own security and shutdown functions, one call per member.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Sysquell/shutdown_control.h"
#include "privilege_platform.h"
#include "privilege_steps.h"

namespace ClrUtil {

// Windows' wide characters are UTF-16 code units.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

bool Sysquell::fnSetMandate(const wchar_t* lpName) {
    return fnSetMandate(reinterpret_cast<const char16_t*>(lpName));
}

}  // namespace ClrUtil

namespace ClrUtil::detail {
namespace {

// The interface's record has the system's layout, so that it is copied field
// by field into the system's own type and back.
static_assert(sizeof(TOKEN_PRIVILEGES) == sizeof(TokenPrivileges));
static_assert(offsetof(TOKEN_PRIVILEGES, Privileges) == offsetof(TokenPrivileges, Privileges));
static_assert(TOKEN_ADJUST_PRIVILEGES == kTokenAdjustPrivileges && TOKEN_QUERY == kTokenQuery);
static_assert(SE_PRIVILEGE_ENABLED == kPrivilegeEnabled);
static_assert(EWX_SHUTDOWN == kExitShutdown && EWX_REBOOT == kExitReboot);

HANDLE HandleOf(std::uintptr_t value) { return reinterpret_cast<HANDLE>(value); }

const wchar_t* Wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }

TOKEN_PRIVILEGES ToSystem(const TokenPrivileges& record) {
    TOKEN_PRIVILEGES out{};
    out.PrivilegeCount = record.PrivilegeCount;
    out.Privileges[0].Luid.LowPart = record.Privileges[0].Id.LowPart;
    out.Privileges[0].Luid.HighPart = record.Privileges[0].Id.HighPart;
    out.Privileges[0].Attributes = record.Privileges[0].Attributes;
    return out;
}

TokenPrivileges FromSystem(const TOKEN_PRIVILEGES& record) {
    TokenPrivileges out;
    out.PrivilegeCount = record.PrivilegeCount;
    out.Privileges[0].Id.LowPart = record.Privileges[0].Luid.LowPart;
    out.Privileges[0].Id.HighPart = record.Privileges[0].Luid.HighPart;
    out.Privileges[0].Attributes = record.Privileges[0].Attributes;
    return out;
}

class Win32Platform final : public PrivilegePlatform {
  public:
    // A pseudo-handle: it needs no closing.
    ProcessHandle TakeCurrentProcess() override {
        return ProcessHandle{reinterpret_cast<std::uintptr_t>(::GetCurrentProcess())};
    }

    bool OpenToken(ProcessHandle process, std::uint32_t desiredAccess,
                   TokenHandle* token) override {
        HANDLE opened = nullptr;
        if (!::OpenProcessToken(HandleOf(process.value), desiredAccess, &opened)) return false;
        token->value = reinterpret_cast<std::uintptr_t>(opened);
        return true;
    }

    bool LookupPrivilege(const char16_t* systemName, const char16_t* name, Luid* luid) override {
        LUID id{};
        if (!::LookupPrivilegeValueW(Wide(systemName), Wide(name), &id)) return false;
        luid->LowPart = id.LowPart;
        luid->HighPart = id.HighPart;
        return true;
    }

    // The call reports a token without the privilege as success and tells
    // it only through the last-error code, which is read right after it.
    AdjustResult AdjustPrivileges(TokenHandle token, bool disableAll,
                                  const TokenPrivileges* newState, std::uint32_t bufferLength,
                                  TokenPrivileges* previousState,
                                  std::uint32_t* returnLength) override {
        // The record type holds one entry.
        if (newState != nullptr && newState->PrivilegeCount > 1) return AdjustResult::kFailed;
        TOKEN_PRIVILEGES wanted{};
        if (newState != nullptr) wanted = ToSystem(*newState);
        TOKEN_PRIVILEGES previous{};
        DWORD length = 0;
        const DWORD room =
            previousState != nullptr ? std::min<DWORD>(bufferLength, sizeof previous) : 0;

        ::SetLastError(ERROR_SUCCESS);
        const BOOL ok =
            ::AdjustTokenPrivileges(HandleOf(token.value), disableAll ? TRUE : FALSE,
                                    newState != nullptr ? &wanted : nullptr, room,
                                    previousState != nullptr ? &previous : nullptr, &length);
        const DWORD err = ::GetLastError();

        if (returnLength != nullptr) *returnLength = length;
        if (!ok) return AdjustResult::kFailed;
        if (previousState != nullptr) *previousState = FromSystem(previous);
        return err == ERROR_NOT_ALL_ASSIGNED ? AdjustResult::kNotAllAssigned
                                             : AdjustResult::kAssigned;
    }

    bool RequestExit(std::uint32_t flags, std::uint32_t reason) override {
        return ::ExitWindowsEx(flags, reason) != FALSE;
    }

    bool CloseToken(TokenHandle token) override {
        return ::CloseHandle(HandleOf(token.value)) != FALSE;
    }
};

}  // namespace

PrivilegePlatform& SystemPlatform() {
    static Win32Platform platform;
    return platform;
}

}  // namespace ClrUtil::detail
