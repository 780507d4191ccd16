// Steps 2 to 5 of the node cycle of network_config/c_api/testing/
// node_cycle.h, through the C# binding, with that header's values.
using System;
using Linkplan;

static class NodeCycle
{
    public const string Node = "NodeA";

    public static void Change(NetCfg cfg)
    {
        cfg.CheckParameters("driver:ie1g1;ipv4:192.0.2.20;netmask:255.255.255.0;dhcp:0",
                            "driver:ie1g2;dhcp:1", "driver:ie1g4;ipv4:203.0.113.4;netmask:255.255.255.0");
        using (EthInfo first = cfg.Interfaces[0])
        {
            first.RouteV4 = "192.0.2.1";
            first.Host = "nodea";
            first.Domain = "example.test";
            using (IPInfo ip = first.Addresses[0]) ip.NetMask = "255.255.0.0";
            first.Addresses.RemoveAt(1);
            using (var ip6 = new IPInfo("2001:db8::20", 64)) first.Addresses.Add(ip6);
        }
        using (var added = new EthInfo("ie1g3"))
        {
            using (var ip = new IPInfo("198.51.100.3", "255.255.255.0")) added.Addresses.Add(ip);
            cfg.Interfaces.Insert(1, added);
        }
        int last = cfg.Interfaces.Count - 1;
        using (EthInfo removed = cfg.Interfaces[last])
        {
            if (removed.Driver != "ie1g4") throw new InvalidOperationException("the parameters did not make ie1g4 last");
        }
        cfg.Interfaces.RemoveAt(last);
    }
}
