#pragma once

/// \file
/// The privilege and shutdown operations of Sysquell.

#include "Sysquell/export.h"

namespace ClrUtil {

/// Why a privilege was or was not enabled, as fnSetMandateWithReason tells.
enum class MandateReason {
    kEnabled,       ///< enabled: fnSetMandate's true
    kUnknownName,   ///< the name is null, empty or no privilege the system knows
    kNotPermitted,  ///< the token cannot be opened, or the system refused the change
    kNotHeld,       ///< the privilege is not held at all (on Linux: not in the calling
                    ///< thread's permitted set)
};

/// Enables a named privilege and asks the operating system to restart or shut
/// down the machine. The class holds nothing; the operations are static and
/// may be called from any thread.
///
/// On Windows a privilege belongs to the process's access token: enabling it
/// enables it for the whole process.
///
/// On Linux a privilege is a capability ("SeShutdownPrivilege" is
/// CAP_SYS_BOOT), and Linux keeps capabilities per thread: enabling raises
/// the capability from the calling thread's permitted into its effective set,
/// for the calling thread only. No other thread is touched, no signal handler
/// is installed and /proc is not needed. fnResetWindows and fnShutdownWindows
/// enable the shutdown privilege and send their request from the calling
/// thread, to the login manager over the system bus, and only while that
/// thread holds CAP_SYS_BOOT effective. A host that wants the capability in
/// another thread calls fnSetMandate from that thread.
class SYSQUELL_EXPORT Sysquell {
  public:
    /// An instance for hosts that want one; it holds no state.
    Sysquell() = default;

    /// Enables the privilege named by \p lpName (a NUL-terminated UTF-16 name
    /// such as u"SeShutdownPrivilege"): for the whole process on Windows, for
    /// the calling thread on Linux.
    ///
    /// \return true when the privilege was assigned: on Windows the process,
    /// on Linux the calling thread, now holds it enabled. False when the
    /// token cannot be opened, the name is unknown or null, the adjustment
    /// fails or the privilege is not held at all (on Linux: not in the calling
    /// thread's permitted set). On false the privileges are as they were.
    ///
    /// Raises nothing; an enabled privilege stays enabled.
    ///
    /// ```
    /// if (!ClrUtil::Sysquell::fnSetMandate(u"SeShutdownPrivilege"))
    ///     std::cerr << "the shutdown privilege is not held\n";
    /// ```
    static bool fnSetMandate(const char16_t* lpName);
#ifdef _WIN32
    /// The same with the name as Windows' wide-character functions take it.
    static bool fnSetMandate(const wchar_t* lpName);
#endif

    /// Enables the shutdown privilege (on Linux in the calling thread, which
    /// then sends the request), then asks for a restart of the machine.
    /// Returns at once; a refused or failed request is not reported. Raises
    /// nothing.
    ///
    /// ```
    /// ClrUtil::Sysquell::fnResetWindows();  // the machine restarts if the request is granted
    /// ```
    ///
    /// A whole program: examples/sysquell/main.cpp; through the C interface:
    /// examples/c/sysquell_c_example.c.
    static void fnResetWindows();

    /// Enables the shutdown privilege (on Linux in the calling thread, which
    /// then sends the request), then asks for the machine to shut down.
    /// Returns at once; a refused or failed request is not reported. Raises
    /// nothing.
    static void fnShutdownWindows();
};

/// Sysquell::fnSetMandate(lpName), the same steps with the same effects,
/// telling why the privilege was not enabled: kEnabled exactly when
/// fnSetMandate gives true. Raises nothing.
SYSQUELL_EXPORT MandateReason fnSetMandateWithReason(const char16_t* lpName);

}  // namespace ClrUtil
