using System;
using System.Runtime.InteropServices;
using System.Text;

namespace ClrUtil
{
    /// <summary>
    /// Enables a named privilege of the calling process and asks the
    /// operating system to restart or shut down the machine, over Sysquell's
    /// C interface. The class holds nothing: the operations are static, may
    /// be called from any thread and raise nothing. On Linux a privilege is
    /// a capability of the calling thread ("SeShutdownPrivilege" is
    /// CAP_SYS_BOOT).
    /// </summary>
    public class Sysquell
    {
        private const string Lib = "Sysquell";

        [DllImport(Lib, CallingConvention = CallingConvention.Cdecl)] private static extern int sysquell_version();
        [DllImport(Lib, CallingConvention = CallingConvention.Cdecl)] private static extern int sysquell_set_mandate(byte[] name, out int enabled);
        [DllImport(Lib, CallingConvention = CallingConvention.Cdecl)] private static extern int sysquell_reset_windows();
        [DllImport(Lib, CallingConvention = CallingConvention.Cdecl)] private static extern int sysquell_shutdown_windows();

        /// <summary>An instance for hosts that want one; it holds nothing.</summary>
        public Sysquell() { }

        /// <summary>Enables the privilege named lpName (such as
        /// "SeShutdownPrivilege"): for the whole process on Windows, for the
        /// calling thread on Linux. True when it was assigned; false when the
        /// token cannot be opened, the name is unknown, empty or null, the
        /// adjustment fails or the privilege is not held. An enabled
        /// privilege stays enabled.</summary>
        public static bool fnSetMandate(string lpName)
        {
            if (lpName == null) return false;
            byte[] utf8 = NativeString.Utf8(lpName, "lpName");
            int enabled;
            return sysquell_set_mandate(utf8, out enabled) == 0 && enabled != 0;
        }

        /// <summary>Enables the shutdown privilege, then asks for a restart of
        /// the machine. Returns at once; a refused or failed request is not
        /// reported.</summary>
        public static void fnResetWindows() { sysquell_reset_windows(); }

        /// <summary>Enables the shutdown privilege, then asks for the machine
        /// to shut down. Returns at once; a refused or failed request is not
        /// reported.</summary>
        public static void fnShutdownWindows() { sysquell_shutdown_windows(); }

        /// <summary>fnSetMandate under its earlier name.</summary>
        public static bool SetMandate(string name) { return fnSetMandate(name); }

        /// <summary>fnResetWindows under its earlier name.</summary>
        public static void ResetWindows() { fnResetWindows(); }

        /// <summary>fnShutdownWindows under its earlier name.</summary>
        public static void ShutdownWindows() { fnShutdownWindows(); }

        /// <summary>The library's version number (major * 1000000 + minor * 1000 + patch).</summary>
        public static int Version { get { return sysquell_version(); } }
    }
}
