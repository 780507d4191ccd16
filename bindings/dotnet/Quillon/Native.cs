// The P/Invoke declarations of OrbKey's control_c.h and round_button_c.h that
// the Windows Forms round button uses.
using System;
using System.Runtime.InteropServices;
using System.Text;

namespace Quillon
{
    /// <summary>One colour of orbkey_properties: a system colour number or a fixed ARGB.</summary>
    [StructLayout(LayoutKind.Sequential)]
    internal struct NativeColor
    {
        public int System;
        public uint Argb;
    }

    /// <summary>orbkey_properties, member by member.</summary>
    [StructLayout(LayoutKind.Sequential)]
    internal struct NativeProperties
    {
        public int Width;
        public int Height;
        public int IconNumber;
        public float IconWidth;
        public int FocusRing;
        [MarshalAs(UnmanagedType.ByValArray, SizeConst = Native.ColorCount)]
        public NativeColor[] Colors;
        public int Focused;
        public int Enabled;
        public int MouseState;
        public int KeyState;
    }

    /// <summary>orbkey_input.</summary>
    [StructLayout(LayoutKind.Sequential)]
    internal struct NativeInput
    {
        public int Kind;
        public int Button;
        public int X;
        public int Y;
        public int KeyData;
    }

    /// <summary>orbkey_rect.</summary>
    [StructLayout(LayoutKind.Sequential)]
    internal struct NativeRect
    {
        public int X;
        public int Y;
        public int Width;
        public int Height;
    }

    internal static class Native
    {
        private const string Lib = "OrbKey";

        public const int Ok = 0;
        public const int ColorCount = 10;
        /// <summary>orbkey_color::system of a fixed colour.</summary>
        public const int SystemColorNone = -1;

        public const int InputMouseEnter = 0;
        public const int InputMouseLeave = 1;
        public const int InputMouseDown = 2;
        public const int InputMouseUp = 3;
        public const int InputKeyDown = 4;
        public const int InputKeyUp = 5;

        public const int MouseLeft = 0;
        public const int MouseRight = 1;
        public const int MouseMiddle = 2;

        public const int HandledRepaint = 1;
        public const int HandledHandOn = 2;

        [DllImport(Lib, CallingConvention = CallingConvention.Cdecl)]
        public static extern int orbkey_region(int width, int height, [Out] NativeRect[] rects,
                                               UIntPtr capacity, out UIntPtr count);

        [DllImport(Lib, CallingConvention = CallingConvention.Cdecl)]
        public static extern int orbkey_handle_input(ref NativeProperties properties,
                                                     ref NativeInput input, out int result);

        [DllImport(Lib, CallingConvention = CallingConvention.Cdecl)]
        public static extern int orbkey_paint_on(ref NativeProperties properties, uint background,
                                                 IntPtr pixels, UIntPtr stride, UIntPtr size);

        [DllImport(Lib, CallingConvention = CallingConvention.Cdecl)]
        private static extern IntPtr orbkey_accessible_name(int iconNumber);

        /// <summary>The library's name of the icon, null for one that draws none.</summary>
        public static string AccessibleName(int iconNumber)
        {
            IntPtr text = orbkey_accessible_name(iconNumber);
            if (text == IntPtr.Zero) return null;
            int length = 0;
            while (Marshal.ReadByte(text, length) != 0) ++length;
            if (length == 0) return null;
            byte[] bytes = new byte[length];
            Marshal.Copy(text, bytes, 0, length);
            return Encoding.UTF8.GetString(bytes);
        }
    }
}
