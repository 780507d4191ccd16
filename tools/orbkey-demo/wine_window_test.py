#!/usr/bin/env python3
"""The round button in a real window: orbkey-demo under Wine on a private
Xvfb display, driven by real input through xdotool. Each step checks the
events that the demo's subscribers print (--events) and reads the screen back
(xwd) to check the looks.

    wine_window_test.py COMMAND...   (the demo program after its emulator)

The test helpers of the platform layer (xsession, pixels) are on PYTHONPATH.

The system colour change is made by the demo itself (its --commands file):
Wine's processes do not see a change that another process made while they
run.

WINEPREFIX should name a prefix of the test's own: the test stops every Wine
process of it (wineserver -k) before it starts and when it ends.
"""

import sys
import time

import pixels
import window_session
from window_session import Failed, equal, near, probe

COLOR_3DDKSHADOW = 21
SIZE = 64  # of every button of the demo


# Probe points of a 64 x 64 button: ring between outline and disc, disc away
# from the icon, inside the arrow (icon 0 of button 0), inside the body beside
# the label (icon 3 of button 3). A is the first button, which has the focus
# at first, N the next one, F the one that draws its focus ring, B the
# floppy disk, D the disabled one.
RING, DISC, ARROW, BODY, CENTRE = (4, 32), (10, 32), (32, 32), (23, 40), (32, 32)
A, N, F, B, D = "0", "1", "2", "3", "4"


def ring_pixels_off_disc(image, session, key, disc):
    """Pixels on the focus ring's ellipse (7, 7, 50, 50) not of the disc colour."""
    count = 0
    for y in range(SIZE):
        for x in range(SIZE):
            d = ((x + 0.5 - 32) ** 2 + (y + 0.5 - 32) ** 2) ** 0.5
            if 23.5 <= d <= 26.0:
                count += image.pixel(*session.at(key, x, y)) != disc
    return count


