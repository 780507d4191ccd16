// The classes as a host utility uses them: defaults, the directory
// settings, records and lists shared with the host, blRemnant, and which
// failures are a false result and which raise. Each case works on a copy
// of the sample node of its own (cs/<case>), made from cs/Spare.
using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using ClrUtil;
using Linkplan;

static partial class BindingTest
{
    // A fresh copy of the sample node named node, and a model of its directory.
    static NetCfg Fresh(string node)
    {
        string to = work + "cs/" + node + "/etc/";
        if (Directory.Exists(work + "cs/" + node)) Directory.Delete(work + "cs/" + node, true);
        Directory.CreateDirectory(to);
        foreach (string file in Directory.GetFiles(work + "cs/Spare/etc/"))
            File.Copy(file, to + Path.GetFileName(file));
        return Model();
    }

    static string[] Script(string node) { return File.ReadAllLines(work + "cs/" + node + "/etc/netload.cfg"); }
    static string Etc(string node, string file) { return File.ReadAllText(work + "cs/" + node + "/etc/" + file); }

    static void DefaultsAreTheLibrarys()
    {
        var cfg = new NetCfg();
        string env = Environment.GetEnvironmentVariable("INTIMECFG");
        Check(cfg.strINtimeCfg == (env ?? "C:\\ProgramData\\TenAsys\\INtime\\") && cfg.INtimeCfgPath == cfg.strINtimeCfg,
              "directory: " + cfg.strINtimeCfg);
        Check(cfg.strEtc == "etc\\" && cfg.strNet7CfgFile == "netload.cfg", "etc and script");
        Check(cfg.aryNetload == null && cfg.liaEth == null && cfg.liaEth6 == null, "no lists");

        var ips = new[] {
            new { ip = new IPInfo(), ip4 = "0.0.0.0", mask = "0.0.0.0", ip6 = "", prefix = 0 },
            new { ip = new IPInfo("192.0.2.1", "255.255.255.0"), ip4 = "192.0.2.1", mask = "255.255.255.0", ip6 = "", prefix = 0 },
            new { ip = new IPInfo("2001:db8::1", 64), ip4 = "", mask = "", ip6 = "2001:db8::1", prefix = 64 },
        };
        foreach (var c in ips)
            Check(c.ip.IP4 == c.ip4 && c.ip.NetMask == c.mask && c.ip.IP6 == c.ip6 && c.ip.Prefix == c.prefix,
                  "IPInfo " + c.ip4 + c.ip6);

        var eth = new EthInfo("eth0");
        Check(eth.strDriver == "eth0" && eth.byInstance == null && eth.IPs != null && eth.IPs.Count == 0 &&
              !eth.blDHCP && eth.RouteV4 == "0.0.0.0", "EthInfo");
        // The names from the computer's name, as the parameter step gives a
        // new interface.
        cfg.fnCheck_Parameter(new[] { "driver:eth1" });
        Check(eth.strHost == cfg.liaEth[0].strHost && eth.strDomain == cfg.liaEth[0].strDomain &&
              eth.strHost != null && eth.strDomain != null, "host and domain: " + eth.strHost + " " + eth.strDomain);
    }

    // INtimeCfgPath is strINtimeCfg, stored as given; strEtc and
    // strNet7CfgFile make the paths of every later call.
    static void DirectorySettingsMakeThePaths()
    {
        var cfg = new NetCfg();
        cfg.INtimeCfgPath = "D:\\cfg";
        Check(cfg.strINtimeCfg == "D:\\cfg", "stored as given");
        Check(cfg.NodeFilePath("NodeA", "netload.cfg").EndsWith("cfgNodeA/etc/netload.cfg"),
              "glued: " + cfg.NodeFilePath("NodeA", "netload.cfg"));
        cfg.strINtimeCfg = work + "cs/";
        Check(cfg.INtimeCfgPath == work + "cs/", "property reads the field");

        cfg = Fresh("Settings");
        Check(cfg.fnRead_Net7Cfg("Settings"), "read");
        cfg.strEtc = "conf\\";
        cfg.strNet7CfgFile = "start.cfg";
        bool blRemnant;
        Check(cfg.fnWrite_Net7Cfg("Settings", out blRemnant), "write");
        Check(File.Exists(work + "cs/Settings/conf/start.cfg") && File.Exists(work + "cs/Settings/conf/sysctl0.cfg"),
              "written to conf/start.cfg");
        Check(cfg.fnRead_Net7Cfg("Settings") && cfg.aryNetload.Length == 15 && cfg.liaEth.Count == 2,
              "read from conf/start.cfg");
    }

