#!/usr/bin/env python3
"""Quillon.OrbKey under mono's Windows Forms (OrbKeyFormsTest.cs) on a
private Xvfb display, driven by real input through xdotool and read back from
the screen: the defaults and the properties, the regions of a new and of a
resized button, the disc's colours, clicks inside and outside the ellipse, a
disabled button, Tab order among round and ordinary buttons, and Space.

    orbkey_forms_test.py mono orbkey_forms_test.exe

The platform layer's test helpers (window_session, xsession, pixels) are on
PYTHONPATH.
"""

import re
import sys
import time

import window_session
from window_session import Failed, equal, near, probe

DISC, RING, CORNER = (10, 25), (4, 25), (1, 1)

# What a new OrbKey holds: the properties as the program shows them.
DEFAULTS = [
    ("IconNumber", "0"),
    ("DrawFocuse", "False"),
    ("XIconWidth", "8"),
    ("OutsideColor", "system:ControlDarkDark"),
    ("InsideColor", "system:ButtonFace"),
    ("IconColor", "system:ControlDarkDark"),
    ("FocusOutsideColor", "system:ActiveCaption"),
    ("FocusInsideColor", "system:ButtonFace"),
    ("FocusIconColor", "system:ActiveCaption"),
    ("AntiAliasColor", "system:ButtonHighlight"),
    ("FloatColor", "system:GradientInactiveCaption"),
    ("EnterColor", "system:GradientActiveCaption"),
    ("EnterIconColor", "system:ButtonHighlight"),
]

# A value set and what reads back: as given, unchecked, alpha kept.
SETS = [
    ("IconNumber", "-1", "-1"),
    ("IconNumber", "6", "6"),
    ("IconNumber", "5", "5"),
    ("XIconWidth", "0", "0"),
    ("XIconWidth", "-2.5", "-2.5"),
    ("XIconWidth", "3.25", "3.25"),
    ("DrawFocuse", "True", "True"),
    ("InsideColor", "80FF0000", "80FF0000"),
    ("OutsideColor", "FF102030", "FF102030"),
    ("EnterIconColor", "00000000", "00000000"),
    ("FloatColor", "Highlight", "system:Highlight"),
]


