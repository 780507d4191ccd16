// The P/Invoke declarations of linkplan_c.h, and the conversions of the
// strings it gives out (NUL-terminated UTF-8; those handed in are
// NativeString's) and status codes.
using System;
using System.Runtime.InteropServices;
using System.Text;

namespace Linkplan
{
    /// <summary>What a call of the C interface did (linkplan_status).</summary>
    public enum Status
    {
        /// <summary>The call did what it was asked.</summary>
        Ok = 0,
        /// <summary>A file, or a node's lock file, could not be read, written or made.</summary>
        FileFailed = 1,
        /// <summary>The library refused content, a parameter or a model value.</summary>
        Rejected = 2,
        /// <summary>An argument was missing or out of range, or a text held a NUL.</summary>
        InvalidArgument = 3,
        /// <summary>Memory ran out; nothing of the call's work is kept.</summary>
        OutOfMemory = 4,
        /// <summary>An error of the library that none of the others names.</summary>
        Internal = 5,
        /// <summary>The node is held by another writer: its lock stayed taken for the whole wait.</summary>
        Busy = 6,
    }

    internal sealed class NetCfgHandle : SafeHandle
    {
        private NetCfgHandle() : base(IntPtr.Zero, true) { }
        public override bool IsInvalid { get { return handle == IntPtr.Zero; } }
        protected override bool ReleaseHandle() { Native.linkplan_netcfg_free(handle); return true; }
    }

    internal sealed class EthHandle : SafeHandle
    {
        private EthHandle() : base(IntPtr.Zero, true) { }
        public override bool IsInvalid { get { return handle == IntPtr.Zero; } }
        protected override bool ReleaseHandle() { Native.linkplan_eth_free(handle); return true; }
    }

    internal sealed class IpHandle : SafeHandle
    {
        private IpHandle() : base(IntPtr.Zero, true) { }
        public override bool IsInvalid { get { return handle == IntPtr.Zero; } }
        protected override bool ReleaseHandle() { Native.linkplan_ip_free(handle); return true; }
    }

    internal sealed class NodeLockHandle : SafeHandle
    {
        private NodeLockHandle() : base(IntPtr.Zero, true) { }
        public override bool IsInvalid { get { return handle == IntPtr.Zero; } }
        protected override bool ReleaseHandle() { Native.linkplan_node_lock_free(handle); return true; }
    }

