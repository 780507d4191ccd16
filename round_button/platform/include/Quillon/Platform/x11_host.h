#pragma once

/// \file
/// The X11 host: a form of controls in a window of an X server (installed
/// where the X11 host is built).

#include <functional>
#include <stdexcept>
#include <string>

#include "Quillon/Platform/export.h"
#include "Quillon/Platform/form.h"
#include "Quillon/Platform/geometry.h"

namespace Quillon::Platform {

/// A failure of the X11 host: the display cannot be opened or lacks what the
/// host needs, or the connection to it was lost. The message names the display.
class QUILLON_PLATFORM_EXPORT X11Error : public std::runtime_error {
  public:
    /// An error whose message, returned by `what()`, is the argument.
    using std::runtime_error::runtime_error;
};

/// Where an X11 form lives.
struct X11FormOptions {
    /// The X display to connect to; empty: the DISPLAY environment variable.
    /// The forms of a process on one display share one connection, opened
    /// with the first and closed with the last.
    std::string Display;
    /// The X window, owned by another program, that the form is a child of;
    /// 0 makes the form a top-level window.
    unsigned long Parent = 0;
    /// Where the form lies in its parent (child forms only).
    Point Location{};
    /// Whether the form's window shows and takes the pointer only where its
    /// controls do, so that the parent shows and takes the pointer around
    /// them (child forms only); the form's colour then shows nowhere but on
    /// the controls' edges.
    bool ClipToControls = false;
    /// A connection of the program's own (an Xlib `Display*`) for the form to
    /// use instead, when not null; Display is then not read. The program
    /// keeps it open while the form lives, and its error handlers stay in
    /// force for it; it reads the connection's events itself and hands each
    /// to X11Form::OfferEvent, which keeps those of the forms' windows.
    void* HostDisplay = nullptr;
};

/// A form on an X server (Xlib with the SHAPE extension), on the connection
/// that the process's forms share for that display: a top-level window, or a child of a window
/// another program owns, whose background is the form's colour, and one child window per control at
/// its location on the form. The control's window region is the window's bounding and input shape.
///
/// Painting: the repaint requests made before a dispatch (DoEvents, or a
/// turn of Run) coalesce into one paint of the control at that dispatch; the
/// paint runs off-screen and its frame is then put into the window whole, as
/// it is when the server asks for the window's pixels (an Expose). Where the
/// server runs on this machine and offers the MIT-SHM extension, the frames
/// reach it through shared memory; otherwise, or when it refuses the
/// segment, in the requests. For trying the other ways on a given server,
/// the environment variable QUILLON_X11_NO_SHM=1 keeps the frames in the
/// requests, and QUILLON_X11_PAINT_ON_EXPOSE=1 repaints through an Expose
/// that the host asks the server for (the host's earlier way); both are read
/// when the form is made.
///
/// Input: pointer motion, crossings, presses and releases of the left,
/// middle and right buttons, and keys while the form's window has the
/// keyboard. A child form keeps only Enter and Space: every other key
/// (Tab, Shift+Tab, Escape, the rest) is sent on to the parent window, whose
/// program decides where the focus goes. A press on the form takes the keyboard for it; a top-level
/// form also takes it when it is mapped. Closing a top-level form through the window manager closes
/// it.
///
/// A program with an event loop of its own serves the form from there: it
/// waits for FileDescriptor() to become readable and calls DoEvents, which
/// returns with every request sent. The descriptor is readable while the
/// connection is and while something waits on this side: a repaint
/// requested between two dispatches, or events that Xlib read while it
/// wrote requests made outside a dispatch. DoEvents paints what was requested before the call
/// first and then takes the events with one round trip to the server, so
/// that those paints are on the screen when it returns. Run and DoEvents
/// throw X11Error when the connection to the server is lost; the form is
/// closed then.
class QUILLON_PLATFORM_EXPORT X11Form final : public Form {
  public:
    /// The largest side and coordinate of an X window (a signed 16-bit
    /// value); the smallest coordinate is -LargestExtent - 1.
    static constexpr int LargestExtent = 32767;

    /// Connects to the display of \p options and makes the form's window of
    /// \p clientSize with the title \p title, not yet shown. Throws X11Error
    /// when the display cannot be opened or lacks what the host needs, or the
    /// parent window does not exist, and std::invalid_argument for a size or
    /// location that no X window can have (sides 0 to LargestExtent);
    /// nothing is left open then.
    X11Form(Size clientSize, const std::string& title, const X11FormOptions& options = {});

    /// The descriptor to wait for (an epoll descriptor of the form's own, not
    /// the connection's): readable when DoEvents has something to handle.
    /// It is the form's; the program does not close it.
    int FileDescriptor() const;

    /// For a form on the program's own connection (X11FormOptions::HostDisplay):
    /// takes \p xevent (an Xlib `XEvent*` the program read) when it is for a
    /// window of a form on that connection, which then handles it at its
    /// next DoEvents (its descriptor becomes readable); false for any other
    /// event, which stays the program's.
    static bool OfferEvent(const void* xevent);

    /// Gives the form's window the keyboard focus, as a click on it does;
    /// for a child form, the program decides when (its own focus order).
    void TakeKeyboard();

    /// Moves the form's window to \p bounds (in its parent; a top-level
    /// form's window manager may place it elsewhere) and sizes it. Throws
    /// std::invalid_argument as the constructor does.
    void Bounds(Rectangle bounds);
    /// Calls \p handler with the new client size each time the form's window
    /// changes size, by Bounds or by anyone (a child form's parent program
    /// with XResizeWindow, a window manager), as a dispatch handles it.
    void OnResized(std::function<void(Size)> handler);
};

}  // namespace Quillon::Platform