    // A record taken from the list is the list's: changed, it is written;
    // taken out of the list, it is not. Lists changed by the host count at
    // the next write, and the parameter step changes the host's objects.
    static void RecordsAndListsAreSharedWithTheHost()
    {
        NetCfg cfg = Fresh("Shared");
        Check(cfg.fnRead_Net7Cfg("Shared"), "read");
        List<EthInfo> list = cfg.liaEth;
        EthInfo first = list[0], second = list[1];
        IPInfo ip = first.IPs[0];
        first.strHost = "changed";
        ip.NetMask = "255.255.0.0";
        second.blDHCP = false;
        list.Add(new EthInfo("ie1g7"));
        first.IPs.Add(ip);  // one record twice: written twice

        cfg.fnCheck_Parameter(new[] { "driver:ie1g0;dhcp:1", "driver:ie1g7;ipv4:198.51.100.7" });
        Check(ReferenceEquals(cfg.liaEth, list) && list.Count == 3, "the same list");
        Check(ReferenceEquals(list[0], first) && ReferenceEquals(list[1], second), "the same records");
        Check(first.blDHCP && ReferenceEquals(first.IPs[0], ip) && ReferenceEquals(first.IPs[2], ip),
              "the step changed the host's record");
        Check(list[2].IPs.Count == 1 && list[2].IPs[0].IP4 == "198.51.100.7" && list[2].IPs[0].NetMask == "0.0.0.0",
              "address made by the step");

        // remove, then a piece that acts on the interface it removed.
        cfg.fnCheck_Parameter(new[] { "remove:ie1g1", "driverX;defaultroutev4:203.0.113.1" });
        Check(!list.Contains(second) && second.RouteV4 == "203.0.113.1", "removed record changed after removal");
        second.strDriver = "gone";

        bool blRemnant;
        Check(cfg.fnWrite_Net7Cfg("Shared", out blRemnant) && blRemnant, "write");
        string[] script = Script("Shared");
        Check(script[1] == "istack.rta -i ie1g0 ie1g7", "interface list: " + script[1]);
        Check(script.Count(l => l == "ifconfig.rta ie1g0 inet 192.168.10.5 netmask 255.255.0.0 add") == 2,
              "shared address written twice");
        Check(script.Contains("dhclient.rta -c /etc/ie1g0.dhc ie1g0") && !script.Any(l => l.Contains("gone")),
              "DHCP of ie1g0, nothing of the removed record");
        Check(Etc("Shared", "sysctl0.cfg").StartsWith("kern.hostname=changed\n"), "sysctl0.cfg from the first interface");

        // A record disposed of stays in use; one of a list a later read
        // replaced is the host's alone.
        first.Dispose();
        Check(cfg.fnRead_Net7Cfg("Shared") && !cfg.liaEth.Contains(first) && !ReferenceEquals(cfg.liaEth, list),
              "a read replaces the list");
        first.strDriver = "old";
        cfg.Dispose();
        Check(cfg.fnWrite_Net7Cfg("Shared", out blRemnant) && !Script("Shared")[1].Contains("old"),
              "old record not written, model usable after Dispose");

        // What a call set, set back by the host, is written as set back.
        cfg = Fresh("SetBack");
        Check(cfg.fnRead_Net7Cfg("SetBack"), "read");
        EthInfo eth0 = cfg.liaEth[0];
        eth0.strHost = "interim";
        cfg.fnCheck_Parameter(new[] { "driver:ie1g0;dhcp:1;defaultroutev4:198.51.100.1" });
        eth0.strHost = "rtnode";
        eth0.blDHCP = false;
        eth0.RouteV4 = "192.168.10.1";
        Check(cfg.fnWrite_Net7Cfg("SetBack", out blRemnant), "write");
        script = Script("SetBack");
        Check(!script.Contains("dhclient.rta -c /etc/ie1g0.dhc ie1g0") && script.Contains("route.rta -q add default 192.168.10.1") &&
              Etc("SetBack", "sysctl0.cfg").StartsWith("kern.hostname=rtnode\n"), "set back");
    }

