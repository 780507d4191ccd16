// The C face of a round button in another program's X window: a form of the
// X11 host made as a child of that window, holding one round button.
#include "OrbKey/x11_button_c.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "Quillon/Platform/x11_host.h"
#include "background_message.h"
#include "c_status.h"
#include "hosted_key.h"

struct orbkey_x11_button {
    Quillon::HostedKey key;
    // Goes before the key, letting go of it.
    std::unique_ptr<Quillon::Platform::X11Form> form;
    int id = 0;
    orbkey_click_fn handler = nullptr;
    void* context = nullptr;
    orbkey_focus_fn focusHandler = nullptr;
    void* focusContext = nullptr;
    // The dispatches of the button under way: a free asked for from one of
    // its handlers waits until the outermost has unwound.
    int dispatching = 0;
    bool freeAsked = false;
};

using Quillon::CFace::ArgumentError;
using Quillon::CFace::Guarded;
using Quillon::CFace::Need;

namespace {

// A size that is not positive is refused before the window system sees it;
// the window system's own limits (X11Form::LargestExtent) when the form's
// window is made or moved.
void CheckSize(int width, int height) {
    if (width > 0 && height > 0) return;
    throw ArgumentError("the size " + std::to_string(width) + " x " + std::to_string(height) +
                        " is not positive");
}

// Makes the button of both create calls; options say where.
orbkey_status Create(const char* call, Quillon::Platform::X11FormOptions options, int width,
                     int height, int id, orbkey_x11_button** button) {
    return Guarded(call, [&] {
        Need(button, "button");
        *button = nullptr;
        CheckSize(width, height);
        auto made = std::make_unique<orbkey_x11_button>();
        made->id = id;
        options.ClipToControls = true;
        made->form = std::make_unique<Quillon::Platform::X11Form>(
            Quillon::Platform::Size{width, height}, "orbkey", options);
        made->key.Size({width, height});
        orbkey_x11_button* self = made.get();
        made->key.Click.Add(
            [self](Quillon::Platform::Control&, const Quillon::Platform::EventArgs&) {
                if (self->handler != nullptr) self->handler(self, self->id, self->context);
            });
        for (auto* event : {&made->key.GotFocus, &made->key.LostFocus}) {
            const int focused = event == &made->key.GotFocus ? 1 : 0;
            event->Add(
                [self, focused](Quillon::Platform::Control&, const Quillon::Platform::EventArgs&) {
                    if (self->focusHandler != nullptr) {
                        self->focusHandler(self, self->id, focused, self->focusContext);
                    }
                });
        }
        made->form->Add(made->key, {0, 0});
        // The host sizes the button's window (XResizeWindow): the button
        // follows, with its picture and shape.
        made->form->OnResized([self](Quillon::Platform::Size size) { self->key.Size(size); });
        made->form->Show();
        made->form->DoEvents();
        *button = made.release();
    });
}

// The colour behind the button is the form's: a child form shows it only
// under the button's edge. The host's own is the system colour of controls.
Quillon::HostBackground BackgroundOf(orbkey_x11_button& button) {
    Quillon::Platform::X11Form& form = *button.form;
    return {[&form](std::optional<Quillon::Platform::Color> colour) {
                form.BackColor(colour.value_or(Quillon::Platform::Color::FromKnownColor(
                    Quillon::Platform::KnownColor::Control)));
            },
            [&form] { return form.BackColor(); }};
}

}  // namespace

