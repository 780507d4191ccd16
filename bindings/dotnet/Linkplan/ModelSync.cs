// The C# records are the model; the library works on copies of them, one
// native twin per record. Before an operation the records are pushed into
// their twins and the twins into the native list; after it, what the
// library changed is pulled back into the same C# objects, found by the
// twins' identity, so records stay shared as the host holds them. Each
// record remembers what its twin holds, so that a push sets only what the
// host changed since.
using System;
using System.Collections.Generic;

namespace Linkplan
{
    /// <summary>What an interface record's twin holds, as last pushed or pulled.</summary>
    internal sealed class EthState
    {
        internal string Driver, Route, Host, Domain;
        internal byte? Instance;
        internal bool Dhcp;
        internal IPInfo[] Ips;
    }

    /// <summary>What an address record's twin holds, as last pushed or pulled.</summary>
    internal sealed class IpState
    {
        internal string Ip4, Ip6, NetMask;
        internal byte Prefix;
    }

    internal static class ModelSync
    {
        // An absent text counts as empty, as the library has no absent text.
        private static string Value(string text) { return text ?? ""; }

        // Throws for any status but Ok with the record's message; makes
        // nothing on the way of a success, as it runs for every field.
        internal static void Check(Status status, EthHandle eth)
        {
            if (status != Status.Ok) throw new LinkplanException(status, Native.Text(Native.linkplan_eth_error(eth)));
        }

        internal static void Check(Status status, IpHandle ip)
        {
            if (status != Status.Ok) throw new LinkplanException(status, Native.Text(Native.linkplan_ip_error(ip)));
        }

        internal delegate Status GetFn<THandle>(THandle handle, out IntPtr text);
        private delegate Status SetFn<THandle>(THandle handle, byte[] text);

        internal static string Get(EthHandle eth, GetFn<EthHandle> get)
        {
            IntPtr text;
            Check(get(eth, out text), eth);
            return Native.Text(text);
        }

        private static string Get(IpHandle ip, GetFn<IpHandle> get)
        {
            IntPtr text;
            Check(get(ip, out text), ip);
            return Native.Text(text);
        }

        // Sets a text of a twin unless it holds it already (known: what it
        // holds is known); gives what the twin holds now.
        // field names the record's field for a text that cannot be passed.
        private static string Set(EthHandle eth, SetFn<EthHandle> set, bool known, string held, string text,
                                  string field)
        {
            string value = Value(text);
            if (!known || held != value) Check(set(eth, NativeString.Utf8(value, field)), eth);
            return value;
        }

        private static string Set(IpHandle ip, SetFn<IpHandle> set, bool known, string held, string text,
                                  string field)
        {
            string value = Value(text);
            if (!known || held != value) Check(set(ip, NativeString.Utf8(value, field)), ip);
            return value;
        }

        internal static IntPtr Identity(EthHandle eth)
        {
            IntPtr id;
            Check(NativeModel.linkplan_eth_identity(eth, out id), eth);
            return id;
        }

        internal static IntPtr Identity(IpHandle ip)
        {
            IntPtr id;
            Check(NativeModel.linkplan_ip_identity(ip, out id), ip);
            return id;
        }

        internal static void Push(IPInfo ip)
        {
            IpHandle twin = ip.Twin;
            IpState held = ip.Synced;
            bool known = held != null;
            // Unknown until every field is set: a push that fails half way
            // is made whole by the next one.
            var now = new IpState();
            ip.Synced = null;
            now.Ip4 = Set(twin, Native.linkplan_ip_set_ip4, known, known ? held.Ip4 : null, ip.IP4, "IP4");
            now.Ip6 = Set(twin, Native.linkplan_ip_set_ip6, known, known ? held.Ip6 : null, ip.IP6, "IP6");
            if (!known || held.Prefix != ip.Prefix) Check(Native.linkplan_ip_set_prefix(twin, ip.Prefix), twin);
            now.Prefix = ip.Prefix;
            now.NetMask = Set(twin, Native.linkplan_ip_set_netmask, known, known ? held.NetMask : null, ip.NetMask, "NetMask");
            ip.Synced = now;
        }

        internal static void Pull(IPInfo ip)
        {
            IpHandle twin = ip.Twin;
            var now = new IpState();
            now.Ip4 = ip.IP4 = Get(twin, Native.linkplan_ip_ip4);
            now.Ip6 = ip.IP6 = Get(twin, Native.linkplan_ip_ip6);
            Check(Native.linkplan_ip_prefix(twin, out now.Prefix), twin);
            ip.Prefix = now.Prefix;
            now.NetMask = ip.NetMask = Get(twin, Native.linkplan_ip_netmask);
            ip.Synced = now;
        }

