// The X11 host: a form as a top-level window of an X server, its controls as
// shaped child windows painted with Cairo off-screen.
#include "Quillon/Platform/x11_host.h"

#include <cairo.h>
#include <poll.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <vector>

#include "cairo_graphics.h"
#include "region_spans.h"
#include "x11_keys.h"
#include "x11_xlib.h"

namespace Quillon::Platform {
namespace {

// Xlib's error handlers are per process. Protocol errors of our requests (a
// focus request the server refuses, say) are ignored; a lost connection of one
// of our displays is noted by its exit handler, so that Xlib does not end the
// process and the form can report it. Other displays keep the handlers they had.
struct XlibHandlers {
    // Forms whose displays are registered now; the step from 0 to 1 installs the handlers, the
    // step back to 0 restores the previous ones.
    int forms = 0;
    // What XSetErrorHandler returned at the first install: it receives the errors of displays that
    // are not ours and goes back into force after the last form.
    XErrorHandler previousError = nullptr;
    XIOErrorHandler previousIo = nullptr;
    // The connections opened by the forms; a display must be listed here while its errors are to
    // be handled by this host.
    std::vector<Display*> ours;
};

// One instance for the process, made on first use, because Xlib passes no user data to its error
// handlers.
XlibHandlers& Handlers() {
    static XlibHandlers handlers;
    return handlers;
}

bool IsOurs(Display* display) {
    const auto& ours = Handlers().ours;
    return std::find(ours.begin(), ours.end(), display) != ours.end();
}

// Returning at all is what keeps the process alive: Xlib's default handler prints the error and
// exits. Xlib ignores the returned value.
int IgnoreProtocolError(Display* display, XErrorEvent* event) {
    if (!IsOurs(display) && Handlers().previousError != nullptr) {
        return Handlers().previousError(display, event);
    }
    return 0;
}

// For one of our displays this just returns; Xlib then calls the exit handler set with
// XSetIOErrorExitHandler, which is ConnectionLost, and that sets the form's lost flag.
int NoteIoError(Display* display) {
    if (!IsOurs(display) && Handlers().previousIo != nullptr) return Handlers().previousIo(display);
    return 0;
}

// Pairs with one RemoveHandlers for the same display. Saving the previous handlers only at the
// first form matters: at a second one, XSetErrorHandler would return our own handler, and
// IgnoreProtocolError would then call itself for foreign displays.
void InstallHandlers(Display* display) {
    XlibHandlers& h = Handlers();
    if (h.forms++ == 0) {
        h.previousError = XSetErrorHandler(IgnoreProtocolError);
        h.previousIo = XSetIOErrorHandler(NoteIoError);
    }
    h.ours.push_back(display);
}

void RemoveHandlers(Display* display) {
    XlibHandlers& h = Handlers();
    std::erase(h.ours, display);
    if (--h.forms == 0) {
        XSetErrorHandler(h.previousError);
        XSetIOErrorHandler(h.previousIo);
    }
}

// Sets alpha to full and keeps the colour: 0x00102030 becomes 0xFF102030.
std::uint32_t Opaque(std::uint32_t argb) { return argb | 0xFF000000u; }

// Cairo takes the channels as fractions and not premultiplied, just as the ARGB value holds them:
// 0x80FF0000 gives red 1.0, green and blue 0 and alpha 128/255, about 0.5.
void SetSource(cairo_t* cr, std::uint32_t argb) {
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                          (argb & 0xFF) / 255.0, (argb >> 24) / 255.0);
}

// The protocol holds positions in signed and sizes in unsigned 16-bit values, so the rectangles
// must fit these ranges; the casts cut off anything larger without a check.
std::vector<XRectangle> ToXRectangles(const std::vector<Rectangle>& rects) {
    std::vector<XRectangle> out;
    out.reserve(rects.size());
    for (const Rectangle& r : rects) {
        out.push_back({static_cast<short>(r.X), static_cast<short>(r.Y),
                       static_cast<unsigned short>(r.Width),
                       static_cast<unsigned short>(r.Height)});
    }
    return out;
}

// The core protocol numbers the middle button 2 and the right button 3. An empty result makes
// HandleButton drop the event before the focus moves.
std::optional<MouseButtons> ButtonOf(unsigned int button) {
    switch (button) {
        case Button1:
            return MouseButtons::Left;
        case Button2:
            return MouseButtons::Middle;
        case Button3:
            return MouseButtons::Right;
        default:
            // 4 to 7 are the scroll wheel, 8 and 9 side buttons: no press.
            return std::nullopt;
    }
}

// Owns a drawing context for one scope, so that it is destroyed also when a paint handler throws.
// The context holds its own reference to the surface, which therefore outlives a
// cairo_surface_destroy made during the paint.
class CairoContext {
  public:
    explicit CairoContext(cairo_surface_t* surface) : cr_(cairo_create(surface)) {}
    ~CairoContext() { cairo_destroy(cr_); }
    CairoContext(const CairoContext&) = delete;
    CairoContext& operator=(const CairoContext&) = delete;
    cairo_t* get() const { return cr_; }

