/* Two round buttons in a window of a plain C program on Windows: the window
   class "OrbKey" of OrbKey.dll, made with CreateWindowExW as a push button
   is, set up with its messages, its clicks arriving as WM_COMMAND with
   BN_CLICKED. Tab, Space and Enter work through IsDialogMessage; closing
   the window ends the program. */
#include <windows.h>

#include <OrbKey/window_class_c.h>
#include <stdio.h>

enum { kBack = 1, kForward = 2 };

static int steps;

static HWND make_button(HWND parent, int id, int x, int icon) {
    HWND button =
        CreateWindowExW(0, ORBKEY_WINDOW_CLASS, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, x, 6, 48,
                        48, parent, (HMENU)(INT_PTR)id, GetModuleHandleW(NULL), NULL);
    SendMessageW(button, ORBKEYM_SETICONNUMBER, (WPARAM)icon, 0);
    return button;
}

static LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            make_button(hwnd, kBack, 6, 1);     /* left arrow */
            make_button(hwnd, kForward, 62, 0); /* right arrow */
            return 0;
        case WM_COMMAND:
            if (HIWORD(wParam) == BN_CLICKED) {
                steps += LOWORD(wParam) == kForward ? 1 : -1;
                printf("%s: step %d\n", LOWORD(wParam) == kForward ? "forward" : "back", steps);
                fflush(stdout);
            }
            return 0;
        case WM_SYSCOLORCHANGE: {
            /* A top-level window passes the new colours on to its controls. */
            HWND child = GetWindow(hwnd, GW_CHILD);
            for (; child != NULL; child = GetWindow(child, GW_HWNDNEXT)) {
                SendMessageW(child, WM_SYSCOLORCHANGE, wParam, lParam);
            }
            return 0;
        }
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

int main(void) {
    WNDCLASSW window_class = {0};
    RECT frame = {0, 0, 116, 60};
    HWND window;
    MSG message;
    /* OrbKey.dll registered the class when it was loaded; this makes sure. */
    if (orbkey_register_window_class() != ORBKEY_OK) {
        fprintf(stderr, "orbkey_window_class_example: %s\n", orbkey_thread_error());
        return 1;
    }
    window_class.lpfnWndProc = window_proc;
    window_class.hInstance = GetModuleHandleW(NULL);
    window_class.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    window_class.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    window_class.lpszClassName = L"TwoRoundButtons";
    RegisterClassW(&window_class);
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    window = CreateWindowExW(0, L"TwoRoundButtons", L"Two round buttons", WS_OVERLAPPEDWINDOW,
                             CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                             frame.bottom - frame.top, NULL, NULL, GetModuleHandleW(NULL), NULL);
    if (window == NULL) return 1;
    ShowWindow(window, SW_SHOW);
    while (GetMessageW(&message, NULL, 0, 0) > 0) {
        if (!IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    printf("closed at step %d\n", steps);
    return 0;
}
