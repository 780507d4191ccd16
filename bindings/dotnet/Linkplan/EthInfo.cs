using System;
using System.Collections.Generic;

namespace Linkplan
{
    /// <summary>
    /// One Ethernet interface record. Records are shared as in the C++
    /// model: one taken from a list is that list's, and lives on in this
    /// object after it leaves the list.
    /// </summary>
    public sealed class EthInfo : IDisposable
    {
        private readonly EthHandle handle;

        /// <summary>A new record in no list: no addresses, DHCP off, no
        /// default route, host and domain from the computer's name.</summary>
        public EthInfo(string driver)
        {
            LinkplanException.Check(Native.linkplan_eth_create(Native.Utf8(driver), out handle),
                                    Native.linkplan_thread_error);
            Addresses = new AddressList(this);
        }

        internal EthInfo(EthHandle shared)
        {
            handle = shared;
            Addresses = new AddressList(this);
        }

        public void Dispose() { handle.Dispose(); }

        internal EthHandle Handle { get { return handle; } }

        internal void Check(Status status) { LinkplanException.Check(status, () => Native.linkplan_eth_error(handle)); }

        private delegate Status GetFn(EthHandle eth, out IntPtr text);

        private string Get(GetFn get)
        {
            IntPtr text;
            Check(get(handle, out text));
            return Native.Text(text);
        }

        /// <summary>Name of the interface in the node's network stack.</summary>
        public string Driver
        {
            get { return Get(Native.linkplan_eth_driver); }
            set { Check(Native.linkplan_eth_set_driver(handle, Native.Utf8(value))); }
        }

        /// <summary>Instance number; no operation of the library uses it.</summary>
        public byte? Instance
        {
            get
            {
                int has;
                byte value;
                Check(Native.linkplan_eth_instance(handle, out has, out value));
                return has != 0 ? value : (byte?)null;
            }
            set { Check(Native.linkplan_eth_set_instance(handle, value.HasValue ? 1 : 0, value.GetValueOrDefault())); }
        }

        /// <summary>IPv4 default gateway; "0.0.0.0" means none.</summary>
        public string RouteV4
        {
            get { return Get(Native.linkplan_eth_route_v4); }
            set { Check(Native.linkplan_eth_set_route_v4(handle, Native.Utf8(value))); }
        }

        /// <summary>Whether the interface takes its address from DHCP.</summary>
        public bool Dhcp
        {
            get { int on; Check(Native.linkplan_eth_dhcp(handle, out on)); return on != 0; }
            set { Check(Native.linkplan_eth_set_dhcp(handle, value ? 1 : 0)); }
        }

        /// <summary>Host name; the first interface's goes to sysctl0.cfg.</summary>
        public string Host
        {
            get { return Get(Native.linkplan_eth_host); }
            set { Check(Native.linkplan_eth_set_host(handle, Native.Utf8(value))); }
        }

        /// <summary>Domain name; the first interface's goes to sysctl0.cfg.</summary>
        public string Domain
        {
            get { return Get(Native.linkplan_eth_domain); }
            set { Check(Native.linkplan_eth_set_domain(handle, Native.Utf8(value))); }
        }

        /// <summary>The addresses in script order, live.</summary>
        public AddressList Addresses { get; private set; }
    }

    /// <summary>The addresses of an interface. Each IPInfo it gives is the
    /// interface's record; dispose of it when done.</summary>
    public sealed class AddressList : IEnumerable<IPInfo>
    {
        private readonly EthInfo eth;
        internal AddressList(EthInfo owner) { eth = owner; }

        public int Count
        {
            get { UIntPtr count; eth.Check(Native.linkplan_eth_ip_count(eth.Handle, out count)); return (int)count; }
        }

        public IPInfo this[int index]
        {
            get
            {
                IpHandle ip;
                eth.Check(Native.linkplan_eth_ip_at(eth.Handle, InterfaceList.Index(index), out ip));
                return new IPInfo(ip);
            }
        }

        /// <summary>Inserts the record before index; the interface shares it.</summary>
        public void Insert(int index, IPInfo ip)
        {
            if (ip == null) throw new ArgumentNullException("ip");
            eth.Check(Native.linkplan_eth_ip_insert(eth.Handle, InterfaceList.Index(index), ip.Handle));
        }

        public void Add(IPInfo ip) { Insert(Count, ip); }

        public void RemoveAt(int index) { eth.Check(Native.linkplan_eth_ip_remove(eth.Handle, InterfaceList.Index(index))); }

        public IEnumerator<IPInfo> GetEnumerator()
        {
            int count = Count;
            for (int i = 0; i < count; ++i) yield return this[i];
        }

        System.Collections.IEnumerator System.Collections.IEnumerable.GetEnumerator() { return GetEnumerator(); }
    }
}
