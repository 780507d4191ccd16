// The repaint of a Quillon.OrbKey in mono's Windows Forms, measured as
// bench/orbkey_hosts/host_figures.cpp measures the C++ OrbKey in the X11
// host: a repaint request, the paint, and the pixels in the window (Update
// paints at once; a round trip to the X server after it says they are
// there). Five rounds, each a fifth of a second of repaints after a warm-up;
// each figure is the median of the rounds' medians and the mean of all.
//
//     mono orbkey_repaint_figures.exe [side...]
//
// Prints one line per side: "figure <way>|<side>|<median us>|<mean us>",
// which bench/orbkey/dotnet_figures.sh puts beside the C++ control's.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Drawing;
using System.Linq;
using System.Reflection;
using System.Runtime.InteropServices;
using System.Windows.Forms;
using Quillon;

static class RepaintFigures
{
    const string Way = "C# Quillon.OrbKey, mono Windows Forms";
    const int Rounds = 5;

    [DllImport("libX11.so.6")]
    static extern int XSync(IntPtr display, bool discard);

    // mono's connection to the X server, for the round trip.
    static IntPtr Display()
    {
        Type x11 = typeof(Form).Assembly.GetType("System.Windows.Forms.XplatUIX11");
        FieldInfo field = x11 == null ? null
            : x11.GetField("DisplayHandle", BindingFlags.NonPublic | BindingFlags.Static);
        return field == null ? IntPtr.Zero : (IntPtr)field.GetValue(null);
    }

    static double Median(List<double> values)
    {
        values.Sort();
        return values[values.Count / 2];
    }

    static void Measure(int side, IntPtr display)
    {
        var form = new Form
        {
            StartPosition = FormStartPosition.Manual,
            Location = new Point(0, 0),
            ClientSize = new Size(side + 32, side + 32),
        };
        var key = new OrbKey { Location = new Point(16, 16), Size = new Size(side, side) };
        form.Controls.Add(key);
        form.Show();
        Application.DoEvents();
        Action repaint = () =>
        {
            key.Invalidate();
            key.Update();
            if (display != IntPtr.Zero) XSync(display, false);
        };
        var medians = new List<double>();
        double sum = 0;
        long count = 0;
        var clock = Stopwatch.StartNew();
        for (int round = 0; round < Rounds; ++round)
        {
            for (int i = 0; i < 20; ++i) repaint();
            var samples = new List<double>();
            long start = clock.ElapsedTicks;
            while ((clock.ElapsedTicks - start) * 5 < Stopwatch.Frequency || samples.Count < 30)
            {
                long before = clock.ElapsedTicks;
                repaint();
                samples.Add((clock.ElapsedTicks - before) * 1e6 / Stopwatch.Frequency);
            }
            sum += samples.Sum();
            count += samples.Count;
            medians.Add(Median(samples));
        }
        Console.WriteLine("figure {0}|{1}|{2:F1}|{3:F1}", Way, side, Median(medians), sum / count);
        form.Close();
        form.Dispose();
    }

    static int Main(string[] args)
    {
        IntPtr display = IntPtr.Zero;
        try
        {
            display = Display();
            var sides = args.Length > 0 ? args.Select(int.Parse).ToArray() : new[] { 50, 200 };
            foreach (int side in sides) Measure(side, display);
            return 0;
        }
        catch (Exception e)
        {
            Console.Error.WriteLine("orbkey_repaint_figures: " + e.Message);
            return 1;
        }
    }
}
