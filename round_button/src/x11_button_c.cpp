// The C face of a round button in another program's X window: a form of the
// X11 host made as a child of that window, holding one round button.
#include "OrbKey/x11_button_c.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "Quillon/Platform/x11_host.h"
#include "c_status.h"
#include "hosted_key.h"

struct OrbKeyX11Button {
    Quillon::HostedKey key;
    // Goes before the key, letting go of it.
    std::unique_ptr<Quillon::Platform::X11Form> form;
    int id = 0;
    OrbKeyClickHandler handler = nullptr;
    void* context = nullptr;
};

using Quillon::CFace::Fail;
using Quillon::CFace::Guarded;

extern "C" {

OrbKeyStatus OrbKey_X11Create(const char* display, unsigned long parent, int x, int y, int width,
                              int height, int id, OrbKeyX11Button** button) {
    if (button == nullptr) return Fail(ORBKEY_ERROR_ARGUMENT, "OrbKey_X11Create: button is null");
    *button = nullptr;
    if (width <= 0 || height <= 0) {
        return Fail(ORBKEY_ERROR_ARGUMENT, "OrbKey_X11Create: the size " + std::to_string(width) +
                                               " x " + std::to_string(height) + " is not positive");
    }
    return Guarded("OrbKey_X11Create", [&] {
        auto made = std::make_unique<OrbKeyX11Button>();
        made->id = id;
        Quillon::Platform::X11FormOptions options;
        options.Display = display != nullptr ? display : "";
        options.Parent = parent;
        options.Location = {x, y};
        options.ClipToControls = true;
        made->form = std::make_unique<Quillon::Platform::X11Form>(
            Quillon::Platform::Size{width, height}, "orbkey", options);
        made->key.Size({width, height});
        OrbKeyX11Button* self = made.get();
        made->key.Click.Add(
            [self](Quillon::Platform::Control&, const Quillon::Platform::EventArgs&) {
                if (self->handler != nullptr) self->handler(self, self->id, self->context);
            });
        made->form->Add(made->key, {0, 0});
        made->form->Show();
        made->form->DoEvents();
        *button = made.release();
    });
}

void OrbKey_X11Destroy(OrbKeyX11Button* button) {
    // A window system that fails while the button goes has nothing to tell.
    try {
        delete button;
    } catch (...) {
    }
}

unsigned long OrbKey_X11Window(const OrbKeyX11Button* button) {
    return button != nullptr ? button->form->Handle() : 0;
}

int OrbKey_X11FileDescriptor(const OrbKeyX11Button* button) {
    return button != nullptr ? button->form->FileDescriptor() : -1;
}

OrbKeyStatus OrbKey_X11DoEvents(OrbKeyX11Button* button) {
    if (button == nullptr) return Fail(ORBKEY_ERROR_ARGUMENT, "OrbKey_X11DoEvents: button is null");
    if (button->form->IsClosed()) {
        return Fail(ORBKEY_ERROR_WINDOW_SYSTEM, "OrbKey_X11DoEvents: the button's window is gone");
    }
    return Guarded("OrbKey_X11DoEvents", [button] { button->form->DoEvents(); });
}

void OrbKey_X11OnClick(OrbKeyX11Button* button, OrbKeyClickHandler handler, void* context) {
    if (button == nullptr) return;
    button->handler = handler;
    button->context = context;
}

void OrbKey_X11Enable(OrbKeyX11Button* button, int enabled) {
    if (button != nullptr) button->key.Enabled(enabled != 0);
}

void OrbKey_X11SetBackground(OrbKeyX11Button* button, uint32_t argb) {
    if (button == nullptr) return;
    Guarded("OrbKey_X11SetBackground",
            [&] { button->form->BackColor(Quillon::Platform::Color::FromArgb(argb)); });
}

intptr_t OrbKey_X11Send(OrbKeyX11Button* button, unsigned message, uintptr_t wParam,
                        intptr_t lParam) {
    if (button == nullptr) return 0;
    std::intptr_t result = 0;
    return Quillon::AnswerPropertyMessage(button->key, message, wParam, lParam, result) ? result
                                                                                        : 0;
}

}  // extern "C"