    [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
    internal delegate void DebugFn(IntPtr context, IntPtr line, UIntPtr size);

    [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
    internal delegate void WaitFn(IntPtr context, IntPtr line, UIntPtr size);

    internal static class Native
    {
        private const string Lib = "Linkplan";
        private const CallingConvention Cc = CallingConvention.Cdecl;

        // Bytes the library gave out; copied before the next call.
        internal static byte[] Bytes(IntPtr data, int size)
        {
            byte[] bytes = new byte[size];
            if (size > 0) Marshal.Copy(data, bytes, 0, size);
            return bytes;
        }

        // A line handed to a callback: size bytes of UTF-8.
        internal static string Line(IntPtr line, UIntPtr size)
        {
            return Encoding.UTF8.GetString(Bytes(line, (int)size));
        }

        // A NUL-terminated UTF-8 string the library gave out.
        internal static string Text(IntPtr text)
        {
            if (text == IntPtr.Zero) return null;
            int size = 0;
            while (Marshal.ReadByte(text, size) != 0) ++size;
            return Encoding.UTF8.GetString(Bytes(text, size));
        }

        [DllImport(Lib, CallingConvention = Cc)] internal static extern int linkplan_version();
        [DllImport(Lib, CallingConvention = Cc)] internal static extern IntPtr linkplan_thread_error();

        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_netcfg_create(out NetCfgHandle cfg);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern void linkplan_netcfg_free(IntPtr cfg);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern IntPtr linkplan_netcfg_error(NetCfgHandle cfg);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_netcfg_directory(NetCfgHandle cfg, out IntPtr text);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_netcfg_set_directory(NetCfgHandle cfg, byte[] directory);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_netcfg_set_debug_output(NetCfgHandle cfg, DebugFn fn, IntPtr context);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_netcfg_read(NetCfgHandle cfg, byte[] node);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_netcfg_read_sysctl0(NetCfgHandle cfg, byte[] node, EthHandle eth);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_netcfg_check_parameters(NetCfgHandle cfg, IntPtr[] parameters, UIntPtr count);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_netcfg_write(NetCfgHandle cfg, byte[] node, out int remnant);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_netcfg_node_file_path(NetCfgHandle cfg, byte[] node, byte[] file, out IntPtr text);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_netcfg_has_eth_list(NetCfgHandle cfg, out int has);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_netcfg_reset_eth_list(NetCfgHandle cfg, int present);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_netcfg_eth_count(NetCfgHandle cfg, out UIntPtr count);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_netcfg_eth_at(NetCfgHandle cfg, UIntPtr index, out EthHandle eth);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_netcfg_eth_insert(NetCfgHandle cfg, UIntPtr index, EthHandle eth);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_netcfg_eth_remove(NetCfgHandle cfg, UIntPtr index);

        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_node_lock_create(NetCfgHandle cfg, byte[] node, uint waitMs, WaitFn onWait, IntPtr context, out NodeLockHandle lockHandle);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern void linkplan_node_lock_free(IntPtr lockHandle);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern IntPtr linkplan_node_lock_error(NodeLockHandle lockHandle);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_node_lock_path(NodeLockHandle lockHandle, out IntPtr text);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_node_lock_created_directory(NodeLockHandle lockHandle, out int created);

        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_eth_create(byte[] driver, out EthHandle eth);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern void linkplan_eth_free(IntPtr eth);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern IntPtr linkplan_eth_error(EthHandle eth);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_eth_driver(EthHandle eth, out IntPtr text);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_eth_set_driver(EthHandle eth, byte[] text);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_eth_instance(EthHandle eth, out int has, out byte value);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_eth_set_instance(EthHandle eth, int has, byte value);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_eth_route_v4(EthHandle eth, out IntPtr text);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_eth_set_route_v4(EthHandle eth, byte[] text);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_eth_dhcp(EthHandle eth, out int on);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_eth_set_dhcp(EthHandle eth, int on);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_eth_host(EthHandle eth, out IntPtr text);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_eth_set_host(EthHandle eth, byte[] text);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_eth_domain(EthHandle eth, out IntPtr text);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_eth_set_domain(EthHandle eth, byte[] text);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_eth_ip_count(EthHandle eth, out UIntPtr count);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_eth_ip_at(EthHandle eth, UIntPtr index, out IpHandle ip);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_eth_ip_insert(EthHandle eth, UIntPtr index, IpHandle ip);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_eth_ip_remove(EthHandle eth, UIntPtr index);

        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_ip_create_v4(byte[] ip4, byte[] netmask, out IpHandle ip);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_ip_create_v6(byte[] ip6, byte prefix, out IpHandle ip);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern void linkplan_ip_free(IntPtr ip);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern IntPtr linkplan_ip_error(IpHandle ip);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_ip_ip4(IpHandle ip, out IntPtr text);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_ip_set_ip4(IpHandle ip, byte[] text);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_ip_ip6(IpHandle ip, out IntPtr text);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_ip_set_ip6(IpHandle ip, byte[] text);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_ip_prefix(IpHandle ip, out byte prefix);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_ip_set_prefix(IpHandle ip, byte prefix);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_ip_netmask(IpHandle ip, out IntPtr text);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_ip_set_netmask(IpHandle ip, byte[] text);

        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_preview_create(NetCfgHandle cfg, byte[] node, out IntPtr preview);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern void linkplan_preview_free(IntPtr preview);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern IntPtr linkplan_preview_error(IntPtr preview);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_preview_count(IntPtr preview, out UIntPtr count);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_preview_file(IntPtr preview, UIntPtr index, out IntPtr path, out IntPtr content, out UIntPtr size);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_dropped_create(NetCfgHandle cfg, out IntPtr dropped);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern void linkplan_dropped_free(IntPtr dropped);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern IntPtr linkplan_dropped_error(IntPtr dropped);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_dropped_count(IntPtr dropped, out UIntPtr count);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_dropped_line(IntPtr dropped, UIntPtr index, out UIntPtr number, out IntPtr text);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_ignored_create(IntPtr[] parameters, UIntPtr count, out IntPtr ignored);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern void linkplan_ignored_free(IntPtr ignored);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern IntPtr linkplan_ignored_error(IntPtr ignored);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_ignored_count(IntPtr ignored, out UIntPtr count);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_ignored_piece(IntPtr ignored, UIntPtr index, out UIntPtr parameter, out IntPtr piece, out IntPtr reason);
    }
}
