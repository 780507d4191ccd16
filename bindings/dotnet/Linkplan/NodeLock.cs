using System;

namespace Linkplan
{
    /// <summary>
    /// Holds a node exclusively until it is disposed: writers that each lock
    /// the node from their Read to the end of their Write never lose each
    /// other's changes. The lock is the file ".linkplan.lock" in the node's
    /// etc directory (made with the directory when missing); it keeps out
    /// only writers that take it too. A node that another writer held for
    /// the whole wait raises a LinkplanException with Status.Busy, a lock
    /// file that cannot be made one with Status.FileFailed; the message
    /// names the lock file.
    /// </summary>
    public sealed class NodeLock : IDisposable
    {
        /// <summary>How long a lock waits for another holder by default: 10 s.</summary>
        public static readonly TimeSpan DefaultWait = TimeSpan.FromSeconds(10);

        private readonly NodeLockHandle handle;

        /// <summary>Locks node of cfg's configuration directory, waiting up
        /// to DefaultWait.</summary>
        public NodeLock(NetCfg cfg, string node) : this(cfg, node, DefaultWait, null) { }

        /// <summary>Locks node of cfg's configuration directory, waiting up
        /// to wait (whole milliseconds) while another writer holds it;
        /// onWait (may be null) is told once, with a line naming the lock
        /// file, that it waits. It may dispose of another NodeLock.</summary>
        public NodeLock(NetCfg cfg, string node, TimeSpan wait, Action<string> onWait = null)
        {
            if (cfg == null) throw new ArgumentNullException("cfg");
            double ms = Math.Ceiling(wait.TotalMilliseconds);
            if (ms < 0 || ms > uint.MaxValue) throw new ArgumentOutOfRangeException("wait");
            Exception failure = null;
            WaitFn thunk = null;
            if (onWait != null)
            {
                // No exception may cross the library: the first one is kept
                // and raised once the call is back.
                thunk = (context, line, size) =>
                {
                    try { onWait(Native.Line(line, size)); }
                    catch (Exception e) { if (failure == null) failure = e; }
                };
            }
            Status status = Native.linkplan_node_lock_create(cfg.Settings(), NativeString.Utf8(node, "node"), (uint)ms, thunk,
                                                             IntPtr.Zero, out handle);
            GC.KeepAlive(thunk);
            try
            {
                if (failure != null) throw new InvalidOperationException("the wait handler failed", failure);
                cfg.Check(status);
            }
            catch
            {
                handle.Dispose();
                throw;
            }
        }

        /// <summary>Releases the lock; the lock file stays.</summary>
        public void Dispose() { handle.Dispose(); }

        /// <summary>Where the lock file lies on this system.</summary>
        public string Path
        {
            get
            {
                IntPtr text;
                Check(Native.linkplan_node_lock_path(handle, out text));
                return Native.Text(text);
            }
        }

        /// <summary>Whether taking the lock created the node's etc directory.</summary>
        public bool CreatedDirectory
        {
            get
            {
                int created;
                Check(Native.linkplan_node_lock_created_directory(handle, out created));
                return created != 0;
            }
        }

        private void Check(Status status) { LinkplanException.Check(status, () => Native.linkplan_node_lock_error(handle)); }
    }
}
