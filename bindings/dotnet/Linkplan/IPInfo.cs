using System;

namespace Linkplan
{
    /// <summary>
    /// One address of an interface: IPv4 with net mask, or IPv6 with prefix
    /// length (exactly when IP6 is not empty). Values are text, stored as
    /// set and never checked. A record is shared by whoever holds it: the
    /// interfaces' IPs lists hold the same object.
    /// </summary>
    public class IPInfo : IDisposable
    {
        /// <summary>Storage of IP4.</summary>
        protected string strIPv4;
        /// <summary>Storage of IP6.</summary>
        protected string strIPv6;
        /// <summary>Storage of Prefix.</summary>
        protected byte byPrefix;
        /// <summary>Storage of NetMask.</summary>
        protected string strNetMask;

        // The library's copy of this record, made with it; the operations
        // of NetCfg bring the two in line (ModelSync).
        private IpHandle twin;
        private IntPtr twinId;

        /// <summary>An IPv4 entry with address and net mask "0.0.0.0".</summary>
        public IPInfo() : this("0.0.0.0", "0.0.0.0") { }

        /// <summary>An IPv4 entry: strIP with strNetMask.</summary>
        public IPInfo(string strIP, string strNetMask)
        {
            strIPv4 = strIP;
            this.strNetMask = strNetMask;
            strIPv6 = "";
            byPrefix = 0;
        }

        /// <summary>An IPv6 entry: strIP6 with prefix length ucPrefix; the
        /// IPv4 address and net mask are empty.</summary>
        public IPInfo(string strIP6, byte ucPrefix)
        {
            strIPv4 = "";
            strNetMask = "";
            strIPv6 = strIP6;
            byPrefix = ucPrefix;
        }

        // A record the library made (a read, the parameters): adopts it.
        internal IPInfo(IpHandle made, IntPtr id)
        {
            twin = made;
            twinId = id;
            ModelSync.Pull(this);
        }

        /// <summary>The IPv4 address; empty in an IPv6 entry. Set unchecked.</summary>
        public string IP4 { get { return strIPv4; } set { strIPv4 = value; } }

        /// <summary>The IPv6 address; empty in an IPv4 entry. Set unchecked;
        /// a non-empty value makes the entry an IPv6 entry.</summary>
        public string IP6 { get { return strIPv6; } set { strIPv6 = value; } }

        /// <summary>The IPv6 prefix length; 0 in an IPv4 entry. Set unchecked.</summary>
        public byte Prefix { get { return byPrefix; } set { byPrefix = value; } }

        /// <summary>The IPv4 net mask; empty in an IPv6 entry. Set unchecked.</summary>
        public string NetMask { get { return strNetMask; } set { strNetMask = value; } }

        /// <summary>Releases nothing beyond memory: the record stays usable.</summary>
        public void Dispose() { }

        internal IpHandle Twin { get { if (twin == null) MakeTwin(); return twin; } }
        internal IntPtr TwinId { get { if (twin == null) MakeTwin(); return twinId; } }

        // Made at the first operation that takes the record, not before: a
        // record that never reaches the library costs nothing there.
        private void MakeTwin()
        {
            LinkplanException.Check(Native.linkplan_ip_create_v4(NativeString.Utf8("", null), NativeString.Utf8("", null), out twin),
                                    Native.linkplan_thread_error);
            twinId = ModelSync.Identity(twin);
            Synced = new IpState { Ip4 = "", Ip6 = "", NetMask = "", Prefix = 0 };
        }

        // What the twin holds; null when not known.
        internal IpState Synced;
    }
}
