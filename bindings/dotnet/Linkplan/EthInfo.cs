using System;
using System.Collections.Generic;

namespace Linkplan
{
    /// <summary>
    /// One Ethernet interface of a node, identified by its driver name
    /// (every lookup compares it by exact match). A record is shared by
    /// whoever holds it: NetCfg.liaEth holds the same object, so a change
    /// made through it changes the configuration, and it stays usable after
    /// it has left the list.
    /// </summary>
    public class EthInfo : IDisposable
    {
        /// <summary>Name of the interface in the node's network stack.</summary>
        public string strDriver;
        /// <summary>Instance number; absent in a new interface. No operation
        /// of the library sets or reads it.</summary>
        public byte? byInstance;
        /// <summary>Storage of RouteV4.</summary>
        protected string strRouteV4;
        /// <summary>The interface's addresses, in the order they are written
        /// to the script.</summary>
        public List<IPInfo> IPs;
        /// <summary>The interface gets its address from a DHCP client started
        /// for it.</summary>
        public bool blDHCP;
        /// <summary>Host name of the node; the first interface's is written
        /// to sysctl0.cfg.</summary>
        public string strHost;
        /// <summary>Domain name of the node; the first interface's is written
        /// to sysctl0.cfg.</summary>
        public string strDomain;

        // The library's copy of this record; the operations of NetCfg bring
        // the two in line (ModelSync).
        private readonly EthHandle twin;
        private readonly IntPtr twinId;

        /// <summary>A new interface named DriverName: no addresses, DHCP off,
        /// default route "0.0.0.0", no instance number, host and domain name
        /// from the computer's name (split at "-", else at "_", else the
        /// computer's name and the user's name).</summary>
        public EthInfo(string DriverName)
        {
            LinkplanException.Check(Native.linkplan_eth_create(NativeString.Utf8(DriverName ?? "", "DriverName"), out twin),
                                    Native.linkplan_thread_error);
            twinId = ModelSync.Identity(twin);
            IPs = new List<IPInfo>();
            ModelSync.PullFields(this);
            Synced.Ips = new IPInfo[0];
            strDriver = DriverName;
        }

        // A record the library made (a read, the parameters): adopts it.
        internal EthInfo(EthHandle made, IntPtr id)
        {
            twin = made;
            twinId = id;
            IPs = new List<IPInfo>();
        }

        /// <summary>IPv4 default gateway; exactly "0.0.0.0" means no default
        /// route. Set unchecked.</summary>
        public string RouteV4 { get { return strRouteV4; } set { strRouteV4 = value; } }

        /// <summary>Releases nothing beyond memory: the record stays usable.</summary>
        public void Dispose() { }

        internal EthHandle Twin { get { return twin; } }
        // What the twin holds; null when not known.
        internal EthState Synced;
        internal IntPtr TwinId { get { return twinId; } }
    }
}
