#include "hosts/win32/win32_control_window.h"

#include <windowsx.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "gdiplus/gdiplus_api.h"
#include "gdiplus/gdiplus_window_region.h"

namespace Quillon::Platform {
namespace {

// Ends the paint on every path.
class PaintScope {
  public:
    explicit PaintScope(HWND hwnd) : hwnd_(hwnd), dc_(BeginPaint(hwnd, &ps_)) {}
    ~PaintScope() { EndPaint(hwnd_, &ps_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    HDC Dc() const { return dc_; }

  private:
    HWND hwnd_;
    // Has to stay declared before the device context: members are initialised in this order, and
    // BeginPaint fills this structure while the context is being initialised. The other way round,
    // the braces would wipe what EndPaint needs.
    PAINTSTRUCT ps_{};
    HDC dc_;
};

// Puts the frame (a GDI+ 32-bit ARGB bitmap) into dc at its origin, in one
// copy; the window region clips it.
void PresentFrame(HDC dc, RasterSurface& frame) {
    auto* bitmap = static_cast<Gdiplus::GpBitmap*>(frame.NativeSurface());
    const int width = frame.Width();
    const int height = frame.Height();
    const Gdiplus::GpRect all(0, 0, width, height);
    Gdiplus::BitmapData data{};
    Gdip::Check(Gdip::Api::GdipBitmapLockBits(bitmap, &all, Gdiplus::ImageLockModeRead,
                                              PixelFormat32bppARGB, &data),
                "GdipBitmapLockBits");
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const auto* rows = static_cast<const unsigned char*>(data.Scan0);
    std::vector<unsigned char> packed;
    // A 32-bit DIB has rows of exactly width * 4 bytes, 200 for a width of 50, while a locked
    // bitmap may have a wider or a negative stride. Such rows are copied one by one into a tight
    // buffer; the signed offset lets a negative stride step backwards from the first row.
    if (data.Stride != width * 4) {
        packed.resize(static_cast<std::size_t>(width) * 4 * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y) {
            std::memcpy(packed.data() + static_cast<std::size_t>(y) * width * 4,
                        rows + static_cast<std::ptrdiff_t>(y) * data.Stride,
                        static_cast<std::size_t>(width) * 4);
        }
        rows = packed.data();
    }
    SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                      static_cast<UINT>(height), rows, &info, DIB_RGB_COLORS);
    // Comes after the copy to the window, because the rows may still point straight into the
    // locked bits.
    Gdip::Api::GdipBitmapUnlockBits(bitmap, &data);
}

// Meant only for the six button messages, since anything that is neither left nor right counts as
// the middle button.
MouseButtons ButtonOfMessage(UINT message) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
            return MouseButtons::Left;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
            return MouseButtons::Right;
        default:
            return MouseButtons::Middle;
    }
}

// Whether the pointer is over a window of the form now: leaving one of them
// for another is no leaving of the form.
bool PointerOverForm(const FormCore& core) {
    POINT at{};
    if (!GetCursorPos(&at)) return false;
    const HWND under = WindowFromPoint(at);
    if (under == nullptr) return false;
    const auto handle = reinterpret_cast<NativeHandle>(under);
    // A form without a window of its own reports the handle 0, which must not count as a match;
    // then only the windows of its controls decide.
    return (core.Handle() != 0 && handle == core.Handle()) || core.SlotOfWindow(handle) != nullptr;
}

}  // namespace

HINSTANCE ModuleInstance() {
    HMODULE module = nullptr;
    // Looks the module up by an address inside it, which gives the DLL when this code is built
    // into one, where a lookup without a name would give the program. The reference count is left
    // alone, so the handle must not be freed.
    GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(&ModuleInstance), &module);
    return module;
}

void ApplyWindowRegion(HWND hwnd, const Region* region) {
    if (region == nullptr) {
        SetWindowRgn(hwnd, nullptr, TRUE);
        return;
    }
    HRGN area = MakeWindowRegion(*region);
    // From here the system owns the region, unless it refuses it.
    if (SetWindowRgn(hwnd, area, TRUE) == 0) {
        DeleteObject(area);
        throw std::runtime_error("SetWindowRgn failed");
    }
}

// The key code keeps the low 16 bits and the modifiers are added as flags, so S with Control held
// gives the code of S combined with Keys::Control. GetKeyState is negative while a key is down,
// and it reflects the message being handled rather than the keyboard at this instant.
Keys KeyDataOf(WPARAM virtualKey) {
    Keys keys = static_cast<Keys>(static_cast<std::int32_t>(virtualKey & 0xFFFF));
    if (GetKeyState(VK_SHIFT) < 0) keys = keys | Keys::Shift;
    if (GetKeyState(VK_CONTROL) < 0) keys = keys | Keys::Control;
    if (GetKeyState(VK_MENU) < 0) keys = keys | Keys::Alt;
    return keys;
}

