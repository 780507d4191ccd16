// The P/Invoke declarations of the calls of linkplan_c.h that keep the
// binding's records and the library's copies of them in line: the model's
// other fields, the lines last read, and the identity of a record.
using System;
using System.Runtime.InteropServices;

namespace Linkplan
{
    internal static class NativeModel
    {
        private const string Lib = "Linkplan";
        private const CallingConvention Cc = CallingConvention.Cdecl;

        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_netcfg_etc(NetCfgHandle cfg, out IntPtr text);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_netcfg_set_etc(NetCfgHandle cfg, byte[] etc);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_netcfg_script_file(NetCfgHandle cfg, out IntPtr text);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_netcfg_set_script_file(NetCfgHandle cfg, byte[] file);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_netcfg_netload_count(NetCfgHandle cfg, out int present, out UIntPtr count);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_netcfg_netload_line(NetCfgHandle cfg, UIntPtr index, out IntPtr text);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_eth_identity(EthHandle eth, out IntPtr id);
        [DllImport(Lib, CallingConvention = Cc)] internal static extern Status linkplan_ip_identity(IpHandle ip, out IntPtr id);
    }
}
