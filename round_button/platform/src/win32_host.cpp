// The Win32 host: a form window and one child window per control.
#include "Quillon/Platform/win32_host.h"

#include <windowsx.h>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Quillon/Platform/events.h"
#include "gdiplus_api.h"
#include "gdiplus_graphics.h"
#include "gdiplus_window_region.h"

namespace Quillon::Platform {
namespace {

constexpr wchar_t kFormClass[] = L"QuillonForm";
constexpr wchar_t kControlClass[] = L"QuillonButton";

// Declared ahead because Classes needs both addresses, while the bodies need Impl, which is
// defined further down.
LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The control class is the system BUTTON class with our window procedure in
// front of it and room for a pointer to the control's entry after the bytes
// that BUTTON keeps. Two of BUTTON's class styles go: CS_PARENTDC, with which
// painting would ignore the window region, and CS_DBLCLKS, so that every press
// arrives as a press.
struct ControlClass {
    // Gets the messages that ControlProc does not handle itself.
    WNDPROC baseProc = nullptr;
    // Equals BUTTON's own cbWndExtra: if BUTTON keeps n bytes, the entry pointer starts at byte n.
    int entryOffset = 0;
};

HINSTANCE ModuleInstance() {
    HMODULE module = nullptr;
    // Looks the module up by the address of this very function, so code linked into a DLL gets the
    // DLL's handle and not that of the executable. The reference count stays as it is, so nobody
    // has to free the handle.
    GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(&ModuleInstance), &module);
    return module;
}

const ControlClass& Classes() {
    // The initialiser of a local static runs once, at the first call, so the two classes are
    // registered a single time for all forms.
    static const ControlClass classes = [] {
        const HINSTANCE instance = ModuleInstance();
        WNDCLASSEXW form{};
        form.cbSize = sizeof(form);
        form.lpfnWndProc = FormProc;
        form.hInstance = instance;
        form.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        // The system's button face, taken at every erase.
        form.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        // Room for one pointer at offset 0, the form's Impl, which FormOf reads back.
        form.cbWndExtra = sizeof(LONG_PTR);
        form.lpszClassName = kFormClass;
        if (RegisterClassExW(&form) == 0) throw std::runtime_error("RegisterClassExW(form) failed");

        WNDCLASSEXW button{};
        button.cbSize = sizeof(button);
        if (!GetClassInfoExW(nullptr, L"BUTTON", &button)) {
            throw std::runtime_error("GetClassInfoExW(BUTTON) failed");
        }
        ControlClass made;
        made.baseProc = button.lpfnWndProc;
        // Must be read before cbWndExtra grows below, or the offset would point past the room that
        // is added.
        made.entryOffset = button.cbWndExtra;
        button.cbSize = sizeof(button);
        button.style &= ~static_cast<UINT>(CS_PARENTDC | CS_DBLCLKS);
        button.lpfnWndProc = ControlProc;
        button.hInstance = instance;
        button.cbWndExtra += sizeof(LONG_PTR);
        button.lpszClassName = kControlClass;
        if (RegisterClassExW(&button) == 0) {
            throw std::runtime_error("RegisterClassExW(control) failed");
        }
        return made;
    }();
    return classes;
}

// Converts UTF-8 in two calls: the first has no buffer and only counts the wide characters, the
// second fills the string. The byte count is passed explicitly, so no terminating zero is counted.
// Empty text returns early because the API treats a length of 0 as an error.
std::wstring Widen(const std::string& text) {
    if (text.empty()) return {};
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(std::max(length, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        length);
    return wide;
}

// The key with the modifiers held at the time of the message.
Keys KeyData(WPARAM virtualKey) {
    Keys keys = static_cast<Keys>(static_cast<std::int32_t>(virtualKey & 0xFFFF));
    // GetKeyState reports a held key in its top bit, which makes the SHORT negative.
    if (GetKeyState(VK_SHIFT) < 0) keys = keys | Keys::Shift;
    if (GetKeyState(VK_CONTROL) < 0) keys = keys | Keys::Control;
    if (GetKeyState(VK_MENU) < 0) keys = keys | Keys::Alt;
    return keys;
}

// On a button-up message wParam lists the buttons still held. If left goes up while middle stays
// down, the masked value is MK_MBUTTON and mouseUp keeps the capture; it lets go when the masked
// value is 0.
constexpr WPARAM kAnyButton = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON;

}  // namespace

// State behind the form. The form's window stores a raw pointer to this object and each control's
// window one to its entry, so neither may move while those windows exist.
struct Win32Form::Impl {
    struct Entry {
        Impl* form = nullptr;
        Control* control = nullptr;
        // Null once the form's window is destroyed, while the control is still attached. Code that
        // hands it to the system has to check for that.
        HWND hwnd = nullptr;
        bool tracking = false;  // a leave notification is asked for
        // Identifies the EnabledChanged subscription made in Add, so that Release can take it
        // back.
        int enabledToken = 0;
    };

