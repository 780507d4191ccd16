// The node cycle of network_config/c_api/testing/node_cycle.h through the
// C# binding, measured as bench/c_api/figures.cpp measures the C++ API and
// the C interface: one copy of the sample node, put back before each cycle
// (not timed).
//
//     mono cycle_figures.exe <sample node directory> <work directory/> [cycles]
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Linq;
using Linkplan;

static class CycleFigures
{
    static void CopyTree(string from, string to)
    {
        Directory.CreateDirectory(to);
        foreach (string file in Directory.GetFiles(from)) File.Copy(file, Path.Combine(to, Path.GetFileName(file)));
        foreach (string sub in Directory.GetDirectories(from)) CopyTree(sub, Path.Combine(to, Path.GetFileName(sub)));
    }

    static void Cycle(string dir)
    {
        using (var cfg = new NetCfg())
        {
            cfg.INtimeCfgPath = dir;
            if (!cfg.Read(NodeCycle.Node)) throw new InvalidOperationException("C#: read failed");
            NodeCycle.Change(cfg);
            bool remnant;
            if (!cfg.Write(NodeCycle.Node, out remnant)) throw new InvalidOperationException("C#: write failed");
        }
    }

    static int Main(string[] args)
    {
        if (args.Length < 2)
        {
            Console.Error.WriteLine("usage: cycle_figures.exe <sample node directory> <work directory/> [cycles]");
            return 2;
        }
        string node = Path.Combine(args[1], NodeCycle.Node);
        int cycles = args.Length > 2 ? int.Parse(args[2]) : 2000;
        var micros = new List<double>();
        var clock = new Stopwatch();
        for (int i = -20; i < cycles; ++i)
        {
            if (Directory.Exists(node)) Directory.Delete(node, true);
            CopyTree(args[0], node);
            clock.Restart();
            Cycle(args[1]);
            clock.Stop();
            if (i >= 0) micros.Add(clock.Elapsed.TotalMilliseconds * 1000.0);
        }
        micros.Sort();
        Console.WriteLine(string.Format(System.Globalization.CultureInfo.InvariantCulture,
            "figure C# binding|{0:F1}|{1:F1}|{2}", micros[micros.Count / 2], micros.Average(), cycles));
        return 0;
    }
}
