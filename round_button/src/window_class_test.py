#!/usr/bin/env python3
"""The window class "OrbKey" in a plain C program's dialog (window_class_test.c)
under Wine on a private Xvfb display, driven by real input through xdotool:
the clicks reach the dialog as BN_CLICKED with the button's id, Tab, Space
and Enter go through the dialog's message handling, a disabled button takes
nothing, the region follows a size change, a change of the system colours
repaints, and a button that its own click destroys leaves the dialog working.

    window_class_test.py COMMAND...   (the test program after its emulator)

The test helpers of the platform layer (window_session, xsession, pixels) are
on PYTHONPATH. WINEPREFIX should name a prefix of the test's own.
"""

import re
import sys
import time

import window_session
from window_session import Failed, equal, probe

FIRST, SECOND = "101", "102"
CENTRE, RING = (32, 32), (4, 32)
COLOR_3DDKSHADOW = 21


def scenario(s):
    s.wait_line(r"^properties ok$")
    s.read_ready(s.wait_line(r"^ready .*").group(0))
    s.wait_line(rf"^focus {FIRST}$")
    # The dialog between the buttons; without a window manager the keyboard
    # follows the pointer, which stays on the dialog for keys.
    between = (80, 32)

    def clicks():
        s.move(FIRST, *CENTRE)
        s.xdotool("click", 1)
        s.wait_line(rf"^clicked {FIRST}$")
        s.move(SECOND, *CENTRE)
        s.xdotool("click", 1)
        s.wait_line(rf"^clicked {SECOND}$")
        s.wait_line(rf"^focus {SECOND}$")
    s.step("a click reaches the parent as BN_CLICKED with the button's id", clicks)

    def release_outside():
        start = s.seen
        s.move(SECOND, *CENTRE)
        s.xdotool("mousedown", 1)
        s.move(SECOND, -10, -10)
        s.xdotool("mouseup", 1)
        time.sleep(0.5)
        if any(line.startswith("clicked") for line in s.lines_since(start)):
            raise Failed("a press released outside the button clicked")
    s.step("a press released outside gives no click", release_outside)

    def keys():
        s.move(FIRST, *between)
        s.xdotool("key", "Tab")
        s.wait_line(rf"^focus {FIRST}$")
        s.xdotool("key", "space")
        s.wait_line(rf"^clicked {FIRST}$")
        s.xdotool("key", "Tab")
        s.wait_line(rf"^focus {SECOND}$")
        s.xdotool("key", "Return")
        s.wait_line(rf"^clicked {SECOND}$")
    s.step("Tab moves the focus between them, Space and Enter click", keys)

    def disabled():
        if s.send(f"disable {SECOND}") != "done":
            raise Failed("cannot disable the button")
        start = s.seen
        s.move(SECOND, *CENTRE)
        s.xdotool("click", 1)
        s.move(FIRST, *between)
        s.xdotool("key", "Tab")
        s.wait_line(rf"^focus {FIRST}$")
        s.xdotool("key", "Tab")
        s.xdotool("key", "space")
        s.wait_line(rf"^clicked {FIRST}$")
        taken = [line for line in s.lines_since(start) if SECOND in line]
        if taken:
            raise Failed(f"the disabled button took input: {taken}")
        if s.send(f"enable {SECOND}") != "done":
            raise Failed("cannot enable the button")
    s.step("a disabled button ignores input and Tab passes it by", disabled)

    def resized():
        if s.send(f"size {SECOND} 96 96") != "done":
            raise Failed("cannot resize the button")
        # The ellipse in (3, 3, 90, 90), as the window region's box.
        start = len(s.lines())
        if s.send(f"region {SECOND}") != "done":
            raise Failed("the button has no window region")
        pattern = re.compile(rf"^region {SECOND} kind \d+ box (\d+),(\d+),(\d+),(\d+)$")
        box = next(m for m in map(pattern.match, s.lines_since(start)) if m)
        left, top, right, bottom = (int(v) for v in box.groups())
        if abs(left - 3) > 1 or abs(top - 3) > 1 or abs(right - 93) > 1 or abs(bottom - 93) > 1:
            raise Failed(f"the region's box is {left},{top},{right},{bottom}")
        # A corner of the new square lies outside the new ellipse: the press
        # reaches the dialog.
        s.move(SECOND, 3, 3)
        s.xdotool("click", 1)
        x, y = s.keys[SECOND]
        s.wait_line(rf"^parent press {x + 3},{y + 3}$")
        # Inside the new ellipse and outside the old square: the button's.
        s.move(SECOND, 88, 48)
        s.xdotool("click", 1)
        s.wait_line(rf"^clicked {SECOND}$")
    s.step("a size change keeps the region to the ellipse", resized)

    def system_colours():
        # The focus is on the second button: the first shows ControlDarkDark.
        s.move_screen(790, 590)
        if s.send(f"syscolor {COLOR_3DDKSHADOW} 102030") != "done":
            raise Failed("SetSysColors failed")
        s.expect_screen("the new system colour", [probe(FIRST, *RING, equal(0xFF102030))])
    s.step("a change of the system colours repaints the buttons", system_colours)

    def redrawn_with_the_scheme_of_the_moment():
        # As in a resource dialog: the buttons never hear of the change.
        if s.send("pass-syscolors 0") != "done":
            raise Failed("cannot stop passing the change on")
        if s.send(f"syscolor {COLOR_3DDKSHADOW} 405060") != "done":
            raise Failed("SetSysColors failed")
        if s.send(f"redraw {FIRST}") != "done":
            raise Failed("RedrawWindow failed")
        s.expect_screen("the colour of the moment", [probe(FIRST, *RING, equal(0xFF405060))])
        s.send("pass-syscolors 1")
    s.step("a repaint draws with the system colours of the moment",
           redrawn_with_the_scheme_of_the_moment)

    def destroyed_by_its_click():
        if s.send(f"destroy-on-click {SECOND}") != "done":
            raise Failed("cannot ask for it")
        s.move(SECOND, *CENTRE)
        s.xdotool("click", 1)
        s.wait_line(rf"^clicked {SECOND}$")
        s.wait_line(rf"^destroyed {SECOND}$")
        s.move(FIRST, *CENTRE)
        s.xdotool("click", 1)
        s.wait_line(rf"^clicked {FIRST}$")
    s.step("a button that its own click destroys leaves the dialog working",
           destroyed_by_its_click)

    def quits():
        if s.send("quit") != "done":
            raise Failed("cannot quit")
        s.wait_line(r"^closed$")
    s.step("the dialog closes", quits)


if __name__ == "__main__":
    sys.exit(window_session.run(scenario, lambda commands: [commands]))
