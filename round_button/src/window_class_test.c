/* A plain C program with a dialog and a message loop of its own that hosts
   two round buttons of the window class "OrbKey", for window_class_test.py.

       window_class_test COMMAND-FILE

   It prints one line for each of:
     properties ok | property wrong: WHAT    (the property messages, from C)
     ready client=X,Y 101=x,y,w,h 102=...     (where the buttons lie)
     clicked ID                                (BN_CLICKED reached the dialog)
     parent press X,Y                          (a press reached the dialog)
     focus ID                                  (the focus moved; 0: to none)
     destroyed ID                              (a button went on its click)
   and runs the lines of COMMAND-FILE when it appears (then deletes it),
   printing "done LINE", "failed LINE" or "unknown LINE":
     disable ID | enable ID | size ID W H | destroy-on-click ID |
     syscolor N RRGGBB | region ID (prints "region ID kind K box l,t,r,b") |
     pass-syscolors 0|1 (whether the dialog hands WM_SYSCOLORCHANGE to its
     controls, as a top-level window of the program's does; a resource
     dialog does not) | redraw ID (RedrawWindow) | quit
*/
#include <windows.h>

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "OrbKey/window_class_c.h"

enum { kFirst = 101, kSecond = 102, kSize = 64, kTimer = 1 };

static const char* command_file;
static HWND dialog;
static int destroy_on_click;
static int focused = -1;
static int pass_syscolors = 1;

static void say(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vprintf(format, args);
    va_end(args);
    printf("\n");
    fflush(stdout);
}

static HWND make_button(HWND parent, int id, int x, int y) {
    return CreateWindowExW(0, ORBKEY_WINDOW_CLASS, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, x, y,
                           kSize, kSize, parent, (HMENU)(INT_PTR)id, GetModuleHandleW(NULL), NULL);
}

/* Sets every kind of property of button and reads it back. */
static const char* check_properties(HWND button) {
    float width = 4.5f;
    float read = 0.0f;
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const unsigned long face_argb = 0xFF000000ul | ((unsigned long)GetRValue(face) << 16) |
                                    ((unsigned long)GetGValue(face) << 8) | GetBValue(face);
    if (SendMessageW(button, ORBKEYM_SETICONNUMBER, 3, 0) != 1 ||
        SendMessageW(button, ORBKEYM_GETICONNUMBER, 0, 0) != 3) {
        return "icon number";
    }
    if (SendMessageW(button, ORBKEYM_SETICONWIDTH, 0, (LPARAM)&width) != 1 ||
        SendMessageW(button, ORBKEYM_GETICONWIDTH, 0, (LPARAM)&read) != 1 || read != 4.5f) {
        return "icon pen width";
    }
    if (SendMessageW(button, ORBKEYM_SETICONWIDTH, 0, 0) != 0) return "a null width";
    if (SendMessageW(button, ORBKEYM_SETFOCUSRING, 1, 0) != 1 ||
        SendMessageW(button, ORBKEYM_GETFOCUSRING, 0, 0) != 1) {
        return "focus ring";
    }
    if (SendMessageW(button, ORBKEYM_SETCOLOR, ORBKEY_COLOR_FLOAT, (LPARAM)0x80112233) != 1 ||
        (unsigned long)SendMessageW(button, ORBKEYM_GETCOLOR, ORBKEY_COLOR_FLOAT, 0) !=
            0x80112233ul ||
        SendMessageW(button, ORBKEYM_GETSYSCOLOR, ORBKEY_COLOR_FLOAT, 0) != ORBKEY_SYSCOLOR_NONE) {
        return "a fixed colour";
    }
    if (SendMessageW(button, ORBKEYM_SETSYSCOLOR, ORBKEY_COLOR_FLOAT, ORBKEY_SYSCOLOR_BUTTONFACE) !=
            1 ||
        SendMessageW(button, ORBKEYM_GETSYSCOLOR, ORBKEY_COLOR_FLOAT, 0) !=
            ORBKEY_SYSCOLOR_BUTTONFACE ||
        (unsigned long)SendMessageW(button, ORBKEYM_GETCOLOR, ORBKEY_COLOR_FLOAT, 0) != face_argb) {
        return "a system colour";
    }
    if (SendMessageW(button, ORBKEYM_SETCOLOR, ORBKEY_COLOR_COUNT, 0) != 0)
        return "a colour past the ten";
    /* Back to the default, which follows the system. */
    SendMessageW(button, ORBKEYM_SETSYSCOLOR, ORBKEY_COLOR_FLOAT,
                 ORBKEY_SYSCOLOR_GRADIENTINACTIVECAPTION);
    if (SendMessageW(button, ORBKEYM_GETSTATE, ORBKEY_STATE_MOUSE, 0) != 0 ||
        SendMessageW(button, ORBKEYM_GETSTATE, ORBKEY_STATE_KEY, 0) != 0) {
        return "the states";
    }
    return NULL;
}

