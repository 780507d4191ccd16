// session_recorder LOGFILE
//
// A program with one top-level window that writes every end-of-session
// message the window receives to LOGFILE, a line each, flushed at once so
// that the line is there even when the system ends the process right after:
//
//   ready PID                      the window exists; messages are handled
//   WM_QUERYENDSESSION 0xW 0xL     asked whether the session may end
//   answered TRUE                  agreed, after a pause (see kAnswerDelayMs)
//   WM_ENDSESSION 0xW 0xL          told that the session ends (W != 0) or not
//
// It agrees to end and then keeps running: the process ends only when the
// system ends it, or with exit status 3 after kGiveUpMs.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// The answer to WM_QUERYENDSESSION waits this long, so that a request that
// waited for the session to end could not return before it.
constexpr DWORD kAnswerDelayMs = 1500;
// Well under the system's own wait for an answer (5 s under Wine, after which
// it puts up a dialog), and well over a request that returns at once.
static_assert(kAnswerDelayMs < 5000);

constexpr UINT_PTR kGiveUpTimer = 1;
constexpr UINT kGiveUpMs = 60000;

HANDLE g_log = INVALID_HANDLE_VALUE;

void Record(const std::string& line) {
    const std::string text = line + "\n";
    DWORD written = 0;
    ::WriteFile(g_log, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    ::FlushFileBuffers(g_log);
}

std::string Hex(ULONG_PTR value) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_QUERYENDSESSION:
            Record("WM_QUERYENDSESSION " + Hex(wparam) + " " + Hex(static_cast<ULONG_PTR>(lparam)));
            ::Sleep(kAnswerDelayMs);
            Record("answered TRUE");
            return TRUE;
        case WM_ENDSESSION:
            Record("WM_ENDSESSION " + Hex(wparam) + " " + Hex(static_cast<ULONG_PTR>(lparam)));
            return 0;
        case WM_TIMER:
            if (wparam == kGiveUpTimer) ::PostQuitMessage(3);
            return 0;
        case WM_DESTROY:
            ::PostQuitMessage(4);
            return 0;
        default:
            return ::DefWindowProcW(window, message, wparam, lparam);
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fputs("usage: session_recorder LOGFILE\n", stderr);
        return 2;
    }
    g_log = ::CreateFileW(argv[1], FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (g_log == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "session_recorder: cannot create the log (error %lu)\n",
                     ::GetLastError());
        return 2;
    }

    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSW type{};
    type.lpfnWndProc = WindowProc;
    type.hInstance = instance;
    type.lpszClassName = L"SessionRecorder";
    if (::RegisterClassW(&type) == 0) {
        std::fprintf(stderr, "session_recorder: RegisterClassW failed (error %lu)\n",
                     ::GetLastError());
        return 2;
    }
    // A top-level window, not shown: the system asks every top-level window,
    // visible or not.
    const HWND window = ::CreateWindowExW(0, type.lpszClassName, L"session recorder",
                                          WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 200,
                                          100, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) {
        std::fprintf(stderr, "session_recorder: CreateWindowExW failed (error %lu)\n",
                     ::GetLastError());
        return 2;
    }
    ::SetTimer(window, kGiveUpTimer, kGiveUpMs, nullptr);
    Record("ready " + std::to_string(::GetCurrentProcessId()));

    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