  private:
    cairo_t* cr_;
};

}  // namespace

struct X11Form::Impl {
    // What the form keeps for one control. Entries are held by unique_ptr, so that a reference to
    // one stays good when the vector grows, but not once ControlReleased has erased it.
    struct Entry {
        Control* control = nullptr;
        Point location;
        Window window = kNoXid;
        // The back buffer: the frame is drawn here, off-screen, and each
        // expose puts it into the window whole, in one request.
        cairo_surface_t* frame = nullptr;
        // The window region in pixels and its interior, for the current size.
        std::optional<RegionSpans> spans;
        // The frame no longer matches the control. It starts true, so that the first Expose
        // paints; a later Expose with a clean frame just copies it again.
        bool dirty = true;
        // An Expose was asked for and has not been handled yet; QueueExpose does nothing
        // meanwhile, which merges many invalidations into one paint.
        bool exposeQueued = false;
        // Runs of the control's paint, not copies to the window; PaintCount returns it.
        int paints = 0;
        // Token of the EnabledChanged subscription. Its handler refers to this Impl, so it must be
        // removed before the Impl goes.
        int enabledToken = 0;
    };

    X11Form& form;
    Display* display = nullptr;
    std::string displayName;
    Visual* visual = nullptr;
    int depth = 0;
    // Whether the visual takes Cairo's pixel words as they are.
    bool directPixels = false;
    Window window = kNoXid;
    GC gc = nullptr;
    Atom wmProtocols = kNoXid;
    Atom wmDeleteWindow = kNoXid;
    Color back = Color::FromKnownColor(KnownColor::Control);
    // In the order of adding, which is also the order in which Tab moves through the controls.
    std::vector<std::unique_ptr<Entry>> entries;
    // The control that was last told MouseEnter without a leave since, or null; it is cleared when
    // the control is disabled or released.
    Control* hovered = nullptr;
    // The control chosen for the keyboard. It is kept while the window lacks the focus, so that
    // the same control gets it back.
    Control* active = nullptr;
    // Whether the form's window has the focus according to the last FocusIn or FocusOut; asking
    // for the focus does not set it.
    bool hasKeyboard = false;
    bool shown = false;
    bool closed = false;
    // Set by ConnectionLost from inside an Xlib call. From then on requests are pointless, so the
    // clean-up code skips them.
    bool lost = false;

    explicit Impl(X11Form& owner) : form(owner) {}

    Entry* Find(const Control& control) const {
        for (const auto& entry : entries) {
            if (entry->control == &control) return entry.get();
        }
        return nullptr;
    }

    Entry* FindWindow(Window w) const {
        for (const auto& entry : entries) {
            if (entry->window == w) return entry.get();
        }
        return nullptr;
    }

    // For the public calls that need the control to be here; host callbacks use Find and return
    // quietly instead.
    Entry& Require(const Control& control) const {
        Entry* entry = Find(control);
        if (entry == nullptr) throw std::invalid_argument("control is not on this form");
        return *entry;
    }

    // Whether requests may still be sent for the form's windows.
    bool Live() const { return !closed && !lost; }

    // Scales each 8-bit channel to the width of its mask, rounding to nearest, and moves it into
    // place. With the mask 0xF800 the shift is 11 and the top value 31, so 128 becomes (128 * 31 +
    // 127) / 255 = 16 and then 0x8000. Alpha is dropped.
    unsigned long PixelOf(Color color) const {
        const std::uint32_t argb = color.ToArgb();
        auto channel = [](std::uint32_t value, unsigned long mask) {
            // Without this test the loop below would look for a set bit that does not exist and
            // not end.
            if (mask == 0) return 0ul;
            int shift = 0;
            while (((mask >> shift) & 1ul) == 0) ++shift;
            const unsigned long top = mask >> shift;
            return ((value * top + 127) / 255) << shift;
        };
        return channel((argb >> 16) & 0xFF, visual->red_mask) |
               channel((argb >> 8) & 0xFF, visual->green_mask) |
               channel(argb & 0xFF, visual->blue_mask);
    }

    // Called by Xlib when the connection fails; Xlib's own exit is skipped.
    static void ConnectionLost(Display*, void* data) { static_cast<Impl*>(data)->lost = true; }

    // Must run outside Xlib's callbacks, since an exception may not pass through Xlib's C code;
    // hence ConnectionLost sets a flag and the dispatch loops call this after their Xlib calls.
    // The form is marked closed first, so a later dispatch returns at once instead of throwing
    // again.
    void ThrowIfLost() {
        if (!lost) return;
        DropWindows();
        closed = true;
        throw X11Error("lost the connection to X display " + displayName);
    }

    // Forgets every window; frees what lives in this process, and on a live
    // connection what lives on the server.
    void DropWindows() {
        for (const auto& entry : entries) ReleaseWindow(*entry);
        if (window != kNoXid && !lost) XDestroyWindow(display, window);
        window = kNoXid;
        // The windows are gone on the server when this returns.
        if (!lost) XSync(display, False);
    }