LRESULT ButtonDialogCode(LPARAM message) {
    LRESULT code = DLGC_BUTTON;
    // The parameter is null when the dialog asks in general and not about one message; the plain
    // button code is then the answer.
    if (const auto* msg = reinterpret_cast<const MSG*>(message); msg != nullptr) {
        const bool key =
            msg->message == WM_KEYDOWN || msg->message == WM_KEYUP || msg->message == WM_CHAR;
        // This also holds for WM_CHAR, whose parameter is a character: carriage return is 13 and
        // space is 32, the same values as the two key codes. Tab matches neither, so it stays with
        // the dialog.
        const bool activating = msg->wParam == VK_RETURN || msg->wParam == VK_SPACE;
        // The control takes these itself, as its key notifications, rather
        // than the dialog turning Enter into a click of its default button.
        if (key && activating) code |= DLGC_WANTMESSAGE;
    }
    return code;
}

bool HandlePointerMessage(FormCore& core, Point offset, HWND hwnd, bool& tracking, UINT message,
                          LPARAM lParam) {
    // Client coordinates, negative left of or above the window while it
    // holds the pointer.
    const Point point{offset.X + GET_X_LPARAM(lParam), offset.Y + GET_Y_LPARAM(lParam)};
    switch (message) {
        case WM_MOUSEMOVE:
            // A leave request serves once, so the flag is cleared on WM_MOUSELEAVE and the next
            // move asks again. When the request fails the flag stays false, and the following move
            // retries.
            if (!tracking) {
                TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, hwnd, 0};
                tracking = TrackMouseEvent(&track) != FALSE;
            }
            core.PointerMoved(point);
            return true;
        case WM_MOUSELEAVE:
            tracking = false;
            if (!PointerOverForm(core)) core.PointerLeft();
            return true;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            core.PointerPressed(point, ButtonOfMessage(message));
            return true;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            // The form lets the pointer go when the last button comes up.
            core.PointerReleased(point, ButtonOfMessage(message));
            return true;
        default:
            return false;
    }
}

bool HandleKeyboardMessage(FormCore& core, Control* owner, UINT message, WPARAM wParam) {
    switch (message) {
        case WM_KEYDOWN:
            core.KeyDown(KeyDataOf(wParam));
            return true;
        case WM_KEYUP:
            core.KeyUp(KeyDataOf(wParam));
            return true;
        case WM_SETFOCUS:
            core.KeyboardEntered(owner);
            return true;
        case WM_KILLFOCUS:
            core.KeyboardLeft();
            return true;
        default:
            return false;
    }
}

bool HandleControlMessage(Win32ControlLink& link, HWND hwnd, UINT message, WPARAM wParam,
                          LPARAM lParam, LRESULT& result) {
    FormCore& core = *link.core;
    FormSlot* slot = core.SlotOf(*link.control);
    if (slot == nullptr) return false;
    result = 0;
    if (HandlePointerMessage(core, slot->location, hwnd, link.tracking, message, lParam) ||
        HandleKeyboardMessage(core, link.control, message, wParam)) {
        return true;
    }
    switch (message) {
        case WM_PAINT: {
            const PaintScope paint(hwnd);
            // Every paint message is a painting pass, with the system colours
            // of the moment: InvalidateRect, RedrawWindow and the repaint a
            // change of the scheme asks for all come here, also where the
            // control never hears of the change (a dialog does not pass
            // WM_SYSCOLORCHANGE on).
            slot->dirty = true;
            // The frame is null when the control left the form while it painted.
            if (RasterSurface* frame = core.Render(*slot);
                frame != nullptr && paint.Dc() != nullptr) {
                PresentFrame(paint.Dc(), *frame);
            }
            return true;
        }
        case WM_PRINTCLIENT: {
            // Into the caller's DC (PrintWindow, AnimateWindow, a composited
            // parent), with a painting pass of its own; the window region
            // does not clip there.
            slot->dirty = true;
            const auto dc = reinterpret_cast<HDC>(wParam);
            if (RasterSurface* frame = core.Render(*slot); frame != nullptr && dc != nullptr) {
                PresentFrame(dc, *frame);
            }
            return true;
        }
        case WM_ERASEBKGND:
            result = 1;  // the paint fills the background itself
            return true;
        case WM_ENABLE:
            link.control->Enabled(wParam != FALSE);
            return true;
        case WM_GETDLGCODE:
            result = ButtonDialogCode(lParam);
            return true;
        case WM_GETOBJECT:
            return link.accessible.Answer(hwnd, *link.control, wParam, lParam, result);
        case BM_CLICK:
            link.control->DoDefaultAction();
            return true;
        default:
            return false;
    }
}

}  // namespace Quillon::Platform
