// The C# binding over the shared libraries: the node cycle of
// network_config/c_api/testing/node_cycle.h compared byte for byte with
// what the C++ API wrote for the same node, the library's errors as
// exceptions with its messages, the node's lock, the ignored parameter
// pieces, and Sysquell's enable. No check depends on timing: the waits are
// bounds only.
//
//     mono binding_test.exe <work directory/> [case...]
//
// The work directory is the one linkplan_c_reference prepared.
using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using ClrUtil;
using Linkplan;

static partial class BindingTest
{
    static string work;
    static int failures;
    static string current;

    static void Check(bool condition, string what)
    {
        if (condition) return;
        Console.Error.WriteLine(current + ": failed: " + what);
        ++failures;
    }

    static LinkplanException Raises(Action call)
    {
        try { call(); }
        catch (LinkplanException e) { return e; }
        Check(false, "no LinkplanException");
        return null;
    }

    static NetCfg Model()
    {
        var cfg = new NetCfg();
        cfg.INtimeCfgPath = work + "cs/";
        return cfg;
    }

    static void NodeCycleWritesWhatTheCppApiWrites()
    {
        using (NetCfg cfg = Model())
        {
            Check(cfg.fnRead_Net7Cfg("NodeA"), "read");
            NodeCycle.Change(cfg);

            Check(cfg.DroppedLines().Count == 0, "nothing dropped");
            IList<PlannedFile> planned = cfg.PreviewWrite("NodeA");
            Check(planned.Count == 4 && planned[3].Path.EndsWith("netload.cfg"), "four planned files");
            bool remnant;
            Check(cfg.fnWrite_Net7Cfg("NodeA", out remnant) && remnant, "write");
            foreach (PlannedFile file in planned)
                Check(File.ReadAllBytes(file.Path).SequenceEqual(file.Content), "as previewed: " + file.Path);
        }
        string[] names = File.ReadAllLines(work + "ref/files.txt");
        Check(names.Length == 5, "five files");
        foreach (string name in names)
        {
            string ours = work + "cs/NodeA/etc/" + name;
            string reference = work + "ref/NodeA/etc/" + name;
            Check(File.ReadAllBytes(ours).SequenceEqual(File.ReadAllBytes(reference)), ours + " as " + reference);
        }
    }

    static void ErrorsCarryTheLibraryMessages()
    {
        using (NetCfg cfg = Model())
        {
            LinkplanException e = Raises(() => cfg.fnRead_Net7Cfg("Broken"));
            Check(e != null && e.Status == Status.Rejected &&
                  e.Message.Contains("netload.cfg:2: IPv4 address line has no address (piece 3)"),
                  "malformed script: " + (e == null ? "" : e.Message));
            e = Raises(() => cfg.fnCheck_Parameter(new[] { "driver:ie1g1;dhcp:300" }));
            Check(e != null && e.Message.Contains("dhcp") && e.Message.Contains("300"), "bad parameter");
            e = Raises(() => cfg.fnCheck_Parameter(null));
            Check(e != null && e.Status == Status.Rejected, "absent array");
        }
        // A value that would break the script: refused, nothing written.
        string script = work + "cs/Spare/etc/netload.cfg";
        byte[] before = File.ReadAllBytes(script);
        using (NetCfg cfg = Model())
        {
            Check(cfg.fnRead_Net7Cfg("Spare"), "read Spare");
            cfg.liaEth[0].strHost = "node\na";
            bool remnant;
            LinkplanException e = Raises(() => cfg.fnWrite_Net7Cfg("Spare", out remnant));
            Check(e != null && e.Message.Contains("ie1g0") && e.Message.Contains("\\n"), "value with LF");
        }
        Check(File.ReadAllBytes(script).SequenceEqual(before), "nothing written");
    }

    static void FileFailuresAreFalseWithADebugLine()
    {
        using (NetCfg cfg = Model())
        {
            var lines = new List<string>();
            cfg.DebugOutput = lines.Add;
            Check(!cfg.fnRead_Net7Cfg("NoSuchNode"), "read gives false");
            Check(lines.Count == 1 && lines[0].Contains("NoSuchNode"), "one debug line");
            Check(cfg.liaEth == null && cfg.aryNetload == null, "no list");
            var eth = new EthInfo("ie1g9");
            Check(cfg.fnRead_sysctl0("Spare", eth) && eth.strHost == "rtnode" && eth.strDomain == "lab.example",
                  "sysctl0.cfg into a record");
            cfg.DebugOutput = null;
            Check(!cfg.fnRead_Net7Cfg("NoSuchNode") && lines.Count == 1, "platform channel again");
        }
    }