    // The frame lives in this process only, so it can go whether or not the
    // server can still be reached.
    static void FreeBuffers(Entry& entry) {
        if (entry.frame != nullptr) cairo_surface_destroy(entry.frame);
        entry.frame = nullptr;
    }

    // Leaves the entry in the list without a window; QueueExpose and CopyToWindow then skip it.
    void ReleaseWindow(Entry& entry) {
        FreeBuffers(entry);
        if (!lost && entry.window != kNoXid) XDestroyWindow(display, entry.window);
        entry.window = kNoXid;
        entry.exposeQueued = false;
    }

    // X refuses windows with a side of 0, so the sides are at least 1; ApplyShape hides that one
    // pixel for an empty control. On a form already shown the window is mapped here, otherwise
    // Show maps it with the rest.
    void CreateWindow(Entry& entry) {
        const Size size = entry.control->Size();
        XSetWindowAttributes attrs{};
        // No background: the server leaves exposed pixels alone until the
        // buffer is copied in, so nothing flashes.
        attrs.background_pixmap = kNoXid;
        attrs.event_mask =
            ExposureMask | EnterWindowMask | LeaveWindowMask | ButtonPressMask | ButtonReleaseMask;
        entry.window = XCreateWindow(display, window, entry.location.X, entry.location.Y,
                                     static_cast<unsigned>(std::max(size.Width, 1)),
                                     static_cast<unsigned>(std::max(size.Height, 1)), 0, depth,
                                     InputOutput, visual, CWBackPixmap | CWEventMask, &attrs);
        ApplyShape(entry, entry.control->Region());
        if (shown) XMapWindow(display, entry.window);
    }

    // The window region as the window's bounding and input shape; an empty
    // control gets an empty shape.
    void ApplyShape(Entry& entry, const Region* region) {
        // The spans are computed even without a window, because PaintBackground reads them too.
        const Size size = entry.control->Size();
        if (region != nullptr) {
            entry.spans = ComputeRegionSpans(*region, size);
        } else {
            entry.spans.reset();
        }
        if (entry.window == kNoXid) return;
        // A mask of None takes the client's shape off, which gives the window back its full
        // rectangle for both drawing and input.
        if (region == nullptr && size.Width > 0 && size.Height > 0) {
            XShapeCombineMask(display, entry.window, ShapeBounding, 0, 0, kNoXid, ShapeSet);
            XShapeCombineMask(display, entry.window, ShapeInput, 0, 0, kNoXid, ShapeSet);
            return;
        }
        // An empty control without a region leaves the list empty, and combining zero rectangles
        // with ShapeSet makes a shape that covers nothing.
        std::vector<XRectangle> rects;
        if (entry.spans) rects = ToXRectangles(entry.spans->Pixels);
        // YXBanded promises the server that the rectangles are sorted by top edge and then left
        // edge, in bands of equal top and height; the span list must keep that order.
        for (int kind : {ShapeBounding, ShapeInput}) {
            XShapeCombineRectangles(display, entry.window, kind, 0, 0, rects.data(),
                                    static_cast<int>(rects.size()), ShapeSet, YXBanded);
        }
    }

    // Before Show no request is needed, since mapping the windows brings their first Expose and
    // the dirty flag is kept until then.
    void QueueExpose(Entry& entry) {
        if (!shown || !Live() || entry.window == kNoXid || entry.exposeQueued) return;
        // With no background this clears nothing: it only makes the server
        // send one Expose, however many requests came before it arrives.
        XClearArea(display, entry.window, 0, 0, 0, 0, True);
        entry.exposeQueued = true;
    }

