// The X11 form driver's event translation: the server's events become calls
// of the form, in the form's coordinates.
#include <optional>

#include "hosts/x11/x11_driver.h"
#include "hosts/x11/x11_keys.h"

namespace Quillon::Platform {
namespace {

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

}  // namespace

// Events of the form's window are in its coordinates, those of a control's
// window (also while it holds the pointer after a press) in the control's.
bool X11Driver::FormPoint(Window window, int x, int y, Point& point) const {
    if (window == window_) {
        point = {x, y};
        return true;
    }
    const FormSlot* slot = core_.SlotOfWindow(window);
    if (slot == nullptr) return false;
    point = {slot->location.X + x, slot->location.Y + y};
    return true;
}

void X11Driver::TakeKeyboardFor(Time time) {
    if (Live()) XSetInputFocus(display_, window_, RevertToParent, time);
}

void X11Driver::GiveKeyboard() {
    TakeKeyboardFor(CurrentTime);
    FlushOutsideDispatch();
}

void X11Driver::PassOn(const XKeyEvent& event) {
    if (!Live() || parent_ == kNoXid) return;
    XEvent sent{};
    sent.xkey = event;
    sent.xkey.window = parent_;
    sent.xkey.subwindow = window_;
    // Where the key went, in the parent's coordinates as the pointer is.
    Window child = kNoXid;
    XTranslateCoordinates(display_, window_, parent_, event.x, event.y, &sent.xkey.x, &sent.xkey.y,
                          &child);
    XSendEvent(display_, parent_, False, event.type == KeyPress ? KeyPressMask : KeyReleaseMask,
               &sent);
}

void X11Driver::Handle(XEvent& event) {
    switch (event.type) {
        case Expose:
            HandleExpose(event.xexpose);
            break;
        case MotionNotify:
            HandlePointer(event.xmotion.window, event.xmotion.x, event.xmotion.y);
            break;
        case EnterNotify:
            HandlePointer(event.xcrossing.window, event.xcrossing.x, event.xcrossing.y);
            break;
        case LeaveNotify:
            // Leaving a control's window for the form or another control
            // shows as motion on the window it went to; leaving the form's
            // window for anything but one of its own is leaving the form.
            if (event.xcrossing.window == window_ && event.xcrossing.detail != NotifyInferior) {
                core_.PointerLeft();
            }
            break;
        case ButtonPress:
        case ButtonRelease:
            HandleButton(event.xbutton, event.type == ButtonPress);
            break;
        case KeyPress:
        case KeyRelease:
            HandleKey(event.xkey, event.type == KeyPress);
            break;
        case FocusIn:
        case FocusOut:
            HandleFocus(event.xfocus, event.type == FocusIn);
            break;
        case MapNotify:
            if (topLevel_ && event.xmap.window == window_) TakeKeyboardFor(CurrentTime);
            break;
        case ClientMessage:
            if (event.xclient.window == window_ && event.xclient.message_type == wmProtocols_ &&
                static_cast<Atom>(event.xclient.data.l[0]) == wmDeleteWindow_) {
                core_.Close();
            }
            break;
        case ConfigureNotify:
            Configured(event.xconfigure);
            break;
        case DestroyNotify:
            if (event.xdestroywindow.window == window_) {
                // The server freed the controls' windows with it.
                window_ = kNoXid;
                for (const auto& slot : core_.Slots()) slot->window = 0;
                core_.WindowsGone();
            }
            break;
        default:
            break;
    }
}

void X11Driver::HandleExpose(const XExposeEvent& event) {
    if (event.count != 0) return;
    if (FormSlot* slot = core_.SlotOfWindow(event.window); slot != nullptr) PutFrame(*slot);
}

void X11Driver::HandlePointer(Window window, int x, int y) {
    Point point;
    if (FormPoint(window, x, y, point)) core_.PointerMoved(point);
}

void X11Driver::HandleButton(const XButtonEvent& event, bool down) {
    Point point;
    if (!FormPoint(event.window, event.x, event.y, point)) return;
    // A press anywhere on the form takes the keyboard for it.
    if (down) TakeKeyboardFor(event.time);
    const std::optional<MouseButtons> button = ButtonOf(event.button);
    if (!button) return;
    if (down) {
        core_.PointerPressed(point, *button);
    } else {
        core_.PointerReleased(point, *button);
    }
}

void X11Driver::HandleKey(XKeyEvent& event, bool down) {
    const Keys code = KeyCodeOfKeysym(XLookupKeysym(&event, 0));
    if (code == Keys::None) return;
    if (!down) connection_->Route(true);
    if (!down && !queue_.empty()) {
        // Without detectable auto-repeat a held key comes as a release and a
        // press at the same time; the release is not passed on.
        const XEvent& next = queue_.front();
        if (next.type == KeyPress && next.xkey.keycode == event.keycode &&
            next.xkey.time == event.time) {
            return;
        }
    }
    const Keys keyData = KeyDataOf(code, event.state, down);
    // A child form with the focus keeps Enter and Space, which its buttons
    // use, and hands every other key, and every key that comes without the
    // focus, to the program's window: the program moves the focus
    // on Tab and Shift+Tab and handles Escape and the rest. A release still
    // ends the held key's look.
    if (!topLevel_ && (!keyboard_ || (code != Keys::Enter && code != Keys::Space))) {
        PassOn(event);
        if (!down) core_.KeyUp(keyData);
        return;
    }
    if (down) {
        core_.KeyDown(keyData);
    } else {
        core_.KeyUp(keyData);
    }
}

void X11Driver::HandleFocus(const XFocusChangeEvent& event, bool in) {
    if (event.window != window_ || event.detail == NotifyInferior) return;
    if (event.mode == NotifyGrab || event.mode == NotifyUngrab) return;
    // The focus on an ancestor while the pointer is in the window is not
    // the window's focus.
    if (event.detail == NotifyPointer || event.detail == NotifyPointerRoot ||
        event.detail == NotifyDetailNone) {
        return;
    }
    keyboard_ = in;
    if (in) {
        core_.KeyboardEntered(nullptr);
    } else {
        core_.KeyboardLeft();
    }
}

}  // namespace Quillon::Platform
