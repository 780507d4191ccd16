// The Win32 form driver: the form's window, the controls' child windows and
// the message loop.
#include "hosts/win32/win32_driver.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "win32/utf16_win32.h"

namespace Quillon::Platform {
namespace {

// Puts a form and its controls into real windows and feeds their messages back to the form's core.
// The two window procedures find their target through a pointer in the window's extra bytes, and
// what the target leaves unhandled goes to DefWindowProcW. An exception from a handler is kept in
// pending_ and thrown again by the message loop, outside the system's frames. When a control
// leaves or the driver goes, the pointer is cleared before the window is destroyed, so that the
// last messages find no target.
constexpr wchar_t kFormClass[] = L"QuillonForm";
constexpr wchar_t kControlClass[] = L"QuillonControl";

LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Both classes keep a pointer in their window's extra bytes: the form's
// driver, the control's link. The control class has no CS_DBLCLKS, so that
// every press arrives as a press, and no CS_PARENTDC, with which painting
// would ignore the window region.
void RegisterClasses() {
    static const bool registered = [] {
        const HINSTANCE instance = ModuleInstance();
        WNDCLASSEXW form{};
        form.cbSize = sizeof(form);
        form.lpfnWndProc = FormProc;
        form.hInstance = instance;
        form.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        form.cbWndExtra = sizeof(LONG_PTR);
        form.lpszClassName = kFormClass;
        if (RegisterClassExW(&form) == 0) {
            throw std::runtime_error("RegisterClassExW(form) failed with error " +
                                     std::to_string(GetLastError()));
        }
        // The copy takes over the instance, the cursor and the extra bytes, so index 0 holds a
        // pointer in both classes.
        WNDCLASSEXW control = form;
        control.lpfnWndProc = ControlProc;
        control.lpszClassName = kControlClass;
        if (RegisterClassExW(&control) == 0) {
            throw std::runtime_error("RegisterClassExW(control) failed with error " +
                                     std::to_string(GetLastError()));
        }
        return true;
    }();
    static_cast<void>(registered);
}

HWND WindowOf(const FormSlot& slot) { return reinterpret_cast<HWND>(slot.window); }

// Null until WM_NCCREATE has stored the pointer, and again once the destructor or WM_NCDESTROY has
// cleared it.
Win32Driver* DriverOf(HWND hwnd) {
    return reinterpret_cast<Win32Driver*>(GetWindowLongPtrW(hwnd, 0));
}

// The driver's address comes with WM_NCCREATE, from the last argument of CreateWindowExW; messages
// before that get the default handling. A C++ exception must not unwind through the system's code
// that called this procedure, so it is caught here and kept.
LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    Win32Driver* driver = DriverOf(hwnd);
    if (driver == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
    LRESULT result = 0;
    try {
        if (driver->OnFormMessage(hwnd, message, wParam, lParam, result)) return result;
    } catch (...) {
        driver->Keep(std::current_exception());
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The link is stored only after CreateWindowExW has returned, so the messages of a control's
// creation get the default handling, as do those that follow Unlink.
LRESULT CALLBACK ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* link = reinterpret_cast<Win32ControlLink*>(GetWindowLongPtrW(hwnd, 0));
    if (link == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
    // The link may go while the message is handled (the control leaves the
    // form); the driver stays.
    auto& driver = static_cast<Win32Driver&>(link->core->Driver());
    LRESULT result = 0;
    try {
        if (HandleControlMessage(*link, hwnd, message, wParam, lParam, result)) return result;
    } catch (...) {
        driver.Keep(std::current_exception());
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

Win32Driver::Win32Driver(FormCore& core, Size clientSize, const std::string& title) : core_(core) {
    // Converted first: a bad title throws before a class or a window exists.
    const std::wstring text = Utf8ToUtf16(title);
    RegisterClasses();
    RECT frame{0, 0, clientSize.Width, clientSize.Height};
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    // Grows the client rectangle to the outer one around it. Left and top turn negative, so the
    // size is taken from differences: a frame of {-8, -31, 208, 88} around a 200 by 80 client
    // gives 216 by 119.
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    // Messages arrive while this call runs, when window_ is still null; OnFormMessage therefore
    // works with the handle it is passed.
    window_ = CreateWindowExW(0, kFormClass, text.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                              frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                              ModuleInstance(), this);
    if (window_ == nullptr) {
        throw std::runtime_error("CreateWindowExW(form) failed with error " +
                                 std::to_string(GetLastError()));
    }
}

// With the form's pointer and the links cleared first, DestroyWindow reaches neither the core nor
// a control, not even with the loss of the focus. After WM_DESTROY window_ is null and nothing is
// left to do.
Win32Driver::~Win32Driver() {
    if (window_ != nullptr) {
        SetWindowLongPtrW(window_, 0, 0);
        for (const auto& slot : core_.Slots()) Unlink(WindowOf(*slot));
        DestroyWindow(window_);
    }
}

// The first error wins; later ones are dropped until the loop has thrown it.
void Win32Driver::Keep(std::exception_ptr error) {
    if (!pending_) pending_ = std::move(error);
}

void Win32Driver::RethrowPending() {
    // Emptied before the throw, so that the next turn of the loop does not throw the same error
    // again.
    if (pending_) std::rethrow_exception(std::exchange(pending_, nullptr));
}

void Win32Driver::Unlink(HWND child) {
    if (child == nullptr) return;
    const auto* link = reinterpret_cast<Win32ControlLink*>(GetWindowLongPtrW(child, 0));
    // The window forgets the link before the link is freed; the other order would leave it a
    // dangling pointer for a moment.
    SetWindowLongPtrW(child, 0, 0);
    std::erase_if(links_, [link](const auto& l) { return l.get() == link; });
}

void Win32Driver::AddWindow(FormSlot& slot) {
    if (window_ == nullptr) return;
    const Control& control = *slot.control;
    const Size size = control.Size();
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP;
    if (!control.Enabled()) style |= WS_DISABLED;
    HWND hwnd =
        CreateWindowExW(0, kControlClass, L"", style, slot.location.X, slot.location.Y, size.Width,
                        size.Height, window_, nullptr, ModuleInstance(), nullptr);
    if (hwnd == nullptr) {
        throw std::runtime_error("CreateWindowExW(control) failed with error " +
                                 std::to_string(GetLastError()));
    }
    auto link = std::make_unique<Win32ControlLink>();
    link->core = &core_;
    link->control = slot.control;
    SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(link.get()));
    links_.push_back(std::move(link));
    // Must be set before ShapeWindow, which finds the window through the slot.
    slot.window = reinterpret_cast<NativeHandle>(hwnd);
    try {
        if (const Region* region = control.Region(); region != nullptr) {
            ShapeWindow(slot, region, nullptr);
        }
    } catch (...) {
        // A control whose region cannot be applied is left without window and link, as before the
        // call.
        RemoveWindow(slot);
        throw;
    }
}

// The slot is emptied first and the link cut next, so the messages DestroyWindow sends find
// neither.
void Win32Driver::RemoveWindow(FormSlot& slot) {
    const HWND hwnd = WindowOf(slot);
    slot.window = 0;
    if (hwnd == nullptr) return;
    Unlink(hwnd);
    DestroyWindow(hwnd);
}

void Win32Driver::ResizeWindow(FormSlot& slot) {
    if (const HWND hwnd = WindowOf(slot); hwnd != nullptr) {
        const Size size = slot.control->Size();
        SetWindowPos(hwnd, nullptr, 0, 0, size.Width, size.Height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void Win32Driver::ShapeWindow(FormSlot& slot, const Region* region, const RegionSpans*) {
    if (const HWND hwnd = WindowOf(slot); hwnd != nullptr) ApplyWindowRegion(hwnd, region);
}

bool Win32Driver::SchedulePaint(FormSlot& slot) {
    // A null window would stand for every window of the screen.
    const HWND hwnd = WindowOf(slot);
    if (hwnd == nullptr) return false;
    // Only marks the window as dirty. Requests add up until one WM_PAINT serves them together, and
    // FALSE asks for no erasing before it.
    InvalidateRect(hwnd, nullptr, FALSE);
    return true;
}

void Win32Driver::EnableWindow(FormSlot& slot) {
    if (const HWND hwnd = WindowOf(slot); hwnd != nullptr) {
        ::EnableWindow(hwnd, slot.control->Enabled() ? TRUE : FALSE);
    }
}

void Win32Driver::AccessibleChanged(FormSlot& slot, AccessibleEvents what) {
    if (const HWND hwnd = WindowOf(slot); hwnd != nullptr) NotifyAccessibleChange(hwnd, what);
}

void Win32Driver::TakeKeyboard(FormSlot& slot) {
    if (const HWND hwnd = WindowOf(slot); hwnd != nullptr && GetFocus() != hwnd) SetFocus(hwnd);
}

// A slot takes the pointer, null gives it back. The capture belongs to the whole thread, so it is
// released only when a control of this form holds it; that of another window stays.
void Win32Driver::CapturePointer(FormSlot* slot) {
    if (slot != nullptr) {
        if (const HWND hwnd = WindowOf(*slot); hwnd != nullptr) SetCapture(hwnd);
        return;
    }
    const HWND holder = GetCapture();
    if (holder != nullptr &&
        core_.SlotOfWindow(reinterpret_cast<NativeHandle>(holder)) != nullptr) {
        ReleaseCapture();
    }
}

void Win32Driver::Show() {
    if (window_ == nullptr) return;
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
}

void Win32Driver::Close() {
    // DestroyWindow sends WM_DESTROY before it returns, and that message clears window_ and tells
    // the core. A WM_CLOSE left to DefWindowProcW takes the same way.
    if (window_ != nullptr) DestroyWindow(window_);
}

void Win32Driver::BackColorChanged() {
    if (window_ != nullptr) InvalidateRect(window_, nullptr, TRUE);
}

// True means handled, with the answer in result; false leaves the message to DefWindowProcW.
// Pointer and keyboard messages are tried first.
bool Win32Driver::OnFormMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                LRESULT& result) {
    result = 0;
    if (HandlePointerMessage(core_, {0, 0}, hwnd, tracking_, message, lParam) ||
        HandleKeyboardMessage(core_, nullptr, message, wParam)) {
        return true;
    }
    switch (message) {
        case WM_ERASEBKGND: {
            RECT client{};
            GetClientRect(hwnd, &client);
            const std::uint32_t argb = core_.BackColor().ToArgb();
            HBRUSH brush =
                CreateSolidBrush(RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF));
            FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
            DeleteObject(brush);
            result = 1;
            return true;
        }
        case WM_SYSCOLORCHANGE:
        case WM_THEMECHANGED:
            // Colours are read at every paint: a repaint shows the new scheme.
            InvalidateRect(hwnd, nullptr, TRUE);
            // WS_CLIPCHILDREN keeps the form's own repaint off the controls, so they are asked
            // separately.
            core_.RepaintAll();
            return true;
        case WM_DESTROY:
            // The controls' windows go with the form's; the controls stay on
            // the form without them.
            for (const auto& slot : core_.Slots()) {
                // WM_DESTROY reaches the form before its child windows are destroyed, so these
                // handles are still valid here.
                Unlink(WindowOf(*slot));
                slot->window = 0;
            }
            window_ = nullptr;
            core_.WindowsGone();
            return true;
        case WM_NCDESTROY:
            // The last message a window gets. The default handling still has to follow it, hence
            // false.
            SetWindowLongPtrW(hwnd, 0, 0);
            return false;
        default:
            return false;
    }
}

// Handles what is queued for the thread, not just for this form, and returns how many messages
// that was. A kept error stops the loop; one kept before the call is thrown without a queued
// message being taken.
int Win32Driver::DoEvents() {
    int handled = 0;
    MSG message;
    while (!pending_ && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Left for the loop that asked for it.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
        ++handled;
    }
    RethrowPending();
    return handled;
}

void Win32Driver::Run() {
    MSG message;
    // WM_DESTROY posts no quit message: a closed form is noticed here, and other loops of the
    // thread run on.
    while (!core_.IsClosed()) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            // A quit request ends the loop and is left for the one around it.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        // GetMessageW has three outcomes despite its BOOL: -1 is a failure and would pass for a
        // message in a plain truth test.
        if (got < 0) throw std::runtime_error("GetMessageW failed");
        TranslateMessage(&message);
        DispatchMessageW(&message);
        RethrowPending();
    }
}

}  // namespace Quillon::Platform
