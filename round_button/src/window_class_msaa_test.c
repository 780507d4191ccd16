/* A plain C program that hosts round buttons of the window class "OrbKey" in
   a window of its own and asks MSAA about them as a screen reader does: the
   object of each button's window, its role, name, description, states,
   location, hit test, parent and default action, and a WinEvent hook that
   hears of the focus, state and name changes. Needs a display (under Wine:
   an X display).

   Prints "ok WHAT" for each check that holds and "FAILED WHAT: DETAIL" for
   each that does not; the exit status is 1 when any failed. */
#define COBJMACROS
#include <windows.h>
/* after windows.h */
#include <oleacc.h>

#include <stdio.h>
#include <string.h>

#include "OrbKey/window_class_c.h"
#include "check_report.h"

/* IID_IAccessible, defined here: the symbol of mingw-w64's import library of
   oleacc resolves to a thunk's bytes, not to the GUID. */
#include <initguid.h>
/* Because initguid.h comes just before, this DEFINE_GUID gives the GUID its storage here. Without
   it the macro would only declare an extern symbol and the link would fail. */
DEFINE_GUID(accessible_iid, 0x618736e0, 0x3c3d, 0x11cf, 0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b,
            0x71);

/* The ids start at 101 and run on without gaps, as id - kSave is the index into clicks: kPlain,
   103, counts in clicks[2]. kSize is the side of the square button windows in pixels. */
enum { kSave = 101, kPrint = 102, kPlain = 103, kGone = 104, kSize = 48 };

/* The counts are not reset between the checks, so check_default_action relies on no earlier step
   having clicked the button kSave. */
static int clicks[8]; /* BN_CLICKED by id - kSave */

/* What the hook heard: the events of the buttons' client objects. */
static struct {
    DWORD event;
    HWND hwnd;
} heard[64];
/* A check sets this to 0 just before the step it watches, which drops the events of earlier steps. */
static int heard_count;
/* What a screen reader reads of the object a focus event names. */
static LONG focus_role;
/* Filled by hook, on the thread that pumps the messages, so the checks read it without a lock. */
static wchar_t focus_name[64];