    Win32Form* owner = nullptr;
    HWND window = nullptr;  // the form's
    // True while Run is looping. WM_DESTROY posts a quit message only then, so closing a form
    // outside Run does not leave one behind.
    bool running = false;
    // Entries are held by pointer so that they keep their address when the vector grows; the
    // windows point at them.
    std::vector<std::unique_ptr<Entry>> entries;
    // The control window that had the focus last. FormProc gives it the focus back when the form's
    // own window receives it.
    HWND lastFocused = nullptr;
    // The first exception thrown by a handler, held until Run or DoEvents can throw it to its
    // caller.
    std::exception_ptr pending;

    // Compares addresses, one entry after another, and gives null for a control that is not on
    // this form.
    Entry* Find(const Control& control) const {
        for (const auto& entry : entries) {
            if (entry->control == &control) return entry.get();
        }
        return nullptr;
    }

    // Keeps an exception of a handler for the message loop.
    void Keep(std::exception_ptr error) {
        // The first error wins: later ones are dropped until it has been rethrown.
        if (!pending) pending = std::move(error);
    }
    void RethrowPending() {
        // The slot is emptied before the throw, so the same error is not thrown again by the next
        // DoEvents.
        if (pending) std::rethrow_exception(std::exchange(pending, nullptr));
    }

    void ApplyRegion(Entry& entry, const Region& region) {
        // Without a window there is nothing to clip, which is the case after the form was closed.
        if (entry.hwnd == nullptr) return;
        HRGN area = MakeWindowRegion(region);
        // From here the system owns the region, unless it refuses it.
        if (SetWindowRgn(entry.hwnd, area, TRUE) == 0) {
            DeleteObject(area);
            throw std::runtime_error("SetWindowRgn failed");
        }
    }

    // Forgets the entry's window: no message reaches the control after this.
    void Release(Entry& entry) {
        // Reads the control, so the control must still be alive when Release is called.
        entry.control->EnabledChanged.Remove(entry.enabledToken);
        if (lastFocused == entry.hwnd) lastFocused = nullptr;
        if (const HWND child = entry.hwnd; child != nullptr) {
            // Cleared before DestroyWindow, which sends further messages while it runs.
            // ControlProc then finds no entry and passes them to BUTTON.
            SetWindowLongPtrW(child, Classes().entryOffset, 0);
            DestroyWindow(child);
        }
        // Frees the entry. The reference a caller passed in is dead from here on.
        std::erase_if(entries, [&entry](const auto& e) { return e.get() == &entry; });
    }

    LRESULT OnControlMessage(Entry& entry, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void PaintControl(Entry& entry);
};

namespace {

using Entry = Win32Form::Impl::Entry;

// Null until Add has stored the pointer, and again after Release or the form's WM_DESTROY has
// cleared it.
Entry* EntryOf(HWND hwnd) {
    return reinterpret_cast<Entry*>(GetWindowLongPtrW(hwnd, Classes().entryOffset));
}

// The macros extend the sign of each half of lParam: a low word of 0xFFFB gives -5, where LOWORD
// would give 65531. This matters for a captured pointer outside the window.
MouseEventArgs MouseArgs(MouseButtons button, LPARAM lParam) {
    // Client coordinates, negative left of or above the window.
    return MouseEventArgs(button, 1, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
}

LRESULT CALLBACK ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Entry* entry = EntryOf(hwnd);
    // Covers the messages sent during CreateWindowExW, before Add can store the entry, and those
    // sent while the window is being destroyed.
    if (entry == nullptr) return CallWindowProcW(Classes().baseProc, hwnd, message, wParam, lParam);
    return entry->form->OnControlMessage(*entry, hwnd, message, wParam, lParam);
}

// Releases the paint's GDI objects and ends the paint on every path.
struct PaintScope {
    HWND hwnd;
    // Must stay declared before dc. Members are initialised in order, and BeginPaint fills this
    // structure while dc is initialised; the other way round, the braces would wipe the result.
    PAINTSTRUCT ps{};
    HDC dc;
    HDC memory = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    Gdiplus::GpGraphics* graphics = nullptr;