    // A held node is busy for a second lock at the end of its wait; disposed
    // of, the lock lets the next one in.
    static void NodeLockKeepsOutASecondWriter()
    {
        using (NetCfg cfg = Model())
        {
            string held;
            LinkplanException e;
            using (var first = new NodeLock(cfg, "Locked", TimeSpan.Zero))
            {
                held = first.Path;
                Check(first.CreatedDirectory && held.Contains("Locked") && held.EndsWith(".linkplan.lock"),
                      "first lock: " + held);
                e = Raises(() => new NodeLock(cfg, "Locked", TimeSpan.FromMilliseconds(20)).Dispose());
                Check(e != null && e.Status == Status.Busy && e.Message.StartsWith(held + ": this process already holds the lock of node \"Locked\""),
                      "busy: " + (e == null ? "" : e.Message));
            }
            using (var next = new NodeLock(cfg, "Locked", TimeSpan.Zero))
                Check(!next.CreatedDirectory && next.Path == held, "taken once the first is disposed of");

            // A waiting lock is told once and gets in once the holder is
            // disposed of, here from inside that call, so nothing races.
            var holder = new NodeLock(cfg, "Locked", TimeSpan.Zero);
            var told = new List<string>();
            using (new NodeLock(cfg, "Locked", NodeLock.DefaultWait, line => { told.Add(line); holder.Dispose(); }))
                Check(told.Count == 1 && told[0] == held + ": this process already holds the lock of node \"Locked\" (in this thread); waiting up to 10 s",
                      "told once: " + string.Join(" | ", told));
            holder.Dispose();

            // A handler that throws: raised here, after the call.
            using (new NodeLock(cfg, "Locked", TimeSpan.Zero))
            {
                try
                {
                    new NodeLock(cfg, "Locked", TimeSpan.FromMilliseconds(20), line => { throw new FormatException(line); }).Dispose();
                    Check(false, "taken twice");
                }
                catch (InvalidOperationException raised) { Check(raised.InnerException is FormatException, "handler failure"); }
            }

            File.WriteAllText(work + "cs/NotADirectory", "a file where the node's directory belongs");
            e = Raises(() => new NodeLock(cfg, "NotADirectory").Dispose());
            Check(e != null && e.Status == Status.FileFailed && e.Message.Contains("the lock cannot be taken"),
                  "lock file that cannot be made: " + (e == null ? "" : e.Message));
        }
    }

    static void IgnoredPiecesAreNamedWithWhy()
    {
        IList<IgnoredPiece> pieces = NetCfg.IgnoredPieces("driver:a;mtu:9000;dhcp:1", "drvier:eth0");
        Check(pieces.Count == 2, "two pieces");
        Check(pieces.Count > 0 && pieces[0].Parameter == 1 && pieces[0].Piece == "mtu:9000" &&
              pieces[0].Reason.StartsWith("the keyword \"mtu\" is none of"), "unknown keyword");
        Check(pieces.Count > 1 && pieces[1].Parameter == 2 && pieces[1].Piece == "drvier:eth0" &&
              pieces[1].Reason.Contains("neither \"driver\" nor \"remove\""), "unknown parameter");
        Check(NetCfg.IgnoredPieces().Count == 0, "none");
        LinkplanException e = Raises(() => NetCfg.IgnoredPieces("driver:a", null));
        Check(e != null && e.Status == Status.InvalidArgument && e.Message.Contains("params[1] is NULL"), "null string");
    }

    // Whether this process may enable the shutdown capability: CAP_SYS_BOOT
    // (22) in its permitted set.
    static bool ShutdownCapabilityPermitted()
    {
        foreach (string line in File.ReadAllLines("/proc/self/status"))
            if (line.StartsWith("CapPrm:"))
                return (Convert.ToUInt64(line.Substring(7).Trim(), 16) & (1UL << 22)) != 0;
        return false;
    }

    // Never a restart or shutdown request here: it would reach the machine.
    static void SysquellEnablesAsTheTokenAllows()
    {
        Check(Sysquell.Version == NetCfg.Version, "versions");
        Check(Sysquell.fnSetMandate("SeShutdownPrivilege") == ShutdownCapabilityPermitted(), "shutdown privilege");
        Check(!Sysquell.fnSetMandate("SeNoSuchPrivilege"), "unknown name");
        Check(!Sysquell.fnSetMandate(null), "no name");
        Check(Sysquell.SetMandate("SeShutdownPrivilege") == ShutdownCapabilityPermitted(), "earlier name");
    }

    static int Main(string[] args)
    {
        if (args.Length < 1)
        {
            Console.Error.WriteLine("usage: binding_test.exe <work directory/> [case...]");
            return 2;
        }
        work = args[0];
        var cases = new Dictionary<string, Action>
        {
            { "node_cycle_writes_what_the_cpp_api_writes", NodeCycleWritesWhatTheCppApiWrites },
            { "errors_carry_the_library_messages", ErrorsCarryTheLibraryMessages },
            { "file_failures_are_false_with_a_debug_line", FileFailuresAreFalseWithADebugLine },
            { "node_lock_keeps_out_a_second_writer", NodeLockKeepsOutASecondWriter },
            { "ignored_pieces_are_named_with_why", IgnoredPiecesAreNamedWithWhy },
            { "sysquell_enables_as_the_token_allows", SysquellEnablesAsTheTokenAllows },
            { "defaults_are_the_librarys", DefaultsAreTheLibrarys },
            { "directory_settings_make_the_paths", DirectorySettingsMakeThePaths },
            { "records_and_lists_are_shared_with_the_host", RecordsAndListsAreSharedWithTheHost },
            { "remnant_tells_whether_an_interface_is_left", RemnantTellsWhetherAnInterfaceIsLeft },
            { "failures_are_false_or_raise_as_documented", FailuresAreFalseOrRaiseAsDocumented },
            { "sysquell_raises_nothing", SysquellRaisesNothing },
        };
        int passed = 0, failed = 0;
        foreach (var c in cases)
        {
            if (args.Length > 1 && !args.Skip(1).Contains(c.Key)) continue;
            current = c.Key;
            failures = 0;
            try { c.Value(); }
            catch (Exception e) { Check(false, "unexpected " + e); }
            if (failures == 0) { ++passed; Console.WriteLine("[ OK ] " + c.Key); }
            else { ++failed; Console.WriteLine("[FAIL] " + c.Key); }
        }
        Console.WriteLine(passed + " passed, " + failed + " failed");
        return failed == 0 && passed > 0 ? 0 : 1;
    }
}