/* Handles the messages that have come, for about ms milliseconds. */
static void pump(int ms) {
    /* The hook is out of context, so the system calls it while the thread that set it fetches
       messages. A check that skipped the pump would find nothing in heard. The rounds run from 0
       to ms inclusive: pump(50) makes 6 rounds with a sleep of 10 ms in each. */
    MSG message;
    int waited;
    for (waited = 0; waited <= ms; waited += 10) {
        while (PeekMessageW(&message, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(10);
    }
}

static LRESULT CALLBACK host_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    /* The control id is in the low word of wParam and the notification code in the high word. The
       range test keeps the index within the 8 counters: ids 101 to 108 give 0 to 7, and other
       commands go on to DefWindowProcW. */
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) >= kSave &&
        LOWORD(wParam) < kSave + 8) {
        ++clicks[LOWORD(wParam) - kSave];
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

static void CALLBACK hook(HWINEVENTHOOK handle, DWORD event, HWND hwnd, LONG object, LONG child,
                          DWORD thread, DWORD time) {
    wchar_t name[32];
    (void)handle;
    (void)thread;
    (void)time;
    /* Carets, scroll bars, window frames and children of an object raise events in the same range.
       Only those for a window's client area as a whole are kept. */
    if (object != OBJID_CLIENT || child != CHILDID_SELF || hwnd == NULL) return;
    /* The host is a window of this process too, so its own events come here as well. Comparing the
       class name leaves just the buttons. */
    if (GetClassNameW(hwnd, name, 32) == 0 || wcscmp(name, ORBKEY_WINDOW_CLASS) != 0) return;
    /* When the array is full, further events are dropped, but a focus event still updates
       focus_role and focus_name below. */
    if (heard_count < 64) {
        heard[heard_count].event = event;
        heard[heard_count].hwnd = hwnd;
        ++heard_count;
    }
    if (event == EVENT_OBJECT_FOCUS) {
        IAccessible* focused = NULL;
        VARIANT id;
        VariantInit(&id);
        /* This is the way a screen reader gets from an event to an object: the event's three
           numbers go in, and an object with a child id comes out. The id must go along with each
           later call on that object. */
        if (SUCCEEDED(
                AccessibleObjectFromEvent(hwnd, (DWORD)object, (DWORD)child, &focused, &id))) {
            VARIANT role;
            BSTR text = NULL;
            VariantInit(&role);
            if (SUCCEEDED(IAccessible_get_accRole(focused, id, &role))) focus_role = role.lVal;
            if (IAccessible_get_accName(focused, id, &text) == S_OK) {
                /* At most 63 characters are copied, and the last element of the static array stays
                   zero, so the name is terminated even when it is cut short. */
                wcsncpy(focus_name, text, 63);
                SysFreeString(text);
            }
            IAccessible_Release(focused);
        }
    }
}

/* Both the event and the window must match, since a focus move or a state change can concern more
   than one button. */
static int times_heard(DWORD event, HWND hwnd) {
    int i;
    int times = 0;
    for (i = 0; i < heard_count; ++i) {
        if (heard[i].event == event && heard[i].hwnd == hwnd) ++times;
    }
    return times;
}

static int heard_event(DWORD event, HWND hwnd) { return times_heard(event, hwnd) > 0; }

static HWND make_button(HWND parent, int id, const wchar_t* text, int x) {
    /* For a child window the menu argument carries the control id. GetDlgItem finds the button by
       it later, and BN_CLICKED brings it back to host_proc. */
    return CreateWindowExW(0, ORBKEY_WINDOW_CLASS, text, WS_CHILD | WS_VISIBLE | WS_TABSTOP, x, 20,
                           kSize, kSize, parent, (HMENU)(INT_PTR)id, GetModuleHandleW(NULL), NULL);
}

static IAccessible* object_of(HWND hwnd) {
    IAccessible* object = NULL;
    /* Asks for the client object, the same one the hook listens to. The caller owns the reference
       and must release it. */
    if (FAILED(AccessibleObjectFromWindow(hwnd, (DWORD)OBJID_CLIENT, &accessible_iid,
                                          (void**)&object))) {
        return NULL;
    }
    return object;
}

static VARIANT self(void) {
    VARIANT id;
    VariantInit(&id);
    /* MSAA methods take a child id in a VARIANT. VT_I4 with CHILDID_SELF means the object itself
       and not a part of it. */
    id.vt = VT_I4;
    id.lVal = CHILDID_SELF;
    return id;
}

/* The name as UTF-8 for the output, "(none)" without one. */
static const char* name_of(IAccessible* object, char* out, int size) {
    BSTR text = NULL;
    /* Written first, so that a failed call or a missing name leaves readable text to compare and
       print. The buffer needs at least 7 bytes for it. */
    strcpy(out, "(none)");
    if (IAccessible_get_accName(object, self(), &text) == S_OK && text != NULL) {
        WideCharToMultiByte(CP_UTF8, 0, text, -1, out, size, NULL, NULL);
        SysFreeString(text);
    }
    return out;
}

static LONG state_of(IAccessible* object) {
    VARIANT state;
    VariantInit(&state);
    if (FAILED(IAccessible_get_accState(object, self(), &state))) return -1;
    return state.lVal;
}

static void check_name(IAccessible* object, const char* want, const char* what) {
    char name[64];
    name_of(object, name, sizeof name);
    check(strcmp(name, want) == 0, what, "the name is \"%s\", not \"%s\"", name, want);
}

static void check_description_and_action(IAccessible* save) {
    BSTR text = NULL;
    VARIANT role;
    VariantInit(&role);
    check(SUCCEEDED(IAccessible_get_accRole(save, self(), &role)) && role.vt == VT_I4 &&
              role.lVal == ROLE_SYSTEM_PUSHBUTTON,
          "the role is a push button", "role %ld", role.lVal);
    /* S_FALSE with a null string is how MSAA says that a property has no value, as opposed to an
       error. It leaves text null for the next call to fill. */
    check(IAccessible_get_accDescription(save, self(), &text) == S_FALSE && text == NULL,
          "there is no description", "a description was given");
    check(IAccessible_get_accDefaultAction(save, self(), &text) == S_OK && text != NULL &&
              wcscmp(text, L"Press") == 0,
          "the default action is \"Press\"", "another default action");
    SysFreeString(text);
}

static void check_names(HWND host, IAccessible* save, IAccessible* print, IAccessible* plain) {
    HWND print_window = GetDlgItem(host, kPrint);
    /* Relies on the setup in main: this button was made with an empty text and its icon left
       alone, while kSave was given icon 3 and kPrint a text. */
    check_name(plain, "Next", "a new button is named by its icon: Next");
    check_name(save, "Save", "icon 3 is named Save");
    check_name(print, "Print", "the window text it was made with is its name");
    heard_count = 0;
    SetWindowTextW(print_window, L"Print again");
    /* The name itself changes at once, but its event reaches the hook only while messages are
       pumped. */
    pump(100);
    check_name(print, "Print again", "SetWindowTextW names it");
    check(heard_event(EVENT_OBJECT_NAMECHANGE, print_window), "the hook hears the name change",
          "no EVENT_OBJECT_NAMECHANGE");
    /* 0xD800 is the first half of a surrogate pair and no second half follows. The space also ends
       the hex escape, which would otherwise take in the b of "broken". */
    check(!SetWindowTextW(print_window, L"\xD800 broken"), "text that is not UTF-16 is refused",
          "SetWindowTextW took it");
    check_name(print, "Print again", "a refused text leaves the name");
    SetWindowTextW(print_window, L"");
    check_name(print, "Next", "an empty text gives the icon's name back");
}

/* The text of a resource template, with its mnemonic: named and given a
   shortcut as a push button is. */
static void check_mnemonics(HWND host, IAccessible* print) {
    /* A single ampersand marks the next letter as the mnemonic and vanishes from the name, while a
       double one stands for a literal ampersand. In "Fish && &chips" the pair becomes "&" and the
       single one marks the c, hence "Fish & chips" and Alt+C. "R&&D" marks nothing, so it has no
       shortcut. */
    static const struct {
        const wchar_t* text;
        const char* name;
        const wchar_t* shortcut; /* NULL: none */
    } cases[] = {
        {L"&Save", "Save", L"Alt+S"},
        {L"Save &as", "Save as", L"Alt+A"},
        {L"Fish && &chips", "Fish & chips", L"Alt+C"},
        {L"R&&D", "R&D", NULL},
        {L"Plain", "Plain", NULL},
    };
    HWND print_window = GetDlgItem(host, kPrint);
    size_t i;
    for (i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        BSTR shortcut = NULL;
        HRESULT got;
        char what[96];
        /* The same button serves all the cases, so each text replaces the one before, and the
           object must give the new name without being fetched again. */
        SetWindowTextW(print_window, cases[i].text);
        snprintf(what, sizeof what, "\"%s\" is its name", cases[i].name);
        check_name(print, cases[i].name, what);
        got = IAccessible_get_accKeyboardShortcut(print, self(), &shortcut);
        snprintf(what, sizeof what, "the shortcut of \"%s\"", cases[i].name);
        if (cases[i].shortcut == NULL) {
            check(got == S_FALSE && shortcut == NULL, what, "%#lx", (unsigned long)got);
        } else {
            check(got == S_OK && shortcut != NULL && wcscmp(shortcut, cases[i].shortcut) == 0, what,
                  "%#lx", (unsigned long)got);
        }
        /* Does nothing for the null string of the cases without a shortcut. */
        SysFreeString(shortcut);
    }
    /* Leaves the button named by its icon again, as check_names did. */
    SetWindowTextW(print_window, L"");
}

static void check_focus_and_states(HWND host, IAccessible* save, IAccessible* plain) {
    const HWND save_window = GetDlgItem(host, kSave);
    const HWND plain_window = GetDlgItem(host, kPlain);
    LONG state;
    /* The focus is first put on another button and the events of that move are cleared. The next
       SetFocus is then a real change, and its event can be counted exactly. */
    SetFocus(plain_window);
    pump(50);
    heard_count = 0;
    SetFocus(save_window);
    pump(100);
    state = state_of(save);
    check((state & (STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED)) ==
              (STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED),
          "the focused button is focusable and focused", "state %#lx", state);
    check(times_heard(EVENT_OBJECT_FOCUS, save_window) == 1, "the hook hears the focus come, once",
          "EVENT_OBJECT_FOCUS %d times", times_heard(EVENT_OBJECT_FOCUS, save_window));
    /* These two were read inside the hook from the object the event named, not from save, so they
       show that the event itself leads to the right object. */
    check(focus_role == ROLE_SYSTEM_PUSHBUTTON && wcscmp(focus_name, L"Save") == 0,
          "the focus event's object is the push button Save", "role %ld", focus_role);
    state = state_of(plain);
    check((state & STATE_SYSTEM_FOCUSED) == 0 && (state & STATE_SYSTEM_FOCUSABLE) != 0,
          "the other is focusable, not focused", "state %#lx", state);

    /* The look is set by message, without mouse input. The state is read before the look goes back
       to 0, and the check then reads it again to see that the pressed bit went away. */
    SendMessageW(save_window, ORBKEYM_SETSTATE, ORBKEY_STATE_MOUSE, 2);
    state = state_of(save);
    SendMessageW(save_window, ORBKEYM_SETSTATE, ORBKEY_STATE_MOUSE, 0);
    check((state & STATE_SYSTEM_PRESSED) != 0 && (state_of(save) & STATE_SYSTEM_PRESSED) == 0,
          "the pressed look is the pressed state", "state %#lx", state);

    heard_count = 0;
    /* The button stays disabled from here on, and check_default_action depends on that for its
       refusal. */
    EnableWindow(plain_window, FALSE);
    pump(100);
    state = state_of(plain);
    check((state & STATE_SYSTEM_UNAVAILABLE) != 0 && (state & STATE_SYSTEM_FOCUSABLE) == 0,
          "a disabled button is unavailable and not focusable", "state %#lx", state);
    check(heard_event(EVENT_OBJECT_STATECHANGE, plain_window), "the hook hears the state change",
          "no EVENT_OBJECT_STATECHANGE");
}

static void check_place(HWND host, IAccessible* save) {
    const HWND save_window = GetDlgItem(host, kSave);
    RECT rect;
    LONG left = 0, top = 0, width = 0, height = 0;
    VARIANT hit;
    IDispatch* parent = NULL;
    HWND parent_window = NULL;
    GetWindowRect(save_window, &rect);
    /* accLocation gives a left, top, width and height in screen coordinates, so the right and
       bottom of the window rectangle are turned into sizes to compare. */
    check(SUCCEEDED(IAccessible_accLocation(save, &left, &top, &width, &height, self())) &&
              left == rect.left && top == rect.top && width == rect.right - rect.left &&
              height == rect.bottom - rect.top,
          "the location is the window rectangle", "%ld,%ld %ldx%ld", left, top, width, height);
    VariantInit(&hit);
    IAccessible_accHitTest(save, rect.left + kSize / 2, rect.top + kSize / 2, &hit);
    check(hit.vt == VT_I4 && hit.lVal == CHILDID_SELF, "the centre is the button", "vt %d", hit.vt);
    /* The hit test takes screen coordinates. The point is 2 pixels in from the corner of a 48
       pixel square, so 22 across and 22 down from the centre. That is about 31 away, beyond the
       radius of 24, though still inside the window rectangle. */
    IAccessible_accHitTest(save, rect.left + 2, rect.top + 2, &hit);
    check(hit.vt == VT_EMPTY, "a corner outside the ellipse is not", "vt %d", hit.vt);
    if (SUCCEEDED(IAccessible_get_accParent(save, &parent)) && parent != NULL) {
        IAccessible* above = NULL;
        /* accParent gives a plain IDispatch, so IAccessible has to be asked for before the window
           can be looked up. If a step fails, parent_window stays null and the check below fails. */
        if (SUCCEEDED(IDispatch_QueryInterface(parent, &accessible_iid, (void**)&above))) {
            WindowFromAccessibleObject(above, &parent_window);
            IAccessible_Release(above);
        }
        IDispatch_Release(parent);
    }
    check(parent_window == host, "the parent is the host window's object", "window %p",
          (void*)parent_window);
}

static void check_default_action(IAccessible* save, IAccessible* plain) {
    const HRESULT pressed = IAccessible_accDoDefaultAction(save, self());
    HRESULT refused;
    /* The count is read after a pump, so that a click which comes by way of the message queue is
       counted too. */
    pump(100);
    check(pressed == S_OK && clicks[kSave - kSave] == 1,
          "the default action gives BN_CLICKED to the parent", "%#lx, %d clicks",
          (unsigned long)pressed, clicks[0]);
    refused = IAccessible_accDoDefaultAction(plain, self());
    pump(100);
    /* The button was disabled in check_focus_and_states. Both parts matter: the caller must be
       told of the refusal, and no BN_CLICKED may reach host_proc. */
    check(FAILED(refused) && clicks[kPlain - kSave] == 0,
          "a disabled button refuses it and nothing is clicked", "%#lx, %d clicks",
          (unsigned long)refused, clicks[kPlain - kSave]);
}

static void check_gone(HWND host) {
    /* A button of its own is used, as the destroyed window could not serve the other checks. */
    const HWND gone = make_button(host, kGone, L"Gone", 220);
    IAccessible* object = object_of(gone);
    BSTR text = NULL;
    HRESULT after;
    if (object == NULL) {
        check(0, "a destroyed button's object fails its calls", "no object");
        return;
    }
    /* The reference taken above outlives the window, as when a screen reader still holds an object
       whose button has gone. Calls on it must then return an error, and either of the two codes
       will do. */
    DestroyWindow(gone);
    after = IAccessible_get_accName(object, self(), &text);
    check((after == RPC_E_DISCONNECTED || after == E_FAIL) && text == NULL,
          "a destroyed button's object fails its calls", "%#lx", (unsigned long)after);
    after = IAccessible_accDoDefaultAction(object, self());
    check(after == RPC_E_DISCONNECTED || after == E_FAIL, "and presses nothing", "%#lx",
          (unsigned long)after);
    IAccessible_Release(object);
}

int main(void) {
    WNDCLASSEXW host_class;
    HWND host;
    HWINEVENTHOOK events;
    IAccessible *save, *print, *plain;
    /* COM has to be up on this thread before the accessible objects are asked for, and it is
       closed only after they are released. */
    CoInitialize(NULL);
    if (orbkey_register_window_class() != ORBKEY_OK) {
        printf("FAILED the window class: %s\n", orbkey_thread_error());
        return 1;
    }
    memset(&host_class, 0, sizeof host_class);
    host_class.cbSize = sizeof host_class;
    host_class.lpfnWndProc = host_proc;
    host_class.hInstance = GetModuleHandleW(NULL);
    host_class.lpszClassName = L"MsaaTestHost";
    RegisterClassExW(&host_class);
    host = CreateWindowExW(0, L"MsaaTestHost", L"MSAA test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40,
                           40, 320, 120, NULL, NULL, GetModuleHandleW(NULL), NULL);
    if (host == NULL || make_button(host, kSave, L"", 20) == NULL ||
        make_button(host, kPrint, L"Print", 80) == NULL ||
        make_button(host, kPlain, L"", 140) == NULL) {
        printf("FAILED cannot make the windows: error %lu\n", GetLastError());
        return 1;
    }
    /* Sent before the hook is set and before check_names, which expects the name Save from this
       icon. */
    SendMessageW(GetDlgItem(host, kSave), ORBKEYM_SETICONNUMBER, 3, 0);
    /* The range runs from the focus event to the name change and takes in the state change between
       them, along with other events that no check looks for. Just this process is watched, on all
       its threads, and an out-of-context hook needs no module. */
    events = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_NAMECHANGE, NULL, hook,
                             GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    /* Lets the windows finish showing and their first events pass before the objects are fetched. */
    pump(200);
    save = object_of(GetDlgItem(host, kSave));
    print = object_of(GetDlgItem(host, kPrint));
    plain = object_of(GetDlgItem(host, kPlain));
    if (save == NULL || print == NULL || plain == NULL) {
        printf("FAILED AccessibleObjectFromWindow gave no object\n");
        return 1;
    }
    /* The order matters: the names are checked while the texts are as made, and the disabling in
       check_focus_and_states must come before check_default_action. */
    check_description_and_action(save);
    check_names(host, save, print, plain);
    check_mnemonics(host, print);
    check_focus_and_states(host, save, plain);
    check_place(host, save);
    check_default_action(save, plain);
    check_gone(host);
    /* The objects are released while their windows and COM still exist. */
    IAccessible_Release(save);
    IAccessible_Release(print);
    IAccessible_Release(plain);
    UnhookWinEvent(events);
    DestroyWindow(host);
    CoUninitialize();
    return check_summary();
}