    explicit PaintScope(HWND window) : hwnd(window), dc(BeginPaint(window, &ps)) {}
    ~PaintScope() {
        // The order matters: the graphics object draws on the memory DC, so it goes first. Then
        // the old bitmap is selected back, since a bitmap cannot be deleted while it is selected
        // into a DC.
        if (graphics != nullptr) Gdip::Api::GdipDeleteGraphics(graphics);
        if (previous != nullptr) SelectObject(memory, previous);
        if (bitmap != nullptr) DeleteObject(bitmap);
        if (memory != nullptr) DeleteDC(memory);
        EndPaint(hwnd, &ps);
    }
    // A copy would end the paint and free the handles a second time.
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
};

}  // namespace

void Win32Form::Impl::PaintControl(Entry& entry) {
    // Made before the size check: BeginPaint validates the update region, so an empty window, or a
    // paint that throws, does not get the same WM_PAINT over and over.
    PaintScope scope(entry.hwnd);
    Control& control = *entry.control;
    RECT client{};
    GetClientRect(entry.hwnd, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (scope.dc == nullptr || width <= 0 || height <= 0) return;

    // The pass draws into a bitmap of the client area, which then goes to the
    // screen in one copy, clipped by the window region.
    scope.memory = CreateCompatibleDC(scope.dc);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    scope.bitmap = CreateDIBSection(scope.dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // Both handles are already stored in scope, so whichever one was made is freed when this
    // throws.
    if (scope.memory == nullptr || scope.bitmap == nullptr) {
        throw std::runtime_error("cannot make the paint buffer");
    }
    scope.previous = SelectObject(scope.memory, scope.bitmap);
    Gdip::EnsureStarted();
    Gdip::Check(Gdip::Api::GdipCreateFromHDC(scope.memory, &scope.graphics), "GdipCreateFromHDC");
    // The OR sets full alpha whatever the colour holds: 0x00102030 clears to 0xFF102030. An opaque
    // control gets no fill.
    if (!control.GetStyle(ControlStyles::Opaque)) {
        Gdip::Check(Gdip::Api::GdipGraphicsClear(scope.graphics,
                                                 control.BackColor().ToArgb() | 0xFF000000u),
                    "GdipGraphicsClear");
    }
    GdiplusGraphics graphics(scope.graphics);
    // The update rectangle is given by its edges and passed on as position and size: left 10 and
    // right 30 become x 10 and width 20.
    const RECT& dirty = scope.ps.rcPaint;
    ControlDispatch::Paint(
        control, PaintEventArgs(graphics, {dirty.left, dirty.top, dirty.right - dirty.left,
                                           dirty.bottom - dirty.top}));
    // GDI+ may still hold drawing back. The flush waits for it, so that BitBlt, which is plain
    // GDI, copies a finished bitmap.
    Gdip::Api::GdipFlush(scope.graphics, Gdiplus::FlushIntentionSync);
    BitBlt(scope.dc, 0, 0, width, height, scope.memory, 0, 0, SRCCOPY);
}

LRESULT Win32Form::Impl::OnControlMessage(Entry& entry, HWND hwnd, UINT message, WPARAM wParam,
                                          LPARAM lParam) {
    Control& control = *entry.control;
    // SetFocus sends WM_SETFOCUS before it returns, so the control already counts as focused when
    // its press handler runs.
    const auto mouseDown = [&](MouseButtons button) {
        // A press focuses the button and keeps the pointer until release.
        if (GetFocus() != hwnd) SetFocus(hwnd);
        SetCapture(hwnd);
        ControlDispatch::MouseDown(control, MouseArgs(button, lParam));
    };
    const auto mouseUp = [&](MouseButtons button) {
        // The notification may release the control: nothing of the entry is
        // used after it.
        if ((wParam & kAnyButton) == 0 && GetCapture() == hwnd) ReleaseCapture();
        ControlDispatch::MouseUp(control, MouseArgs(button, lParam));
    };
    // An exception must not unwind through the system's frames between the message loop and this
    // procedure. Everything the handlers throw is therefore caught here and kept for the loop.
    try {
        switch (message) {
            case WM_PAINT:
                PaintControl(entry);
                return 0;
            case WM_ERASEBKGND:
                return 1;  // the paint fills the background itself
            case WM_MOUSEMOVE:
                // Windows has no enter message, so the first move after a leave stands for it. A
                // tracking request is used up by one WM_MOUSELEAVE, which is why the flag is
                // cleared there and the next move asks again.
                if (!entry.tracking) {
                    TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, hwnd, 0};
                    entry.tracking = TrackMouseEvent(&track) != FALSE;
                    ControlDispatch::MouseEnter(control);
                }
                return 0;
            case WM_MOUSELEAVE:
                // Written before the notification, as the handler may release the control and with
                // it the entry.
                entry.tracking = false;
                ControlDispatch::MouseLeave(control);
                return 0;
            // Button and key messages end here with 0. BUTTON's own press and click handling does
            // not see them, and clicks are left to the control.
            case WM_LBUTTONDOWN:
                mouseDown(MouseButtons::Left);
                return 0;
            case WM_RBUTTONDOWN:
                mouseDown(MouseButtons::Right);
                return 0;
            case WM_MBUTTONDOWN:
                mouseDown(MouseButtons::Middle);
                return 0;
            case WM_LBUTTONUP:
                mouseUp(MouseButtons::Left);
                return 0;
            case WM_RBUTTONUP:
                mouseUp(MouseButtons::Right);
                return 0;
            case WM_MBUTTONUP:
                mouseUp(MouseButtons::Middle);
                return 0;
            case WM_KEYDOWN:
                ControlDispatch::KeyDown(control, KeyData(wParam));
                return 0;
            case WM_KEYUP:
                ControlDispatch::KeyUp(control, KeyData(wParam));
                return 0;
            case WM_SETFOCUS:
                // Not cleared on WM_KILLFOCUS: the form needs it to return the focus after another
                // window had it.
                lastFocused = hwnd;
                ControlDispatch::SetFocused(control, true);
                return 0;
            case WM_KILLFOCUS:
                ControlDispatch::SetFocused(control, false);
                return 0;
            case WM_ENABLE:
                // Setting this can raise EnabledChanged, whose subscriber calls EnableWindow
                // again. The window then already has that state, so no further WM_ENABLE is sent
                // and the exchange ends.
                control.Enabled(wParam != FALSE);
                return 0;
            default:
                break;
        }
    } catch (...) {
        Keep(std::current_exception());
        return 0;
    }
    // Reached only through the default case. Handled messages return inside the try, so the entry
    // is not touched once a handler may have released it.
    return CallWindowProcW(Classes().baseProc, hwnd, message, wParam, lParam);
}

namespace {

Win32Form::Impl* FormOf(HWND hwnd) {
    return reinterpret_cast<Win32Form::Impl*>(GetWindowLongPtrW(hwnd, 0));
}

LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The constructor passes its Impl as the creation parameter, and this is the first chance to
    // store it. WM_GETMINMAXINFO can arrive even earlier, finds null and gets the default
    // handling.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    Win32Form::Impl* form = FormOf(hwnd);
    if (form == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
        case WM_SYSCOLORCHANGE:
            // Colours are read at every paint: a repaint shows the new scheme.
            InvalidateRect(hwnd, nullptr, TRUE);
            // The system tells top-level windows only, so the form passes the change on. No erase
            // is asked for, because controls fill their own background.
            for (const auto& entry : form->entries) InvalidateRect(entry->hwnd, nullptr, FALSE);
            return 0;
        case WM_SETFOCUS:
            // Activating the form gives the focus to its own window; this moves it on to the
            // control that had it. The handle is checked because that window may be gone by now.
            if (form->lastFocused != nullptr && IsWindow(form->lastFocused)) {
                SetFocus(form->lastFocused);
            }
            return 0;
        case WM_DRAWITEM:
            return TRUE;  // the controls paint themselves
        case WM_DESTROY:
            // The children go with the form: their controls stay attached
            // but reach no window any more.
            for (const auto& entry : form->entries) {
                // The parent gets WM_DESTROY before its children are destroyed, so clearing the
                // pointers now keeps the children's own closing messages away from the controls.
                SetWindowLongPtrW(entry->hwnd, Classes().entryOffset, 0);
                entry->hwnd = nullptr;
            }
            form->lastFocused = nullptr;
            if (form->running) PostQuitMessage(0);
            return 0;
        case WM_NCDESTROY:
            // The last message a window gets. Nulling the handle ends the loop in Run, makes Add
            // refuse new controls and keeps the destructor from destroying the window again.
            form->window = nullptr;
            SetWindowLongPtrW(hwnd, 0, 0);
            break;
        default:
            break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

Win32Form::Win32Form(const std::string& title, Size clientSize) : impl_(std::make_unique<Impl>()) {
    impl_->owner = this;
    // Registers the classes before a window is created by class name.
    Classes();
    RECT frame{0, 0, clientSize.Width, clientSize.Height};
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    // CreateWindowExW wants the outer size, so the client rectangle is grown by the frame and
    // caption. Left and top turn negative, hence the subtractions below.
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    impl_->window =
        CreateWindowExW(0, kFormClass, Widen(title).c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                        frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                        ModuleInstance(), impl_.get());
    if (impl_->window == nullptr) {
        throw std::runtime_error("CreateWindowExW(form) failed with error " +
                                 std::to_string(GetLastError()));
    }
}

Win32Form::~Win32Form() {
    while (!impl_->entries.empty()) {
        Impl::Entry& entry = *impl_->entries.back();
        // Detached first: the control is reached through the entry, which Release frees. Release
        // also shortens the list, and that ends the loop.
        ControlDispatch::Detach(*entry.control);
        impl_->Release(entry);
    }
    // Null if the window was closed earlier. FormProc still runs during this call and uses Impl,
    // which lives until this body has finished.
    if (impl_->window != nullptr) DestroyWindow(impl_->window);
}

void Win32Form::Add(Control& control, Point location) {
    // Adding a control twice changes nothing; it keeps its first location.
    if (impl_->Find(control) != nullptr) return;
    if (impl_->window == nullptr) throw std::logic_error("the form's window is destroyed");
    const Size size = control.Size();
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | BS_OWNERDRAW;
    // The subscription below reports later changes only, so a control that is already disabled
    // needs a disabled window from the start.
    if (!control.Enabled()) style |= WS_DISABLED;
    HWND hwnd = CreateWindowExW(0, kControlClass, L"", style, location.X, location.Y, size.Width,
                                size.Height, impl_->window, nullptr, ModuleInstance(), nullptr);
    if (hwnd == nullptr) {
        throw std::runtime_error("CreateWindowExW(control) failed with error " +
                                 std::to_string(GetLastError()));
    }
    auto entry = std::make_unique<Impl::Entry>();
    entry->form = impl_.get();
    entry->control = &control;
    entry->hwnd = hwnd;
    Impl::Entry& added = *entry;
    impl_->entries.push_back(std::move(entry));
    // From here on messages reach the control; those sent during creation went to BUTTON.
    SetWindowLongPtrW(hwnd, Classes().entryOffset, reinterpret_cast<LONG_PTR>(&added));
    // A change of Enabled made on the control itself reaches its window.
    // The window by handle, not the entry: a subscriber raised before this one
    // may release the control. A destroyed window ignores the call.
    added.enabledToken = control.EnabledChanged.Add([hwnd](Control& sender, const EventArgs&) {
        EnableWindow(hwnd, sender.Enabled() ? TRUE : FALSE);
    });
    // Once attached, the control reports region changes through RegionChanging. A region set
    // before that has reached no host, so it is applied by hand below.
    ControlDispatch::Attach(control, *this);
    if (const Region* region = control.Region(); region != nullptr) {
        impl_->ApplyRegion(added, *region);
    }
}

void Win32Form::Remove(Control& control) {
    Impl::Entry* entry = impl_->Find(control);
    // Removing a control that is not here does nothing, whereas Focus and Enable throw.
    if (entry == nullptr) return;
    ControlDispatch::Detach(control);
    impl_->Release(*entry);
}

void Win32Form::Show() {
    if (impl_->window == nullptr) return;
    ShowWindow(impl_->window, SW_SHOW);
    UpdateWindow(impl_->window);
}

void Win32Form::Focus(Control& control) {
    Impl::Entry* entry = impl_->Find(control);
    if (entry == nullptr) throw std::invalid_argument("control is not on this form");
    // The control's own focus state is not set here: it follows from the WM_SETFOCUS this call
    // sends. On a closed form nothing happens.
    if (entry->hwnd != nullptr) SetFocus(entry->hwnd);
}

void Win32Form::Enable(Control& control, bool enabled) {
    Impl::Entry* entry = impl_->Find(control);
    if (entry == nullptr) throw std::invalid_argument("control is not on this form");
    if (entry->hwnd != nullptr) {
        // The window changes first, and WM_ENABLE, sent before this returns, carries the state to
        // the control. With no window there is no message, so the other branch sets the control
        // directly.
        EnableWindow(entry->hwnd, enabled ? TRUE : FALSE);
    } else {
        control.Enabled(enabled);
    }
}

void* Win32Form::Handle() const { return impl_->window; }

void* Win32Form::HandleOf(const Control& control) const {
    const Impl::Entry* entry = impl_->Find(control);
    // Null both for a control that is not on the form and for one whose window is gone.
    return entry != nullptr ? entry->hwnd : nullptr;
}

void Win32Form::Run() {
    Show();
    impl_->running = true;
    MSG message;
    // Ends when the form's window is gone, when WM_QUIT makes GetMessageW return 0, or when it
    // fails with -1.
    while (impl_->window != nullptr && GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
        if (impl_->pending) {
            // Reset here because the rethrow skips the line after the loop.
            impl_->running = false;
            impl_->RethrowPending();
        }
    }
    impl_->running = false;
}

void Win32Form::DoEvents() {
    MSG message;
    // Takes what is queued, for all windows of this thread, and returns without waiting for more.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Left for the loop that asked for it.
            PostQuitMessage(static_cast<int>(message.wParam));
            // Has to leave the loop: the next peek would fetch the quit message just posted,
            // without end.
            break;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // Thrown only after the queue is empty, so a failing handler does not keep the remaining
    // messages from being dispatched.
    impl_->RethrowPending();
}

void Win32Form::InvalidateRequested(Control& control) {
    // A null window would stand for every window of the screen.
    if (Impl::Entry* entry = impl_->Find(control); entry != nullptr && entry->hwnd != nullptr) {
        // Only marks the area. Requests add up in the update region, so several before a paint
        // lead to one WM_PAINT.
        InvalidateRect(entry->hwnd, nullptr, FALSE);
    }
}

void Win32Form::RegionChanging(Control& control, const Region& region) {
    if (Impl::Entry* entry = impl_->Find(control); entry != nullptr) {
        impl_->ApplyRegion(*entry, region);
    }
}

void Win32Form::BoundsChanged(Control& control) {
    if (Impl::Entry* entry = impl_->Find(control); entry != nullptr && entry->hwnd != nullptr) {
        const Size size = control.Size();
        // SWP_NOMOVE makes the two zeros count for nothing: the window stays where Add put it.
        SetWindowPos(entry->hwnd, nullptr, 0, 0, size.Width, size.Height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void Win32Form::ControlReleased(Control& control) {
    // No Detach here, since the release comes from the control itself. It must come while the
    // control is still whole, because Release uses its EnabledChanged.
    if (Impl::Entry* entry = impl_->Find(control); entry != nullptr) impl_->Release(*entry);
}

}  // namespace Quillon::Platform
