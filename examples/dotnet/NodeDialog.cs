// A small host utility for one node: it reads the node's network set-up with
// Linkplan, shows the interfaces and their addresses, lets the user change
// an interface's IPv4 address and the node's host name, writes the node under
// its lock with a round Save button and shows what the write dropped, and
// offers a round Restart that asks Sysquell to restart Windows once the user
// confirms.
//
//     NodeDialog.exe [--report-only] [NODE_FOLDER]
//
// NODE_FOLDER is the node's folder (the one that holds etc/), examples/node by
// default. With --report-only, a confirmed Restart only says what it would
// do, and the program prints its window's layout and each action on standard
// output.
using System;
using System.Collections.Generic;
using System.Drawing;
using System.IO;
using System.Linq;
using System.Windows.Forms;
using ClrUtil;
using Linkplan;
using Quillon;

class NodeDialog : Form
{
    private readonly string cfgDirectory;
    private readonly string node;
    private readonly bool reportOnly;
    private NetCfg cfg;

    private readonly ListView interfaces = new ListView();
    private readonly ComboBox driver = new ComboBox();
    private readonly TextBox address = new TextBox();
    private readonly TextBox netmask = new TextBox();
    private readonly TextBox host = new TextBox();
    private readonly TextBox report = new TextBox();
    private readonly OrbKey save = new OrbKey();
    private readonly OrbKey restart = new OrbKey();
    private readonly OrbKey close = new OrbKey();

    public NodeDialog(string folder, bool reportOnly)
    {
        string full = Path.GetFullPath(folder).TrimEnd(Path.DirectorySeparatorChar);
        cfgDirectory = Path.GetDirectoryName(full) + Path.DirectorySeparatorChar;
        node = Path.GetFileName(full);
        this.reportOnly = reportOnly;

        Text = "Node network - " + node;
        FormBorderStyle = FormBorderStyle.FixedDialog;
        MaximizeBox = false;
        MinimizeBox = false;
        StartPosition = FormStartPosition.CenterScreen;
        ClientSize = new Size(460, 372);
        Font = new Font(FontFamily.GenericSansSerif, 8.25f);
        Lay();
        Load += delegate { ReadNode(); };
        Shown += delegate { Report(); };
    }

    // ---- Layout --------------------------------------------------------------

    private void Lay()
    {
        var nodeBox = new GroupBox { Text = "Interfaces of node " + node, Location = new Point(12, 8), Size = new Size(436, 132) };
        interfaces.View = View.Details;
        interfaces.FullRowSelect = true;
        interfaces.HideSelection = false;
        interfaces.MultiSelect = false;
        interfaces.Location = new Point(10, 20);
        interfaces.Size = new Size(416, 100);
        interfaces.Columns.Add("Interface", 72);
        interfaces.Columns.Add("DHCP", 46);
        interfaces.Columns.Add("Address", 176);
        interfaces.Columns.Add("Net mask / prefix", 118);
        interfaces.SelectedIndexChanged += delegate
        {
            if (interfaces.SelectedItems.Count == 1) driver.SelectedItem = interfaces.SelectedItems[0].Tag;
        };
        nodeBox.Controls.Add(interfaces);

        var editBox = new GroupBox { Text = "Change", Location = new Point(12, 146), Size = new Size(436, 108) };
        AddField(editBox, "Interface:", driver, 22, 120);
        driver.DropDownStyle = ComboBoxStyle.DropDownList;
        driver.SelectedIndexChanged += delegate { ShowInterface(); };
        AddField(editBox, "IPv4 address:", address, 48, 120);
        AddField(editBox, "Host name:", host, 74, 120);
        var maskLabel = new Label { Text = "Netmask:", Location = new Point(240, 51), AutoSize = true };
        netmask.Location = new Point(300, 48);
        netmask.Size = new Size(120, 20);
        editBox.Controls.Add(maskLabel);
        editBox.Controls.Add(netmask);

        report.Multiline = true;
        report.ReadOnly = true;
        report.Location = new Point(12, 262);
        report.Size = new Size(260, 98);
        report.TabStop = false;

        AddKey(save, 3, "Save", 290, delegate { SaveNode(); });
        AddKey(restart, 0, "Restart", 346, delegate { Restart(); });
        AddKey(close, 2, "Close", 402, delegate { Close(); });

        Controls.Add(nodeBox);
        Controls.Add(editBox);
        Controls.Add(report);
        AcceptButton = save;
        CancelButton = close;
    }

