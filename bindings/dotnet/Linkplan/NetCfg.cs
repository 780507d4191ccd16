using System;
using System.Collections.Generic;
using System.Runtime.InteropServices;

namespace Linkplan
{
    /// <summary>
    /// The network configuration of one node and the operations that read,
    /// change and write its files. Calling order: create; optionally set
    /// INtimeCfgPath; fnRead_Net7Cfg; change the model with
    /// fnCheck_Parameter or directly; fnWrite_Net7Cfg.
    ///
    /// The public fields are the model: the operations take them as they
    /// stand when called (the library works on a copy made at each call)
    /// and put back what they change into the same objects, so records and
    /// lists stay shared with whoever holds them. An absent (null) text
    /// counts as empty. A file that cannot be read or written gives false
    /// and one line on the debug output; malformed content and calls in the
    /// wrong order raise a LinkplanException, with what was changed before
    /// it left in the model.
    /// </summary>
    public partial class NetCfg : IDisposable
    {
        /// <summary>Configuration directory: holds one sub-directory per node.
        /// Expected to end with a path separator; nothing adds one.</summary>
        public string strINtimeCfg;
        /// <summary>Sub-directory of a node that holds its network files: "etc\".</summary>
        public string strEtc;
        /// <summary>File name of the start-up script: "netload.cfg".</summary>
        public string strNet7CfgFile;
        /// <summary>Lines of the start-up script as last read; null until a
        /// read succeeds. Nothing else uses it.</summary>
        public string[] aryNetload;
        /// <summary>The node's interfaces in script order; null until a read
        /// or fnCheck_Parameter creates it.</summary>
        public List<EthInfo> liaEth;
        /// <summary>Not created by the constructor; no operation uses it.</summary>
        public List<string> liaEth6;

        // The library's model: its copy of the records (pushed at each call)
        // and what it keeps between calls. Remade after Dispose.
        private NetCfgHandle handle;

        /// <summary>Takes the configuration directory from the environment
        /// variable "INTIMECFG", or "C:\ProgramData\TenAsys\INtime\" when it
        /// is unset; strEtc "etc\", strNet7CfgFile "netload.cfg"; aryNetload,
        /// liaEth and liaEth6 absent.</summary>
        public NetCfg()
        {
            NetCfgHandle h = Model();
            strINtimeCfg = Get(h, Native.linkplan_netcfg_directory);
            strEtc = Get(h, NativeModel.linkplan_netcfg_etc);
            strNet7CfgFile = Get(h, NativeModel.linkplan_netcfg_script_file);
        }

        /// <summary>The configuration directory, strINtimeCfg. The setter
        /// stores the value as given (NewPath; end it with a separator) and
        /// touches no file; it affects the paths of later operations.</summary>
        public string INtimeCfgPath
        {
            get { return strINtimeCfg; }
            set { strINtimeCfg = value; }
        }

        /// <summary>Reads the node's netload.cfg into aryNetload and a new
        /// liaEth (the old list is let go, its records unchanged), then the
        /// first interface's host and domain name from sysctl0.cfg. False,
        /// with one debug line and the model unchanged, when the script
        /// cannot be read. Raises LinkplanException for a recognised line
        /// that lacks a piece or has a bad prefix length; the lines and the
        /// interfaces collected before it are in the model.</summary>
        public bool fnRead_Net7Cfg(string strNode)
        {
            byte[] node = Node(strNode);
            NetCfgHandle h = Settings();
            Status status = Native.linkplan_netcfg_read(h, node);
            if (status != Status.Ok && status != Status.Rejected) return Done(status);
            // Taken before the pull, whose calls replace the message.
            LinkplanException rejected = Failure(status);
            aryNetload = Lines(h);
            liaEth = new ModelPush().PullList(h, null, Check);
            if (rejected != null) throw rejected;
            return Done(status);
        }

        /// <summary>Reads the host and domain name of eiCurrent from the
        /// node's sysctl0.cfg. False, with one debug line and eiCurrent
        /// unchanged, when the file cannot be read. Raises LinkplanException
        /// when eiCurrent is null and the file holds a name.</summary>
        public bool fnRead_sysctl0(string strNode, EthInfo eiCurrent)
        {
            byte[] node = Node(strNode);
            NetCfgHandle h = Settings();
            if (eiCurrent == null) return Done(ReadSysctl0WithoutRecord(h, node, IntPtr.Zero));
            EthHandle twin = eiCurrent.Twin;
            ModelSync.PushFields(eiCurrent);
            Status status = Native.linkplan_netcfg_read_sysctl0(h, node, twin);
            if (status == Status.Ok) ModelSync.PullNames(eiCurrent);
            else if (status != Status.FileFailed) eiCurrent.Synced = null;
            return Done(status);
        }

        [DllImport("Linkplan", EntryPoint = "linkplan_netcfg_read_sysctl0", CallingConvention = CallingConvention.Cdecl)]
        private static extern Status ReadSysctl0WithoutRecord(NetCfgHandle cfg, byte[] node, IntPtr none);

