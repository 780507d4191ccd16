// The X11 form driver: the connection, the form's window and the controls'
// shaped child windows.
#include "hosts/x11/x11_driver.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace Quillon::Platform {
namespace {

// A control's side as a window's: X takes 1 to 32767 (a larger one would
// end the connection).
unsigned Extent(std::int32_t value) {
    // A side of 0 becomes 1, so an empty control still gets a window; ShapeWindow gives it an
    // empty shape, so that one pixel never shows.
    return static_cast<unsigned>(std::clamp(value, 1, X11Form::LargestExtent));
}

// The order of the rectangles is kept, because ShapeWindow declares them YXBanded to the server.
// XRectangle has 16-bit fields, so the values must fit those.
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

// Keys and focus are selected on the form's window alone: a key event over a control, which does
// not select it, propagates up to the form. Exposure is left out because the server fills the form
// with its background pixel itself.
constexpr long kFormEvents = KeyPressMask | KeyReleaseMask | FocusChangeMask | StructureNotifyMask |
                             ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                             EnterWindowMask | LeaveWindowMask;
// Controls select the pointer events themselves, so these arrive with the control's window and in
// its coordinates instead of passing up to the form.
constexpr long kControlEvents = ExposureMask | EnterWindowMask | LeaveWindowMask | ButtonPressMask |
                                ButtonReleaseMask | PointerMotionMask;

// Whether the environment variable is set to anything but "" or "0": the
// switches for trying the host's other ways on a given server.
bool Switched(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' && std::string_view(value) != "0";
}

}  // namespace

X11Driver::X11Driver(FormCore& core, Size clientSize, const std::string& title,
                     const X11FormOptions& options)
    : core_(core),
      topLevel_(options.Parent == 0),
      clipToControls_(options.Parent != 0 && options.ClipToControls),
      paintOnExpose_(Switched("QUILLON_X11_PAINT_ON_EXPOSE")) {
    // Checked before a connection is opened or borrowed, so bad bounds throw with nothing to undo.
    CheckBounds({options.Location.X, options.Location.Y, clientSize.Width, clientSize.Height});
    connection_ = options.HostDisplay != nullptr
                      ? X11Connection::Borrow(static_cast<Display*>(options.HostDisplay))
                      : X11Connection::Open(options.Display);
    display_ = connection_->Get();
    displayName_ = connection_->Name();
    // Attached before the first round trip, so that a connection failing during setup reaches
    // Lost. The connection keeps a plain pointer, so each way out of this object's life has to
    // detach it.
    connection_->Attach(*this);
    try {
        int shapeEvent = 0;
        int shapeError = 0;
        if (!XShapeQueryExtension(display_, &shapeEvent, &shapeError)) {
            throw X11Error("X display " + displayName_ + " has no SHAPE extension");
        }
        pixels_ = std::make_unique<X11PixelTransfer>(display_, !Switched("QUILLON_X11_NO_SHM"));
        // A borrowed connection's data is the program's to read.
        if (connection_->Owned()) readiness_.Watch(XConnectionNumber(display_));
        const Window root = DefaultRootWindow(display_);
        Window parent = root;
        if (!topLevel_) {
            // The parent must exist on this server; asking for its geometry
            // says so with one round trip.
            Window ignoredRoot = kNoXid;
            int x = 0;
            int y = 0;
            unsigned width = 0;
            unsigned height = 0;
            unsigned border = 0;
            unsigned depth = 0;
            if (XGetGeometry(display_, options.Parent, &ignoredRoot, &x, &y, &width, &height,
                             &border, &depth) == 0) {
                throw X11Error("X display " + displayName_ + " has no window " +
                               std::to_string(options.Parent));
            }
            parent = options.Parent;
            parent_ = options.Parent;
        }
        XSetWindowAttributes attrs{};
        attrs.background_pixel = pixels_->PixelOf(core_.BackColor());
        attrs.event_mask = kFormEvents;
        // A top-level form ignores options.Location and asks for (0, 0); only a child is placed by
        // it.
        const Point at = topLevel_ ? Point{} : options.Location;
        // Configured compares against this, so a first notice that repeats the requested size is
        // not reported as a resize.
        size_ = clientSize;
        window_ = XCreateWindow(display_, parent, at.X, at.Y, Extent(clientSize.Width),
                                Extent(clientSize.Height), 0, pixels_->Depth(), InputOutput,
                                pixels_->VisualInUse(), CWBackPixel | CWEventMask, &attrs);
        XStoreName(display_, window_, title.c_str());
        if (topLevel_) {
            XClassHint classHint{};
            // XClassHint takes pointers to writable characters, hence the local strings; they only
            // have to last until XSetClassHint returns.
            std::string resName = title;
            std::string resClass = "Quillon";
            classHint.res_name = resName.data();
            classHint.res_class = resClass.data();
            XSetClassHint(display_, window_, &classHint);
            XWMHints hints{};
            hints.flags = InputHint | StateHint;
            hints.input = True;
            hints.initial_state = NormalState;
            XSetWMHints(display_, window_, &hints);
            wmProtocols_ = XInternAtom(display_, "WM_PROTOCOLS", False);
            wmDeleteWindow_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
            // With this protocol the window manager sends a message when the user closes the
            // window. Without it, it would usually end the client's connection, which other forms
            // may share.
            XSetWMProtocols(display_, window_, &wmDeleteWindow_, 1);
        }
        // With no control windows yet, a clipped form gets an empty shape here: it shows nothing
        // and takes no pointer input until a control is added.
        ClipFormToControls();
        Send();
    } catch (...) {
        // A constructor that throws gets no destructor call, so its steps are undone here. The
        // tests matter: without SHAPE, for example, neither the window nor pixels_ exists yet.
        if (window_ != kNoXid) XDestroyWindow(display_, window_);
        if (pixels_) pixels_->Free();
        connection_->Detach(*this);
        throw;
    }
}

