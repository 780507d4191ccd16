// The round button as a Windows Forms Button. Its region, painting and
// reaction to the pointer and the keys are the OrbKey library's, asked
// through its C interface at each resize, paint and notification; this class
// keeps the properties and the two states, forwards what Windows Forms tells
// it and draws what the library paints.
using System;
using System.Drawing;
using System.Drawing.Imaging;
using System.Windows.Forms;

namespace Quillon
{
    /// <summary>A push button drawn as a round ring, disc and icon, clipped to its ellipse.</summary>
    public class OrbKey : Button
    {
        private bool drawFocuse;

        /// <summary>Pointer state: 0 away, 1 over the button, 2 pressed on it.</summary>
        protected int MouseState;
        /// <summary>Key state: 0 no key held, 1 Enter or Space held down.</summary>
        protected int KeyState;
        /// <summary>Backing field of IconNumber.</summary>
        protected int inIconNumber;
        /// <summary>Backing field of XIconWidth.</summary>
        protected float flXIconWidth;
        /// <summary>Backing field of OutsideColor.</summary>
        protected Color corOutsideColor;
        /// <summary>Backing field of InsideColor.</summary>
        protected Color corInsideColor;
        /// <summary>Backing field of IconColor.</summary>
        protected Color corIconColor;
        /// <summary>Backing field of FocusOutsideColor.</summary>
        protected Color corFocusOutsideColor;
        /// <summary>Backing field of FocusInsideColor.</summary>
        protected Color corFocusInsideColor;
        /// <summary>Backing field of FocusIconColor.</summary>
        protected Color corFocusIconColor;
        /// <summary>Backing field of AntiAliasColor.</summary>
        protected Color corAntiAliasColor;
        /// <summary>Backing field of FloatColor.</summary>
        protected Color corFloatColor;
        /// <summary>Backing field of EnterColor.</summary>
        protected Color corEnterColor;
        /// <summary>Backing field of EnterIconColor.</summary>
        protected Color corEnterIconColor;

        // The library's region of the current size, for the hit test that
        // mono's window system does not make.
        private NativeRect[] regionRects = new NativeRect[0];
        private bool pointerOver;   // the pointer is over the ellipse
        private bool pressTaken;    // a press inside the ellipse is held
        private bool releaseOutside; // the release being handled lies outside the ellipse

        /// <summary>A 50 x 50 button showing icon 0, pen width 8, in the system colours, clipped to its ellipse.</summary>
        public OrbKey()
        {
            try
            {
                Size = new Size(50, 50);
                IconNumber = 0;
                MouseState = 0;
                KeyState = 0;
                DrawFocuse = false;
                AntiAliasColor = SystemColors.ButtonHighlight;
                EnterColor = SystemColors.GradientActiveCaption;
                EnterIconColor = SystemColors.ButtonHighlight;
                FloatColor = SystemColors.GradientInactiveCaption;
                FocusIconColor = SystemColors.ActiveCaption;
                FocusInsideColor = SystemColors.ButtonFace;
                FocusOutsideColor = SystemColors.ActiveCaption;
                IconColor = SystemColors.ControlDarkDark;
                InsideColor = SystemColors.ButtonFace;
                OutsideColor = SystemColors.ControlDarkDark;
                XIconWidth = 8.0f;
                SetStyle(ControlStyles.Opaque, false);
                CreateNewRegion();
            }
            catch (Exception)
            {
            }
        }

        /// <summary>The icon: 0 right arrow, 1 left arrow, 2 cross, 3 diskette, 4 page, 5 letter i; any other none.</summary>
        public int IconNumber
        {
            get { return inIconNumber; }
            set { Store(() => inIconNumber = value); }
        }

        /// <summary>Whether the dashed focus ring is drawn while focused; shown at the next paint.</summary>
        public bool DrawFocuse
        {
            get { return drawFocuse; }
            set { drawFocuse = value; }
        }

        /// <summary>Pen width of the strokes of icons 2, 4 and 5, and size of the dot of icon 5.</summary>
        public float XIconWidth
        {
            get { return flXIconWidth; }
            set { Store(() => flXIconWidth = value); }
        }