    // Keeps the frame while the size is unchanged and replaces it otherwise, so a resize takes
    // effect at the next paint. False means that Cairo could not make the surface, and Paint then
    // calls no handler.
    bool EnsureBuffer(Entry& entry, Size size) {
        if (entry.frame != nullptr && cairo_image_surface_get_width(entry.frame) == size.Width &&
            cairo_image_surface_get_height(entry.frame) == size.Height) {
            return true;
        }
        FreeBuffers(entry);
        entry.frame = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.Width, size.Height);
        return cairo_surface_status(entry.frame) == CAIRO_STATUS_SUCCESS;
    }

    // The platform's part of the paint: the control's colour where the window
    // region covers whole pixels, the form's colour on its edge, where the
    // control's anti-aliased drawing shows only in part.
    void PaintBackground(cairo_t* cr, const Entry& entry) const {
        const Control& control = *entry.control;
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        // Without a region the whole window shows the control, so its colour is forced opaque;
        // nothing of the form could shine through in this frame.
        if (!entry.spans) {
            SetSource(cr, Opaque(control.BackColor().ToArgb()));
            cairo_paint(cr);
            cairo_restore(cr);
            return;
        }
        // With the SOURCE operator this replaces whatever the last paint left in the reused frame.
        SetSource(cr, Opaque(back.ToArgb()));
        cairo_paint(cr);
        // The interior is blended over the form's colour, so a BackColor with half alpha comes out
        // as a mix of the two.
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        for (const Rectangle& r : entry.spans->Interior)
            cairo_rectangle(cr, r.X, r.Y, r.Width, r.Height);
        SetSource(cr, control.BackColor().ToArgb());
        cairo_fill(cr);
        cairo_restore(cr);
    }

    void Paint(Entry& entry) {
        Control& control = *entry.control;
        const Size size = control.Size();
        // Cleared before the handler runs: an invalidation made while painting sets it again and
        // so leads to another paint.
        entry.dirty = false;
        if (size.Width <= 0 || size.Height <= 0) return;
        if (!EnsureBuffer(entry, size)) return;
        ++entry.paints;
        {
            // A new context each time: every paint starts from the drawing
            // defaults.
            CairoContext cr(entry.frame);
            // A control with the Opaque style covers its whole area itself, so the platform draws
            // nothing beneath it; the frame then still holds the previous paint when the handler
            // starts.
            if (!control.GetStyle(ControlStyles::Opaque)) PaintBackground(cr.get(), entry);
            CairoGraphics graphics(cr.get());
            ControlDispatch::Paint(control, PaintEventArgs(graphics, control.ClientRectangle()));
        }
        // The control may have left the form while it painted.
        if (Find(control) == &entry && entry.frame != nullptr) cairo_surface_flush(entry.frame);
    }

    // Puts the frame into the window. Cairo's RGB24 pixels are 32-bit words
    // 0x00RRGGBB, which a 24-bit true-colour visual with 32 bits per pixel
    // takes as they are; other visuals get each pixel converted.
    void CopyToWindow(const Entry& entry) {
        if (entry.frame == nullptr || entry.window == kNoXid) return;
        const int width = cairo_image_surface_get_width(entry.frame);
        const int height = cairo_image_surface_get_height(entry.frame);
        const int stride = cairo_image_surface_get_stride(entry.frame);
        auto* data = reinterpret_cast<char*>(cairo_image_surface_get_data(entry.frame));
        XImage* image = nullptr;
        if (directPixels) {
            // The image borrows the frame's memory instead of copying it, so Cairo's stride must
            // be passed as the bytes per line.
            image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, data,
                                 static_cast<unsigned>(width), static_cast<unsigned>(height), 32,
                                 stride);
            if (image == nullptr) return;
            // Cairo stores each pixel as a word in this machine's byte order; telling Xlib so lets
            // it swap the bytes for a server of the other order.
            image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
        } else {
            image =
                XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                             static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
            if (image == nullptr) return;
            // This must come from malloc, because XDestroyImage releases the data with free. The
            // line length is the one XCreateImage worked out for the visual.
            image->data =
                static_cast<char*>(std::malloc(static_cast<std::size_t>(image->bytes_per_line) *
                                               static_cast<std::size_t>(height)));
            if (image->data == nullptr) {
                XDestroyImage(image);
                return;
            }
            for (int y = 0; y < height; ++y) {
                const auto* row = reinterpret_cast<const std::uint32_t*>(
                    data + static_cast<std::ptrdiff_t>(y) * stride);
                for (int x = 0; x < width; ++x) {
                    // RGB24 leaves the top byte undefined, so it is filled before the word is read
                    // as an ARGB colour.
                    XPutPixel(image, x, y, PixelOf(Color::FromArgb(row[x] | 0xFF000000u)));
                }
            }
        }
        XPutImage(display, entry.window, gc, image, 0, 0, 0, 0, static_cast<unsigned>(width),
                  static_cast<unsigned>(height));
        // The frame's pixels stay with the frame.
        if (directPixels) image->data = nullptr;
        // Frees the data pointer along with the image, which is why a borrowed one had to be
        // cleared before.
        XDestroyImage(image);
    }

    // Focus: the form's focused control is Focused while the window has the
    // keyboard.
    void SetActive(Control* control) {
        // The new control is stored before any handler runs, so handlers already see it as
        // focused. Without the keyboard nobody is told; SetKeyboard tells the control when the
        // focus arrives.
        if (active == control) return;
        Control* previous = active;
        active = control;
        if (!hasKeyboard) return;
        if (previous != nullptr) ControlDispatch::SetFocused(*previous, false);
        // The handler of the control losing focus may have moved the focus or removed this
        // control; the second test then avoids telling one that is no longer active.
        if (control != nullptr && active == control) ControlDispatch::SetFocused(*control, true);
    }

    void SetKeyboard(bool has) {
        if (hasKeyboard == has) return;
        hasKeyboard = has;
        if (active != nullptr) ControlDispatch::SetFocused(*active, has);
    }

    // The next enabled control after the focused one in the order of adding,
    // or before it going backwards, round the end.
    Control* NextControl(const Control* from, bool forward) const {
        const auto count = static_cast<std::ptrdiff_t>(entries.size());
        if (count == 0) return nullptr;
        // The start lies just outside the list when the control is null or not found: forwards the
        // first candidate is index 0, backwards it is the last.
        std::ptrdiff_t at = forward ? -1 : count;
        for (std::ptrdiff_t i = 0; i < count; ++i) {
            if (entries[static_cast<std::size_t>(i)]->control == from) at = i;
        }
        for (std::ptrdiff_t step = 1; step <= count; ++step) {
            std::ptrdiff_t i = forward ? at + step : at - step;
            // Adding count before the second remainder handles negative indexes: with 3 controls,
            // going back from index 0 gives -1, then -1 + 3 = 2.
            i = ((i % count) + count) % count;
            Control* candidate = entries[static_cast<std::size_t>(i)]->control;
            if (candidate->Enabled()) return candidate;
        }
        return nullptr;
    }

    // Runs on each change of a control's enabled state and acts when it became disabled: the
    // pointer is forgotten without a MouseLeave, and the focus moves on to the next enabled
    // control, or to none.
    void EnabledChanged(Control& control) {
        if (control.Enabled()) return;
        if (hovered == &control) hovered = nullptr;
        if (active == &control) {
            Control* next = NextControl(&control, true);
            SetActive(next == &control ? nullptr : next);
        }
    }

    // Asks for the focus; hasKeyboard changes when the FocusIn comes back. The time of the event
    // behind it lets the server ignore a request that is older than the last focus change.
    void TakeKeyboard(Time time) {
        if (Live() && window != kNoXid) XSetInputFocus(display, window, RevertToParent, time);
    }

    void Handle(XEvent& event);
    void HandleKey(XKeyEvent& event, bool down);
    void HandleButton(const XButtonEvent& event, bool down);
    void HandleCrossing(const XCrossingEvent& event, bool enter);
};

