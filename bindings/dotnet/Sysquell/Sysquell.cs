using System;
using System.Runtime.InteropServices;
using System.Text;

namespace ClrUtil
{
    /// <summary>A failure of Sysquell's C interface, with its message.</summary>
    public class SysquellException : Exception
    {
        public SysquellException(int status, string message) : base(message) { Status = status; }
        /// <summary>The sysquell_status code of the failed call.</summary>
        public int Status { get; private set; }
    }

    /// <summary>
    /// Enables a named privilege of the process and asks the operating
    /// system to restart or shut down the machine, over Sysquell's C
    /// interface. On Linux a privilege is a capability of the process
    /// ("SeShutdownPrivilege" is CAP_SYS_BOOT).
    /// </summary>
    public static class Sysquell
    {
        private const string Lib = "Sysquell";

        [DllImport(Lib, CallingConvention = CallingConvention.Cdecl)] private static extern int sysquell_version();
        [DllImport(Lib, CallingConvention = CallingConvention.Cdecl)] private static extern IntPtr sysquell_thread_error();
        [DllImport(Lib, CallingConvention = CallingConvention.Cdecl)] private static extern int sysquell_set_mandate(byte[] name, out int enabled);
        [DllImport(Lib, CallingConvention = CallingConvention.Cdecl)] private static extern int sysquell_reset_windows();
        [DllImport(Lib, CallingConvention = CallingConvention.Cdecl)] private static extern int sysquell_shutdown_windows();

        private static void Check(int status)
        {
            if (status == 0) return;
            IntPtr text = sysquell_thread_error();
            int size = 0;
            while (Marshal.ReadByte(text, size) != 0) ++size;
            byte[] bytes = new byte[size];
            Marshal.Copy(text, bytes, 0, size);
            throw new SysquellException(status, Encoding.UTF8.GetString(bytes));
        }

        /// <summary>The library's version number (major * 1000000 + minor * 1000 + patch).</summary>
        public static int Version { get { return sysquell_version(); } }

        /// <summary>Enables the privilege named name (such as
        /// "SeShutdownPrivilege") for the whole process; true when it was
        /// assigned, false when it is unknown, not held, or the token cannot
        /// be changed.</summary>
        public static bool SetMandate(string name)
        {
            byte[] utf8 = null;
            if (name != null)
            {
                utf8 = new byte[Encoding.UTF8.GetByteCount(name) + 1];
                Encoding.UTF8.GetBytes(name, 0, name.Length, utf8, 0);
            }
            int enabled;
            Check(sysquell_set_mandate(utf8, out enabled));
            return enabled != 0;
        }

        /// <summary>Enables the shutdown privilege, then asks for a restart;
        /// returns at once, a refusal is not reported.</summary>
        public static void ResetWindows() { Check(sysquell_reset_windows()); }

        /// <summary>Enables the shutdown privilege, then asks for the machine
        /// to shut down; returns at once, a refusal is not reported.</summary>
        public static void ShutdownWindows() { Check(sysquell_shutdown_windows()); }
    }
}
