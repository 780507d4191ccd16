// A Windows Forms program with round and ordinary buttons for the window
// test (orbkey_forms_test.py): it prints a line for each event and runs the
// lines of a command file that the test writes, ten times a second.
//
//   orbkey_forms_test.exe COMMANDS
using System;
using System.Collections.Generic;
using System.Drawing;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Windows.Forms;
using Quillon;

// A derived button, as a host may write one: it reads the protected states.
class ProbeKey : OrbKey
{
    public string States { get { return "mouse=" + MouseState + " key=" + KeyState; } }
}

class TestForm : Form
{
    private readonly string commands;
    private readonly Dictionary<string, Control> controls = new Dictionary<string, Control>();

    public TestForm(string commands)
    {
        this.commands = commands;
        Text = "OrbKey for Windows Forms";
        StartPosition = FormStartPosition.Manual;
        Location = new Point(40, 40);
        ClientSize = new Size(320, 170);
        BackColor = Color.FromArgb(255, 0x30, 0x70, 0x50);

        var a = Add("a", new ProbeKey(), 20, 20);
        var b = Add("b", new ProbeKey(), 100, 20);
        b.Size = new Size(80, 40); // a resized one
        ((OrbKey)b).IconNumber = 3;
        Add("c", new Button { Text = "Plain", Size = new Size(80, 30) }, 200, 20);
        Add("d", new ProbeKey(), 20, 100);
        Add("e", new Button { Text = "Other", Size = new Size(80, 30) }, 200, 100);
        a.Focus();

        var timer = new Timer { Interval = 100 };
        timer.Tick += delegate { RunCommands(); };
        timer.Start();
        Shown += delegate
        {
            Point client = PointToScreen(Point.Empty);
            var line = "ready client=" + client.X + "," + client.Y;
            foreach (var item in controls)
            {
                Rectangle r = item.Value.Bounds;
                line += " " + item.Key + "=" + r.X + "," + r.Y + "," + r.Width + "," + r.Height;
            }
            Say(line);
            Say("colors " + Argb("ButtonFace", SystemColors.ButtonFace) +
                Argb("ControlDarkDark", SystemColors.ControlDarkDark) +
                Argb("ActiveCaption", SystemColors.ActiveCaption) +
                Argb("GradientActiveCaption", SystemColors.GradientActiveCaption) +
                Argb("GradientInactiveCaption", SystemColors.GradientInactiveCaption) +
                Argb("ButtonHighlight", SystemColors.ButtonHighlight) +
                Argb("Back", BackColor));
        };
    }

    private static string Argb(string name, Color color)
    {
        return name + "=" + color.ToArgb().ToString("X8") + " ";
    }

    private Control Add(string name, Control control, int x, int y)
    {
        control.Location = new Point(x, y);
        control.TabIndex = controls.Count;
        control.Click += delegate { Say("click " + name); };
        control.MouseDown += delegate { Say("mousedown " + name); };
        control.MouseEnter += delegate { Say("mouseenter " + name); };
        control.GotFocus += delegate { Say("focus " + name); };
        controls[name] = control;
        Controls.Add(control);
        return control;
    }

    private static void Say(string line)
    {
        Console.WriteLine(line);
        Console.Out.Flush();
    }

    private void RunCommands()
    {
        if (!File.Exists(commands)) return;
        string[] lines = File.ReadAllLines(commands);
        File.Delete(commands);
        foreach (string line in lines)
        {
            string outcome;
            try
            {
                outcome = Run(line.Split(' ')) ? "done" : "unknown";
            }
            catch (Exception e)
            {
                Say("error " + e.Message);
                outcome = "failed";
            }
            Say(outcome + " " + line);
        }
    }

    // A colour as the test writes it: a known colour's name or AARRGGBB.
    private static Color ParseColor(string text)
    {
        KnownColor known;
        if (Enum.TryParse(text, out known)) return Color.FromKnownColor(known);
        return Color.FromArgb(int.Parse(text, NumberStyles.HexNumber));
    }

    private static string Show(object value)
    {
        if (value is Color)
        {
            var c = (Color)value;
            return c.IsSystemColor ? "system:" + c.Name : c.ToArgb().ToString("X8");
        }
        if (value is float) return ((float)value).ToString("R", CultureInfo.InvariantCulture);
        return Convert.ToString(value, CultureInfo.InvariantCulture);
    }

    private bool Run(string[] words)
    {
        Control control = words.Length > 1 && controls.ContainsKey(words[1]) ? controls[words[1]] : null;
        var key = control as ProbeKey;
        switch (words[0])
        {
            case "quit":
                Close();
                return true;
            case "get":
            {
                PropertyInfo property = typeof(OrbKey).GetProperty(words[2]);
                Say(words[1] + "." + words[2] + "=" + Show(property.GetValue(control, null)));
                return true;
            }
            case "set":
            {
                PropertyInfo property = typeof(OrbKey).GetProperty(words[2]);
                object value;
                if (property.PropertyType == typeof(Color)) value = ParseColor(words[3]);
                else if (property.PropertyType == typeof(float)) value = float.Parse(words[3], CultureInfo.InvariantCulture);
                else value = Convert.ChangeType(words[3], property.PropertyType, CultureInfo.InvariantCulture);
                property.SetValue(control, value, null);
                Say(words[1] + "." + words[2] + "=" + Show(property.GetValue(control, null)));
                return true;
            }
            case "state":
                Say("state " + words[1] + " " + key.States);
                return true;
            case "size":
                Say("size " + words[1] + " " + control.Width + "x" + control.Height);
                return true;
            case "enable":
                control.Enabled = words[2] == "1";
                return true;
            case "focus":
                control.Focus();
                return true;
            case "accname":
                Say("accname " + words[1] + " " + control.AccessibilityObject.Name);
                return true;
            case "setaccname":
                control.AccessibleName = words[2];
                return true;
            case "opaque":
            {
                MethodInfo getStyle = typeof(Control).GetMethod("GetStyle", BindingFlags.Instance | BindingFlags.NonPublic);
                Say("opaque " + words[1] + " " + getStyle.Invoke(control, new object[] { ControlStyles.Opaque }));
                return true;
            }
        }
        return false;
    }

    [STAThread]
    static int Main(string[] args)
    {
        if (args.Length != 1)
        {
            Console.Error.WriteLine("usage: orbkey_forms_test.exe COMMANDS");
            return 2;
        }
        Application.Run(new TestForm(args[0]));
        Say("closed");
        return 0;
    }
}