        /// <summary>Colour of the outer ring when the button has no focus. Stored as given (a system colour stays one); the setter repaints.</summary>
        public Color OutsideColor { get { return corOutsideColor; } set { Store(() => corOutsideColor = value); } }
        /// <summary>Colour of the inner disc when the button has no focus and the pointer is away. Stored as given (a system colour stays one); the setter repaints.</summary>
        public Color InsideColor { get { return corInsideColor; } set { Store(() => corInsideColor = value); } }
        /// <summary>Colour of the icon when the button has no focus. Stored as given (a system colour stays one); the setter repaints.</summary>
        public Color IconColor { get { return corIconColor; } set { Store(() => corIconColor = value); } }
        /// <summary>Colour of the outer ring, and of the dashed focus ring, while the button has the focus. Stored as given (a system colour stays one); the setter repaints.</summary>
        public Color FocusOutsideColor { get { return corFocusOutsideColor; } set { Store(() => corFocusOutsideColor = value); } }
        /// <summary>Colour of the inner disc while the button has the focus. Stored as given (a system colour stays one); the setter repaints.</summary>
        public Color FocusInsideColor { get { return corFocusInsideColor; } set { Store(() => corFocusInsideColor = value); } }
        /// <summary>Colour of the icon while the button has the focus. Stored as given (a system colour stays one); the setter repaints.</summary>
        public Color FocusIconColor { get { return corFocusIconColor; } set { Store(() => corFocusIconColor = value); } }
        /// <summary>Colour of the thin outline around the outer ring. Stored as given (a system colour stays one); the setter repaints.</summary>
        public Color AntiAliasColor { get { return corAntiAliasColor; } set { Store(() => corAntiAliasColor = value); } }
        /// <summary>Colour of the inner disc while the pointer is over the button. Stored as given (a system colour stays one); the setter repaints.</summary>
        public Color FloatColor { get { return corFloatColor; } set { Store(() => corFloatColor = value); } }
        /// <summary>Colour of the inner disc while a mouse button, Enter or Space is held down on the button. Stored as given (a system colour stays one); the setter repaints.</summary>
        public Color EnterColor { get { return corEnterColor; } set { Store(() => corEnterColor = value); } }
        /// <summary>Colour of the icon while a mouse button, Enter or Space is held down on the button. Stored as given (a system colour stays one); the setter repaints.</summary>
        public Color EnterIconColor { get { return corEnterIconColor; } set { Store(() => corEnterIconColor = value); } }

        // A setter: the value as given, then a repaint; an error is ignored.
        private void Store(Action store)
        {
            try
            {
                store();
                Invalidate();
            }
            catch (Exception)
            {
            }
        }

        // ---- Shape ---------------------------------------------------------

        // The window region from the library's ellipse of the current size; a
        // size the library makes no region for keeps the one there is.
        private void CreateNewRegion()
        {
            try
            {
                UIntPtr count;
                if (Native.orbkey_region(Width, Height, null, UIntPtr.Zero, out count) != Native.Ok) return;
                var rects = new NativeRect[(int)count];
                if (Native.orbkey_region(Width, Height, rects, (UIntPtr)rects.Length, out count) != Native.Ok) return;
                var region = new Region();
                region.MakeEmpty();
                foreach (NativeRect r in rects) region.Union(new Rectangle(r.X, r.Y, r.Width, r.Height));
                Region old = Region;
                regionRects = rects;
                Region = region;
                if (old != null) old.Dispose();
            }
            catch (Exception)
            {
            }
        }

        /// <summary>Whether a point of the client area lies in the button's ellipse.</summary>
        protected bool InEllipse(int x, int y)
        {
            foreach (NativeRect r in regionRects)
            {
                if (x >= r.X && x < r.X + r.Width && y >= r.Y && y < r.Y + r.Height) return true;
            }
            return false;
        }

        /// <summary>Rebuilds the window region for the new size, then lets the base button resize.</summary>
        protected override void OnResize(EventArgs e)
        {
            try
            {
                CreateNewRegion();
                base.OnResize(e);
            }
            catch (Exception)
            {
            }
        }

        // ---- Painting ------------------------------------------------------

        private static NativeColor Fixed(Color color)
        {
            // A system colour as it is now, so that a change of scheme shows.
            return new NativeColor { System = Native.SystemColorNone, Argb = unchecked((uint)color.ToArgb()) };
        }

