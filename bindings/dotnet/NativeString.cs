// The strings that the binding hands to the native libraries: NUL-terminated
// UTF-8. Compiled into each assembly of the binding.
using System;
using System.Text;

internal static class NativeString
{
    // The UTF-8 bytes of text and a NUL; null stays null. A NUL inside text
    // would end the string early on the native side, so it is refused with
    // an ArgumentException naming the parameter (what says which element of
    // it, when it is not the whole parameter).
    internal static byte[] Utf8(string text, string parameter, string what = null)
    {
        if (text == null) return null;
        int nul = text.IndexOf('\0');
        if (nul >= 0)
        {
            throw new ArgumentException((what ?? parameter) + " holds a NUL character (at " + nul +
                                        "), which the native library would take for its end", parameter);
        }
        byte[] bytes = new byte[Encoding.UTF8.GetByteCount(text) + 1];
        Encoding.UTF8.GetBytes(text, 0, text.Length, bytes, 0);
        return bytes;
    }
}
