// The window class "OrbKey": a round button in a window that any Win32
// program makes with CreateWindowExW, registered when the DLL is loaded.
#include "OrbKey/window_class_c.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "background_message.h"
#include "c_status.h"
#include "hosted_key.h"
#include "hosts/win32/win32_accessible.h"
#include "hosts/win32/win32_adopted_window.h"
#include "pass_look.h"
#include "win32/utf16_win32.h"

namespace Quillon {
namespace {

constexpr unsigned kStandardDpi = 96;

// A window of the class: the button, and the form part that runs it in the
// window. A message may destroy the window while another one of it is being
// handled (a parent that closes on BN_CLICKED): the object goes once the
// outermost message is done.
struct ButtonWindow {
    explicit ButtonWindow(HWND handle) : hwnd(handle) {}

    HWND hwnd;
    HostedKey key;
    std::unique_ptr<Platform::Win32AdoptedWindow> window;  // from WM_CREATE on
    int depth = 0;
    bool destroyed = false;
    // The window's keyboard cues are hidden (a dialog used with the mouse
    // only): as a push button's focus rectangle, the focus ring then does
    // not show.
    bool focusCueHidden = false;
    // The window's DPI, which the icon's strokes follow.
    unsigned dpi = kStandardDpi;
};

// The window's text, as a push button's, is its name for assistive
// technology, without its mnemonic ("&Save" is "Save"); empty leaves the name
// of the icon.
std::string WindowText(HWND hwnd) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return Platform::Utf16ToUtf8(Platform::WithoutMnemonic(text));
}

// Tells the parent, as a push button does.
void NotifyClick(HWND hwnd) {
    SendMessageW(GetParent(hwnd), WM_COMMAND,
                 MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(hwnd)), BN_CLICKED),
                 reinterpret_cast<LPARAM>(hwnd));
}

// The DPI of the window's monitor as the window sees it: GetDpiForWindow
// where the system has it (Windows 10 on), else the DPI of the screen.
unsigned WindowDpi(HWND hwnd) {
    using DpiForWindow = UINT(WINAPI*)(HWND);
    static const auto forWindow = reinterpret_cast<DpiForWindow>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (forWindow != nullptr) {
        if (const UINT dpi = forWindow(hwnd); dpi != 0) return dpi;
    }
    HDC dc = GetDC(hwnd);
    const int dpi = dc != nullptr ? GetDeviceCaps(dc, LOGPIXELSX) : 0;
    if (dc != nullptr) ReleaseDC(hwnd, dc);
    return dpi > 0 ? static_cast<unsigned>(dpi) : kStandardDpi;
}

// Whether the user's colour scheme is a high-contrast one, read at every
// paint as the scheme may change at any time.
bool HighContrastOn() {
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof contrast;
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) != FALSE &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

bool HasRoundStyle(HWND hwnd) {
    return (GetWindowLongPtrW(hwnd, GWL_STYLE) & ORBKEY_STYLE_ROUND) != 0;
}