        private NativeProperties Describe()
        {
            return new NativeProperties
            {
                Width = Width,
                Height = Height,
                IconNumber = inIconNumber,
                IconWidth = flXIconWidth,
                FocusRing = drawFocuse ? 1 : 0,
                Colors = new[]
                {
                    Fixed(corOutsideColor), Fixed(corInsideColor), Fixed(corIconColor),
                    Fixed(corFocusOutsideColor), Fixed(corFocusInsideColor), Fixed(corFocusIconColor),
                    Fixed(corAntiAliasColor), Fixed(corFloatColor), Fixed(corEnterColor),
                    Fixed(corEnterIconColor),
                },
                Focused = Focused ? 1 : 0,
                Enabled = Enabled ? 1 : 0,
                MouseState = MouseState,
                KeyState = KeyState,
            };
        }

        // What shows behind the button: its own back colour, or the parent's
        // where that is transparent.
        private Color Behind()
        {
            Color back = BackColor;
            if (back.A == 255 || Parent == null) return back;
            return Parent.BackColor;
        }

        /// <summary>Paints what the library draws for the button's state over the parent's background.</summary>
        protected override void OnPaint(PaintEventArgs pevent)
        {
            try
            {
                int width = Width, height = Height;
                if (width <= 0 || height <= 0) return;
                NativeProperties p = Describe();
                using (var bitmap = new Bitmap(width, height, PixelFormat.Format32bppArgb))
                {
                    BitmapData data = bitmap.LockBits(new Rectangle(0, 0, width, height),
                                                      ImageLockMode.WriteOnly, PixelFormat.Format32bppArgb);
                    int status = -1;
                    try
                    {
                        if (data.Stride > 0)
                        {
                            status = Native.orbkey_paint_on(ref p, unchecked((uint)Behind().ToArgb()), data.Scan0,
                                                            (UIntPtr)data.Stride, (UIntPtr)((long)data.Stride * height));
                        }
                    }
                    finally
                    {
                        bitmap.UnlockBits(data);
                    }
                    if (status == Native.Ok) pevent.Graphics.DrawImageUnscaled(bitmap, 0, 0);
                }
            }
            catch (Exception)
            {
            }
        }

        // ---- Pointer and keys ----------------------------------------------

        // Runs the library's handler of one notification and stores the states
        // it leaves; gives whether the base button is to see the notification
        // (after a failure, every notification but enter and leave).
        private bool Notify(int kind, MouseButtons button, int x, int y, Keys keyData)
        {
            bool handOn = kind != Native.InputMouseEnter && kind != Native.InputMouseLeave;
            try
            {
                NativeProperties p = Describe();
                var input = new NativeInput
                {
                    Kind = kind,
                    Button = button == MouseButtons.Right ? Native.MouseRight
                             : button == MouseButtons.Middle ? Native.MouseMiddle : Native.MouseLeft,
                    X = x,
                    Y = y,
                    KeyData = (int)keyData,
                };
                int result;
                if (Native.orbkey_handle_input(ref p, ref input, out result) != Native.Ok) return handOn;
                MouseState = p.MouseState;
                KeyState = p.KeyState;
                handOn = (result & Native.HandledHandOn) != 0;
                if ((result & Native.HandledRepaint) != 0) Invalidate();
            }
            catch (Exception)
            {
            }
            return handOn;
        }

        private const int WM_MOUSEMOVE = 0x0200;
        private const int WM_LBUTTONDOWN = 0x0201;
        private const int WM_LBUTTONUP = 0x0202;
        private const int WM_LBUTTONDBLCLK = 0x0203;
        private const int WM_RBUTTONDOWN = 0x0204;
        private const int WM_RBUTTONUP = 0x0205;
        private const int WM_RBUTTONDBLCLK = 0x0206;
        private const int WM_MBUTTONDOWN = 0x0207;
        private const int WM_MBUTTONUP = 0x0208;
        private const int WM_MBUTTONDBLCLK = 0x0209;

        // The region clips pointer input where the window system does not:
        // moves, presses and releases outside the ellipse are dropped unless a
        // press inside it is held, and the pointer counts as over the button
        // only over the ellipse.
        /// <summary>Drops the pointer messages outside the ellipse, which mono does not clip to the region.</summary>
        protected override void WndProc(ref Message m)
        {
            switch (m.Msg)
            {
                case WM_MOUSEMOVE:
                    if (!pressTaken)
                    {
                        bool inside = InEllipse(m);
                        Hover(inside);
                        if (!inside) return;
                    }
                    break;
                case WM_LBUTTONDOWN:
                case WM_LBUTTONDBLCLK:
                case WM_RBUTTONDOWN:
                case WM_RBUTTONDBLCLK:
                case WM_MBUTTONDOWN:
                case WM_MBUTTONDBLCLK:
                    if (!pressTaken && !InEllipse(m)) return;
                    pressTaken = true;
                    break;
                case WM_LBUTTONUP:
                case WM_RBUTTONUP:
                case WM_MBUTTONUP:
                    bool outside = !InEllipse(m);
                    if (!pressTaken && outside) return;
                    pressTaken = false;
                    releaseOutside = outside;
                    try
                    {
                        base.WndProc(ref m);
                    }
                    finally
                    {
                        releaseOutside = false;
                    }
                    // The next move decides again whether the pointer is over it.
                    pointerOver = MouseState == 1;
                    return;
            }
            base.WndProc(ref m);
        }

