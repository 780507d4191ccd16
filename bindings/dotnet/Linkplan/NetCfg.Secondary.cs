using System;
using System.Collections.Generic;

namespace Linkplan
{
    /// <summary>One file that Write would write: where it lies and its bytes.</summary>
    public sealed class PlannedFile
    {
        internal PlannedFile(string path, byte[] content) { Path = path; Content = content; }
        /// <summary>Where the file lies on this system.</summary>
        public string Path { get; private set; }
        /// <summary>The bytes the write would give it.</summary>
        public byte[] Content { get; private set; }
    }

    /// <summary>A line of the script as read that a write would drop.</summary>
    public sealed class DroppedLine
    {
        internal DroppedLine(int number, string text) { Number = number; Text = text; }
        /// <summary>1-based line number in the script.</summary>
        public int Number { get; private set; }
        /// <summary>The line as read, without its line break.</summary>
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

    // What the binding offers beside the classes of the host utility: the
    // debug output, where the files lie, what a write would do, and the
    // shorter names of earlier versions.
    public partial class NetCfg
    {
        private Action<string> debugOutput;
        private DebugFn debugThunk;
        private Exception debugFailure;

        /// <summary>Receives each debug line; null is the platform's channel
        /// (syslog on Linux, the debugger output on Windows).</summary>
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
                Check(Native.linkplan_netcfg_set_debug_output(Model(), thunk, IntPtr.Zero));
                debugThunk = thunk;
                debugOutput = value;
            }
        }

        /// <summary>fnRead_Net7Cfg under its earlier name.</summary>
        public bool Read(string node) { return fnRead_Net7Cfg(node); }

        /// <summary>fnRead_sysctl0 under its earlier name.</summary>
        public bool ReadSysctl0(string node, EthInfo eth) { return fnRead_sysctl0(node, eth); }

        /// <summary>fnCheck_Parameter under its earlier name, with the
        /// strings as arguments.</summary>
        public void CheckParameters(params string[] parameters) { fnCheck_Parameter(parameters); }

        /// <summary>fnWrite_Net7Cfg under its earlier name.</summary>
        public bool Write(string node, out bool remnant) { return fnWrite_Net7Cfg(node, out remnant); }

        /// <summary>Where the library reads and writes file of node on this
        /// system.</summary>
        public string NodeFilePath(string node, string file)
        {
            IntPtr text;
            byte[] nodeText = Text(node, "node"), fileText = Text(file, "file");
            NetCfgHandle h = Settings();
            Check(Native.linkplan_netcfg_node_file_path(h, nodeText, fileText, out text));
            return Native.Text(text);
        }

        /// <summary>The files Write(node) would write now, in its order.</summary>
        public IList<PlannedFile> PreviewWrite(string node)
        {
            byte[] nodeText = Text(node, "node");
            NetCfgHandle h = Settings();
            ModelPush.List(h, liaEth, Check);
            IntPtr preview;
            Check(Native.linkplan_preview_create(h, nodeText, out preview));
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
            NetCfgHandle h = Settings();
            ModelPush.List(h, liaEth, Check);
            IntPtr dropped;
            Check(Native.linkplan_dropped_create(h, out dropped));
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
            LinkplanException.Check(WithPointers(parameters, "parameters", pointers =>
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
}
