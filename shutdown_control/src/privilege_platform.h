#pragma once

// The narrow interface between the shutdown steps and the operating system.
// Every member stands for one system call of the steps and keeps that call's
// contract; one implementation file per platform defines SystemPlatform().

#include <cstddef>
#include <cstdint>

namespace ClrUtil::detail {

// Access rights asked for when the token is opened.
inline constexpr std::uint32_t kTokenAdjustPrivileges = 0x20;
inline constexpr std::uint32_t kTokenQuery = 0x08;

// Attribute of a privilege entry that asks for the privilege to be enabled.
inline constexpr std::uint32_t kPrivilegeEnabled = 2;

// Request flags: restart or shut down, never combined with a forcing flag.
inline constexpr std::uint32_t kExitShutdown = 1;
inline constexpr std::uint32_t kExitReboot = 2;

// Locally unique identifier of a privilege: low part, then signed high part.
struct Luid {
    std::uint32_t LowPart = 0;
    std::int32_t HighPart = 0;
};

struct LuidAndAttributes {
    Luid Id;
    std::uint32_t Attributes = 0;
};

// A privilege record with room for exactly one entry: 16 bytes, the count at
// offset 0, the identifier at 4 and the attributes at 12.
struct TokenPrivileges {
    std::uint32_t PrivilegeCount = 0;
    LuidAndAttributes Privileges[1];
};
static_assert(sizeof(TokenPrivileges) == 16);
static_assert(offsetof(TokenPrivileges, Privileges) == 4);
static_assert(sizeof(LuidAndAttributes) == 12);

// Opaque handles. A process handle from TakeCurrentProcess needs no closing;
// a token handle from OpenToken is closed with CloseToken.
struct ProcessHandle {
    std::uintptr_t value = 0;
};
struct TokenHandle {
    std::uintptr_t value = 0;
};

// Outcome of AdjustPrivileges. The platform's own call returns one success
// flag and tells "not all assigned" apart only through its last-error code;
// the platform file folds both into this value.
enum class AdjustResult {
    kFailed,          // the call failed; nothing was changed
    kAssigned,        // every listed privilege has the asked-for state
    kNotAllAssigned,  // the call succeeded, but the token lacks a listed privilege
};

class PrivilegePlatform {
  public:
    virtual ~PrivilegePlatform() = default;

    // GetCurrentProcess: a handle of the calling process. Cannot fail.
    virtual ProcessHandle TakeCurrentProcess() = 0;

    // OpenProcessToken: opens the access token of `process` with the rights
    // in `desiredAccess`. True and *token set on success; the caller closes it.
    virtual bool OpenToken(ProcessHandle process, std::uint32_t desiredAccess,
                           TokenHandle* token) = 0;

    // LookupPrivilegeValueW: the identifier of the privilege called `name` on
    // the system `systemName` (null: the local system). False when that
    // system has no privilege of that name.
    virtual bool LookupPrivilege(const char16_t* systemName, const char16_t* name, Luid* luid) = 0;

    // AdjustTokenPrivileges: sets the listed privileges of `token` to their
    // attributes (disableAll false) for the whole process. `previousState`
    // receives, within `bufferLength` bytes, the entries whose state changed,
    // and *returnLength their size in bytes.
    virtual AdjustResult AdjustPrivileges(TokenHandle token, bool disableAll,
                                          const TokenPrivileges* newState,
                                          std::uint32_t bufferLength,
                                          TokenPrivileges* previousState,
                                          std::uint32_t* returnLength) = 0;

    // ExitWindowsEx: starts a restart (kExitReboot) or shutdown (kExitShutdown)
    // and returns at once. Refused unless the process has the shutdown
    // privilege enabled. True when the platform accepted the request.
    virtual bool RequestExit(std::uint32_t flags, std::uint32_t reason) = 0;

    // CloseHandle on a token handle from OpenToken.
    virtual bool CloseToken(TokenHandle token) = 0;
};

// The platform of the running system. Holds no state.
PrivilegePlatform& SystemPlatform();

}  // namespace ClrUtil::detail
