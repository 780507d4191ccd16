// A host utility as one is written to the classes of Linkplan, nothing
// else of the binding: it reads a node, makes the node cycle's
// changes (NodeCycle.cs) and writes the node back.
//
//     mono host_utility.exe <configuration directory/> <node>
//
// Exit status 0 when the node was read and written, 1 otherwise.
using System;
using Linkplan;

static class HostUtility
{
    static int Main(string[] args)
    {
        if (args.Length != 2)
        {
            Console.Error.WriteLine("usage: host_utility.exe <configuration directory/> <node>");
            return 2;
        }
        NetCfg cfg = new NetCfg();
        cfg.INtimeCfgPath = args[0];
        try
        {
            if (!cfg.fnRead_Net7Cfg(args[1]))
            {
                Console.Error.WriteLine("host utility: " + cfg.strINtimeCfg + args[1] + ": cannot be read");
                return 1;
            }
            NodeCycle.Change(cfg);
            bool blRemnant;
            bool written = cfg.fnWrite_Net7Cfg(args[1], out blRemnant);
            Console.WriteLine("written: " + written + ", interfaces left: " + blRemnant + " (" + cfg.liaEth.Count + ")");
            return written ? 0 : 1;
        }
        catch (Exception e)
        {
            Console.Error.WriteLine("host utility: " + e.Message);
            return 1;
        }
        finally
        {
            cfg.Dispose();
        }
    }
}
