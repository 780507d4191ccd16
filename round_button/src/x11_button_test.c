/* An Xlib program in plain C with a top-level window of its own that hosts a
   round button through OrbKey's C face (x11_button_c.h) and serves the
   button's connection from its own event loop, for x11_button_test.py.

       x11_button_test COMMAND-FILE

   It prints one line for each of:
     ready client=X,Y 7=x,y,w,h   (where the button lies in the window)
     clicked 7                     (the button's click handler ran)
     host press X,Y                (a press reached the program's window)
     icon N                        (the icon number the button gives back)
   and runs the lines of COMMAND-FILE when it appears (then deletes it),
   printing "done LINE", "failed LINE" or "unknown LINE":
     disable | enable | icon N | quit
*/
/* poll() of POSIX beside C11. */
#define _POSIX_C_SOURCE 200809L /* NOLINT(bugprone-reserved-identifier) */

#include <X11/Xlib.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "OrbKey/x11_button_c.h"

enum { kId = 7, kX = 60, kY = 30, kSize = 64 };

static int running = 1;

static void ORBKEY_CALL on_click(orbkey_x11_button* button, int id, void* context) {
    (void)button;
    (void)context;
    printf("clicked %d\n", id);
    fflush(stdout);
}

/* Runs one command line; 1 when it worked, -1 for an unknown one. */
static int run_line(orbkey_x11_button* button, const char* line) {
    if (strcmp(line, "disable") == 0 || strcmp(line, "enable") == 0) {
        orbkey_x11_button_enable(button, line[0] == 'e');
        return 1;
    }
    if (strncmp(line, "icon ", 5) == 0) {
        const int number = (int)strtol(line + 5, NULL, 10);
        if (orbkey_x11_button_send(button, ORBKEYM_SETICONNUMBER, (uintptr_t)number, 0) != 1)
            return 0;
        printf("icon %d\n", (int)orbkey_x11_button_send(button, ORBKEYM_GETICONNUMBER, 0, 0));
        return 1;
    }
    if (strcmp(line, "quit") == 0) {
        running = 0;
        return 1;
    }
    return -1;
}

static void run_commands(orbkey_x11_button* button, const char* path) {
    char lines[8][128];
    int count = 0;
    int i;
    FILE* file = fopen(path, "r");
    if (file == NULL) return;
    while (count < 8 && fgets(lines[count], sizeof lines[count], file) != NULL) {
        lines[count][strcspn(lines[count], "\r\n")] = '\0';
        if (lines[count][0] != '\0') ++count;
    }
    fclose(file);
    remove(path);
    for (i = 0; i < count; ++i) {
        const int worked = run_line(button, lines[i]);
        printf("%s %s\n", worked < 0 ? "unknown" : worked ? "done" : "failed", lines[i]);
    }
    fflush(stdout);
}

int main(int argc, char** argv) {
    Display* display;
    Window top;
    Window child;
    XEvent event;
    orbkey_x11_button* button = NULL;
    int x = 0;
    int y = 0;
    if (argc != 2) {
        fprintf(stderr, "usage: x11_button_test COMMAND-FILE\n");
        return 2;
    }
    display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "x11_button_test: cannot open the display\n");
        return 1;
    }
    top = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 240, 140, 0,
                              BlackPixel(display, DefaultScreen(display)),
                              WhitePixel(display, DefaultScreen(display)));
    XSelectInput(display, top, ButtonPressMask | StructureNotifyMask);
    XStoreName(display, top, "x11-button-test");
    XMapWindow(display, top);
    do {
        XNextEvent(display, &event);
    } while (event.type != MapNotify);

    if (orbkey_x11_button_create(DisplayString(display), top, kX, kY, kSize, kSize, kId, &button) !=
        ORBKEY_OK) {
        fprintf(stderr, "x11_button_test: %s\n", orbkey_thread_error());
        return 1;
    }
    orbkey_x11_button_set_background(button, 0xFFFFFFFFu);
    orbkey_x11_button_on_click(button, on_click, NULL);
    {
        /* The button's window is a child of the program's. */
        Window root = 0;
        Window parent = 0;
        Window* children = NULL;
        unsigned count = 0;
        if (XQueryTree(display, orbkey_x11_button_window(button), &root, &parent, &children,
                       &count) == 0 ||
            parent != top) {
            fprintf(stderr, "x11_button_test: the button's window is not in the program's\n");
            return 1;
        }
        if (children != NULL) XFree(children);
    }
    XTranslateCoordinates(display, top, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    printf("ready client=%d,%d %d=%d,%d,%d,%d\n", x, y, kId, kX, kY, kSize, kSize);
    fflush(stdout);

    /* The program's loop: its own connection and the button's. */
    while (running) {
        struct pollfd fds[2];
        fds[0].fd = ConnectionNumber(display);
        fds[0].events = POLLIN;
        fds[1].fd = orbkey_x11_button_file_descriptor(button);
        fds[1].events = POLLIN;
        poll(fds, 2, 100);
        while (XPending(display) > 0) {
            XNextEvent(display, &event);
            if (event.type == ButtonPress && event.xbutton.window == top) {
                printf("host press %d,%d\n", event.xbutton.x, event.xbutton.y);
                fflush(stdout);
            }
        }
        if (orbkey_x11_button_do_events(button) != ORBKEY_OK) {
            fprintf(stderr, "x11_button_test: %s\n", orbkey_thread_error());
            break;
        }
        run_commands(button, argv[1]);
    }
    orbkey_x11_button_free(button);
    XDestroyWindow(display, top);
    XCloseDisplay(display);
    printf("closed\n");
    return running ? 1 : 0;
}