// Takes one event from the dispatch loops. The control's handlers run inside this call and may
// remove controls or close the form, so entries are looked up again after them.
void X11Form::Impl::Handle(XEvent& event) {
    switch (event.type) {
        case Expose: {
            Entry* entry = FindWindow(event.xexpose.window);
            // Count tells how many Expose events of the same series still follow; waiting for the
            // last is enough, as the frame is copied whole.
            if (entry == nullptr || event.xexpose.count != 0) return;
            // Reset before the paint, so that an invalidation from the paint handler can ask for a
            // new Expose.
            entry->exposeQueued = false;
            Control& control = *entry->control;
            if (entry->dirty) Paint(*entry);
            if (Entry* still = Find(control); still != nullptr) CopyToWindow(*still);
            return;
        }
        case EnterNotify:
        case LeaveNotify:
            HandleCrossing(event.xcrossing, event.type == EnterNotify);
            return;
        case ButtonPress:
        case ButtonRelease:
            HandleButton(event.xbutton, event.type == ButtonPress);
            return;
        case KeyPress:
        case KeyRelease:
            HandleKey(event.xkey, event.type == KeyPress);
            return;
        case FocusIn:
        case FocusOut: {
            const XFocusChangeEvent& focus = event.xfocus;
            // NotifyInferior means that the focus moved between the form's window and a window
            // inside it, so the form keeps the keyboard.
            if (focus.window != window || focus.detail == NotifyInferior) return;
            // Grabs, such as those of a window manager during its shortcuts, take the keys for a
            // while without moving the focus; reacting would make the control flicker between
            // focused and not.
            if (focus.mode == NotifyGrab || focus.mode == NotifyUngrab) return;
            SetKeyboard(event.type == FocusIn);
            return;
        }
        case MapNotify:
            // The focus is asked for here and not in Show, because the server refuses it for a
            // window that is not viewable yet.
            if (event.xmap.window == window) TakeKeyboard(CurrentTime);
            return;
        case ClientMessage:
            // The window manager's close button arrives as this message, since the constructor
            // registered WM_DELETE_WINDOW; the manager leaves the closing to the form.
            if (event.xclient.window == window && event.xclient.message_type == wmProtocols &&
                static_cast<Atom>(event.xclient.data.l[0]) == wmDeleteWindow) {
                form.Close();
            }
            return;
        case DestroyNotify:
            // Reached when the window is destroyed from elsewhere; after the form's own
            // DropWindows the window field is already cleared and no longer matches.
            if (event.xdestroywindow.window == window) {
                // The server freed the windows with it, and their pixmaps go now.
                for (const auto& entry : entries) {
                    FreeBuffers(*entry);
                    entry->window = kNoXid;
                }
                window = kNoXid;
                closed = true;
            }
            return;
        default:
            return;
    }
}

void X11Form::Impl::HandleCrossing(const XCrossingEvent& event, bool enter) {
    Entry* entry = FindWindow(event.window);
    // NotifyInferior is a move between the window and a window inside it, so the pointer has not
    // left the control's area.
    if (entry == nullptr || event.detail == NotifyInferior) return;
    Control& control = *entry->control;
    if (enter) {
        if (!control.Enabled() || hovered == &control) return;
        // The old control hears its leave before the new one hears its enter, even when the new
        // window's event comes first. The field is set before the handlers run and tested again,
        // because the leave handler may remove or disable the new control.
        Control* left = hovered;
        hovered = &control;
        if (left != nullptr) ControlDispatch::MouseLeave(*left);
        if (hovered == &control) ControlDispatch::MouseEnter(control);
    } else if (hovered == &control) {
        hovered = nullptr;
        ControlDispatch::MouseLeave(control);
    }
}