    private static void AddField(Control box, string text, Control field, int y, int width)
    {
        box.Controls.Add(new Label { Text = text, Location = new Point(10, y + 3), AutoSize = true });
        field.Location = new Point(96, y);
        field.Size = new Size(width, 20);
        box.Controls.Add(field);
    }

    private void AddKey(OrbKey key, int icon, string name, int x, EventHandler click)
    {
        key.IconNumber = icon;
        key.AccessibleName = name;
        key.Location = new Point(x, 270);
        key.Size = new Size(46, 46);
        key.Click += click;
        Controls.Add(key);
        var label = new Label { Text = name, Location = new Point(x - 6, 320), Size = new Size(58, 16), TextAlign = ContentAlignment.MiddleCenter };
        Controls.Add(label);
    }

    // Where each control lies, for a test that drives the window.
    private void Report()
    {
        if (!reportOnly) return;
        Point client = PointToScreen(Point.Empty);
        Say("ready client=" + client.X + "," + client.Y + Place("address", address) + Place("netmask", netmask) +
            Place("host", host) + Place("save", save) + Place("restart", restart) + Place("close", close));
    }

    private string Place(string name, Control control)
    {
        Point at = PointToClient(control.Parent.PointToScreen(control.Location));
        return " " + name + "=" + at.X + "," + at.Y + "," + control.Width + "," + control.Height;
    }

    private void Say(string line)
    {
        if (!reportOnly) return;
        Console.WriteLine(line);
        Console.Out.Flush();
    }

    private void Tell(string text)
    {
        report.Text = text.Replace("\n", Environment.NewLine);
        foreach (string line in text.Split('\n')) Say(line);
    }

    // ---- The node --------------------------------------------------------------

    // A NetCfg that reads and writes the node's folder.
    private NetCfg OpenNode()
    {
        var made = new NetCfg();
        made.INtimeCfgPath = cfgDirectory;
        return made;
    }

    private void ReadNode()
    {
        cfg = OpenNode();
        try
        {
            if (!cfg.fnRead_Net7Cfg(node))
            {
                Tell("Cannot read the node's netload.cfg in " + cfgDirectory + node + ".");
                return;
            }
        }
        catch (LinkplanException e)
        {
            Tell("The node's netload.cfg is not as expected: " + e.Message);
            return;
        }
        ShowNode();
        Tell("Read " + cfg.liaEth.Count + " interfaces of node " + node + " in " + cfgDirectory + ".");
    }

    private void ShowNode()
    {
        interfaces.Items.Clear();
        driver.Items.Clear();
        foreach (EthInfo eth in cfg.liaEth)
        {
            // One row for each address, the interface named on its first.
            string name = eth.strDriver, dhcp = eth.blDHCP ? "yes" : "no";
            foreach (IPInfo ip in eth.IPs ?? new List<IPInfo>())
            {
                bool v6 = !string.IsNullOrEmpty(ip.IP6);
                interfaces.Items.Add(new ListViewItem(new[] { name, dhcp, v6 ? ip.IP6 : ip.IP4, v6 ? "/" + ip.Prefix : ip.NetMask })
                                     { Tag = eth.strDriver });
                name = "";
                dhcp = "";
            }
            if (name.Length > 0) interfaces.Items.Add(new ListViewItem(new[] { name, dhcp, "", "" }) { Tag = name });
            driver.Items.Add(eth.strDriver);
        }
        host.Text = cfg.liaEth.Count > 0 ? cfg.liaEth[0].strHost : "";
        if (driver.Items.Count > 0) driver.SelectedIndex = 0;
    }

    // The first IPv4 address of the chosen interface in the fields.
    private void ShowInterface()
    {
        EthInfo eth = Chosen();
        IPInfo first = eth == null || eth.IPs == null ? null : eth.IPs.FirstOrDefault(ip => string.IsNullOrEmpty(ip.IP6));
        address.Text = first != null ? first.IP4 : "";
        netmask.Text = first != null ? first.NetMask : "";
    }

    private EthInfo Chosen()
    {
        int index = driver.SelectedIndex;
        return cfg != null && index >= 0 && index < cfg.liaEth.Count ? cfg.liaEth[index] : null;
    }

