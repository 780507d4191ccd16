/* Two round buttons in the window of an Xlib program in plain C: each is a
   child of the program's window, served from the program's own event loop
   beside its own connection; its clicks come to a handler. Escape or closing
   the window ends the program.

       orbkey_x11_window_example [display] */
/* poll() of POSIX beside C11. */
#define _POSIX_C_SOURCE 200809L /* NOLINT(bugprone-reserved-identifier) */

#include <OrbKey/x11_button_c.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <poll.h>
#include <stdio.h>

enum { kBack = 1, kForward = 2 };

static int steps;

static void ORBKEY_CALL on_click(orbkey_x11_button* button, int id, void* context) {
    (void)button;
    (void)context;
    steps += id == kForward ? 1 : -1;
    printf("%s: step %d\n", id == kForward ? "forward" : "back", steps);
    fflush(stdout);
}

int main(int argc, char** argv) {
    const char* name = argc > 1 ? argv[1] : NULL;
    Display* display = XOpenDisplay(name);
    Window window;
    Atom protocols;
    Atom close;
    orbkey_x11_button* buttons[2] = {NULL, NULL};
    int running = 1;
    int i;
    if (display == NULL) {
        fprintf(stderr, "orbkey_x11_window_example: cannot open the display\n");
        return 1;
    }
    window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 116, 60, 0,
                                 BlackPixel(display, DefaultScreen(display)),
                                 WhitePixel(display, DefaultScreen(display)));
    XStoreName(display, window, "Two round buttons");
    XSelectInput(display, window, KeyPressMask | StructureNotifyMask);
    protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    close = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &close, 1);
    XMapWindow(display, window);

    for (i = 0; i < 2; ++i) {
        const int id = i == 0 ? kBack : kForward;
        if (orbkey_x11_button_create(name, window, 6 + 56 * i, 6, 48, 48, id, &buttons[i]) !=
            ORBKEY_OK) {
            fprintf(stderr, "orbkey_x11_window_example: %s\n", orbkey_thread_error());
            return 1;
        }
        /* The window's white behind the edge, as on every host. */
        orbkey_x11_button_send(buttons[i], ORBKEYM_SETBACKGROUND, 1, (intptr_t)0xFFFFFFFFu);
        orbkey_x11_button_send(buttons[i], ORBKEYM_SETICONNUMBER, id == kBack ? 1 : 0, 0);
        orbkey_x11_button_on_click(buttons[i], on_click, NULL);
    }
    while (running) {
        struct pollfd fds[3];
        /* Sends the program's own requests, then waits for either side. */
        XFlush(display);
        fds[0].fd = ConnectionNumber(display);
        fds[0].events = POLLIN;
        for (i = 0; i < 2; ++i) {
            fds[i + 1].fd = orbkey_x11_button_file_descriptor(buttons[i]);
            fds[i + 1].events = POLLIN;
        }
        if (XPending(display) == 0) poll(fds, 3, -1);
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == KeyPress && XLookupKeysym(&event.xkey, 0) == XK_Escape) running = 0;
            if (event.type == ClientMessage && event.xclient.message_type == protocols &&
                (Atom)event.xclient.data.l[0] == close) {
                running = 0;
            }
        }
        for (i = 0; i < 2; ++i) {
            if (orbkey_x11_button_do_events(buttons[i]) != ORBKEY_OK) running = 0;
        }
    }
    for (i = 0; i < 2; ++i) orbkey_x11_button_free(buttons[i]);
    XCloseDisplay(display);
    printf("closed at step %d\n", steps);
    return 0;
}