void X11Form::Impl::HandleButton(const XButtonEvent& event, bool down) {
    Entry* entry = FindWindow(event.window);
    if (entry == nullptr) {
        // A press on the form itself takes the keyboard for it.
        if (down && event.window == window) TakeKeyboard(event.time);
        return;
    }
    const std::optional<MouseButtons> button = ButtonOf(event.button);
    Control& control = *entry->control;
    if (!button || !control.Enabled()) return;
    // The position is relative to the control's window. The server holds the pointer for the
    // pressed window until release, so a MouseUp outside it can have negative coordinates or ones
    // beyond the size.
    const MouseEventArgs args(*button, 1, event.x, event.y);
    if (down) {
        TakeKeyboard(event.time);
        SetActive(&control);
        // Moving the focus runs handlers that may have taken the control off the form.
        if (Find(control) != nullptr) ControlDispatch::MouseDown(control, args);
    } else {
        ControlDispatch::MouseUp(control, args);
    }
}

void X11Form::Impl::HandleKey(XKeyEvent& event, bool down) {
    // Index 0 asks for the key's symbol without Shift, so A and Shift+A give the same code; the
    // modifiers are added from the event's state below.
    const Keys code = KeyCodeOfKeysym(XLookupKeysym(&event, 0));
    if (code == Keys::None) return;
    // The queue is tested first because XPeekEvent would block on an empty one. For example, a
    // release at time 5000 followed by a press of the same keycode at 5000 is a repeat: the
    // release is dropped and the press becomes another KeyDown.
    if (!down && XEventsQueued(display, QueuedAfterReading) > 0) {
        // Without detectable auto-repeat a held key comes as a release and a
        // press at the same time; the release is not passed on.
        XEvent next;
        XPeekEvent(display, &next);
        if (next.type == KeyPress && next.xkey.keycode == event.keycode &&
            next.xkey.time == event.time) {
            return;
        }
    }
    const Keys keyData = code | ModifiersOfState(event.state);
    if (down) {
        // The form's preview sees a press before Tab handling and before the control; returning
        // true ends the matter.
        if (form.KeyPreview && form.KeyPreview(keyData)) return;
        if (code == Keys::Tab) {
            // Shift makes Tab go backwards. With no active control the search starts at the first
            // control, or at the last one going back.
            Control* next = NextControl(active, (keyData & Keys::Shift) == Keys::None);
            if (next != nullptr) SetActive(next);
            return;
        }
    }
    Control* target = active;
    if (target == nullptr || !hasKeyboard || !target->Enabled()) return;
    if (down) {
        ControlDispatch::KeyDown(*target, keyData);
    } else {
        ControlDispatch::KeyUp(*target, keyData);
    }
}

