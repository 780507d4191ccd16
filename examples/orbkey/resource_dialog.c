/* A dialog made from a resource template (resource_dialog.rc) that names the
   window class "OrbKey" beside a push button and an edit field. A program
   that uses the class only in its templates calls
   orbkey_register_window_class() once before it makes the dialog: the call
   loads OrbKey.dll and registers the class, without which DialogBox fails.
   Clicking the round button (or Enter or Space on it) ends the dialog with
   IDOK, Cancel or Escape with IDCANCEL. With --click the dialog clicks its
   round button itself, as a test does. */
#include <windows.h>

#include <OrbKey/window_class_c.h>
#include <stdio.h>
#include <string.h>

#include "resource_dialog.h"

static int click_at_once;

static INT_PTR CALLBACK dialog_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    switch (message) {
        case WM_INITDIALOG:
            SendDlgItemMessageW(dialog, IDC_SAVE, ORBKEYM_SETICONNUMBER, 3, 0); /* the disk */
            if (click_at_once) PostMessageW(GetDlgItem(dialog, IDC_SAVE), BM_CLICK, 0, 0);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDC_SAVE && HIWORD(wParam) == BN_CLICKED) {
                EndDialog(dialog, IDOK);
            } else if (LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
            }
            return TRUE;
        default:
            return FALSE;
    }
}

int main(int argc, char** argv) {
    INT_PTR answer;
    click_at_once = argc > 1 && strcmp(argv[1], "--click") == 0;
    if (orbkey_register_window_class() != ORBKEY_OK) {
        fprintf(stderr, "resource_dialog: %s\n", orbkey_thread_error());
        return 1;
    }
    answer =
        DialogBoxParamW(GetModuleHandleW(NULL), MAKEINTRESOURCEW(IDD_SAVE), NULL, dialog_proc, 0);
    if (answer == -1) {
        fprintf(stderr, "resource_dialog: DialogBox failed with error %lu\n", GetLastError());
        return 1;
    }
    printf("%s\n", answer == IDOK ? "saved" : "cancelled");
    return 0;
}
