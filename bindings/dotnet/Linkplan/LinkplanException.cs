using System;

namespace Linkplan
{
    /// <summary>
    /// A failure of the library, with its message: for content it refused
    /// (Status.Rejected) the file and line, the parameter and piece, or the
    /// interface and field, as the C++ Linkplan::Error says them; for a node
    /// held by another writer (Status.Busy) the lock file.
    /// </summary>
    public class LinkplanException : Exception
    {
        /// <summary>A failure with the status of the call and the library's message.</summary>
        public LinkplanException(Status status, string message) : base(message) { Status = status; }

        /// <summary>The status code of the failed call.</summary>
        public Status Status { get; private set; }

        // Throws for any status but Ok, with the message the handle kept.
        internal static void Check(Status status, Func<IntPtr> message)
        {
            if (status != Status.Ok) throw new LinkplanException(status, Native.Text(message()));
        }
    }
}