def scenario(s):
    s.read_ready(s.wait_line(r"^ready .*").group(0))
    colors = dict(item.split("=") for item in s.wait_line(r"^colors (.*)$").group(1).split())
    c = {name: int(value, 16) for name, value in colors.items()}
    back = c["Back"]

    def away():
        # Over the form but no button: with no window manager the keys go to
        # the window under the pointer.
        s.move_screen(s.origin[0] + 150, s.origin[1] + 130)
    away()

    def ask(command, pattern):
        """Runs command and gives the match of the line it printed."""
        start = s.seen
        s.send(command)
        for line in s.lines_since(start):
            match = re.search(pattern, line)
            if match:
                return match
        raise Failed(f"{command} printed no line /{pattern}/")

    def get(key, name):
        return ask(f"get {key} {name}", rf"^{key}\.{name}=(.*)$").group(1)

    def state(key):
        return ask(f"state {key}", rf"^state {key} (.*)$").group(1)

    def defaults():
        wrong = [f"{name} is {get('a', name)}, want {want}" for name, want in DEFAULTS
                 if get("a", name) != want]
        ask("size a", r"^size a 50x50$")
        if state("a") != "mouse=0 key=0":
            wrong.append("the states of a new button are not 0")
        ask("opaque a", r"^opaque a False$")
        if wrong:
            raise Failed("; ".join(wrong))
    s.step("a new button has the defaults, its colours the system colours", defaults)

    def properties():
        before = s.screen().pixel(*s.at("d", *DISC))
        wrong = []
        for name, value, want in SETS:
            got = ask(f"set d {name} {value}", rf"^d\.{name}=(.*)$").group(1)
            if got != want:
                wrong.append(f"{name} {value} reads {got}, want {want}")
        if wrong:
            raise Failed("; ".join(wrong))
        # the setters repaint: the disc shows the translucent red over the ring
        s.expect_screen("the disc after InsideColor was set", [
            ("d", *DISC, lambda v: v != before and (v >> 16) & 0xFF > (v & 0xFF) + 40,
             "reddish")])
        s.send("set d InsideColor ButtonFace")
        s.send("set d OutsideColor ControlDarkDark")
        s.send("set d IconNumber 0")
    s.step("the properties store what they are given and repaint", properties)

    def regions():
        s.send("focus c")
        s.expect_screen("the new and the resized button's regions", [
            probe("a", *CORNER, equal(back)),
            probe("a", 48, 48, equal(back)),
            probe("a", *RING, equal(c["ControlDarkDark"])),
            probe("a", *DISC, equal(c["ButtonFace"])),
            probe("b", 40, 1, equal(back)),
            probe("b", 2, 20, equal(back)),
            probe("b", 10, 4, equal(back)),
            probe("b", 40, 4, equal(c["ControlDarkDark"])),
            probe("b", 4, 20, equal(c["ControlDarkDark"])),
            probe("b", 75, 20, equal(c["ControlDarkDark"])),
        ])
    s.step("the form shows outside the ellipse of a new and of a resized button", regions)

    def looks():
        start = s.seen
        s.move("a", *DISC)
        s.expect_screen("pointer over", [probe("a", *DISC, equal(c["GradientInactiveCaption"])),
                                         probe("a", *RING, equal(c["ControlDarkDark"]))])
        s.xdotool("mousedown", 1)
        s.expect_screen("pressed", [probe("a", *DISC, equal(c["GradientActiveCaption"]))])
        s.xdotool("mouseup", 1)
        s.wait_line(r"^click a$")
        away()
        s.expect_screen("focused", [probe("a", *DISC, equal(c["ButtonFace"])),
                                    probe("a", *RING, equal(c["ActiveCaption"]))])
        if any(line.startswith("mouseenter") for line in s.lines_since(start)):
            raise Failed("a MouseEnter subscriber was called")
    s.step("the disc shows plain, pointer-over, pressed and focused, and a click clicks", looks)

    def release_outside():
        start = s.seen
        s.move("a", *DISC)
        s.xdotool("mousedown", 1)
        s.move("a", -30, 25)
        s.xdotool("mouseup", 1)
        time.sleep(0.4)
        if "click a" in s.lines_since(start):
            raise Failed("a press released outside clicked")
        if not state("a").startswith("mouse=0"):
            raise Failed("the pointer state after a release outside is not 0")
        # on a corner: inside the client area, outside the ellipse
        start = s.seen
        s.move("a", *DISC)
        s.xdotool("mousedown", 1)
        s.move("a", *CORNER)
        s.xdotool("mouseup", 1)
        time.sleep(0.4)
        if "click a" in s.lines_since(start):
            raise Failed("a press released on a corner clicked")
        away()
        s.expect_screen("the pointer gone after a release on a corner",
                        [probe("a", *DISC, equal(c["ButtonFace"]))])
    s.step("a press released outside or on a corner gives no click", release_outside)

    def corner():
        s.send("focus c")
        start = s.seen
        s.move("a", *CORNER)
        time.sleep(0.3)
        s.expect_screen("the corner gives no pointer-over look",
                        [probe("a", *DISC, equal(c["ButtonFace"]))])
        s.xdotool("click", 1)
        time.sleep(0.4)
        lines = s.lines_since(start)
        if "click a" in lines or "mousedown a" in lines or "focus a" in lines:
            raise Failed("a click on the corner reached the button: " + ", ".join(lines))
        if state("a") != "mouse=0 key=0":
            raise Failed("a corner click changed the states")
        away()
    s.step("a corner outside the ellipse takes no press, click or pointer", corner)

    def disabled():
        plain = s.screen().pixel(*s.at("d", *DISC))
        s.send("enable d 0")
        s.expect_screen("the disabled look", [("d", *DISC, lambda v: v != plain, "changed")])
        start = s.seen
        s.move("d", *DISC)
        s.xdotool("click", 1)
        time.sleep(0.4)
        if "click d" in s.lines_since(start):
            raise Failed("the disabled button clicked")
        s.send("enable d 1")
        away()
        s.expect_screen("enabled again", [probe("d", *DISC, equal(plain))])
    s.step("a disabled button looks so and takes no click", disabled)

    def tab_order():
        s.move("a", *DISC)
        s.xdotool("click", 1)
        s.wait_line(r"^click a$")
        away()
        for keys, name in (("Tab", "b"), ("Tab", "c"), ("Tab", "d"), ("shift+Tab", "c"),
                           ("shift+Tab", "b"), ("shift+Tab", "a")):
            s.xdotool("key", keys)
            s.wait_line(rf"^focus {name}$")
        s.expect_screen("the focus back on a", [probe("a", *RING, equal(c["ActiveCaption"]))])
    s.step("Tab and Shift+Tab go through round and ordinary buttons", tab_order)

    def space():
        s.send("focus a")
        s.xdotool("keydown", "space")
        s.expect_screen("held Space", [probe("a", *DISC, equal(c["GradientActiveCaption"]))])
        if state("a") != "mouse=0 key=1":
            raise Failed("Space held is not key state 1")
        s.xdotool("keyup", "space")
        s.wait_line(r"^click a$")
        s.expect_screen("Space released", [probe("a", *DISC, equal(c["ButtonFace"]))])
    s.step("Space presses and clicks the focused button", space)

    def accessible():
        ask("accname a", r"^accname a Next$")
        ask("accname b", r"^accname b Save$")
        s.send("setaccname b Store")
        ask("accname b", r"^accname b Store$")
    s.step("the accessible name follows the icon, the host's name wins", accessible)

    def quits():
        s.send("quit")
        s.wait_line(r"^closed$")
    s.step("the program ends", quits)


if __name__ == "__main__":
    sys.exit(window_session.run(scenario, lambda commands: [commands]))