def scenario(s):
    colours = dict(item.split("=") for item in s.wait_line(r"^colors (.*)").group(1).split())
    C = {name: int(value, 16) for name, value in colours.items()}
    s.read_ready(s.wait_line(r"^ready .*").group(0))
    # The pointer starts away from the form.
    s.move_screen(790, 590)
    # The form between buttons 0 and 1.
    between = (SIZE + 8, SIZE // 2)

    def normal_look():
        disabled_ring = pixels.over((79 << 24) | (C["ControlDarkDark"] & 0xFFFFFF),
                                    C["ButtonFace"])
        s.expect_screen("normal look", [
            probe(N, *RING, equal(C["ControlDarkDark"])),
            probe(N, *DISC, equal(C["ButtonFace"])),
            probe(N, *ARROW, equal(C["ControlDarkDark"])),
            probe(B, *BODY, equal(C["ControlDarkDark"])),
            # Outside the ellipse the form shows.
            probe(N, 1, 1, equal(C["ButtonFace"])),
            probe(N, SIZE - 2, SIZE - 2, equal(C["ButtonFace"])),
            probe(D, *RING, near(disabled_ring)),
            # The first button has the focus.
            probe(A, *RING, equal(C["ActiveCaption"])),
            probe(A, *DISC, equal(C["ButtonFace"])),
            probe(A, *ARROW, equal(C["ActiveCaption"])),
        ])
    s.step("normal, disabled and clipped looks", normal_look)

    def pointer_over():
        s.move(B, *CENTRE)
        s.wait_line(rf"^{B} paint mouse=1 key=0 focused=0")
        s.expect_screen("pointer over", [
            probe(B, *DISC, equal(C["GradientInactiveCaption"])),
            probe(B, *BODY, equal(C["ControlDarkDark"])),
            probe(B, *RING, equal(C["ControlDarkDark"])),
        ])
    s.step("pointer over changes the disc only", pointer_over)

    def press_and_release_inside():
        s.move(A, *CENTRE)
        s.xdotool("mousedown", 1)
        s.wait_line(rf"^{A} MouseDown Left 32,32$")
        s.wait_line(rf"^{A} paint mouse=2 key=0 focused=1")
        s.expect_screen("pressed", [
            probe(A, *RING, equal(C["ActiveCaption"])),
            probe(A, *DISC, equal(C["GradientActiveCaption"])),
            probe(A, *ARROW, equal(C["ButtonHighlight"])),
        ])
        s.xdotool("mouseup", 1)
        s.wait_line(rf"^{A} MouseUp Left 32,32$")
        s.wait_line(rf"^clicked {A}$")
        s.wait_line(rf"^{A} paint mouse=1 key=0 focused=1")
        s.expect_screen("released inside, focused", [
            probe(A, *RING, equal(C["ActiveCaption"])),
            probe(A, *DISC, equal(C["GradientInactiveCaption"])),
            probe(A, *ARROW, equal(C["ActiveCaption"])),
        ])
    s.step("press and release inside: events, click and looks", press_and_release_inside)

    def release_outside():
        s.xdotool("mousedown", 1)
        s.wait_line(rf"^{A} MouseDown Left 32,32$")
        s.move(A, -10, -12)
        s.xdotool("mouseup", 1)
        s.wait_line(rf"^{A} MouseUp Left -10,-12$")
        start = s.seen
        s.wait_line(rf"^{A} paint mouse=0 key=0 focused=1")
        s.expect_screen("released outside", [
            probe(A, *DISC, equal(C["ButtonFace"])),
            probe(A, *ARROW, equal(C["ActiveCaption"])),
        ])
        time.sleep(0.3)
        clicks = [line for line in s.lines_since(start) if line == f"clicked {A}"]
        if clicks:
            raise Failed("a release outside clicked")
    s.step("release left of and above the control", release_outside)

    def corner():
        start = len(s.lines())
        s.move(A, 2, 2)
        s.xdotool("click", 1)
        s.move(A, SIZE - 2, 2)
        s.xdotool("click", 1)
        time.sleep(0.5)
        pressed = [line for line in s.lines_since(start) if "MouseDown" in line]
        if pressed:
            raise Failed(f"a corner outside the ellipse took a press: {pressed}")
    s.step("corners outside the ellipse take no press", corner)

    def release_over_a_corner():
        s.move(A, *CENTRE)
        s.xdotool("mousedown", 1)
        s.wait_line(rf"^{A} MouseDown Left 32,32$")
        s.move(A, 2, 2)
        s.xdotool("mouseup", 1)
        s.wait_line(rf"^{A} MouseUp Left 2,2$")
        s.move_screen(790, 590)
        s.wait_line(rf"^{A} paint mouse=0 key=0 focused=1")
        time.sleep(0.3)
        s.expect_screen("released over a corner, pointer away", [
            probe(A, *DISC, equal(C["ButtonFace"])),
        ])
    s.step("a release over a corner then away leaves no hover look", release_over_a_corner)

    def focus_and_space():
        s.move(F, *CENTRE)
        s.xdotool("click", 1)
        s.wait_line(rf"^{A} LostFocus$")
        s.wait_line(rf"^{F} GotFocus$")
        s.wait_line(rf"^clicked {F}$")
        s.move(A, *between)
        s.wait_line(rf"^{F} paint mouse=0 key=0 focused=1")
        image = s.expect_screen("focused with the focus ring", [
            probe(F, *RING, equal(C["ActiveCaption"])),
            probe(F, *DISC, equal(C["ButtonFace"])),
            probe(A, *RING, equal(C["ControlDarkDark"])),
        ])
        ring = ring_pixels_off_disc(image, s, F, C["ButtonFace"])
        if ring < 30:
            raise Failed(f"the dashed focus ring shows {ring} pixels")
        s.xdotool("keydown", "space")
        s.wait_line(rf"^{F} KeyDown 32$")
        s.wait_line(rf"^{F} paint mouse=0 key=1 focused=1")
        s.expect_screen("space held", [probe(F, *DISC, equal(C["GradientActiveCaption"]))])
        s.xdotool("keyup", "space")
        s.wait_line(rf"^{F} KeyUp 32$")
        s.wait_line(rf"^clicked {F}$")
        s.wait_line(rf"^{F} paint mouse=0 key=0 focused=1")
        s.expect_screen("space released", [probe(F, *DISC, equal(C["ButtonFace"]))])
        start = s.seen
        s.xdotool("key", "a")
        s.wait_line(rf"^{F} KeyUp 65$")
        if any("KeyDown 65" in line for line in s.lines_since(start)):
            raise Failed("the key-down of a letter reached the subscribers")
    s.step("focus, focus ring and Space", focus_and_space)

    def tab_order():
        s.xdotool("key", "Tab")
        s.wait_line(rf"^{F} LostFocus$")
        s.wait_line(rf"^{B} GotFocus$")
        s.xdotool("key", "Tab")  # past the disabled button 4
        s.wait_line(r"^5 GotFocus$")
        s.xdotool("key", "shift+Tab")
        s.wait_line(rf"^{B} GotFocus$")
        s.xdotool("key", "Return")
        s.wait_line(rf"^clicked {B}$")
    s.step("Tab and Shift+Tab pass the disabled button by; Enter clicks", tab_order)

    def space_held_while_focus_moves():
        s.move(F, *CENTRE)
        s.xdotool("click", 1)
        s.wait_line(rf"^{F} GotFocus$")
        s.xdotool("keydown", "space")
        s.wait_line(rf"^{F} paint mouse=\d key=1 focused=1")
        s.move(A, *CENTRE)
        s.xdotool("click", 1)
        s.wait_line(rf"^{F} LostFocus$")
        s.wait_line(rf"^{A} GotFocus$")
        s.xdotool("keyup", "space")
        # The release reaches the control that has the focus now; F keeps
        # its pressed look until a release reaches it.
        s.wait_line(rf"^{A} KeyUp 32$")
        s.move(A, *between)
        s.expect_screen("still pressed by the key", [
            probe(F, *RING, equal(C["ControlDarkDark"])),
            probe(F, *DISC, equal(C["GradientActiveCaption"])),
        ])
        s.move(F, *CENTRE)
        s.xdotool("click", 1)
        s.wait_line(rf"^{F} GotFocus$")
        s.xdotool("key", "x")
        s.wait_line(rf"^{F} KeyUp 88$")
        s.wait_line(rf"^{F} paint mouse=\d key=0 focused=1")
    s.step("Space held while the focus moves keeps the pressed look", space_held_while_focus_moves)

    def disabled_takes_nothing():
        start = len(s.lines())
        s.move(D, *CENTRE)
        s.xdotool("click", 1)
        time.sleep(0.5)
        taken = [line for line in s.lines_since(start) if line.startswith(f"{D} ")
                 and "paint" not in line]
        if taken:
            raise Failed(f"the disabled control took input: {taken}")
    s.step("a disabled control takes no input", disabled_takes_nothing)

    def system_colour_change():
        original = C["ControlDarkDark"] & 0xFFFFFF
        # The focus on F, so that A shows ControlDarkDark in ring and arrow.
        s.move(F, *CENTRE)
        s.xdotool("click", 1)
        s.wait_line(rf"^clicked {F}$")
        s.move_screen(790, 590)
        try:
            if s.send(f"syscolor {COLOR_3DDKSHADOW} 102030") != "done":
                raise Failed("SetSysColors failed")
            s.expect_screen("new system colour", [
                probe(A, *RING, equal(0xFF102030)),
                probe(A, *ARROW, equal(0xFF102030)),
            ])
        finally:
            s.send(f"syscolor {COLOR_3DDKSHADOW} {original:06X}")
        s.expect_screen("system colour back", [probe(A, *RING, equal(C["ControlDarkDark"]))])
    s.step("a change of the system colours shows at the next paint", system_colour_change)

    def never_enter_leave():
        seen = [line for line in s.lines() if "MouseEnter" in line or "MouseLeave" in line]
        if seen:
            raise Failed(f"MouseEnter or MouseLeave subscribers were called: {seen[:3]}")
    s.step("MouseEnter and MouseLeave subscribers are never called", never_enter_leave)

    def escape_ends_it():
        # Without a window manager the keyboard follows the pointer.
        s.move(A, *between)
        s.xdotool("key", "Escape")
        s.wait_line(r"^closed$")
    s.step("Escape ends the demo", escape_ends_it)


if __name__ == "__main__":
    sys.exit(window_session.run(scenario, lambda commands: ["--events", "--commands", commands]))