extern "C" {

ORBKEY_C_API orbkey_status ORBKEY_CALL orbkey_x11_button_create(const char* display,
                                                                unsigned long parent, int x, int y,
                                                                int width, int height, int id,
                                                                orbkey_x11_button** button) {
    Quillon::Platform::X11FormOptions options;
    options.Display = display != nullptr ? display : "";
    options.Parent = parent;
    options.Location = {x, y};
    return Create("orbkey_x11_button_create", options, width, height, id, button);
}

ORBKEY_C_API orbkey_status ORBKEY_CALL
orbkey_x11_button_create_on_connection(void* x_display, unsigned long parent, int x, int y,
                                       int width, int height, int id, orbkey_x11_button** button) {
    if (x_display == nullptr) {
        return Guarded(__func__, [&] {
            if (button != nullptr) *button = nullptr;
            Need(x_display, "x_display");
        });
    }
    Quillon::Platform::X11FormOptions options;
    options.HostDisplay = x_display;
    options.Parent = parent;
    options.Location = {x, y};
    return Create("orbkey_x11_button_create_on_connection", options, width, height, id, button);
}

ORBKEY_C_API int ORBKEY_CALL orbkey_x11_take_event(const void* x_event) {
    try {
        return Quillon::Platform::X11Form::OfferEvent(x_event) ? 1 : 0;
    } catch (...) {
        // Out of memory for the queue: the event is left to the program.
        return 0;
    }
}

ORBKEY_C_API void ORBKEY_CALL orbkey_x11_button_free(orbkey_x11_button* button) {
    if (button == nullptr) return;
    if (button->dispatching > 0) {
        // Called from one of the button's handlers: the form is still
        // handling the event, so the button goes when the dispatch returns.
        button->freeAsked = true;
        button->handler = nullptr;
        button->focusHandler = nullptr;
        return;
    }
    // A window system that fails while the button goes has nothing to tell.
    try {
        delete button;
    } catch (...) {
    }
}

ORBKEY_C_API unsigned long ORBKEY_CALL orbkey_x11_button_window(const orbkey_x11_button* button) {
    return button != nullptr ? button->form->Handle() : 0;
}

ORBKEY_C_API int ORBKEY_CALL orbkey_x11_button_file_descriptor(const orbkey_x11_button* button) {
    // poll() passes over a negative descriptor, so the -1 for a null button can stand in a
    // caller's array.
    return button != nullptr ? button->form->FileDescriptor() : -1;
}

ORBKEY_C_API orbkey_status ORBKEY_CALL orbkey_x11_button_do_events(orbkey_x11_button* button) {
    if (button == nullptr || button->form->IsClosed()) {
        return Guarded(__func__, [button] {
            Need(button, "button");
            throw std::runtime_error("the button's window is gone");
        });
    }
    ++button->dispatching;
    const orbkey_status status = Guarded(__func__, [button] { button->form->DoEvents(); });
    if (--button->dispatching == 0 && button->freeAsked) {
        button->dispatching = 0;
        orbkey_x11_button_free(button);
        return ORBKEY_OK;
    }
    return status;
}

ORBKEY_C_API void ORBKEY_CALL orbkey_x11_button_on_click(orbkey_x11_button* button,
                                                         orbkey_click_fn handler, void* context) {
    if (button == nullptr) return;
    button->handler = handler;
    button->context = context;
}

ORBKEY_C_API void ORBKEY_CALL orbkey_x11_button_on_focus(orbkey_x11_button* button,
                                                         orbkey_focus_fn handler, void* context) {
    if (button == nullptr) return;
    button->focusHandler = handler;
    button->focusContext = context;
}

ORBKEY_C_API orbkey_status ORBKEY_CALL orbkey_x11_button_focus(orbkey_x11_button* button) {
    return Guarded(__func__, [button] { Need(button, "button").form->TakeKeyboard(); });
}

ORBKEY_C_API orbkey_status ORBKEY_CALL orbkey_x11_button_set_bounds(orbkey_x11_button* button,
                                                                    int x, int y, int width,
                                                                    int height) {
    return Guarded(__func__, [&] {
        Need(button, "button");
        CheckSize(width, height);
        button->form->Bounds({x, y, width, height});
        button->key.Size({width, height});
    });
}

ORBKEY_C_API void ORBKEY_CALL orbkey_x11_button_enable(orbkey_x11_button* button, int enabled) {
    if (button == nullptr) return;
    Guarded(__func__, [&] { button->key.Enabled(enabled != 0); });
}

ORBKEY_C_API void ORBKEY_CALL orbkey_x11_button_set_background(orbkey_x11_button* button,
                                                               uint32_t argb) {
    // The older name of ORBKEYM_SETBACKGROUND with a colour.
    if (button == nullptr) return;
    std::intptr_t result = 0;
    Guarded(__func__, [&] {
        Quillon::AnswerBackgroundMessage(BackgroundOf(*button), ORBKEYM_SETBACKGROUND, 1,
                                         static_cast<std::intptr_t>(argb), result);
    });
}

ORBKEY_C_API intptr_t ORBKEY_CALL orbkey_x11_button_send(orbkey_x11_button* button,
                                                         unsigned message, uintptr_t wParam,
                                                         intptr_t lParam) {
    if (button == nullptr) return 0;
    // A message that fails (memory, the window system) answers 0 and leaves
    // its message for orbkey_thread_error.
    std::intptr_t result = 0;
    const orbkey_status status = Guarded(__func__, [&] {
        if (message == ORBKEYM_SETBACKGROUND || message == ORBKEYM_GETBACKGROUND) {
            Quillon::AnswerBackgroundMessage(BackgroundOf(*button), message, wParam, lParam,
                                             result);
        } else if (!Quillon::AnswerPropertyMessage(button->key, message, wParam, lParam, result)) {
            result = 0;
        }
    });
    return status == ORBKEY_OK ? result : 0;
}

ORBKEY_C_API orbkey_status ORBKEY_CALL orbkey_x11_button_keep_round(orbkey_x11_button* button,
                                                                    int round) {
    return Guarded(__func__, [&] {
        Need(button, "button");
        button->key.KeepRound(round != 0);
    });
}

}  // extern "C"