X11Form::X11Form(const std::string& display, Platform::Size clientSize, const std::string& title)
    : impl_(std::make_unique<Impl>(*this)) {
    Impl& m = *impl_;
    m.display = XOpenDisplay(display.empty() ? nullptr : display.c_str());
    const std::string shown = display.empty() ? "(DISPLAY not set)" : display;
    if (m.display == nullptr) throw X11Error("cannot open X display " + shown);
    m.displayName = DisplayString(m.display);
    InstallHandlers(m.display);
    // The Impl's address is handed to Xlib; it stays the same because the Impl lives on the heap
    // until the form is destroyed.
    XSetIOErrorExitHandler(m.display, &Impl::ConnectionLost, &m);
    // For failures after the display is open: the destructor does not run when a constructor
    // throws, so the handlers and the connection must be undone here.
    auto fail = [&m](const std::string& what) {
        RemoveHandlers(m.display);
        XCloseDisplay(m.display);
        throw X11Error(what);
    };
    int shapeEvent = 0;
    int shapeError = 0;
    if (!XShapeQueryExtension(m.display, &shapeEvent, &shapeError)) {
        fail("X display " + m.displayName + " has no SHAPE extension");
    }
    const int screen = DefaultScreen(m.display);
    m.visual = DefaultVisual(m.display, screen);
    m.depth = DefaultDepth(m.display, screen);
    // PixelOf builds pixel values from the channel masks, which works for true-colour visuals but
    // not for those that look colours up in a palette.
    if (m.visual->c_class != TrueColor) {
        fail("X display " + m.displayName + " has no true-colour visual");
    }
    int formats = 0;
    if (XPixmapFormatValues* list = XListPixmapFormats(m.display, &formats); list != nullptr) {
        for (int i = 0; i < formats; ++i) {
            // The depth alone does not tell the storage: pixels of depth 24 may take 24 or 32 bits
            // each, and Cairo's words fit the latter.
            if (list[i].depth == m.depth && list[i].bits_per_pixel == 32) {
                m.directPixels = m.visual->red_mask == 0xFF0000 && m.visual->green_mask == 0xFF00 &&
                                 m.visual->blue_mask == 0xFF;
            }
        }
        XFree(list);
    }
    // A held key repeats as presses only, with one release at the end.
    Bool supported = False;
    // A server may not support this; HandleKey therefore still filters the release and press pairs
    // itself.
    XkbSetDetectableAutoRepeat(m.display, True, &supported);

    XSetWindowAttributes attrs{};
    attrs.background_pixel = m.PixelOf(m.back);
    attrs.event_mask =
        KeyPressMask | KeyReleaseMask | FocusChangeMask | StructureNotifyMask | ButtonPressMask;
    m.window = XCreateWindow(m.display, RootWindow(m.display, screen), 0, 0,
                             static_cast<unsigned>(std::max(clientSize.Width, 1)),
                             static_cast<unsigned>(std::max(clientSize.Height, 1)), 0, m.depth,
                             InputOutput, m.visual, CWBackPixel | CWEventMask, &attrs);
    XStoreName(m.display, m.window, title.c_str());
    XClassHint classHint{};
    // XClassHint wants pointers to mutable characters, hence the local copies; they need to live
    // until XSetClassHint returns.
    std::string resName = title;
    std::string resClass = "Quillon";
    classHint.res_name = resName.data();
    classHint.res_class = resClass.data();
    XSetClassHint(m.display, m.window, &classHint);
    XWMHints hints{};
    hints.flags = InputHint | StateHint;
    hints.input = True;
    hints.initial_state = NormalState;
    XSetWMHints(m.display, m.window, &hints);
    m.wmProtocols = XInternAtom(m.display, "WM_PROTOCOLS", False);
    m.wmDeleteWindow = XInternAtom(m.display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(m.display, m.window, &m.wmDeleteWindow, 1);
    m.gc = XCreateGC(m.display, m.window, 0, nullptr);
    XGCValues gcv{};
    gcv.graphics_exposures = False;
    XChangeGC(m.display, m.gc, GCGraphicsExposures, &gcv);
    XFlush(m.display);
}

// Controls are detached first, so that none keeps a form that is going away; the connection is
// closed last, after everything that still sends requests. The controls themselves belong to the
// caller.
X11Form::~X11Form() {
    Impl& m = *impl_;
    for (const auto& entry : m.entries) {
        entry->control->EnabledChanged.Remove(entry->enabledToken);
        ControlDispatch::Detach(*entry->control);
    }
    if (!m.closed) m.DropWindows();
    for (const auto& entry : m.entries) m.FreeBuffers(*entry);
    m.entries.clear();
    // Frees the client side also when the server is gone.
    if (m.gc != nullptr) XFreeGC(m.display, m.gc);
    RemoveHandlers(m.display);
    XCloseDisplay(m.display);
}

void X11Form::Add(Control& control, Point location) {
    Impl& m = *impl_;
    // Adding a control twice changes nothing, not even its location.
    if (m.Find(control) != nullptr) return;
    auto entry = std::make_unique<Impl::Entry>();
    entry->control = &control;
    entry->location = location;
    // Stays valid after the move below, which hands over the pointer and not the entry itself.
    Impl::Entry& added = *entry;
    m.entries.push_back(std::move(entry));
    ControlDispatch::Attach(control, *this);
    added.enabledToken = control.EnabledChanged.Add(
        [&m](Control& sender, const EventArgs&) { m.EnabledChanged(sender); });
    // On a closed form the control is still listed and attached, but gets no window.
    if (m.Live()) m.CreateWindow(added);
    m.QueueExpose(added);
}

void X11Form::Remove(Control& control) {
    Impl& m = *impl_;
    if (m.Find(control) == nullptr) return;
    // The field is cleared before the control is told, so its handler already finds the form
    // without a focused control. The focus does not pass to another control here.
    if (m.active == &control) {
        m.active = nullptr;
        ControlDispatch::SetFocused(control, false);
    }
    ControlDispatch::Detach(control);
    ControlReleased(control);
}

Color X11Form::BackColor() const { return impl_->back; }

void X11Form::BackColor(Color value) {
    Impl& m = *impl_;
    m.back = value;
    if (!m.Live()) return;
    // Sets the colour for later clearing and does not change the pixels on the screen; the clear
    // after it does that.
    XSetWindowBackground(m.display, m.window, m.PixelOf(value));
    XClearWindow(m.display, m.window);
    // The edges of shaped controls blend into the form's colour.
    for (const auto& entry : m.entries) InvalidateRequested(*entry->control);
}

void X11Form::Show() {
    Impl& m = *impl_;
    if (!m.Live() || m.shown) return;
    m.shown = true;
    // The children are mapped before their parent, so they appear together with it instead of one
    // after another.
    XMapSubwindows(m.display, m.window);
    XMapWindow(m.display, m.window);
    XFlush(m.display);
    // Picks the first enabled control unless Focus was called earlier; it is told so when the
    // window gets the keyboard.
    if (m.active == nullptr) m.SetActive(m.NextControl(nullptr, true));
}

// Destroys the windows but keeps the connection and the list of controls for the destructor;
// calling it again does nothing.
void X11Form::Close() {
    Impl& m = *impl_;
    if (m.closed) return;
    m.hovered = nullptr;
    if (!m.lost) m.DropWindows();
    m.closed = true;
}

bool X11Form::IsClosed() const { return impl_->closed; }

// Handles what has arrived without waiting for more and returns the number of events, 0 on a
// closed form.
int X11Form::DispatchPending() {
    Impl& m = *impl_;
    if (m.closed) return 0;
    // A round trip: the server has carried out all earlier requests afterwards, so the Expose
    // events asked for by QueueExpose are in the queue. False keeps the queued events.
    XSync(m.display, False);
    m.ThrowIfLost();
    int handled = 0;
    // Closed is tested before each event, because a handler may close the form in the middle of
    // the queue.
    while (!m.closed && XPending(m.display) > 0) {
        XEvent event;
        XNextEvent(m.display, &event);
        m.Handle(event);
        ++handled;
        m.ThrowIfLost();
    }
    m.ThrowIfLost();
    if (!m.closed) XFlush(m.display);
    return handled;
}

// Blocks until the form is closed, or throws X11Error through ThrowIfLost when the connection
// fails.
void X11Form::Run() {
    Impl& m = *impl_;
    while (!m.closed) {
        while (!m.closed && XPending(m.display) > 0) {
            XEvent event;
            XNextEvent(m.display, &event);
            m.Handle(event);
            m.ThrowIfLost();
        }
        m.ThrowIfLost();
        if (m.closed) break;
        // Requests must have left Xlib's buffer before the thread sleeps in poll, since an Expose
        // comes back only after the server has seen the request for it.
        XFlush(m.display);
        m.ThrowIfLost();
        pollfd fd{ConnectionNumber(m.display), POLLIN, 0};
        // A signal that interrupts the wait starts it again; any other outcome goes back to the
        // outer loop, where XPending reads the connection.
        while (poll(&fd, 1, -1) < 0 && errno == EINTR) {
        }
    }
}

// Throws std::invalid_argument for a control that is not on the form; a disabled one is ignored
// and the focus stays where it is.
void X11Form::Focus(Control& control) {
    Impl& m = *impl_;
    m.Require(control);
    if (control.Enabled()) m.SetActive(&control);
}

// The chosen control, also while the form's window does not have the keyboard.
Control* X11Form::FocusedControl() const { return impl_->active; }

unsigned long X11Form::WindowId() const { return impl_->window; }

unsigned long X11Form::WindowOf(const Control& control) const {
    return impl_->Require(control).window;
}

int X11Form::PaintCount(const Control& control) const { return impl_->Require(control).paints; }

// Marks the frame stale and asks for an Expose; the painting happens when a dispatch handles that
// event. Before Show the mark alone remains.
void X11Form::InvalidateRequested(Control& control) {
    Impl& m = *impl_;
    Impl::Entry* entry = m.Find(control);
    if (entry == nullptr) return;
    entry->dirty = true;
    m.QueueExpose(*entry);
}

// Shapes the window from the region passed in rather than from control.Region(), then repaints,
// because the background depends on the new spans.
void X11Form::RegionChanging(Control& control, const Region& region) {
    Impl& m = *impl_;
    Impl::Entry* entry = m.Find(control);
    if (entry == nullptr) return;
    if (m.Live()) m.ApplyShape(*entry, &region);
    InvalidateRequested(control);
}

// Follows the control's size; the window keeps the location given to Add. The shape is set again
// after the resize because the spans are computed for one size.
void X11Form::BoundsChanged(Control& control) {
    Impl& m = *impl_;
    Impl::Entry* entry = m.Find(control);
    if (entry == nullptr) return;
    if (m.Live() && entry->window != kNoXid) {
        const Size size = control.Size();
        XResizeWindow(m.display, entry->window, static_cast<unsigned>(std::max(size.Width, 1)),
                      static_cast<unsigned>(std::max(size.Height, 1)));
        m.ApplyShape(*entry, control.Region());
    }
    InvalidateRequested(control);
}

// Drops everything the form holds about the control, and does nothing when it is not listed. Other
// code relies on this clearing hovered and active, as it compares them again after running
// handlers.
void X11Form::ControlReleased(Control& control) {
    Impl& m = *impl_;
    Impl::Entry* entry = m.Find(control);
    if (entry == nullptr) return;
    if (m.hovered == &control) m.hovered = nullptr;
    if (m.active == &control) m.active = nullptr;
    control.EnabledChanged.Remove(entry->enabledToken);
    m.ReleaseWindow(*entry);
    // Frees the entry, so the subscription and the window had to be released before this.
    std::erase_if(m.entries, [&control](const auto& e) { return e->control == &control; });
    // Sends the destroy request now, so that the window disappears without waiting for the next
    // dispatch.
    if (m.Live()) XFlush(m.display);
}

}  // namespace Quillon::Platform