    // Writes the changes: under the node's lock the node is read afresh, the
    // chosen interface's first IPv4 address and the first interface's host
    // name are changed in the records, and the node is written; then the
    // files written and the lines of the script that the write dropped are
    // shown.
    private void SaveNode()
    {
        EthInfo chosen = Chosen();
        if (chosen == null) return;
        string driverName = chosen.strDriver;
        var lines = new List<string>();
        try
        {
            NetCfg fresh = OpenNode();
            bool written, blRemnant;
            IList<DroppedLine> dropped;
            IList<PlannedFile> files;
            using (new NodeLock(fresh, node))
            {
                if (!fresh.fnRead_Net7Cfg(node))
                {
                    Tell("Cannot read the node's netload.cfg again; nothing was written.");
                    return;
                }
                EthInfo eth = fresh.liaEth.FirstOrDefault(e => e.strDriver == driverName);
                IPInfo first = eth == null || eth.IPs == null ? null : eth.IPs.FirstOrDefault(ip => string.IsNullOrEmpty(ip.IP6));
                if (first != null)
                {
                    first.IP4 = address.Text.Trim();
                    first.NetMask = netmask.Text.Trim();
                }
                else if (eth != null && address.Text.Trim().Length > 0)
                {
                    // An interface without an IPv4 address gets one.
                    fresh.fnCheck_Parameter(new[] { "driver:" + driverName + ";ipv4:" + address.Text.Trim() +
                                                    ";netmask:" + netmask.Text.Trim() });
                }
                if (fresh.liaEth.Count > 0) fresh.liaEth[0].strHost = host.Text.Trim();
                dropped = fresh.DroppedLines();
                files = fresh.PreviewWrite(node);
                written = fresh.fnWrite_Net7Cfg(node, out blRemnant);
            }
            cfg.Dispose();
            cfg = fresh;
            lines.Add(written ? "Saved node " + node + ": " + string.Join(", ", files.Select(f => Path.GetFileName(f.Path.Replace('\\', '/'))).ToArray()) + "."
                              : "The node's netload.cfg could not be written.");
            if (!blRemnant) lines.Add("No interface is left.");
            if (dropped.Count == 0) lines.Add("No line of the script was dropped.");
            foreach (DroppedLine line in dropped) lines.Add("Dropped line " + line.Number + ": " + line.Text);
            int keep = driver.SelectedIndex;
            ShowNode();
            if (keep < driver.Items.Count) driver.SelectedIndex = keep;
        }
        catch (LinkplanException e)
        {
            lines.Add(e.Status == Status.Busy ? "Another program is writing the node; try again." : "Not saved: " + e.Message);
        }
        Tell(string.Join("\n", lines.ToArray()));
    }

    private void Restart()
    {
        Say("confirm restart");
        if (MessageBox.Show(this, "Restart Windows now? Programs that are running will be closed.", "Restart",
                            MessageBoxButtons.YesNo, MessageBoxIcon.Question, MessageBoxDefaultButton.Button2) != DialogResult.Yes)
        {
            Tell("Windows is not restarted.");
            return;
        }
        if (reportOnly)
        {
            Tell("Would restart Windows: enable SeShutdownPrivilege, then ask for the restart.");
            return;
        }
        if (!Sysquell.fnSetMandate("SeShutdownPrivilege"))
        {
            Tell("The shutdown privilege was refused; Windows is not restarted.");
            return;
        }
        Sysquell.fnResetWindows();
        Tell("Windows was asked to restart.");
    }

    protected override void OnFormClosed(FormClosedEventArgs e)
    {
        if (cfg != null) cfg.Dispose();
        Say("closed");
        base.OnFormClosed(e);
    }

    [STAThread]
    static int Main(string[] args)
    {
        bool reportOnly = args.Contains("--report-only");
        string[] rest = args.Where(a => a != "--report-only").ToArray();
        if (rest.Length > 1 || rest.Any(a => a.StartsWith("--")))
        {
            Console.Error.WriteLine("usage: NodeDialog.exe [--report-only] [NODE_FOLDER]");
            return 2;
        }
        Application.EnableVisualStyles();
        Application.Run(new NodeDialog(rest.Length == 1 ? rest[0] : Path.Combine("examples", "node"), reportOnly));
        return 0;
    }
}
