using System;
using System.Collections.Generic;
using System.Runtime.InteropServices;

namespace Linkplan
{
    /// <summary>One file that Write would write: where it lies and its bytes.</summary>
    public sealed class PlannedFile
    {
        internal PlannedFile(string path, byte[] content) { Path = path; Content = content; }
        public string Path { get; private set; }
        public byte[] Content { get; private set; }
    }

    /// <summary>A line of the script as read that a write would drop.</summary>
    public sealed class DroppedLine
    {
        internal DroppedLine(int number, string text) { Number = number; Text = text; }
        /// <summary>1-based line number in the script.</summary>
        public int Number { get; private set; }
        public string Text { get; private set; }
    }

    /// <summary>A piece of the parameters that CheckParameters would apply to nothing.</summary>
    public sealed class IgnoredPiece
    {
        internal IgnoredPiece(int parameter, string piece, string reason) { Parameter = parameter; Piece = piece; Reason = reason; }
        /// <summary>1-based position of its parameter string, as the library's messages count.</summary>
        public int Parameter { get; private set; }
        /// <summary>The piece as given; the whole string when it is ignored as a whole.</summary>
        public string Piece { get; private set; }
        /// <summary>Why it does nothing, for a person.</summary>
        public string Reason { get; private set; }
    }

    /// <summary>
    /// The network configuration of one node and the operations on its
    /// files, over the library's C interface. Files that cannot be read or
    /// written give false and one line on the debug output; everything else
    /// the library refuses raises a LinkplanException with its message.
    /// </summary>
    public sealed class NetCfg : IDisposable
    {
        private readonly NetCfgHandle handle;
        private Action<string> debugOutput;
#pragma warning disable 414 // only held: the library calls it while it is set
        private DebugFn debugThunk;
#pragma warning restore 414
        private Exception debugFailure;

        /// <summary>Configuration directory from INTIMECFG, else the default.</summary>
        public NetCfg()
        {
            Status status = Native.linkplan_netcfg_create(out handle);
            LinkplanException.Check(status, Native.linkplan_thread_error);
            Interfaces = new InterfaceList(this);
        }

        public void Dispose() { handle.Dispose(); }

        internal NetCfgHandle Handle { get { return handle; } }

        internal void Check(Status status)
        {
            Exception failure = debugFailure;
            debugFailure = null;
            if (failure != null) throw new InvalidOperationException("the debug output handler failed", failure);
            LinkplanException.Check(status, () => Native.linkplan_netcfg_error(handle));
        }

        // Ok gives true, FileFailed false; the rest raises.
        private bool Done(Status status)
        {
            if (status == Status.FileFailed) { Check(Status.Ok); return false; }
            Check(status);
            return true;
        }

        /// <summary>The configuration directory; end it with a separator.</summary>
        public string INtimeCfgPath
        {
            get { IntPtr text; Check(Native.linkplan_netcfg_directory(handle, out text)); return Native.Text(text); }
            set { Check(Native.linkplan_netcfg_set_directory(handle, Native.Utf8(value))); }
        }

        /// <summary>Receives each debug line; null is the platform's channel.</summary>
        public Action<string> DebugOutput
        {
            get { return debugOutput; }
            set
            {
                DebugFn thunk = null;
                if (value != null)
                {
                    thunk = (context, line, size) =>
                    {
                        try { value(Native.Line(line, size)); }
                        catch (Exception e) { if (debugFailure == null) debugFailure = e; }
                    };
                }
                Check(Native.linkplan_netcfg_set_debug_output(handle, thunk, IntPtr.Zero));
                debugThunk = thunk;
                debugOutput = value;
            }
        }

        /// <summary>Reads the node's netload.cfg and sysctl0.cfg; false when
        /// the script cannot be read.</summary>
        public bool Read(string node) { return Done(Native.linkplan_netcfg_read(handle, Native.Utf8(node))); }