static void report_ready(void) {
    POINT origin = {0, 0};
    char text[256];
    int length;
    int id;
    ClientToScreen(dialog, &origin);
    length = snprintf(text, sizeof text, "ready client=%ld,%ld", origin.x, origin.y);
    for (id = kFirst; id <= kSecond; ++id) {
        HWND button = GetDlgItem(dialog, id);
        RECT rect;
        POINT corner;
        GetWindowRect(button, &rect);
        corner.x = rect.left;
        corner.y = rect.top;
        ScreenToClient(dialog, &corner);
        length += snprintf(text + length, sizeof text - (size_t)length, " %d=%ld,%ld,%ld,%ld", id,
                           corner.x, corner.y, rect.right - rect.left, rect.bottom - rect.top);
    }
    say("%s", text);
}

/* The numbers after the first word of line, up to max of them, the last in
   base base_of_last; gives how many there were. */
static int numbers(const char* line, long* values, int max, int base_of_last) {
    const char* at = strchr(line, ' ');
    int count = 0;
    while (at != NULL && count < max) {
        char* end = NULL;
        values[count] = strtol(at, &end, count == max - 1 ? base_of_last : 10);
        if (end == at) break;
        ++count;
        at = end;
    }
    return count;
}

static int starts(const char* line, const char* word) {
    const size_t length = strlen(word);
    return strncmp(line, word, length) == 0 && (line[length] == ' ' || line[length] == '\0');
}

/* Runs one command line; 1 when it worked, -1 for an unknown one. */
static int run_line(const char* line) {
    long v[3] = {0, 0, 0};
    if ((starts(line, "disable") || starts(line, "enable")) && numbers(line, v, 1, 10) == 1) {
        EnableWindow(GetDlgItem(dialog, (int)v[0]), line[0] == 'e');
        return 1;
    }
    if (starts(line, "size") && numbers(line, v, 3, 10) == 3) {
        return SetWindowPos(GetDlgItem(dialog, (int)v[0]), NULL, 0, 0, (int)v[1], (int)v[2],
                            SWP_NOMOVE | SWP_NOZORDER) != 0;
    }
    if (starts(line, "destroy-on-click") && numbers(line, v, 1, 10) == 1) {
        destroy_on_click = (int)v[0];
        return 1;
    }
    if (starts(line, "syscolor") && numbers(line, v, 2, 16) == 2) {
        const int element = (int)v[0];
        const COLORREF color = RGB((v[1] >> 16) & 0xFF, (v[1] >> 8) & 0xFF, v[1] & 0xFF);
        return SetSysColors(1, &element, &color) != 0;
    }
    if (starts(line, "pass-syscolors") && numbers(line, v, 1, 10) == 1) {
        pass_syscolors = (int)v[0];
        return 1;
    }
    if (starts(line, "redraw") && numbers(line, v, 1, 10) == 1) {
        return RedrawWindow(GetDlgItem(dialog, (int)v[0]), NULL, NULL,
                            RDW_INVALIDATE | RDW_UPDATENOW) != 0;
    }
    if (starts(line, "region") && numbers(line, v, 1, 10) == 1) {
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        RECT box = {0, 0, 0, 0};
        const int kind = GetWindowRgn(GetDlgItem(dialog, (int)v[0]), region);
        GetRgnBox(region, &box);
        DeleteObject(region);
        say("region %ld kind %d box %ld,%ld,%ld,%ld", v[0], kind, box.left, box.top, box.right,
            box.bottom);
        return kind != ERROR;
    }
    if (strcmp(line, "quit") == 0) {
        DestroyWindow(dialog);
        return 1;
    }
    return -1;
}

