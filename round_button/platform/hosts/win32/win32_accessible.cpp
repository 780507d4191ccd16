// The IAccessible of a control's window: the control's accessibility
// description as MSAA reads it, with the window's place on the screen.
#include "hosts/win32/win32_accessible.h"

#include <oleacc.h>

#include <new>
#include <string>

#include "win32/utf16_win32.h"

namespace Quillon::Platform {
namespace {

// Runs body, which gives the call's result; no exception goes back to the
// client.
template <class Body>
HRESULT Guarded(Body&& body) noexcept {
    // Running out of memory keeps its own code; anything else, such as a text that is not UTF-8,
    // becomes E_FAIL.
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

// text as a new BSTR; S_FALSE and null for an empty text. A text that is
// not UTF-8 fails the call.
HRESULT ToBstr(const std::string& text, BSTR* out) {
    // out is not touched here; Text has set it to null already, which is what goes with S_FALSE.
    if (text.empty()) return S_FALSE;
    const std::wstring wide = Utf8ToUtf16(text);
    *out = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

void SetSelf(VARIANT* out) {
    out->vt = VT_I4;
    out->lVal = CHILDID_SELF;
}

// Adds up one MSAA bit for each state the control reports: Focusable (0x100000) and Focused (0x4)
// give 0x100004. Whether it can be seen is asked of the window, since a hidden parent window makes
// it invisible too.
LONG MsaaState(const AccessibleInfo& info, HWND hwnd) {
    constexpr struct {
        AccessibleStates state;
        LONG msaa;
    } kStates[] = {
        {AccessibleStates::Focusable, STATE_SYSTEM_FOCUSABLE},
        {AccessibleStates::Focused, STATE_SYSTEM_FOCUSED},
        {AccessibleStates::Pressed, STATE_SYSTEM_PRESSED},
        {AccessibleStates::Unavailable, STATE_SYSTEM_UNAVAILABLE},
        {AccessibleStates::HotTracked, STATE_SYSTEM_HOTTRACKED},
    };
    LONG state = 0;
    for (const auto& [ours, msaa] : kStates) {
        if (info.Has(ours)) state |= msaa;
    }
    if (IsWindowVisible(hwnd) == FALSE) state |= STATE_SYSTEM_INVISIBLE;
    return state;
}

}  // namespace

// The object handed to clients. It has no children: every call names the
// object itself (CHILDID_SELF). Calls are taken on the window's thread only,
// where the control lives; the control is read anew at every call.
//
// COM interfaces have no virtual destructor: an object ends itself in its
// last Release, never through a pointer to an interface.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class Win32AccessibleObject final : public IAccessible, public IOleWindow {
  public:
    Win32AccessibleObject(HWND hwnd, Control& control)
        : thread_(GetWindowThreadProcessId(hwnd, nullptr)), hwnd_(hwnd), control_(&control) {}
    Win32AccessibleObject(const Win32AccessibleObject&) = delete;
    Win32AccessibleObject& operator=(const Win32AccessibleObject&) = delete;

    // Called when the window's side lets go of the object while clients may still hold it. Both
    // pointers go together, so Usable only has to test control_.
    void Disconnect() {
        hwnd_ = nullptr;
        control_ = nullptr;
    }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr) return E_POINTER;
        // COM wants the same pointer for IUnknown at each request. The class has an IUnknown in
        // both of its bases, so the one under IAccessible is always the one given.
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
            IsEqualIID(riid, kIidAccessible)) {
            *object = static_cast<IAccessible*>(this);
        } else if (IsEqualIID(riid, IID_IOleWindow)) {
            *object = static_cast<IOleWindow*>(this);
        } else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override {
        return static_cast<ULONG>(InterlockedIncrement(&references_));
    }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because the object may be gone after the delete; nothing
        // may touch a member from there on.
        const auto left = static_cast<ULONG>(InterlockedDecrement(&references_));
        if (left == 0) delete this;
        return left;
    }

    // IDispatch: no type information; clients call the methods directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count == nullptr) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info != nullptr) *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

    // IOleWindow: the window, for WindowFromAccessibleObject.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* hwnd) override {
        if (hwnd == nullptr) return E_POINTER;
        *hwnd = nullptr;
        // The result was cleared first, so a client that ignores the error code reads null and not
        // whatever was in its variable. The accessibility calls below keep the same order.
        if (const HRESULT usable = Usable(); usable != S_OK) return usable;
        *hwnd = hwnd_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (parent == nullptr) return E_POINTER;
        *parent = nullptr;
        if (const HRESULT usable = Usable(); usable != S_OK) return usable;
        // The parent is not made here: the window above is asked for its own client object. With
        // no window above, the answer is S_FALSE and null.
        const HWND above = GetAncestor(hwnd_, GA_PARENT);
        if (above == nullptr) return S_FALSE;
        return AccessibleObjectFromWindow(above, static_cast<DWORD>(OBJID_CLIENT), IID_IDispatch,
                                          reinterpret_cast<void**>(parent));
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        if (count == nullptr) return E_POINTER;
        *count = 0;
        return Usable();
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT, IDispatch** child) override {
        if (child == nullptr) return E_POINTER;
        *child = nullptr;
        const HRESULT usable = Usable();
        return usable != S_OK ? usable : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT id, BSTR* name) override {
        return Text(id, name, [](const AccessibleInfo& info) { return info.Name; });
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT id, BSTR* value) override {
        if (value == nullptr) return E_POINTER;
        *value = nullptr;
        // There is no value to give, so the answer is that the property is not supported;
        // get_accHelp answers S_FALSE instead, which means supported but empty.
        const HRESULT checked = Check(id);
        return checked != S_OK ? checked : DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT id, BSTR* description) override {
        return Text(id, description, [](const AccessibleInfo& info) { return info.Description; });
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT id, VARIANT* role) override {
        if (role == nullptr) return E_POINTER;
        // The client's variant may hold garbage, so it is initialised and not cleared:
        // VariantClear would try to free what it seems to contain.
        VariantInit(role);
        if (const HRESULT checked = Check(id); checked != S_OK) return checked;
        return Guarded([&] {
            role->vt = VT_I4;
            role->lVal = control_->Accessibility().Role == AccessibleRole::PushButton
                             ? ROLE_SYSTEM_PUSHBUTTON
                             : ROLE_SYSTEM_CLIENT;
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT id, VARIANT* state) override {
        if (state == nullptr) return E_POINTER;
        VariantInit(state);
        if (const HRESULT checked = Check(id); checked != S_OK) return checked;
        return Guarded([&] {
            state->vt = VT_I4;
            state->lVal = MsaaState(control_->Accessibility(), hwnd_);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT id, BSTR* help) override {
        if (help == nullptr) return E_POINTER;
        *help = nullptr;
        const HRESULT checked = Check(id);
        return checked != S_OK ? checked : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT id, LONG* topic) override {
        if (file == nullptr || topic == nullptr) return E_POINTER;
        *file = nullptr;
        *topic = 0;
        const HRESULT checked = Check(id);
        return checked != S_OK ? checked : S_FALSE;
    }
    // As a push button's: Alt with the mnemonic of the window text.
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT id, BSTR* shortcut) override {
        if (shortcut == nullptr) return E_POINTER;
        *shortcut = nullptr;
        if (const HRESULT checked = Check(id); checked != S_OK) return checked;
        return Guarded([&] {
            // One more than the length, for the terminating null that GetWindowTextW writes; the
            // resize then cuts to the characters really copied. For "&Save" that is a buffer of 6,
            // then 5 characters, and "Alt+S" as the answer.
            std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd_)) + 1, L'\0');
            text.resize(static_cast<std::size_t>(
                GetWindowTextW(hwnd_, text.data(), static_cast<int>(text.size()))));
            const wchar_t key = MnemonicOf(text);
            if (key == 0) return S_FALSE;
            const std::wstring alt = std::wstring(L"Alt+") + key;
            *shortcut = SysAllocStringLen(alt.data(), static_cast<UINT>(alt.size()));
            return *shortcut != nullptr ? S_OK : E_OUTOFMEMORY;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        if (focus == nullptr) return E_POINTER;
        VariantInit(focus);
        if (const HRESULT usable = Usable(); usable != S_OK) return usable;
        return Guarded([&] {
            if (!control_->Accessibility().Has(AccessibleStates::Focused)) return S_FALSE;
            SetSelf(focus);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        if (selection == nullptr) return E_POINTER;
        VariantInit(selection);
        const HRESULT usable = Usable();
        return usable != S_OK ? usable : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT id, BSTR* action) override {
        return Text(id, action, [](const AccessibleInfo& info) { return info.DefaultAction; });
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT id) override {
        if (const HRESULT checked = Check(id); checked != S_OK) return checked;
        // Compared as a whole, so SELFLAG_TAKEFOCUS together with another selection flag is
        // refused as well.
        if (flags != SELFLAG_TAKEFOCUS) return DISP_E_MEMBERNOTFOUND;
        return Guarded([&] {
            if (!control_->Accessibility().Has(AccessibleStates::Focusable)) return E_FAIL;
            // SetFocus only works for windows of the calling thread's message queue, which the
            // thread test in Check has made sure of.
            SetFocus(hwnd_);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT id) override {
        if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) {
            return E_POINTER;
        }
        *left = *top = *width = *height = 0;
        if (const HRESULT checked = Check(id); checked != S_OK) return checked;
        return Guarded([&] {
            const Rectangle bounds = control_->Accessibility().Bounds;
            // Bounds are in client coordinates and only the corner needs to be moved: with the
            // client area at (300, 200) on the screen, {0, 0, 40, 40} becomes 300, 200, 40, 40.
            POINT corner{bounds.X, bounds.Y};
            ClientToScreen(hwnd_, &corner);
            *left = corner.x;
            *top = corner.y;
            *width = bounds.Width;
            *height = bounds.Height;
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG, VARIANT start, VARIANT* end) override {
        if (end == nullptr) return E_POINTER;
        VariantInit(end);
        // No children and no siblings of its own: the window's object
        // navigates among the windows.
        const HRESULT checked = Check(start);
        return checked != S_OK ? checked : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* hit) override {
        if (hit == nullptr) return E_POINTER;
        VariantInit(hit);
        if (const HRESULT usable = Usable(); usable != S_OK) return usable;
        return Guarded([&] {
            POINT at{x, y};
            ScreenToClient(hwnd_, &at);
            const Point point{at.x, at.y};
            // The control's own hit test: its window region, the ellipse of
            // the round button.
            const Region* region = control_->Region();
            // The bounds alone are not enough. For a circle in 40 by 40 pixels, (20, 20) is a hit,
            // while the corner (0, 0) is inside the bounds but outside the region and gives
            // S_FALSE.
            if (!control_->Accessibility().Bounds.Contains(point) ||
                (region != nullptr && !region->IsVisible(point))) {
                return S_FALSE;
            }
            SetSelf(hit);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT id) override {
        if (const HRESULT checked = Check(id); checked != S_OK) return checked;
        return Guarded([&] {
            // One description serves both tests, so they agree. No action means the call is not
            // supported, and a disabled control fails without a click being posted.
            const AccessibleInfo info = control_->Accessibility();
            if (info.DefaultAction.empty()) return DISP_E_MEMBERNOTFOUND;
            if (info.Has(AccessibleStates::Unavailable)) return E_FAIL;
            // The click comes from the window's own message loop, so that a
            // handler that takes long (a dialog) does not hold the client.
            return PostMessageW(hwnd_, BM_CLICK, 0, 0) != FALSE ? S_OK : E_FAIL;
        });
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return DISP_E_MEMBERNOTFOUND; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return DISP_E_MEMBERNOTFOUND; }

  private:
    // Private, so that outside code can neither delete the object nor put it on the stack; Release
    // is the way out.
    ~Win32AccessibleObject() = default;

    // S_OK when the object may be used: on the window's thread, and its
    // window and control still there.
    HRESULT Usable() const {
        // The thread comes first: control_ may change on the window's thread, so a call from
        // another thread must not get as far as reading it.
        if (GetCurrentThreadId() != thread_) return RPC_E_WRONG_THREAD;
        return control_ != nullptr ? S_OK : RPC_E_DISCONNECTED;
    }
    // Usable, and id names the object itself.
    HRESULT Check(const VARIANT& id) const {
        if (const HRESULT usable = Usable(); usable != S_OK) return usable;
        // A VT_I4 of 1 would name a first child and is refused, as is a variant of a different
        // type, even an empty one.
        return id.vt == VT_I4 && id.lVal == CHILDID_SELF ? S_OK : E_INVALIDARG;
    }
    template <class Field>
    HRESULT Text(const VARIANT& id, BSTR* out, Field field) {
        // Shared by the text properties: field picks one string from a description read at that
        // moment, and the result is S_OK with a new string, which the client frees, or S_FALSE
        // with null when it is empty.
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (const HRESULT checked = Check(id); checked != S_OK) return checked;
        return Guarded([&] { return ToBstr(field(control_->Accessibility()), out); });
    }

    const DWORD thread_;
    HWND hwnd_;
    Control* control_;
    LONG references_ = 1;  // the window's
};
#pragma GCC diagnostic pop

Win32Accessible::~Win32Accessible() { Disconnect(); }

bool Win32Accessible::Answer(HWND hwnd, Control& control, WPARAM wParam, LPARAM lParam,
                             LRESULT& result) {
    // The object id is a DWORD, sign-extended or not by the sender.
    if (disconnected_ || static_cast<LONG>(static_cast<DWORD>(lParam)) != OBJID_CLIENT) {
        // Narrowing to 32 bits makes both forms equal: 0xFFFFFFFC and 0xFFFFFFFFFFFFFFFC each
        // become -4, which is OBJID_CLIENT. After Disconnect nothing is answered, so that no new
        // object is made for a control that is going away.
        return false;
    }
    // Made at the first request and reused for later ones. False tells the caller that there is no
    // answer, also when there is no memory for the object.
    if (object_ == nullptr) {
        object_ = new (std::nothrow) Win32AccessibleObject(hwnd, control);
        if (object_ == nullptr) return false;
    }
    // LresultFromObject takes references of its own for the client, so the one counted from the
    // start stays the window's until Disconnect.
    const LRESULT answer =
        LresultFromObject(kIidAccessible, wParam, static_cast<IAccessible*>(object_));
    // A negative answer is an error, which the system's proxy stands in for.
    if (answer < 0) return false;
    result = answer;
    return true;
}

void Win32Accessible::Disconnect() {
    // The flag is set even if no object was made yet, since a request could still arrive
    // afterwards. A second call stops at the null test.
    disconnected_ = true;
    if (object_ == nullptr) return;
    // This comes before Release, because that may delete the object. If clients still hold it, it
    // lives on and answers RPC_E_DISCONNECTED on the window's thread.
    object_->Disconnect();
    object_->Release();
    object_ = nullptr;
}

// Each marking & drops out and the character after it is kept as it is: "&Save" gives "Save", "A
// && B" gives "A & B", and a lone & at the end is dropped.
std::wstring WithoutMnemonic(const std::wstring& text) {
    std::wstring shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&') {
            if (i + 1 == text.size()) break;
            ++i;
        }
        shown.push_back(text[i]);
    }
    return shown;
}

// The first single & with a character after it counts. In "A && &Box" the pair is stepped over and
// the result is B; "Save&" gives 0, because the loop ends before the last character.
wchar_t MnemonicOf(const std::wstring& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != L'&') continue;
        if (text[i + 1] != L'&') {
            // CharUpperW changes a null-terminated string in place, hence the array of two;
            // "&save" and "&Save" both give S.
            wchar_t key[2] = {text[i + 1], L'\0'};
            CharUpperW(key);
            return key[0];
        }
        ++i;  // "&&" is a plain "&"
    }
    return 0;
}

void NotifyAccessibleChange(HWND hwnd, AccessibleEvents what) {
    DWORD event = EVENT_OBJECT_STATECHANGE;
    switch (what) {
        case AccessibleEvents::Focus:
            // The system tells it as the window takes the keyboard focus.
            return;
        case AccessibleEvents::StateChange:
            event = EVENT_OBJECT_STATECHANGE;
            break;
        case AccessibleEvents::NameChange:
            event = EVENT_OBJECT_NAMECHANGE;
            break;
    }
    // Names the same object that Answer serves for OBJID_CLIENT, so a client that follows the
    // event up reaches this control's description.
    NotifyWinEvent(event, hwnd, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace Quillon::Platform
