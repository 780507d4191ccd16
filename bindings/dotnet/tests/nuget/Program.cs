// A host program of the kind a NuGet user writes: built against the
// assemblies that the package installed, run with the package's native
// libraries beside it. Reads the node DIR/NODE, gives ie1g0 a new address,
// writes the node and asks Sysquell for a privilege no system has.
using System;
using Linkplan;

class Program
{
    static int Main(string[] args)
    {
        if (args.Length != 2)
        {
            Console.Error.WriteLine("usage: consumer.exe DIR/ NODE");
            return 64;
        }
        NetCfg cfg = new NetCfg();
        cfg.INtimeCfgPath = args[0];
        if (!cfg.fnRead_Net7Cfg(args[1]))
        {
            Console.Error.WriteLine("cannot read node " + args[1]);
            return 1;
        }
        Console.WriteLine("interfaces: " + cfg.liaEth.Count);
        cfg.fnCheck_Parameter(new string[] { "driver:ie1g0;ipv4:192.0.2.77;netmask:255.255.255.0" });
        bool blRemnant;
        if (!cfg.fnWrite_Net7Cfg(args[1], out blRemnant))
        {
            Console.Error.WriteLine("cannot write node " + args[1]);
            return 1;
        }
        Console.WriteLine("written, remnant " + blRemnant);
        Console.WriteLine("unknown privilege enabled: " + ClrUtil.Sysquell.fnSetMandate("SeNoSuchPrivilege"));
        return 0;
    }
}