        /// <summary>Applies the parameter strings of aryParam in order
        /// ("driver:eth0;ipv4:...;netmask:...;dhcp:1;defaultroutev4:..." or
        /// "remove:eth0"), creating liaEth if it is absent. Raises
        /// LinkplanException on a piece without its value, a bad "dhcp"
        /// number, a piece with no current interface, or a null array; what
        /// earlier pieces changed stays changed.</summary>
        public void fnCheck_Parameter(string[] aryParam)
        {
            // Refused before the model is pushed, as the pointers would be.
            for (int i = 0; aryParam != null && i < aryParam.Length; ++i)
                NativeString.Utf8(aryParam[i], "aryParam", "aryParam[" + i + "]");
            NetCfgHandle h = Settings();
            ModelPush push = ModelPush.List(h, liaEth, Check);
            Status status = aryParam == null
                ? Native.linkplan_netcfg_check_parameters(h, null, UIntPtr.Zero)
                : WithPointers(aryParam, "aryParam", pointers =>
                      Native.linkplan_netcfg_check_parameters(h, pointers, (UIntPtr)aryParam.Length));
            if (status != Status.Ok && status != Status.Rejected)
            {
                push.Forget();
                Check(status);
            }
            LinkplanException rejected = Failure(status);
            liaEth = push.PullList(h, liaEth, Check);
            if (rejected != null) throw rejected;
            Check(status);
        }

        /// <summary>Writes the node's DHCP client files, sysctl0.cfg,
        /// sysctl.cfg and netload.cfg from the model, creating a missing etc
        /// directory; the model is not changed. blRemnant becomes true when
        /// liaEth holds an interface. True when netload.cfg was written; the
        /// other files are written as far as possible, failures logged.
        /// Raises LinkplanException, before any file is touched and without
        /// setting blRemnant, when liaEth is null, a record is null, or a
        /// value that a file would hold has CR, LF or NUL.</summary>
        public bool fnWrite_Net7Cfg(string strNode, out bool blRemnant)
        {
            byte[] node = Node(strNode);
            NetCfgHandle h = Settings();
            ModelPush.List(h, liaEth, Check);
            int left;
            Status status = Native.linkplan_netcfg_write(h, node, out left);
            if (status != Status.Ok && status != Status.FileFailed) Check(status);
            blRemnant = left != 0;
            return Done(status);
        }

        /// <summary>Releases the library's copy of the model (memory only):
        /// the object stays usable, the next operation makes a new copy.</summary>
        public void Dispose()
        {
            if (handle != null) handle.Dispose();
            handle = null;
        }

        // ---- The library's model --------------------------------------

        private NetCfgHandle Model()
        {
            if (handle == null)
            {
                NetCfgHandle made;
                LinkplanException.Check(Native.linkplan_netcfg_create(out made), Native.linkplan_thread_error);
                handle = made;
                if (debugThunk != null) Check(Native.linkplan_netcfg_set_debug_output(handle, debugThunk, IntPtr.Zero));
            }
            return handle;
        }

        // The model with this object's directory settings, for an operation.
        internal NetCfgHandle Settings()
        {
            NetCfgHandle h = Model();
            Check(Native.linkplan_netcfg_set_directory(h, Text(strINtimeCfg, "strINtimeCfg")));
            Check(NativeModel.linkplan_netcfg_set_etc(h, Text(strEtc, "strEtc")));
            Check(NativeModel.linkplan_netcfg_set_script_file(h, Text(strNet7CfgFile, "strNet7CfgFile")));
            return h;
        }

        // An absent text, and an absent node name, count as empty; one with
        // a NUL inside is refused, naming parameter.
        internal static byte[] Text(string value, string parameter) { return NativeString.Utf8(value ?? "", parameter); }
        private static byte[] Node(string strNode) { return Text(strNode, "strNode"); }

        private string Get(NetCfgHandle h, ModelSync.GetFn<NetCfgHandle> get)
        {
            IntPtr text;
            Check(get(h, out text));
            return Native.Text(text);
        }

        private string[] Lines(NetCfgHandle h)
        {
            int present;
            UIntPtr count;
            Check(NativeModel.linkplan_netcfg_netload_count(h, out present, out count));
            if (present == 0) return null;
            var lines = new string[(int)count];
            for (int i = 0; i < lines.Length; ++i)
            {
                IntPtr text;
                Check(NativeModel.linkplan_netcfg_netload_line(h, (UIntPtr)(uint)i, out text));
                lines[i] = Native.Text(text);
            }
            return lines;
        }

        internal void Check(Status status)
        {
            Exception failure = debugFailure;
            debugFailure = null;
            if (failure != null) throw new InvalidOperationException("the debug output handler failed", failure);
            if (status != Status.Ok) throw Failure(status);
        }

        // The exception of a failed call, with the model's message; null for Ok.
        private LinkplanException Failure(Status status)
        {
            if (status == Status.Ok) return null;
            return new LinkplanException(status, Native.Text(Native.linkplan_netcfg_error(handle)));
        }

        // Ok gives true, FileFailed false; the rest raises.
        private bool Done(Status status)
        {
            if (status == Status.FileFailed) { Check(Status.Ok); return false; }
            Check(status);
            return true;
        }

        // Calls call with the strings as pinned NUL-terminated UTF-8 (a null
        // one as NULL), for the duration of the call.
        private static Status WithPointers(string[] strings, string name, Func<IntPtr[], Status> call)
        {
            var pinned = new GCHandle[strings.Length];
            var pointers = new IntPtr[strings.Length];
            try
            {
                for (int i = 0; i < strings.Length; ++i)
                {
                    if (strings[i] == null) continue;
                    pinned[i] = GCHandle.Alloc(NativeString.Utf8(strings[i], name, name + "[" + i + "]"), GCHandleType.Pinned);
                    pointers[i] = pinned[i].AddrOfPinnedObject();
                }
                return call(pointers);
            }
            finally
            {
                foreach (GCHandle pin in pinned) if (pin.IsAllocated) pin.Free();
            }
        }
    }
}