// The system's keyboard-cue state of the window: whether the focus cue is
// hidden.
bool SystemHidesFocusCue(HWND hwnd) {
    return (SendMessageW(hwnd, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) != 0;
}

// The focus cue after WM_UPDATEUISTATE (action, flags), which a dialog
// sends its controls when its cues change.
bool FocusCueHiddenAfter(HWND hwnd, WORD action, WORD flags, bool hidden) {
    if ((flags & UISF_HIDEFOCUS) == 0) return hidden;
    switch (action) {
        case UIS_SET:
            return true;
        case UIS_CLEAR:
            return false;
        default:
            return SystemHidesFocusCue(hwnd);
    }
}

bool HandleMessage(ButtonWindow& self, UINT message, WPARAM wParam, LPARAM lParam,
                   LRESULT& result) {
    result = 0;
    switch (message) {
        case WM_CREATE:
            try {
                self.key.AccessibleName(WindowText(self.hwnd));
            } catch (const std::invalid_argument&) {
                // Text that is not UTF-16 names nothing: the icon's name stays.
            }
            self.focusCueHidden = SystemHidesFocusCue(self.hwnd);
            self.key.KeepRound(HasRoundStyle(self.hwnd));
            self.dpi = WindowDpi(self.hwnd);
            self.window = std::make_unique<Platform::Win32AdoptedWindow>(self.hwnd, self.key);
            self.key.Click.Add([hwnd = self.hwnd](Platform::Control&, const Platform::EventArgs&) {
                NotifyClick(hwnd);
            });
            return true;
        case BM_CLICK:
            self.key.PerformClick();
            return true;
        case WM_SETTEXT: {
            // The text becomes the name; text that is not UTF-16 is refused
            // and both stay as they were.
            const auto* text = reinterpret_cast<const wchar_t*>(lParam);
            std::string name;
            try {
                name = text != nullptr ? Platform::Utf16ToUtf8(Platform::WithoutMnemonic(text))
                                       : std::string();
            } catch (const std::invalid_argument&) {
                result = FALSE;
                return true;
            }
            result = DefWindowProcW(self.hwnd, message, wParam, lParam);
            if (result != FALSE) self.key.AccessibleName(std::move(name));
            return true;
        }
        case WM_STYLECHANGED:
            // ORBKEY_STYLE_ROUND set or cleared by the program.
            if (static_cast<int>(wParam) == GWL_STYLE && self.window &&
                HasRoundStyle(self.hwnd) != self.key.KeepRound()) {
                self.key.KeepRound(!self.key.KeepRound());
            }
            break;
        case WM_UPDATEUISTATE: {
            result = DefWindowProcW(self.hwnd, message, wParam, lParam);
            const bool hidden =
                FocusCueHiddenAfter(self.hwnd, LOWORD(wParam), HIWORD(wParam), self.focusCueHidden);
            if (hidden != self.focusCueHidden) {
                self.focusCueHidden = hidden;
                self.key.Invalidate();
            }
            return true;
        }
        case WM_DPICHANGED:
        case WM_DPICHANGED_AFTERPARENT:
            // Moved to a monitor of another DPI (the parent sizes the window).
            self.dpi = WindowDpi(self.hwnd);
            self.key.Invalidate();
            return true;
        case WM_SETTINGCHANGE:
            if (wParam == SPI_SETHIGHCONTRAST) self.key.Invalidate();
            break;
        case WM_PAINT:
        case WM_PRINTCLIENT:
            if (self.window) {
                // In a high-contrast scheme the scheme's colours replace the
                // program's, as in common controls; the strokes follow the
                // DPI; the focus ring is the focus cue. The properties stay.
                const bool highContrast = HighContrastOn();
                const PassLook look(self.key,
                                    {highContrast, static_cast<float>(self.dpi) / kStandardDpi,
                                     !self.focusCueHidden});
                self.window->SchemeOnly(highContrast);
                return self.window->Handle(message, wParam, lParam, result);
            }
            break;
        default:
            break;
    }
    if (!self.window) return false;
    std::intptr_t answer = 0;
    Platform::Win32AdoptedWindow& window = *self.window;
    const HostBackground background{
        [&window](std::optional<Platform::Color> colour) { window.Background(colour); },
        [&window] { return window.Background(); }};
    if (AnswerBackgroundMessage(background, message, wParam, lParam, answer) ||
        AnswerPropertyMessage(self.key, message, wParam, lParam, answer)) {
        result = answer;
        return true;
    }
    return self.window->Handle(message, wParam, lParam, result);
}

ButtonWindow* WindowOf(HWND hwnd) {
    return reinterpret_cast<ButtonWindow*>(GetWindowLongPtrW(hwnd, 0));
}

// The analyzer cannot follow the object into the window's extra bytes.
// NOLINTBEGIN(clang-analyzer-cplusplus.NewDeleteLeaks)
LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        ButtonWindow* made = nullptr;
        try {
            made = new ButtonWindow(hwnd);
        } catch (...) {
            return FALSE;
        }
        // The window owns it from here; WM_NCDESTROY lets it go.
        SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(made));
    }
    ButtonWindow* self = WindowOf(hwnd);
    if (self == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
    ++self->depth;
    LRESULT result = 0;
    bool handled = false;
    try {
        handled = HandleMessage(*self, message, wParam, lParam, result);
    } catch (...) {
        // No exception goes into the program's message loop; a window that
        // cannot be set up is not made.
        handled = true;
        result = message == WM_CREATE ? -1 : 0;
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, 0, 0);
        self->destroyed = true;
    }
    if (--self->depth == 0 && self->destroyed) delete self;
    return handled ? result : DefWindowProcW(hwnd, message, wParam, lParam);
}
// NOLINTEND(clang-analyzer-cplusplus.NewDeleteLeaks)

// The class for every module of the process (CS_GLOBALCLASS), so that a
// program finds it with its own instance handle. No CS_DBLCLKS: every press
// arrives as a press.
bool RegisterButtonClass(HINSTANCE module) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof(existing);
    if (GetClassInfoExW(module, ORBKEY_WINDOW_CLASS, &existing)) return true;
    WNDCLASSEXW button{};
    button.cbSize = sizeof(button);
    button.style = CS_GLOBALCLASS;
    button.lpfnWndProc = ButtonProc;
    button.cbWndExtra = sizeof(LONG_PTR);
    button.hInstance = module;
    button.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    button.lpszClassName = ORBKEY_WINDOW_CLASS;
    return RegisterClassExW(&button) != 0;
}

}  // namespace
}  // namespace Quillon

extern "C" ORBKEY_C_API orbkey_status ORBKEY_CALL orbkey_register_window_class(void) {
    return Quillon::CFace::Guarded(__func__, [] {
        if (!Quillon::RegisterButtonClass(Quillon::Platform::ModuleInstance())) {
            throw std::runtime_error("RegisterClassExW failed with error " +
                                     std::to_string(GetLastError()));
        }
    });
}

// The class comes with the DLL and goes with it when it is freed; at the end
// of the process the system takes it.
extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        Quillon::RegisterButtonClass(module);
    } else if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
        UnregisterClassW(ORBKEY_WINDOW_CLASS, module);
    }
    return TRUE;
}
