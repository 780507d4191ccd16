using System;

namespace Linkplan
{
    /// <summary>
    /// One address record: IPv4 with net mask, or IPv6 with prefix length
    /// (exactly when IP6 is not empty). Values are text, stored as set.
    /// </summary>
    public sealed class IPInfo : IDisposable
    {
        private readonly IpHandle handle;

        /// <summary>An IPv4 address with its net mask.</summary>
        public IPInfo(string ip4, string netmask)
        {
            LinkplanException.Check(Native.linkplan_ip_create_v4(Native.Utf8(ip4), Native.Utf8(netmask), out handle),
                                    Native.linkplan_thread_error);
        }

        /// <summary>An IPv6 address with its prefix length.</summary>
        public IPInfo(string ip6, byte prefix)
        {
            LinkplanException.Check(Native.linkplan_ip_create_v6(Native.Utf8(ip6), prefix, out handle),
                                    Native.linkplan_thread_error);
        }

        internal IPInfo(IpHandle shared) { handle = shared; }

        public void Dispose() { handle.Dispose(); }

        internal IpHandle Handle { get { return handle; } }

        private void Check(Status status) { LinkplanException.Check(status, () => Native.linkplan_ip_error(handle)); }

        private delegate Status GetFn(IpHandle ip, out IntPtr text);

        private string Get(GetFn get)
        {
            IntPtr text;
            Check(get(handle, out text));
            return Native.Text(text);
        }

        public string IP4
        {
            get { return Get(Native.linkplan_ip_ip4); }
            set { Check(Native.linkplan_ip_set_ip4(handle, Native.Utf8(value))); }
        }

        public string IP6
        {
            get { return Get(Native.linkplan_ip_ip6); }
            set { Check(Native.linkplan_ip_set_ip6(handle, Native.Utf8(value))); }
        }

        public byte Prefix
        {
            get { byte prefix; Check(Native.linkplan_ip_prefix(handle, out prefix)); return prefix; }
            set { Check(Native.linkplan_ip_set_prefix(handle, value)); }
        }

        public string NetMask
        {
            get { return Get(Native.linkplan_ip_netmask); }
            set { Check(Native.linkplan_ip_set_netmask(handle, Native.Utf8(value))); }
        }
    }
}