    // blRemnant: whether the list holds an interface, set with a false
    // result too, and left alone by a call that raises.
    static void RemnantTellsWhetherAnInterfaceIsLeft()
    {
        NetCfg cfg = Fresh("Remnant");
        bool blRemnant = true;
        cfg.fnCheck_Parameter(new string[0]);
        Check(cfg.fnWrite_Net7Cfg("Remnant", out blRemnant) && !blRemnant && Script("Remnant").Length == 10,
              "empty list: false, 10 lines");
        Check(Etc("Remnant", "sysctl0.cfg").StartsWith("kern.hostname=rtnode\n"), "sysctl0.cfg kept");

        cfg.liaEth.Add(new EthInfo("ie1g0"));
        Directory.Delete(work + "cs/Remnant/etc/", true);
        Directory.CreateDirectory(work + "cs/Remnant/etc/netload.cfg");  // a directory where the script belongs
        blRemnant = false;
        Check(!cfg.fnWrite_Net7Cfg("Remnant", out blRemnant) && blRemnant &&
              Etc("Remnant", "sysctl.cfg").StartsWith("#\n"), "script not written: false, remnant true, others written");

        cfg = Fresh("Remnant");
        blRemnant = true;
        try
        {
            cfg.fnWrite_Net7Cfg("Remnant", out blRemnant);
            Check(false, "no list: raises");
        }
        catch (LinkplanException e) { Check(e.Status == Status.Rejected, "no list: " + e.Message); }
        Check(blRemnant && Etc("Remnant", "sysctl0.cfg").StartsWith("kern.hostname=rtnode\n"),
              "blRemnant not set, nothing written");
    }

    // Files that cannot be read are a false result; malformed content and
    // wrong order raise, with what was done before in the model.
    static void FailuresAreFalseOrRaiseAsDocumented()
    {
        NetCfg cfg = Model();
        cfg.DebugOutput = line => { };
        var eth = new EthInfo("ie1g9");
        eth.strHost = "mine";
        var cases = new[] {
            new { what = "missing script", raises = false, call = (Func<bool>)(() => cfg.fnRead_Net7Cfg("NoSuchNode")) },
            new { what = "missing sysctl0.cfg", raises = false, call = (Func<bool>)(() => cfg.fnRead_sysctl0("NoSuchNode", eth)) },
            new { what = "missing sysctl0.cfg, no record", raises = false, call = (Func<bool>)(() => cfg.fnRead_sysctl0("NoSuchNode", null)) },
            new { what = "names, no record", raises = true, call = (Func<bool>)(() => cfg.fnRead_sysctl0("Spare", null)) },
            new { what = "malformed script", raises = true, call = (Func<bool>)(() => cfg.fnRead_Net7Cfg("Broken")) },
        };
        foreach (var c in cases)
        {
            bool raised = false, result = true;
            try { result = c.call(); }
            catch (LinkplanException) { raised = true; }
            Check(raised == c.raises && (raised || !result), c.what);
        }
        Check(eth.strHost == "mine", "record unchanged by a failed read");
        Check(cfg.aryNetload != null && cfg.aryNetload.Length == 2 && cfg.liaEth.Count == 1 &&
              cfg.liaEth[0].strDriver == "ie1g0" && cfg.liaEth[0].IPs.Count == 0, "what the malformed read got to");

        cfg = Model();
        LinkplanException x = Raises(() => cfg.fnCheck_Parameter(null));
        Check(x != null && cfg.liaEth != null && cfg.liaEth.Count == 0, "absent array: raises, list made");
        x = Raises(() => cfg.fnCheck_Parameter(new[] { "driver:a;ipv4:192.0.2.1", "driver:b;dhcp:256" }));
        Check(x != null && x.Message.Contains("256") && cfg.liaEth.Count == 2 && cfg.liaEth[0].IPs.Count == 1,
              "bad dhcp: earlier changes stay");
        x = Raises(() => cfg.fnCheck_Parameter(new[] { "remove:c", "driverX;ipv4:192.0.2.2" }));
        Check(x != null && x.Message.Contains("no interface is selected") && cfg.liaEth.Count == 2,
              "piece without an interface");

        cfg.liaEth.Add(null);
        bool blRemnant;
        x = Raises(() => cfg.fnWrite_Net7Cfg("NullRecord", out blRemnant));
        Check(x != null && x.Message == "interface 3: the record is null" && !Directory.Exists(work + "cs/NullRecord"),
              "null record: " + (x == null ? "" : x.Message));

        // An absent text counts as empty.
        cfg = Fresh("NullText");
        Check(cfg.fnRead_Net7Cfg("NullText"), "read");
        cfg.liaEth[0].strHost = null;
        cfg.liaEth[0].strDomain = null;
        Check(cfg.fnWrite_Net7Cfg("NullText", out blRemnant) &&
              Etc("NullText", "sysctl0.cfg") == "kern.hostname=\nkern.domainname=\n\r\n", "null names written empty");
    }

    class OwnSysquell : Sysquell { }

    // A class of its own to derive from, whose operations raise nothing.
    static void SysquellRaisesNothing()
    {
        Sysquell own = new OwnSysquell();
        Check(own != null, "derived");
        Check(!Sysquell.fnSetMandate(null) && !Sysquell.fnSetMandate("") && !Sysquell.fnSetMandate("SeNoSuchPrivilege"),
              "false, no exception");
    }
}
