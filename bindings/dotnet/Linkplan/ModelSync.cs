// The C# records are the model; the library works on copies of them, one
// native twin per record. Before an operation the records are pushed into
// their twins and the twins into the native list; after it, what the
// library changed is pulled back into the same C# objects, found by the
// twins' identity, so records stay shared as the host holds them.
using System;
using System.Collections.Generic;

namespace Linkplan
{
    internal static class ModelSync
    {
        // An absent text counts as empty, as the library has no absent text.
        private static byte[] Text(string value) { return Native.Utf8(value ?? ""); }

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
            Check(Native.linkplan_ip_set_ip4(twin, Text(ip.IP4)), twin);
            Check(Native.linkplan_ip_set_ip6(twin, Text(ip.IP6)), twin);
            Check(Native.linkplan_ip_set_prefix(twin, ip.Prefix), twin);
            Check(Native.linkplan_ip_set_netmask(twin, Text(ip.NetMask)), twin);
        }

        internal static void Pull(IPInfo ip)
        {
            IpHandle twin = ip.Twin;
            ip.IP4 = Get(twin, Native.linkplan_ip_ip4);
            ip.IP6 = Get(twin, Native.linkplan_ip_ip6);
            byte prefix;
            Check(Native.linkplan_ip_prefix(twin, out prefix), twin);
            ip.Prefix = prefix;
            ip.NetMask = Get(twin, Native.linkplan_ip_netmask);
        }

        // Every field of the record but its addresses.
        internal static void PushFields(EthInfo eth)
        {
            EthHandle twin = eth.Twin;
            Check(Native.linkplan_eth_set_driver(twin, Text(eth.strDriver)), twin);
            Check(Native.linkplan_eth_set_instance(twin, eth.byInstance.HasValue ? 1 : 0,
                                                   eth.byInstance.GetValueOrDefault()), twin);
            Check(Native.linkplan_eth_set_route_v4(twin, Text(eth.RouteV4)), twin);
            Check(Native.linkplan_eth_set_dhcp(twin, eth.blDHCP ? 1 : 0), twin);
            Check(Native.linkplan_eth_set_host(twin, Text(eth.strHost)), twin);
            Check(Native.linkplan_eth_set_domain(twin, Text(eth.strDomain)), twin);
        }

        internal static void PullFields(EthInfo eth)
        {
            EthHandle twin = eth.Twin;
            eth.strDriver = Get(twin, Native.linkplan_eth_driver);
            int has;
            byte instance;
            Check(Native.linkplan_eth_instance(twin, out has, out instance), twin);
            eth.byInstance = has != 0 ? instance : (byte?)null;
            eth.RouteV4 = Get(twin, Native.linkplan_eth_route_v4);
            int on;
            Check(Native.linkplan_eth_dhcp(twin, out on), twin);
            eth.blDHCP = on != 0;
            eth.strHost = Get(twin, Native.linkplan_eth_host);
            eth.strDomain = Get(twin, Native.linkplan_eth_domain);
        }

        // Replaces what list holds with items, unless it holds them already:
        // a host's reference to the list sees the change.
        internal static List<T> Refill<T>(List<T> list, List<T> items) where T : class
        {
            if (list == null) return items;
            bool same = list.Count == items.Count;
            for (int i = 0; same && i < items.Count; ++i) same = ReferenceEquals(list[i], items[i]);
            if (!same)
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

        private int inserted;

        /// <summary>Pushes one record and its addresses, once.</summary>
        internal void Record(EthInfo eth)
        {
            if (eths.ContainsKey(eth.TwinId)) return;
            eths.Add(eth.TwinId, eth);
            ModelSync.PushFields(eth);
            EthHandle twin = eth.Twin;
            UIntPtr count;
            ModelSync.Check(Native.linkplan_eth_ip_count(twin, out count), twin);
            for (ulong i = (ulong)count; i-- > 0;)
                ModelSync.Check(Native.linkplan_eth_ip_remove(twin, (UIntPtr)i), twin);
            for (int k = 0; k < eth.IPs.Count; ++k)
            {
                IPInfo ip = eth.IPs[k];
                if (!ips.ContainsKey(ip.TwinId))
                {
                    ips.Add(ip.TwinId, ip);
                    ModelSync.Push(ip);
                }
                ModelSync.Check(Native.linkplan_eth_ip_insert(twin, (UIntPtr)(uint)k, ip.Twin), twin);
            }
        }

        /// <summary>Pulls cfg's interface list: the records pushed, changed as
        /// the library left them (also those it took out of the list), and
        /// new ones for the records it made. current: the list before.</summary>
        internal List<EthInfo> PullList(NetCfgHandle cfg, List<EthInfo> current, Action<Status> check)
        {
            int has;
            check(Native.linkplan_netcfg_has_eth_list(cfg, out has));
            var pulled = new List<EthInfo>();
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
                        eths.Add(id, eth);
                        Pull(eth);
                    }
                    pulled.Add(eth);
                }
            }
            foreach (EthInfo eth in new List<EthInfo>(eths.Values)) Pull(eth);
            if (has == 0) return null;
            return ModelSync.Refill(current, pulled);
        }

        private readonly HashSet<IntPtr> pulledEths = new HashSet<IntPtr>();

        /// <summary>Pulls one record and its addresses, once.</summary>
        internal void Pull(EthInfo eth)
        {
            if (!pulledEths.Add(eth.TwinId)) return;
            ModelSync.PullFields(eth);
            EthHandle twin = eth.Twin;
            UIntPtr count;
            ModelSync.Check(Native.linkplan_eth_ip_count(twin, out count), twin);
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
                    ModelSync.Pull(ip);
                }
                else
                {
                    ip = new IPInfo(shared, id);
                    ips.Add(id, ip);
                }
                addresses.Add(ip);
            }
            eth.IPs = ModelSync.Refill(eth.IPs, addresses);
        }
    }
}
