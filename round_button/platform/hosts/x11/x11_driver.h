#pragma once

// The X11 form driver: the form's window and one shaped child window per
// control (x11_driver.cpp), the dispatch with its paint pass and the
// requests sent (x11_dispatch.cpp), the translation of the server's events
// into calls of the form (x11_events.cpp), the pixels through x11_pixels.h.

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "Quillon/Platform/x11_host.h"
#include "core/form_core.h"
#include "core/form_driver.h"
#include "hosts/x11/x11_connection.h"
#include "hosts/x11/x11_pixels.h"
#include "hosts/x11/x11_readiness.h"
#include "hosts/x11/x11_xlib.h"

namespace Quillon::Platform {

class X11Driver final : public FormDriver, private X11EventSink {
  public:
    // Connects (or joins the display's connection) and makes the form's
    // window; throws X11Error.
    X11Driver(FormCore& core, Size clientSize, const std::string& title,
              const X11FormOptions& options);
    ~X11Driver() override;
    X11Driver(const X11Driver&) = delete;
    X11Driver& operator=(const X11Driver&) = delete;

    int FileDescriptor() const { return readiness_.Descriptor(); }
    // Gives the form's window the keyboard focus, as a click on it does.
    void GiveKeyboard();
    // Throws std::invalid_argument for bounds that no X window can have.
    static void CheckBounds(Rectangle bounds);
    // Moves and sizes the form's window; throws as CheckBounds.
    void MoveResize(Rectangle bounds);
    // Called with the window's new size when it changes (by anyone).
    void OnResized(std::function<void(Size)> handler) { resized_ = std::move(handler); }

    void AddWindow(FormSlot& slot) override;
    void RemoveWindow(FormSlot& slot) override;
    void ResizeWindow(FormSlot& slot) override;
    void ShapeWindow(FormSlot& slot, const Region* region, const RegionSpans* spans) override;
    bool SchedulePaint(FormSlot& slot) override;
    void EnableWindow(FormSlot&) override {}
    bool KeyboardPerControl() const override { return false; }
    void TakeKeyboard(FormSlot&) override {}
    void CapturePointer(FormSlot*) override {}
    void Show() override;
    void Close() override;
    void BackColorChanged() override;
    int DoEvents() override;
    void Run() override;
    NativeHandle Handle() const override { return window_; }

  private:
    bool Live() const { return !lost_ && window_ != kNoXid; }
    void ThrowIfLost();
    void ClipFormToControls();
    void DropWindows();

    // X11EventSink
    bool OwnsWindow(Window window) const override;
    void Queue(const XEvent& event) override;
    void Lost() override;

    // x11_dispatch.cpp
    // Sends the requests made so far; outside a dispatch, the form's
    // descriptor is readable afterwards while events wait on this side.
    void Send();
    // Writes the requests out without reading.
    void Push();
    // Sends them unless events are being handled (the dispatch sends them
    // when it ends).
    void FlushOutsideDispatch();
    // Handles the events that have come by now, then paints what they and
    // earlier requests asked for; returns how many events there were.
    int DispatchQueued();
    // Handles the form's events in the queue, after reading what has
    // arrived on the connection where read; returns how many.
    int HandleEvents(bool read);
    // Paints every control whose repaint was asked for and puts its frame
    // into its window.
    void PaintScheduled();
    void PutFrame(FormSlot& slot);

    // x11_events.cpp
    void Handle(XEvent& event);
    void HandlePointer(Window window, int x, int y);
    void HandleButton(const XButtonEvent& event, bool down);
    void HandleKey(XKeyEvent& event, bool down);
    void HandleFocus(const XFocusChangeEvent& event, bool in);
    void HandleExpose(const XExposeEvent& event);
    void Configured(const XConfigureEvent& event);
    void TakeKeyboardFor(Time time);
    // Sends the key event to the parent window, for a child form's keys
    // that its controls do not use.
    void PassOn(const XKeyEvent& event);
    bool FormPoint(Window window, int x, int y, Point& point) const;

    FormCore& core_;
    // Before the pixels, which go first.
    std::shared_ptr<X11Connection> connection_;
    Display* display_ = nullptr;
    std::string displayName_;
    std::unique_ptr<X11PixelTransfer> pixels_;
    // The form's events read from the shared connection, not yet handled.
    std::deque<XEvent> queue_;
    X11Readiness readiness_;
    Window window_ = kNoXid;
    bool topLevel_ = true;
    Window parent_ = kNoXid;
    Size size_{};
    std::function<void(Size)> resized_;
    // The form's window has the keyboard focus (keys may also come while it
    // has not: to the window under the pointer, when the focus is on one of
    // its ancestors).
    bool keyboard_ = false;
    bool clipToControls_ = false;
    Atom wmProtocols_ = kNoXid;
    Atom wmDeleteWindow_ = kNoXid;
    // Repaints through a cleared area and the Expose it brings, instead of
    // at the end of the dispatch (the earlier way, for comparison).
    bool paintOnExpose_ = false;
    // NextRequest when the requests were last written out.
    unsigned long sentUpTo_ = 0;
    int dispatching_ = 0;
    bool lost_ = false;
};

}  // namespace Quillon::Platform
