#pragma once

/// \file
/// The privilege and shutdown operations of Sysquell.

#include "Sysquell/export.h"

namespace ClrUtil {

/// Enables a named privilege of the calling process and asks the operating
/// system to restart or shut down the machine. The class holds nothing; the
/// operations are static and may be called from any thread.
///
/// On Linux a privilege is a capability of the process: "SeShutdownPrivilege"
/// is CAP_SYS_BOOT, raised in the effective set of every thread when it is in
/// the permitted set, and the requests go to the login manager over the
/// system bus.
class SYSQUELL_EXPORT Sysquell {
  public:
    /// An instance for hosts that want one; it holds no state.
    Sysquell() = default;

    /// Enables the privilege named by \p lpName (a NUL-terminated UTF-16 name
    /// such as u"SeShutdownPrivilege") for the whole process.
    ///
    /// \return true when the privilege was assigned; false when the token
    /// cannot be opened, the name is unknown or null, the adjustment fails or
    /// the process does not hold the privilege at all. On false the process's
    /// privileges are as they were.
    ///
    /// Raises nothing; an enabled privilege stays enabled.
    static bool fnSetMandate(const char16_t* lpName);
#ifdef _WIN32
    /// The same with the name as Windows' wide-character functions take it.
    static bool fnSetMandate(const wchar_t* lpName);
#endif

    /// Enables the shutdown privilege, then asks for a restart of the machine.
    /// Returns at once; a refused or failed request is not reported. Raises
    /// nothing.
    static void fnResetWindows();

    /// Enables the shutdown privilege, then asks for the machine to shut down.
    /// Returns at once; a refused or failed request is not reported. Raises
    /// nothing.
    static void fnShutdownWindows();
};

}  // namespace ClrUtil