        /// <summary>Reads the host and domain name of eth from sysctl0.cfg.</summary>
        public bool ReadSysctl0(string node, EthInfo eth)
        {
            EthHandle target = eth == null ? null : eth.Handle;
            if (target == null)
            {
                // The C interface takes NULL for no record.
                return Done(ReadSysctl0WithoutRecord(handle, Native.Utf8(node), IntPtr.Zero));
            }
            return Done(Native.linkplan_netcfg_read_sysctl0(handle, Native.Utf8(node), target));
        }

        [DllImport("Linkplan", EntryPoint = "linkplan_netcfg_read_sysctl0", CallingConvention = CallingConvention.Cdecl)]
        private static extern Status ReadSysctl0WithoutRecord(NetCfgHandle cfg, byte[] node, IntPtr none);

        /// <summary>Applies parameter strings; null is the absent array,
        /// which the library refuses.</summary>
        public void CheckParameters(params string[] parameters)
        {
            if (parameters == null)
            {
                Check(Native.linkplan_netcfg_check_parameters(handle, null, UIntPtr.Zero));
                return;
            }
            Check(WithPointers(parameters, pointers =>
                Native.linkplan_netcfg_check_parameters(handle, pointers, (UIntPtr)parameters.Length)));
        }

        // Calls call with the parameters as pinned NUL-terminated UTF-8
        // strings (a null one as NULL), for the duration of the call.
        private static Status WithPointers(string[] parameters, Func<IntPtr[], Status> call)
        {
            var pinned = new GCHandle[parameters.Length];
            var pointers = new IntPtr[parameters.Length];
            try
            {
                for (int i = 0; i < parameters.Length; ++i)
                {
                    if (parameters[i] == null) continue;
                    pinned[i] = GCHandle.Alloc(Native.Utf8(parameters[i]), GCHandleType.Pinned);
                    pointers[i] = pinned[i].AddrOfPinnedObject();
                }
                return call(pointers);
            }
            finally
            {
                foreach (GCHandle pin in pinned) if (pin.IsAllocated) pin.Free();
            }
        }

        /// <summary>Writes the node's files; false when netload.cfg could not
        /// be written. remnant: whether the list holds an interface.</summary>
        public bool Write(string node, out bool remnant)
        {
            int left;
            Status status = Native.linkplan_netcfg_write(handle, Native.Utf8(node), out left);
            remnant = left != 0;
            return Done(status);
        }

        /// <summary>Where the library reads and writes file of node.</summary>
        public string NodeFilePath(string node, string file)
        {
            IntPtr text;
            Check(Native.linkplan_netcfg_node_file_path(handle, Native.Utf8(node), Native.Utf8(file), out text));
            return Native.Text(text);
        }

        /// <summary>Whether a read or the parameters made an interface list.</summary>
        public bool HasInterfaceList
        {
            get { int has; Check(Native.linkplan_netcfg_has_eth_list(handle, out has)); return has != 0; }
        }

        /// <summary>Gives the model an empty interface list, or none.</summary>
        public void ResetInterfaceList(bool present) { Check(Native.linkplan_netcfg_reset_eth_list(handle, present ? 1 : 0)); }

        /// <summary>The interface list, live: its records are the model's.</summary>
        public InterfaceList Interfaces { get; private set; }

        /// <summary>The files Write(node) would write now, in its order.</summary>
        public IList<PlannedFile> PreviewWrite(string node)
        {
            IntPtr preview;
            Check(Native.linkplan_preview_create(handle, Native.Utf8(node), out preview));
            try
            {
                UIntPtr count;
                Native.linkplan_preview_count(preview, out count);
                var files = new List<PlannedFile>();
                for (ulong i = 0; i < (ulong)count; ++i)
                {
                    IntPtr path, content;
                    UIntPtr size;
                    LinkplanException.Check(Native.linkplan_preview_file(preview, (UIntPtr)i, out path, out content, out size),
                                            () => Native.linkplan_preview_error(preview));
                    files.Add(new PlannedFile(Native.Text(path), Native.Bytes(content, (int)size)));
                }
                return files;
            }
            finally { Native.linkplan_preview_free(preview); }
        }