static void run_commands(void) {
    char lines[16][128];
    int count = 0;
    int i;
    FILE* file = fopen(command_file, "r");
    if (file == NULL) return;
    while (count < 16 && fgets(lines[count], sizeof lines[count], file) != NULL) {
        lines[count][strcspn(lines[count], "\r\n")] = '\0';
        if (lines[count][0] != '\0') ++count;
    }
    fclose(file);
    remove(command_file);
    for (i = 0; i < count; ++i) {
        const int worked = run_line(lines[i]);
        say("%s %s", worked < 0 ? "unknown" : worked ? "done" : "failed", lines[i]);
    }
}

static void report_focus(void) {
    const HWND now = GetFocus();
    const int id = now != NULL && GetParent(now) == dialog ? GetDlgCtrlID(now) : 0;
    if (id != focused) say("focus %d", id);
    focused = id;
}

static INT_PTR CALLBACK dialog_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            RECT frame = {0, 0, 260, 140};
            const char* wrong;
            dialog = hwnd;
            AdjustWindowRectEx(&frame, (DWORD)GetWindowLongPtrW(hwnd, GWL_STYLE), FALSE,
                               (DWORD)GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
            SetWindowPos(hwnd, NULL, 40, 40, frame.right - frame.left, frame.bottom - frame.top,
                         SWP_NOZORDER);
            /* The class comes with the DLL: the buttons are made before the
               registration function is called. */
            if (make_button(hwnd, kFirst, 20, 20) == NULL ||
                make_button(hwnd, kSecond, 120, 20) == NULL) {
                say("cannot make the buttons: error %lu", GetLastError());
                PostQuitMessage(1);
                return TRUE;
            }
            if (orbkey_register_window_class() != ORBKEY_OK)
                say("registration: %s", orbkey_thread_error());
            wrong = check_properties(GetDlgItem(hwnd, kSecond));
            if (wrong != NULL) {
                say("property wrong: %s", wrong);
            } else {
                say("properties ok");
            }
            SetTimer(hwnd, kTimer, 100, NULL);
            return TRUE; /* the focus to the first button */
        }
        case WM_COMMAND:
            if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) >= kFirst) {
                const int id = LOWORD(wParam);
                say("clicked %d", id);
                if (id == destroy_on_click) {
                    /* Inside the button's own handling of the click. */
                    DestroyWindow((HWND)lParam);
                    destroy_on_click = 0;
                    say("destroyed %d", id);
                }
            }
            return TRUE;
        case WM_LBUTTONDOWN:
            say("parent press %d,%d", (short)LOWORD(lParam), (short)HIWORD(lParam));
            return TRUE;
        case WM_SYSCOLORCHANGE: {
            /* A top-level window passes the change on to its controls. */
            HWND child = GetWindow(hwnd, GW_CHILD);
            if (!pass_syscolors) return TRUE;
            for (; child != NULL; child = GetWindow(child, GW_HWNDNEXT)) {
                SendMessageW(child, WM_SYSCOLORCHANGE, wParam, lParam);
            }
            return TRUE;
        }
        case WM_TIMER:
            report_focus();
            run_commands();
            return TRUE;
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return TRUE;
        case WM_DESTROY:
            PostQuitMessage(0);
            return TRUE;
        default:
            return FALSE;
    }
}

int main(int argc, char** argv) {
    /* A dialog template without items: the buttons are made in WM_INITDIALOG. */
    static struct {
        DLGTEMPLATE dialog;
        WORD menu;
        WORD window_class;
        WORD title;
    } dialog_template;
    MSG message;
    BOOL got;
    if (argc != 2) {
        fprintf(stderr, "usage: window_class_test COMMAND-FILE\n");
        return 2;
    }
    command_file = argv[1];
    dialog_template.dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
    if (CreateDialogIndirectParamW(GetModuleHandleW(NULL), &dialog_template.dialog, NULL,
                                   dialog_proc, 0) == NULL) {
        fprintf(stderr, "window_class_test: cannot make the dialog (error %lu)\n", GetLastError());
        return 1;
    }
    report_ready();
    while ((got = GetMessageW(&message, NULL, 0, 0)) > 0) {
        if (!IsDialogMessageW(dialog, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    say("closed");
    return got < 0 ? 1 : (int)message.wParam;
}