        // Every field of the record but its addresses.
        internal static void PushFields(EthInfo eth)
        {
            EthHandle twin = eth.Twin;
            EthState held = eth.Synced;
            bool known = held != null;
            var now = new EthState();
            eth.Synced = null;
            now.Driver = Set(twin, Native.linkplan_eth_set_driver, known, known ? held.Driver : null, eth.strDriver, "strDriver");
            if (!known || held.Instance != eth.byInstance)
                Check(Native.linkplan_eth_set_instance(twin, eth.byInstance.HasValue ? 1 : 0,
                                                       eth.byInstance.GetValueOrDefault()), twin);
            now.Instance = eth.byInstance;
            now.Route = Set(twin, Native.linkplan_eth_set_route_v4, known, known ? held.Route : null, eth.RouteV4, "RouteV4");
            if (!known || held.Dhcp != eth.blDHCP) Check(Native.linkplan_eth_set_dhcp(twin, eth.blDHCP ? 1 : 0), twin);
            now.Dhcp = eth.blDHCP;
            now.Host = Set(twin, Native.linkplan_eth_set_host, known, known ? held.Host : null, eth.strHost, "strHost");
            now.Domain = Set(twin, Native.linkplan_eth_set_domain, known, known ? held.Domain : null, eth.strDomain, "strDomain");
            now.Ips = known ? held.Ips : null;
            eth.Synced = now;
        }

        internal static void PullFields(EthInfo eth)
        {
            EthHandle twin = eth.Twin;
            EthState held = eth.Synced;
            var now = new EthState();
            now.Driver = eth.strDriver = Get(twin, Native.linkplan_eth_driver);
            int has;
            byte instance;
            Check(Native.linkplan_eth_instance(twin, out has, out instance), twin);
            now.Instance = eth.byInstance = has != 0 ? instance : (byte?)null;
            PullParameterFields(eth, now);
            now.Host = eth.strHost = Get(twin, Native.linkplan_eth_host);
            now.Domain = eth.strDomain = Get(twin, Native.linkplan_eth_domain);
            now.Ips = held != null ? held.Ips : null;
            eth.Synced = now;
        }

        // The fields the parameter step sets on an interface: DHCP and the
        // default gateway (and its addresses, which the caller pulls).
        internal static void PullParameterFields(EthInfo eth, EthState into)
        {
            EthHandle twin = eth.Twin;
            into.Route = Get(twin, Native.linkplan_eth_route_v4);
            eth.RouteV4 = into.Route;
            int on;
            Check(Native.linkplan_eth_dhcp(twin, out on), twin);
            into.Dhcp = eth.blDHCP = on != 0;
        }

        // The host and domain name, which fnRead_sysctl0 sets.
        internal static void PullNames(EthInfo eth)
        {
            EthHandle twin = eth.Twin;
            string host = Get(twin, Native.linkplan_eth_host);
            string domain = Get(twin, Native.linkplan_eth_domain);
            eth.strHost = host;
            eth.strDomain = domain;
            if (eth.Synced == null) return;
            eth.Synced.Host = host;
            eth.Synced.Domain = domain;
        }

        internal static bool Same<T>(IList<T> a, IList<T> b) where T : class
        {
            if (a.Count != b.Count) return false;
            for (int i = 0; i < a.Count; ++i)
                if (!ReferenceEquals(a[i], b[i])) return false;
            return true;
        }

        // Replaces what list holds with items, unless it holds them already:
        // a host's reference to the list sees the change.
        internal static List<T> Refill<T>(List<T> list, List<T> items) where T : class
        {
            if (list == null) return items;
            if (!Same(list, items))
            {
                list.Clear();
                list.AddRange(items);
            }
            return list;
        }
    }

    /// <summary>The records of one operation, pushed into the library and
    /// found again by their twins' identity when it is done.</summary>
    internal sealed class ModelPush
    {
        private readonly Dictionary<IntPtr, EthInfo> eths = new Dictionary<IntPtr, EthInfo>();
        private readonly Dictionary<IntPtr, IPInfo> ips = new Dictionary<IntPtr, IPInfo>();
        private readonly HashSet<IntPtr> pulled = new HashSet<IntPtr>();
        private int inserted;

        // The library has no absent record: one in a list is refused here,
        // before anything is changed, in the library's words.
        private static LinkplanException NullRecord(string where)
        {
            return new LinkplanException(Status.Rejected, where + ": the record is null");
        }

        private static string AtInterface(int i, EthInfo eth)
        {
            string where = "interface " + (i + 1);
            return eth == null ? where : where + " \"" + eth.strDriver + "\"";
        }

        /// <summary>Checks every record of list (null: no list) before any is pushed.</summary>
        internal static void CheckRecords(List<EthInfo> list)
        {
            if (list == null) return;
            for (int i = 0; i < list.Count; ++i)
            {
                EthInfo eth = list[i];
                if (eth == null) throw NullRecord(AtInterface(i, null));
                if (eth.IPs == null)
                    throw new LinkplanException(Status.Rejected, AtInterface(i, eth) + ": the address list IPs is null");
                for (int k = 0; k < eth.IPs.Count; ++k)
                    if (eth.IPs[k] == null) throw NullRecord(AtInterface(i, eth) + ", address " + (k + 1));
            }
        }

