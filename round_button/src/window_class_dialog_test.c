/* A dialog of a plain C program with a round button of the window class
   "OrbKey" beside a default push button and an edit field, on a private
   display: the dialog manager moves the default-button emphasis to the
   focused round button and back, WM_PRINTCLIENT paints the button into a
   caller's DC, the colour behind its edge is the one the dialog gives for
   buttons (WM_CTLCOLORBTN), its focus ring follows the keyboard cues
   (WM_UPDATEUISTATE), ORBKEY_STYLE_ROUND keeps it round, and its icon's
   strokes follow the window's DPI (the one argument, when given, is the DPI
   the window must have).

   Prints "ok WHAT" for each check that holds and "FAILED WHAT: DETAIL" for
   each that does not; the exit status is 1 when any failed. */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "OrbKey/window_class_c.h"
#include "check_report.h"

enum { kKey = 101, kEdit = 102, kRound = 103, kStem = 104, kSize = 48 };

static const COLORREF kDialogColour = RGB(0x20, 0x80, 0x40);
static HBRUSH dialog_brush;

static void pump(HWND dialog, int ms) {
    MSG message;
    int waited;
    for (waited = 0; waited <= ms; waited += 10) {
        while (PeekMessageW(&message, NULL, 0, 0, PM_REMOVE)) {
            if (!IsDialogMessageW(dialog, &message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        Sleep(10);
    }
}

static INT_PTR CALLBACK dialog_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)wParam;
    switch (message) {
        case WM_INITDIALOG:
            CreateWindowExW(0, L"BUTTON", L"OK",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 10, 14, 60, 24,
                            dialog, (HMENU)(INT_PTR)IDOK, GetModuleHandleW(NULL), NULL);
            CreateWindowExW(0, ORBKEY_WINDOW_CLASS, L"&Save", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                            80, 2, kSize, kSize, dialog, (HMENU)(INT_PTR)kKey,
                            GetModuleHandleW(NULL), NULL);
            CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 140,
                            14, 80, 22, dialog, (HMENU)(INT_PTR)kEdit, GetModuleHandleW(NULL),
                            NULL);
            return TRUE;
        case WM_CTLCOLORBTN:
            /* The dialog's own background, given to its buttons. */
            if (GetDlgCtrlID((HWND)lParam) == kKey || GetDlgCtrlID((HWND)lParam) == kRound) {
                return (INT_PTR)dialog_brush;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

static LONG_PTR kind_of(HWND window) { return GetWindowLongPtrW(window, GWL_STYLE) & BS_TYPEMASK; }

static void check_default_button(HWND dialog) {
    const HWND key = GetDlgItem(dialog, kKey);
    const HWND ok = GetDlgItem(dialog, IDOK);
    const LRESULT code = SendMessageW(key, WM_GETDLGCODE, 0, 0);
    check((code & (DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON)) == (DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON),
          "the round button answers WM_GETDLGCODE as a push button", "%#lx", (unsigned long)code);
    SendMessageW(dialog, WM_NEXTDLGCTL, (WPARAM)key, TRUE);
    pump(dialog, 50);
    check(GetFocus() == key && kind_of(key) == BS_DEFPUSHBUTTON && kind_of(ok) == BS_PUSHBUTTON,
          "the focused round button takes the default-button emphasis", "key %ld, OK %ld",
          (long)kind_of(key), (long)kind_of(ok));
    check((SendMessageW(key, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0,
          "and says so in its dialog code", "no DLGC_DEFPUSHBUTTON");
    SendMessageW(dialog, WM_NEXTDLGCTL, (WPARAM)GetDlgItem(dialog, kEdit), TRUE);
    pump(dialog, 50);
    check(kind_of(key) == BS_PUSHBUTTON && kind_of(ok) == BS_DEFPUSHBUTTON,
          "leaving it gives the emphasis back to the dialog's default button", "key %ld, OK %ld",
          (long)kind_of(key), (long)kind_of(ok));
}

/* Paints the button into a memory DC of width x height, filled with
   magenta first, through WM_PRINTCLIENT; copies the pixels to out. */
static void print_sized(HWND key, int width, int height, DWORD* out) {
    BITMAPINFO info;
    void* bits = NULL;
    HDC dc = CreateCompatibleDC(NULL);
    HBITMAP bitmap;
    HGDIOBJ old;
    RECT all = {0, 0, 0, 0};
    HBRUSH fill = CreateSolidBrush(RGB(255, 0, 255));
    all.right = width;
    all.bottom = height;
    memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    old = SelectObject(dc, bitmap);
    FillRect(dc, &all, fill);
    DeleteObject(fill);
    SendMessageW(key, WM_PRINTCLIENT, (WPARAM)dc, PRF_CLIENT);
    GdiFlush();
    memcpy(out, bits, sizeof(DWORD) * (size_t)width * (size_t)height);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

static void print_button(HWND key, DWORD* out) { print_sized(key, kSize, kSize, out); }

/* 0xRRGGBB of a printed pixel. */
static COLORREF printed_in(const DWORD* pixels, int width, int x, int y) {
    const DWORD p = pixels[y * width + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

static COLORREF printed(const DWORD* pixels, int x, int y) {
    return printed_in(pixels, kSize, x, y);
}

static void check_print_client(HWND dialog) {
    static DWORD pixels[kSize * kSize];
    const COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
    COLORREF ring, corner;
    print_button(GetDlgItem(dialog, kKey), pixels);
    ring = printed(pixels, 4, kSize / 2);
    corner = printed(pixels, 0, 0);
    check(ring == dark, "WM_PRINTCLIENT paints the button into the caller's DC",
          "the ring is %06lx, not %06lx", (unsigned long)ring, (unsigned long)dark);
    check(corner == kDialogColour, "the colour behind its edge is the dialog's (WM_CTLCOLORBTN)",
          "%06lx", (unsigned long)corner);
}

/* ORBKEYM_SETBACKGROUND gives the colour behind the edge, as on every
   host, over what the parent gives; wParam 0 gives the parent's back. */
static void check_background_message(HWND dialog) {
    static DWORD pixels[kSize * kSize];
    const HWND key = GetDlgItem(dialog, kKey);
    COLORREF corner;
    check(SendMessageW(key, ORBKEYM_GETBACKGROUND, 0, 0) == (LRESULT)0xFF208040,
          "ORBKEYM_GETBACKGROUND gives the parent's colour", "%#lx",
          (unsigned long)SendMessageW(key, ORBKEYM_GETBACKGROUND, 0, 0));
    SendMessageW(key, ORBKEYM_SETBACKGROUND, 1, (LPARAM)0xFF0000FF);
    print_button(key, pixels);
    corner = printed(pixels, 0, 0);
    check(corner == RGB(0, 0, 0xFF) &&
              SendMessageW(key, ORBKEYM_GETBACKGROUND, 0, 0) == (LRESULT)0xFF0000FF,
          "ORBKEYM_SETBACKGROUND gives the colour behind the edge", "%06lx", (unsigned long)corner);
    SendMessageW(key, ORBKEYM_SETBACKGROUND, 0, 0);
    print_button(key, pixels);
    corner = printed(pixels, 0, 0);
    check(corner == kDialogColour, "and wParam 0 gives the parent's back", "%06lx",
          (unsigned long)corner);
}

/* The focus ring is the focus cue: hidden while the window's keyboard cues
   are (WM_UPDATEUISTATE), as a push button's focus rectangle. */
static void check_focus_cue(HWND dialog) {
    static DWORD plain[kSize * kSize], hidden[kSize * kSize], shown[kSize * kSize];
    const HWND key = GetDlgItem(dialog, kKey);
    const size_t size = sizeof plain;
    SendMessageW(dialog, WM_NEXTDLGCTL, (WPARAM)key, TRUE);
    pump(dialog, 50);
    print_button(key, plain);
    SendMessageW(key, ORBKEYM_SETFOCUSRING, 1, 0);
    SendMessageW(key, WM_UPDATEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
    print_button(key, hidden);
    SendMessageW(key, WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    print_button(key, shown);
    check(memcmp(hidden, plain, size) == 0, "with the keyboard cues hidden no focus ring shows",
          "the frames differ");
    check(memcmp(shown, plain, size) != 0, "with the cues shown the focus ring does", "no ring");
    check(SendMessageW(key, ORBKEYM_GETFOCUSRING, 0, 0) == 1, "and the property stays set",
          "the property changed");
}

/* ORBKEY_STYLE_ROUND keeps a button of a size that is not square round:
   the largest circle centred in it, in its window region and its painting;
   without the style the ellipse fills the window. The style may change
   later. */
static void check_keep_round(HWND dialog) {
    enum { kWide = 80, kHigh = 48, kLeft = 4, kMiddle = kHigh / 2 };
    static DWORD pixels[kWide * kHigh];
    const COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
    const HWND round = CreateWindowExW(
        0, ORBKEY_WINDOW_CLASS, L"", WS_CHILD | WS_VISIBLE | ORBKEY_STYLE_ROUND, 10, 60, kWide,
        kHigh, dialog, (HMENU)(INT_PTR)kRound, GetModuleHandleW(NULL), NULL);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    RECT box = {0, 0, 0, 0};
    COLORREF left, ring;
    GetWindowRgn(round, region);
    GetRgnBox(region, &box);
    check(box.left >= 18 && box.left <= 20 && box.right >= 60 && box.right <= 63 && box.top >= 2 &&
              box.top <= 4,
          "a round-style button's region is the circle centred in its window", "%ld,%ld-%ld,%ld",
          box.left, box.top, box.right, box.bottom);
    print_sized(round, kWide, kHigh, pixels);
    left = printed_in(pixels, kWide, kLeft, kMiddle);
    ring = printed_in(pixels, kWide, 16 + kLeft, kMiddle);
    check(ring == dark && left == kDialogColour,
          "and it paints the circle there, the parent's colour beside it", "ring %06lx, left %06lx",
          (unsigned long)ring, (unsigned long)left);
    SetWindowLongPtrW(round, GWL_STYLE, GetWindowLongPtrW(round, GWL_STYLE) & ~ORBKEY_STYLE_ROUND);
    GetWindowRgn(round, region);
    check(PtInRegion(region, kLeft, kMiddle) && !PtInRegion(region, 1, kMiddle),
          "without the style its ellipse fills the window again", "not the wide ellipse");
    print_sized(round, kWide, kHigh, pixels);
    left = printed_in(pixels, kWide, kLeft, kMiddle);
    check(left == dark, "and paints its ring at the window's edge", "%06lx", (unsigned long)left);
    DeleteObject(region);
    DestroyWindow(round);
}

/* The window's DPI: GetDpiForWindow where the system has it. */
static UINT dpi_of(HWND window) {
    typedef UINT(WINAPI * dpi_fn)(HWND);
    FARPROC found = GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow");
    dpi_fn for_window;
    if (found == NULL) return 96;
    memcpy(&for_window, &found, sizeof for_window);
    return for_window(window);
}

/* The icon strokes follow the window's DPI: the stem of icon 5, 8 pixels
   wide at 96 DPI, is 8 * DPI / 96 wide, and the property stays 8. When
   want_dpi is not 0 the window must have that DPI (the test's prefix sets
   it). */
static void check_dpi(HWND dialog, UINT want_dpi) {
    static DWORD pixels[kSize * kSize];
    const COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
    const HWND stem =
        CreateWindowExW(0, ORBKEY_WINDOW_CLASS, L"", WS_CHILD | WS_VISIBLE, 140, 60, kSize, kSize,
                        dialog, (HMENU)(INT_PTR)kStem, GetModuleHandleW(NULL), NULL);
    const UINT dpi = dpi_of(stem);
    const int want = (int)(8 * dpi / 96);
    int x, run = 0;
    float width = 0.0f;
    if (want_dpi != 0) check(dpi == want_dpi, "the window has the DPI asked for", "%u", dpi);
    SendMessageW(stem, ORBKEYM_SETICONNUMBER, 5, 0);
    SendMessageW(stem, WM_DPICHANGED_AFTERPARENT, 0, 0);
    print_sized(stem, kSize, kSize, pixels);
    for (x = 0; x < kSize; ++x) {
        if (printed_in(pixels, kSize, x, 30) == dark) ++run;
    }
    /* The ring's two crossings of the row are dark too, 2 pixels each. */
    run -= 4;
    check(run >= want - 2 && run <= want + 1, "the icon's strokes follow the window's DPI",
          "%d dark pixels across the stem at %u DPI, not about %d", run, dpi, want);
    SendMessageW(stem, ORBKEYM_GETICONWIDTH, 0, (LPARAM)&width);
    check(width == 8.0f, "and the icon width property stays as set", "%g", (double)width);
    DestroyWindow(stem);
}

int main(int argc, char** argv) {
    const UINT want_dpi = argc > 1 ? (UINT)atoi(argv[1]) : 0;
    static struct {
        DLGTEMPLATE dialog;
        WORD menu;
        WORD window_class;
        WORD title;
    } dialog_template;
    HWND dialog;
    if (orbkey_register_window_class() != ORBKEY_OK) {
        printf("FAILED the window class: %s\n", orbkey_thread_error());
        return 1;
    }
    dialog_brush = CreateSolidBrush(kDialogColour);
    dialog_template.dialog.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
    dialog_template.dialog.cx = 200;
    dialog_template.dialog.cy = 60;
    dialog = CreateDialogIndirectParamW(GetModuleHandleW(NULL), &dialog_template.dialog, NULL,
                                        dialog_proc, 0);
    if (dialog == NULL) {
        printf("FAILED cannot make the dialog: error %lu\n", GetLastError());
        return 1;
    }
    pump(dialog, 200);
    check_default_button(dialog);
    check_print_client(dialog);
    check_background_message(dialog);
    check_focus_cue(dialog);
    check_keep_round(dialog);
    check_dpi(dialog, want_dpi);
    DestroyWindow(dialog);
    DeleteObject(dialog_brush);
    return check_summary();
}