// The protocol carries coordinates as signed 16-bit numbers, so -32768 passes and -32769 throws. A
// width of 0 passes and is made 1 by Extent; 32768 throws rather than being clamped.
void X11Driver::CheckBounds(Rectangle bounds) {
    const auto coordinate = [](int v) {
        return v >= -X11Form::LargestExtent - 1 && v <= X11Form::LargestExtent;
    };
    // A side of 0 is made 1 (an empty form).
    const auto side = [](int v) { return v >= 0 && v <= X11Form::LargestExtent; };
    if (!side(bounds.Width) || !side(bounds.Height) || !coordinate(bounds.X) ||
        !coordinate(bounds.Y)) {
        throw std::invalid_argument(
            "an X window cannot be " + std::to_string(bounds.Width) + " x " +
            std::to_string(bounds.Height) + " at (" + std::to_string(bounds.X) + ", " +
            std::to_string(bounds.Y) + "): its sides run from 0 to " +
            std::to_string(X11Form::LargestExtent) + ", its coordinates from " +
            std::to_string(-X11Form::LargestExtent - 1) + " to " +
            std::to_string(X11Form::LargestExtent));
    }
}

// Bad bounds throw even when the form is no longer live. size_ is left alone: it changes in
// Configured, once the server reports the size actually given.
void X11Driver::MoveResize(Rectangle bounds) {
    CheckBounds(bounds);
    if (!Live()) return;
    XMoveResizeWindow(display_, window_, bounds.X, bounds.Y, Extent(bounds.Width),
                      Extent(bounds.Height));
    FlushOutsideDispatch();
}

// A plain move also sends this event; with the size unchanged it ends here. size_ is stored before
// the callback, so a nested call compares against the new size.
void X11Driver::Configured(const XConfigureEvent& event) {
    if (event.window != window_) return;
    const Size size{event.width, event.height};
    if (size.Width == size_.Width && size.Height == size_.Height) return;
    size_ = size;
    if (resized_) resized_(size);
}

// Detaching comes last because DropWindows still routes events through the connection's list of
// sinks. After Close the windows are already forgotten, so DropWindows then only makes its round
// trip and routes.
X11Driver::~X11Driver() {
    if (!lost_) DropWindows();
    // Frees the client side also when the server is gone.
    pixels_->Free();
    connection_->Detach(*this);
}

// Slots without a window hold 0, as window_ does once closed, so an event for window 0 must be
// turned away first.
bool X11Driver::OwnsWindow(Window window) const {
    return window != kNoXid && (window == window_ || core_.SlotOfWindow(window) != nullptr);
}

// Only stores the event; HandleEvents takes it out later, so this form's handlers do not run in
// the middle of another form's dispatch.
void X11Driver::Queue(const XEvent& event) {
    queue_.push_back(event);
    // Read while serving another form: the program's loop comes to this one.
    if (dispatching_ == 0) readiness_.Signal();
}

// Xlib calls this from inside one of its own functions, where an exception must not pass through C
// code. The flag is turned into an X11Error by ThrowIfLost.
void X11Driver::Lost() { lost_ = true; }

// Forgets the window ids without sending a request, as the server's side is gone, and tells the
// core before throwing. The flag stays set, so later calls throw again.
void X11Driver::ThrowIfLost() {
    if (!lost_) return;
    window_ = kNoXid;
    for (const auto& slot : core_.Slots()) slot->window = 0;
    core_.WindowsGone();
    throw X11Error("lost the connection to X display " + displayName_);
}