        /// <summary>The lines of the script as read that a write would drop.</summary>
        public IList<DroppedLine> DroppedLines()
        {
            IntPtr dropped;
            Check(Native.linkplan_dropped_create(handle, out dropped));
            try
            {
                UIntPtr count;
                Native.linkplan_dropped_count(dropped, out count);
                var lines = new List<DroppedLine>();
                for (ulong i = 0; i < (ulong)count; ++i)
                {
                    UIntPtr number;
                    IntPtr text;
                    LinkplanException.Check(Native.linkplan_dropped_line(dropped, (UIntPtr)i, out number, out text),
                                            () => Native.linkplan_dropped_error(dropped));
                    lines.Add(new DroppedLine((int)number, Native.Text(text)));
                }
                return lines;
            }
            finally { Native.linkplan_dropped_free(dropped); }
        }

        /// <summary>The pieces of parameters that CheckParameters(parameters)
        /// would apply to nothing, in order, with why. Looks at the strings
        /// alone.</summary>
        public static IList<IgnoredPiece> IgnoredPieces(params string[] parameters)
        {
            if (parameters == null) throw new ArgumentNullException("parameters");
            IntPtr ignored = IntPtr.Zero;
            LinkplanException.Check(WithPointers(parameters, pointers =>
                Native.linkplan_ignored_create(pointers, (UIntPtr)parameters.Length, out ignored)),
                                    Native.linkplan_thread_error);
            try
            {
                UIntPtr count;
                Native.linkplan_ignored_count(ignored, out count);
                var pieces = new List<IgnoredPiece>();
                for (ulong i = 0; i < (ulong)count; ++i)
                {
                    UIntPtr parameter;
                    IntPtr piece, reason;
                    LinkplanException.Check(Native.linkplan_ignored_piece(ignored, (UIntPtr)i, out parameter, out piece, out reason),
                                            () => Native.linkplan_ignored_error(ignored));
                    pieces.Add(new IgnoredPiece((int)parameter, Native.Text(piece), Native.Text(reason)));
                }
                return pieces;
            }
            finally { Native.linkplan_ignored_free(ignored); }
        }

        /// <summary>The library's version number (major * 1000000 + minor * 1000 + patch).</summary>
        public static int Version { get { return Native.linkplan_version(); } }
    }

    /// <summary>The interface list of a NetCfg. Each EthInfo it gives is
    /// the list's record; dispose of it when done.</summary>
    public sealed class InterfaceList : IEnumerable<EthInfo>
    {
        private readonly NetCfg cfg;
        internal InterfaceList(NetCfg owner) { cfg = owner; }

        public int Count
        {
            get { UIntPtr count; cfg.Check(Native.linkplan_netcfg_eth_count(cfg.Handle, out count)); return (int)count; }
        }

        public EthInfo this[int index]
        {
            get
            {
                EthHandle eth;
                cfg.Check(Native.linkplan_netcfg_eth_at(cfg.Handle, Index(index), out eth));
                return new EthInfo(eth);
            }
        }

        /// <summary>Inserts the record before index; the list shares it.</summary>
        public void Insert(int index, EthInfo eth)
        {
            if (eth == null) throw new ArgumentNullException("eth");
            cfg.Check(Native.linkplan_netcfg_eth_insert(cfg.Handle, Index(index), eth.Handle));
        }

        public void Add(EthInfo eth) { Insert(Count, eth); }

        public void RemoveAt(int index) { cfg.Check(Native.linkplan_netcfg_eth_remove(cfg.Handle, Index(index))); }

        public IEnumerator<EthInfo> GetEnumerator()
        {
            int count = Count;
            for (int i = 0; i < count; ++i) yield return this[i];
        }

        System.Collections.IEnumerator System.Collections.IEnumerable.GetEnumerator() { return GetEnumerator(); }

        internal static UIntPtr Index(int index)
        {
            if (index < 0) throw new ArgumentOutOfRangeException("index");
            return (UIntPtr)index;
        }
    }
}
