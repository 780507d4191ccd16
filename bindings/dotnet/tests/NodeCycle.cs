// Steps 2 to 5 of the node cycle of network_config/c_api/testing/
// node_cycle.h, with that header's values, as a host utility makes them:
// the parameter step, then the records and lists changed directly.
using System;
using Linkplan;

static class NodeCycle
{
    public const string Node = "NodeA";

    public static void Change(NetCfg cfg)
    {
        cfg.fnCheck_Parameter(new string[] {
            "driver:ie1g1;ipv4:192.0.2.20;netmask:255.255.255.0;dhcp:0",
            "driver:ie1g2;dhcp:1",
            "driver:ie1g4;ipv4:203.0.113.4;netmask:255.255.255.0" });
        EthInfo first = cfg.liaEth[0];
        first.RouteV4 = "192.0.2.1";
        first.strHost = "nodea";
        first.strDomain = "example.test";
        first.IPs[0].NetMask = "255.255.0.0";
        first.IPs.RemoveAt(1);
        first.IPs.Add(new IPInfo("2001:db8::20", 64));

        var added = new EthInfo("ie1g3");
        added.IPs.Add(new IPInfo("198.51.100.3", "255.255.255.0"));
        cfg.liaEth.Insert(1, added);

        int last = cfg.liaEth.Count - 1;
        if (cfg.liaEth[last].strDriver != "ie1g4")
            throw new InvalidOperationException("the parameters did not make ie1g4 last");
        cfg.liaEth.RemoveAt(last);
    }
}