        /// <summary>Pushes list (null: no list) as cfg's interface list.</summary>
        internal static ModelPush List(NetCfgHandle cfg, List<EthInfo> list, Action<Status> check)
        {
            CheckRecords(list);
            var push = new ModelPush();
            check(Native.linkplan_netcfg_reset_eth_list(cfg, list != null ? 1 : 0));
            if (list == null) return push;
            foreach (EthInfo eth in list)
            {
                push.Record(eth);
                check(Native.linkplan_netcfg_eth_insert(cfg, (UIntPtr)(uint)push.inserted++, eth.Twin));
            }
            return push;
        }

        /// <summary>Pushes one record and its addresses, once.</summary>
        private void Record(EthInfo eth)
        {
            if (eths.ContainsKey(eth.TwinId)) return;
            eths.Add(eth.TwinId, eth);
            ModelSync.PushFields(eth);
            foreach (IPInfo ip in eth.IPs)
            {
                if (ips.ContainsKey(ip.TwinId)) continue;
                ips.Add(ip.TwinId, ip);
                ModelSync.Push(ip);
            }
            EthState held = eth.Synced;
            if (held.Ips != null && ModelSync.Same(held.Ips, eth.IPs)) return;
            EthHandle twin = eth.Twin;
            held.Ips = null;
            UIntPtr count;
            ModelSync.Check(Native.linkplan_eth_ip_count(twin, out count), twin);
            for (ulong i = (ulong)count; i-- > 0;)
                ModelSync.Check(Native.linkplan_eth_ip_remove(twin, (UIntPtr)i), twin);
            for (int k = 0; k < eth.IPs.Count; ++k)
                ModelSync.Check(Native.linkplan_eth_ip_insert(twin, (UIntPtr)(uint)k, eth.IPs[k].Twin), twin);
            held.Ips = eth.IPs.ToArray();
        }

        /// <summary>Forgets what the twins of the records pushed hold, after
        /// a call that failed in a way that may have left them half changed.</summary>
        internal void Forget()
        {
            foreach (EthInfo eth in eths.Values) eth.Synced = null;
            foreach (IPInfo ip in ips.Values) ip.Synced = null;
        }

        /// <summary>Pulls cfg's interface list after a read or the parameter
        /// step: new records for those the library made, and for the records
        /// pushed (also those it took out of the list) what the parameter step
        /// sets. current: the list before.</summary>
        internal List<EthInfo> PullList(NetCfgHandle cfg, List<EthInfo> current, Action<Status> check)
        {
            int has;
            check(Native.linkplan_netcfg_has_eth_list(cfg, out has));
            var list = new List<EthInfo>();
            if (has != 0)
            {
                UIntPtr count;
                check(Native.linkplan_netcfg_eth_count(cfg, out count));
                for (ulong i = 0; i < (ulong)count; ++i)
                {
                    EthHandle shared;
                    check(Native.linkplan_netcfg_eth_at(cfg, (UIntPtr)i, out shared));
                    IntPtr id = ModelSync.Identity(shared);
                    EthInfo eth;
                    if (eths.TryGetValue(id, out eth))
                    {
                        shared.Dispose();
                    }
                    else
                    {
                        eth = new EthInfo(shared, id);
                        ModelSync.PullFields(eth);
                        PullAddresses(eth);
                        pulled.Add(id);
                    }
                    list.Add(eth);
                }
            }
            foreach (KeyValuePair<IntPtr, EthInfo> known in eths)
            {
                if (!pulled.Add(known.Key)) continue;
                ModelSync.PullParameterFields(known.Value, known.Value.Synced);
                PullAddresses(known.Value);
            }
            if (has == 0) return null;
            return ModelSync.Refill(current, list);
        }

        // The parameter step only appends addresses, each made by it: an
        // address list of the length pushed is the list pushed, and the
        // addresses pushed are as they were.
        private void PullAddresses(EthInfo eth)
        {
            EthHandle twin = eth.Twin;
            EthState held = eth.Synced;
            UIntPtr count;
            ModelSync.Check(Native.linkplan_eth_ip_count(twin, out count), twin);
            if (held.Ips != null && held.Ips.Length == (int)count) return;
            var addresses = new List<IPInfo>();
            for (ulong k = 0; k < (ulong)count; ++k)
            {
                IpHandle shared;
                ModelSync.Check(Native.linkplan_eth_ip_at(twin, (UIntPtr)k, out shared), twin);
                IntPtr id = ModelSync.Identity(shared);
                IPInfo ip;
                if (ips.TryGetValue(id, out ip))
                {
                    shared.Dispose();
                }
                else
                {
                    ip = new IPInfo(shared, id);
                    ips.Add(id, ip);
                }
                addresses.Add(ip);
            }
            eth.IPs = ModelSync.Refill(eth.IPs, addresses);
            held.Ips = addresses.ToArray();
        }
    }
}
