#!/usr/bin/env python3
"""A round button in the window of an Xlib program in C (x11_button_test.c),
served from the program's own loop, on a private Xvfb display, driven by real
input through xdotool: it clicks inside its round shape, its corners belong
to the program's window, a press released outside gives no click, a
disabled button takes nothing, the keys click it once it has the focus, and
its properties are set and read from C.

    x11_button_test.py COMMAND...   (the test program)

The test helpers of the platform layer (window_session, xsession, pixels) are
on PYTHONPATH.
"""

import sys
import time

import window_session
from window_session import Failed, equal, probe

KEY = "7"
CENTRE, RING = (32, 32), (4, 32)
WHITE = 0xFFFFFFFF
CONTROL_DARK_DARK = 0xFF696969  # the standard scheme's ring colour


def scenario(s):
    s.read_ready(s.wait_line(r"^ready .*").group(0))
    s.move_screen(700, 500)

    def looks():
        s.expect_screen("the button in the program's window", [
            probe(KEY, *RING, equal(CONTROL_DARK_DARK)),
            probe(KEY, 1, 1, equal(WHITE)),
            probe(KEY, 62, 62, equal(WHITE)),
        ])
    s.step("the button shows inside its round shape only", looks)

    def click():
        s.move(KEY, *CENTRE)
        s.xdotool("click", 1)
        s.wait_line(rf"^clicked {KEY}$")
    s.step("a click inside reaches the program's handler", click)

    def corner():
        s.move(KEY, 2, 2)
        s.xdotool("click", 1)
        x, y = s.keys[KEY]
        s.wait_line(rf"^host press {x + 2},{y + 2}$")
    s.step("a corner outside the round shape is the program's window", corner)

    def release_outside():
        start = s.seen
        s.move(KEY, *CENTRE)
        s.xdotool("mousedown", 1)
        s.move(KEY, -20, 32)
        s.xdotool("mouseup", 1)
        time.sleep(0.3)
        if any(line.startswith("clicked") for line in s.lines_since(start)):
            raise Failed("a press released outside clicked")
    s.step("a press released outside gives no click", release_outside)

    def keys():
        s.move(KEY, *CENTRE)
        s.xdotool("click", 1)
        s.wait_line(rf"^clicked {KEY}$")
        s.xdotool("key", "space")
        s.wait_line(rf"^clicked {KEY}$")
        s.xdotool("key", "Return")
        s.wait_line(rf"^clicked {KEY}$")
    s.step("Space and Enter click the focused button", keys)

    def disabled():
        if s.send("disable") != "done":
            raise Failed("cannot disable the button")
        start = s.seen
        s.move(KEY, *CENTRE)
        s.xdotool("click", 1)
        s.xdotool("key", "space")
        time.sleep(0.3)
        if any(line.startswith("clicked") for line in s.lines_since(start)):
            raise Failed("the disabled button clicked")
        if s.send("enable") != "done":
            raise Failed("cannot enable the button")
    s.step("a disabled button takes no input", disabled)

    def properties():
        if s.send("icon 3") != "done":
            raise Failed("the icon number was refused")
        if "icon 3" not in s.lines():
            raise Failed("the icon number did not come back")
    s.step("a property is set and read back through the messages", properties)

    def quits():
        if s.send("quit") != "done":
            raise Failed("cannot quit")
        s.wait_line(r"^closed$")
    s.step("the program ends and lets go of the button", quits)


if __name__ == "__main__":
    sys.exit(window_session.run(scenario, lambda commands: [commands]))
