#include "hosts/win32/win32_adopted_window.h"

#include <cstdint>
#include <memory>

#include "core/form_driver.h"

namespace Quillon::Platform {
namespace {

// The driver of a form whose one control lives in a window of its own that
// another program made and destroys: nothing to make, show or close, no
// message loop of its own.
class AdoptedDriver final : public FormDriver {
  public:
    explicit AdoptedDriver(HWND hwnd) : hwnd_(hwnd) {}

    void AddWindow(FormSlot& slot) override {
        slot.window = reinterpret_cast<NativeHandle>(hwnd_);
        ApplyWindowRegion(hwnd_, slot.control->Region());
    }
    void RemoveWindow(FormSlot& slot) override { slot.window = 0; }
    // The control's size follows the window's (WM_SIZE); a change made on
    // the control goes to the window.
    void ResizeWindow(FormSlot& slot) override {
        RECT client{};
        GetClientRect(hwnd_, &client);
        const Size size = slot.control->Size();
        if (client.right == size.Width && client.bottom == size.Height) return;
        SetWindowPos(hwnd_, nullptr, 0, 0, size.Width, size.Height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    void ShapeWindow(FormSlot&, const Region* region, const RegionSpans*) override {
        ApplyWindowRegion(hwnd_, region);
    }
    bool SchedulePaint(FormSlot&) override {
        InvalidateRect(hwnd_, nullptr, FALSE);
        return true;
    }
    void EnableWindow(FormSlot& slot) override {
        ::EnableWindow(hwnd_, slot.control->Enabled() ? TRUE : FALSE);
    }
    bool KeyboardPerControl() const override { return true; }
    void TakeKeyboard(FormSlot&) override {
        if (GetFocus() != hwnd_) SetFocus(hwnd_);
    }
    void CapturePointer(FormSlot* slot) override {
        if (slot != nullptr) {
            SetCapture(hwnd_);
        } else if (GetCapture() == hwnd_) {
            ReleaseCapture();
        }
    }
    void Show() override {}
    void Close() override {}
    void BackColorChanged() override {}
    int DoEvents() override { return 0; }
    void Run() override {}
    NativeHandle Handle() const override { return 0; }
    void AccessibleChanged(FormSlot&, AccessibleEvents what) override {
        NotifyAccessibleChange(hwnd_, what);
    }

  private:
    HWND hwnd_;
};

}  // namespace

Win32AdoptedWindow::Win32AdoptedWindow(HWND hwnd, Control& control) : hwnd_(hwnd) {
    core_.SetDriver(std::make_unique<AdoptedDriver>(hwnd));
    RECT client{};
    GetClientRect(hwnd, &client);
    control.Size({client.right - client.left, client.bottom - client.top});
    control.Enabled(IsWindowEnabled(hwnd) != FALSE);
    link_.core = &core_;
    link_.control = &control;
    core_.Add(control, {0, 0});
    core_.Show();
}

Win32AdoptedWindow::~Win32AdoptedWindow() = default;

// As for a push button, the parent gives the colour behind the control
// (WM_CTLCOLORBTN), which shows where the anti-aliased edge covers a pixel
// in part: a dialog with a background of its own shows no ButtonFace fringe.
// A brush that is not one colour leaves the system's ButtonFace.
Color Win32AdoptedWindow::ParentBackground() const {
    const HWND parent = GetParent(hwnd_);
    Color back = Color::FromKnownColor(KnownColor::Control);
    if (parent == nullptr) return back;
    HDC dc = GetDC(hwnd_);
    const auto brush = reinterpret_cast<HBRUSH>(SendMessageW(
        parent, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd_)));
    ReleaseDC(hwnd_, dc);
    LOGBRUSH logical{};
    if (brush != nullptr && GetObjectW(brush, sizeof logical, &logical) == sizeof logical &&
        logical.lbStyle == BS_SOLID) {
        back = Color::FromArgb(0xFF000000u | (std::uint32_t{GetRValue(logical.lbColor)} << 16) |
                               (std::uint32_t{GetGValue(logical.lbColor)} << 8) |
                               GetBValue(logical.lbColor));
    }
    return back;
}

// The program's colour, when it set one and the scheme lets it, else the
// parent's.
void Win32AdoptedWindow::TakeParentBackground() {
    const Color back = Background();
    if (back.ToArgb() != core_.BackColor().ToArgb()) {
        // Before the paint begins: the repaint this asks for is part of it.
        core_.BackColor(back);
    }
}

void Win32AdoptedWindow::Background(std::optional<Color> colour) {
    ownBackground_ = colour;
    link_.control->Invalidate();
}

Color Win32AdoptedWindow::Background() const {
    return ownBackground_ && !schemeOnly_ ? *ownBackground_ : ParentBackground();
}

bool Win32AdoptedWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = 0;
    switch (message) {
        case WM_GETDLGCODE:
            // A push button's answer, so that the dialog manager moves its
            // default-button emphasis here while the button has the focus.
            result = ButtonDialogCode(lParam) |
                     ((GetWindowLongPtrW(hwnd_, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON
                          ? DLGC_DEFPUSHBUTTON
                          : DLGC_UNDEFPUSHBUTTON);
            return true;
        case BM_SETSTYLE: {
            // The dialog manager makes it the default button or takes that
            // back, as it does with push buttons.
            const LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_STYLE);
            SetWindowLongPtrW(hwnd_, GWL_STYLE,
                              (style & ~static_cast<LONG_PTR>(BS_TYPEMASK)) |
                                  static_cast<LONG_PTR>(wParam & BS_TYPEMASK));
            if (LOWORD(lParam) != FALSE) link_.control->Invalidate();
            return true;
        }
        case WM_PAINT:
        case WM_PRINTCLIENT:
            TakeParentBackground();
            return HandleControlMessage(link_, hwnd_, message, wParam, lParam, result);
        case WM_SIZE:
            // The region is rebuilt for the new size by the control.
            link_.control->Size({LOWORD(lParam), HIWORD(lParam)});
            return true;
        case WM_SYSCOLORCHANGE:
        case WM_THEMECHANGED:
            // The colours are read at every paint: a repaint shows the new ones.
            link_.control->Invalidate();
            return true;
        case WM_KILLFOCUS:
            focusLostToNone_ = wParam == 0;
            return HandleControlMessage(link_, hwnd_, message, wParam, lParam, result);
        case WM_SETFOCUS:
            focusLostToNone_ = false;
            return HandleControlMessage(link_, hwnd_, message, wParam, lParam, result);
        case WM_ENABLE:
            HandleControlMessage(link_, hwnd_, message, wParam, lParam, result);
            // Disabling the focused window leaves the keyboard with no
            // window; as on every form, the focus goes on to the next tab
            // stop of the parent.
            if (wParam == FALSE && focusLostToNone_ && GetFocus() == nullptr) {
                focusLostToNone_ = false;
                const HWND next = GetNextDlgTabItem(GetParent(hwnd_), hwnd_, FALSE);
                if (next != nullptr && next != hwnd_) SetFocus(next);
            }
            return true;
        case WM_NCDESTROY:
            // The window goes: nothing reaches it from the control any more,
            // nor the control from a client that holds its IAccessible.
            link_.accessible.Disconnect();
            core_.WindowsGone();
            return false;
        default:
            return HandleControlMessage(link_, hwnd_, message, wParam, lParam, result);
    }
}

}  // namespace Quillon::Platform