// The union of the controls' shapes, each at its place, as the form's
// bounding and input shape.
void X11Driver::ClipFormToControls() {
    if (!clipToControls_ || !Live()) return;
    for (int kind : {ShapeBounding, ShapeInput}) {
        // Starts again from an empty shape, so the area of a control that was removed, moved or
        // reshaped does not linger in the union.
        XShapeCombineRectangles(display_, window_, kind, 0, 0, nullptr, 0, ShapeSet, YXBanded);
        for (const auto& slot : core_.Slots()) {
            if (slot->window == 0) continue;
            XShapeCombineShape(display_, window_, kind, slot->location.X, slot->location.Y,
                               slot->window, kind, ShapeUnion);
        }
    }
}

// lost_ is tested again before each request, since any of them may be the one that finds the
// connection broken.
void X11Driver::DropWindows() {
    for (const auto& slot : core_.Slots()) {
        if (slot->window != 0 && !lost_) XDestroyWindow(display_, slot->window);
        slot->window = 0;
    }
    if (window_ != kNoXid && !lost_) XDestroyWindow(display_, window_);
    window_ = kNoXid;
    // The windows are gone on the server when this returns; what the round
    // trip read for the other forms goes to them.
    if (!lost_) XSync(display_, False);
    connection_->Route(false);
}

// The window is shaped before it is mapped, so it never appears as a full rectangle. On a form not
// yet shown it stays unmapped until Show.
void X11Driver::AddWindow(FormSlot& slot) {
    if (!Live()) return;
    const Size size = slot.control->Size();
    XSetWindowAttributes attrs{};
    // No background: the server leaves exposed pixels alone until the frame
    // is put in, so nothing flashes.
    attrs.background_pixmap = kNoXid;
    attrs.event_mask = kControlEvents;
    slot.window =
        XCreateWindow(display_, window_, slot.location.X, slot.location.Y, Extent(size.Width),
                      Extent(size.Height), 0, pixels_->Depth(), InputOutput, pixels_->VisualInUse(),
                      CWBackPixmap | CWEventMask, &attrs);
    ShapeWindow(slot, slot.control->Region(), slot.spans ? &*slot.spans : nullptr);
    if (core_.IsShown()) XMapWindow(display_, slot.window);
    FlushOutsideDispatch();
}

void X11Driver::RemoveWindow(FormSlot& slot) {
    if (slot.window != 0 && Live()) XDestroyWindow(display_, slot.window);
    // Cleared before the clipping, which skips slots without a window; otherwise it would ask for
    // the shape of a destroyed one.
    slot.window = 0;
    ClipFormToControls();
    FlushOutsideDispatch();
}

// Changes the size only: a shape set earlier stays as it was until ShapeWindow is called.
void X11Driver::ResizeWindow(FormSlot& slot) {
    if (slot.window == 0 || !Live()) return;
    const Size size = slot.control->Size();
    XResizeWindow(display_, slot.window, Extent(size.Width), Extent(size.Height));
    FlushOutsideDispatch();
}

// The window region as the window's bounding and input shape; an empty
// control gets an empty shape.
void X11Driver::ShapeWindow(FormSlot& slot, const Region* region, const RegionSpans* spans) {
    if (slot.window == 0 || !Live()) return;
    const Size size = slot.control->Size();
    // No region on a control with an area means the whole rectangle: a mask of None removes any
    // earlier shape. A 0 x 0 control takes the other branch with no rectangles, which hides its 1
    // x 1 window.
    if (region == nullptr && size.Width > 0 && size.Height > 0) {
        XShapeCombineMask(display_, slot.window, ShapeBounding, 0, 0, kNoXid, ShapeSet);
        XShapeCombineMask(display_, slot.window, ShapeInput, 0, 0, kNoXid, ShapeSet);
    } else {
        std::vector<XRectangle> rects;
        if (spans != nullptr && size.Width > 0 && size.Height > 0)
            rects = ToXRectangles(spans->Pixels);
        for (int kind : {ShapeBounding, ShapeInput}) {
            XShapeCombineRectangles(display_, slot.window, kind, 0, 0, rects.data(),
                                    static_cast<int>(rects.size()), ShapeSet, YXBanded);
        }
    }
    ClipFormToControls();
    FlushOutsideDispatch();
}

void X11Driver::Show() {
    if (!Live()) return;
    // The controls are mapped first, so they become visible together with the form rather than
    // after it.
    XMapSubwindows(display_, window_);
    XMapWindow(display_, window_);
    FlushOutsideDispatch();
}

void X11Driver::Close() {
    if (!lost_) DropWindows();
    window_ = kNoXid;
}

void X11Driver::BackColorChanged() {
    if (!Live()) return;
    XSetWindowBackground(display_, window_, pixels_->PixelOf(core_.BackColor()));
    // Setting the background does not repaint what is on the screen; clearing fills the form with
    // the new colour.
    XClearWindow(display_, window_);
    FlushOutsideDispatch();
}

}  // namespace Quillon::Platform