        private bool InEllipse(Message m)
        {
            long lParam = m.LParam.ToInt64();
            return InEllipse((short)(lParam & 0xFFFF), (short)((lParam >> 16) & 0xFFFF));
        }

        private void Hover(bool over)
        {
            if (over == pointerOver) return;
            pointerOver = over;
            Notify(over ? Native.InputMouseEnter : Native.InputMouseLeave, MouseButtons.None, 0, 0, Keys.None);
        }

        /// <summary>Hands the pointer's arrival to the library's input handling.</summary>
        protected override void OnMouseEnter(EventArgs e)
        {
            // Entering the client area is not yet entering the ellipse; the
            // base never sees it.
            try
            {
                Point at = PointToClient(Cursor.Position);
                if (!pressTaken) Hover(InEllipse(at.X, at.Y));
            }
            catch (Exception)
            {
            }
        }

        /// <summary>Hands the pointer's leaving to the library's input handling.</summary>
        protected override void OnMouseLeave(EventArgs e)
        {
            // Not handed on: subscribers to MouseLeave are never called.
            pointerOver = false;
            Notify(Native.InputMouseLeave, MouseButtons.None, 0, 0, Keys.None);
        }

        /// <summary>Hands a press to the library's input handling, then to the base button.</summary>
        protected override void OnMouseDown(MouseEventArgs mevent)
        {
            if (Notify(Native.InputMouseDown, mevent.Button, mevent.X, mevent.Y, Keys.None)) base.OnMouseDown(mevent);
        }

        /// <summary>Hands a release to the library's input handling, then to the base button.</summary>
        protected override void OnMouseUp(MouseEventArgs mevent)
        {
            if (Notify(Native.InputMouseUp, mevent.Button, mevent.X, mevent.Y, Keys.None)) base.OnMouseUp(mevent);
        }

        /// <summary>Hands a key going down to the library's input handling, then to the base button.</summary>
        protected override void OnKeyDown(KeyEventArgs kevent)
        {
            if (Notify(Native.InputKeyDown, MouseButtons.None, 0, 0, kevent.KeyData)) base.OnKeyDown(kevent);
        }

        /// <summary>Hands a key going up to the library's input handling, then to the base button.</summary>
        protected override void OnKeyUp(KeyEventArgs kevent)
        {
            if (Notify(Native.InputKeyUp, MouseButtons.None, 0, 0, kevent.KeyData)) base.OnKeyUp(kevent);
        }

        /// <summary>Raises Click, except for a release that lies outside the ellipse.</summary>
        protected override void OnClick(EventArgs e)
        {
            // A release outside the ellipse clicks nothing, as where the region
            // clips the pointer.
            if (releaseOutside) return;
            base.OnClick(e);
        }

        // ---- Accessibility -------------------------------------------------

        /// <summary>The accessible object: a push button named after its icon unless the host set AccessibleName.</summary>
        protected override AccessibleObject CreateAccessibilityInstance()
        {
            return new OrbKeyAccessibleObject(this);
        }

        /// <summary>The button as assistive technology sees it: named after its icon unless the host named it.</summary>
        protected class OrbKeyAccessibleObject : ButtonBaseAccessibleObject
        {
            private readonly OrbKey owner;

            /// <summary>The accessible object of <paramref name="owner"/>.</summary>
            public OrbKeyAccessibleObject(OrbKey owner) : base(owner)
            {
                this.owner = owner;
            }

            /// <summary>The host's AccessibleName, else what the icon means ("Save" for icon 3).</summary>
            public override string Name
            {
                get
                {
                    if (owner.AccessibleName != null) return owner.AccessibleName;
                    string name = null;
                    try
                    {
                        name = Native.AccessibleName(owner.inIconNumber);
                    }
                    catch (Exception)
                    {
                    }
                    return name ?? base.Name;
                }
                set { owner.AccessibleName = value; }
            }
        }
    }
}
