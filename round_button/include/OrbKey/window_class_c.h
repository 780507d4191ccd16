/* The round button as a window class of Windows, for any Win32 program:
   installed on Windows only. */
#ifndef ORBKEY_WINDOW_CLASS_C_H
#define ORBKEY_WINDOW_CLASS_C_H

/**
 * \file
 * The round button as the window class "OrbKey" of Windows (installed on
 * Windows only), for any program that makes windows: C, C++ of any
 * compiler, .NET through its hosting of native windows, script languages.
 *
 * OrbKey.dll registers the class when it is loaded, for every module of the
 * process. A program that names the class only in dialog resource templates
 * (CONTROL "&Save", id, "OrbKey", WS_TABSTOP, ...) calls
 * orbkey_register_window_class once before it makes such a dialog: the call
 * loads OrbKey.dll, without which DialogBox fails. A program makes a button
 * in code as it makes a push button:
 *
 *     CreateWindowExW(0, ORBKEY_WINDOW_CLASS, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
 *                     x, y, width, height, parent, (HMENU)id, instance, NULL);
 *
 * Like a push button it tells its parent WM_COMMAND with BN_CLICKED and its
 * id for every click (mouse, Enter, Space, BM_CLICK), and its window region
 * clips it to its ellipse, rebuilt at every WM_SIZE: outside the ellipse
 * the parent shows and takes the pointer. It answers WM_GETDLGCODE as a push
 * button (DLGC_BUTTON with DLGC_UNDEFPUSHBUTTON, or DLGC_DEFPUSHBUTTON while
 * BM_SETSTYLE has made it the default) so that IsDialogMessage moves the
 * focus to and from it with Tab and hands it Enter and Space, and the dialog
 * manager moves the default-button emphasis to it while it has the focus;
 * it follows EnableWindow (WM_ENABLE) and the keyboard focus. Every paint
 * (WM_PAINT, WM_PRINTCLIENT into the DC given) draws with the system
 * colours of the moment, over the colour that the parent gives for buttons
 * (WM_CTLCOLORBTN with a solid brush; ButtonFace otherwise), which shows
 * where the anti-aliased edge covers a pixel in part; ORBKEYM_SETBACKGROUND
 * sets a colour of the program's own instead, as on every host. Its focus ring
 * (ORBKEYM_SETFOCUSRING) is the focus cue: hidden while the keyboard cues
 * are (WM_UPDATEUISTATE with UISF_HIDEFOCUS), as a push button's focus
 * rectangle is. Its icon's strokes (ORBKEYM_SETICONWIDTH, in pixels at
 * 96 DPI) follow the DPI of the window (GetDpiForWindow, read again at
 * WM_DPICHANGED and WM_DPICHANGED_AFTERPARENT), while the window's size is
 * the program's to scale. In a high-contrast scheme (SPI_GETHIGHCONTRAST,
 * read at every paint) it paints with the scheme's system colours and the
 * parent's background even where the program set colours of its own, as
 * common controls do; the properties keep the program's colours for when
 * the scheme ends. Its
 * properties are set and read with the ORBKEYM_* messages of
 * round_button_c.h.
 *
 * Screen readers find it as a push button (MSAA's ROLE_SYSTEM_PUSHBUTTON
 * through WM_GETOBJECT, which UI Automation reads through its proxy). Its
 * name is its window text, set as a push button's (CreateWindowExW,
 * WM_SETTEXT, SetWindowTextW; text that is not valid UTF-16 is refused),
 * without its mnemonic ("&Save" is named "Save", with the keyboard shortcut
 * "Alt+S");
 * while the text is empty the name says what the icon shows: "Next",
 * "Back", "Close", "Save", "Document", "Information" for icons 0 to 5, none
 * for another. Its default action "Press" clicks it as Space does, and does
 * nothing while it is disabled. The focus, its pressed, enabled and
 * pointer-over states and its name are told to WinEvent hooks as they
 * change.
 */

#include "OrbKey/round_button_c.h"

#ifdef __cplusplus
extern "C" {
#endif

/** The name of the window class, a wide string. */
#define ORBKEY_WINDOW_CLASS L"OrbKey"

/**
 * Window style of the class (in the low 16 bits, which a class owns): the
 * button stays round at any size, the largest circle centred in the window
 * (window region, painting and pointer all follow it), where without it the
 * ellipse fills the window and stretches with a size that is not square.
 * Dialog units are not square: a CONTROL of 30 x 30 units in a resource
 * template is wider than high in pixels on most dialog fonts, so a template
 * that wants a round button gives it this style:
 *
 *     CONTROL "&Save", IDC_SAVE, "OrbKey", WS_TABSTOP | 0x0010, 10, 10, 30, 30
 *
 * It may be set or cleared later with SetWindowLongPtrW(GWL_STYLE); the
 * button follows at once.
 */
#define ORBKEY_STYLE_ROUND 0x0010L

/**
 * Registers the window class "OrbKey" for the process unless it is
 * registered; the call a program makes before its first dialog from a
 * resource template that names the class
 * (examples/orbkey/resource_dialog.c). Gives ORBKEY_OK, or
 * ORBKEY_WINDOW_SYSTEM_FAILED when the system refuses (orbkey_thread_error
 * says why).
 *
 * \code
 * if (orbkey_register_window_class() != ORBKEY_OK) return 1;
 * DialogBoxW(instance, MAKEINTRESOURCEW(IDD_NODE), NULL, dialog_proc);  // "OrbKey" controls in it
 * // or one made by hand, which tells its parent BN_CLICKED with id 3:
 * HWND save = CreateWindowExW(0, ORBKEY_WINDOW_CLASS, L"&Save", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
 *                             10, 10, 50, 50, parent, (HMENU)3, instance, NULL);
 * \endcode
 *
 * Whole programs: examples/orbkey/resource_dialog.c and examples/orbkey/window_class.c.
 */
ORBKEY_C_API orbkey_status ORBKEY_CALL orbkey_register_window_class(void);

#ifdef __cplusplus
}
#endif

#endif /* ORBKEY_WINDOW_CLASS_C_H */
