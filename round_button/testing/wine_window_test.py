#!/usr/bin/env python3
"""The round button in a real window: the demo form under Wine on a private
Xvfb display, driven by real input through xdotool. Each step checks the
events that the demo's subscribers print and reads the screen back (xwd) to
check the looks.

    wine_window_test.py COMMAND...   (the demo program after its emulator)

The system colour change is made by the demo itself (its --commands file):
Wine's processes do not see a change that another process made while they
run.

WINEPREFIX should name a prefix of the test's own: the test stops every Wine
process of it (wineserver -k) before it starts and when it ends.
"""

import os
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pixels  # noqa: E402

WINESERVER = os.path.join(os.environ.get("HOSTKIT_WINE_DIR", "/usr/lib/wine"), "wineserver64")
GREEN = 0xFF00FF00  # the background colour of key a, hidden by its region
COLOR_3DDKSHADOW = 21


class Failed(Exception):
    pass


class Session:
    def __init__(self, command, workdir):
        self.command = command
        self.workdir = workdir
        self.xvfb = None
        self.demo = None
        self.log_path = os.path.join(workdir, "demo.log")
        self.env = dict(os.environ)
        self.seen = 0  # lines of the log already matched
        self.results = []

    # --- processes ---------------------------------------------------------
    def start(self):
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "800x600x24", "-nolisten",
             "tcp"], pass_fds=(write_fd,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise Failed("Xvfb did not start")
        self.env["DISPLAY"] = ":" + number
        self.wineserver_kill()
        self.log = open(self.log_path, "w")
        self.commands = os.path.join(self.workdir, "commands")
        self.demo = subprocess.Popen(list(self.command) + ["--commands", self.commands],
                                     env=self.env, stdin=subprocess.DEVNULL,
                                     stdout=self.log, stderr=subprocess.STDOUT)

    def wineserver_kill(self):
        subprocess.run([WINESERVER, "-k"], env=self.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(0.5)

    def stop(self):
        if self.demo is not None:
            self.wineserver_kill()
            try:
                self.demo.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.demo.kill()
                self.demo.wait()
            self.log.close()
        if self.xvfb is not None:
            self.xvfb.terminate()
            self.xvfb.wait(timeout=10)

    def send(self, line):
        """Has the demo run a command line and waits until it has."""
        partial = self.commands + ".new"
        with open(partial, "w") as f:
            f.write(line + "\n")
        os.rename(partial, self.commands)
        return self.wait_line(r"^(done|failed|unknown) " + re.escape(line) + "$").group(1)

    # --- the demo's lines ----------------------------------------------------
    def lines(self):
        with open(self.log_path) as f:
            return f.read().splitlines()

    def wait_line(self, pattern, timeout=15.0):
        """The first line after those matched so far that matches pattern."""
        regex = re.compile(pattern)
        deadline = time.monotonic() + timeout
        while True:
            lines = self.lines()
            for i in range(self.seen, len(lines)):
                match = regex.search(lines[i])
                if match:
                    self.seen = i + 1
                    return match
            if time.monotonic() > deadline:
                raise Failed(f"no line /{pattern}/ after line {self.seen}; the demo printed:\n"
                             + "\n".join(lines[-15:]))
            if self.demo.poll() is not None:
                raise Failed(f"the demo ended ({self.demo.returncode}):\n" + "\n".join(lines))
            time.sleep(0.05)

    def lines_since(self, start):
        return self.lines()[start:]

    # --- input and screen -----------------------------------------------------
    def xdotool(self, *args):
        subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env, check=True,
                       stdin=subprocess.DEVNULL)

    def screen(self):
        dump = subprocess.run(["xwd", "-root", "-silent"], env=self.env, check=True,
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE).stdout
        return pixels.read_xwd(dump)

    def at(self, key, x, y):
        """Screen point of pixel (x, y) of key's client area."""
        kx, ky = self.keys[key]
        return self.origin[0] + kx + x, self.origin[1] + ky + y

    def move(self, key, x, y):
        self.xdotool("mousemove", "--sync", *self.at(key, x, y))

    def expect_screen(self, what, probes, timeout=5.0):
        """probes: (key, x, y, test, wanted text); test takes the pixel."""
        deadline = time.monotonic() + timeout
        while True:
            image = self.screen()
            bad = []
            for key, x, y, test, wanted in probes:
                value = image.pixel(*self.at(key, x, y))
                if not test(value):
                    bad.append(f"{key}({x},{y}) is {value:08X}, want {wanted}")
            if not bad:
                return image
            if time.monotonic() > deadline:
                raise Failed(f"{what}: " + "; ".join(bad))
            time.sleep(0.1)

    def step(self, name, body):
        try:
            body()
            self.results.append((name, None))
            print(f"ok: {name}")
        except Failed as failure:
            self.results.append((name, str(failure)))
            print(f"FAILED: {name}: {failure}")


def equal(argb):
    return (lambda v: v == argb), f"{argb:08X}"


def near(argb, tolerance=3):
    return (lambda v: pixels.near(v, argb, tolerance)), f"about {argb:08X}"


def probe(key, x, y, wanted):
    test, text = wanted
    return (key, x, y, test, text)


# Probe points of an 80 x 80 key: ring between outline and disc, disc away
# from the icon, inside the arrow (icon 0 of key a), inside the body beside
# the label (icon 3 of key b).
RING, DISC, ARROW, BODY, CENTRE = (4, 40), (12, 40), (40, 40), (28, 50), (40, 40)


def ring_pixels_off_disc(image, session, key, disc):
    """Pixels on the focus ring's ellipse (7, 7, 66, 66) not of the disc colour."""
    count = 0
    for y in range(80):
        for x in range(80):
            d = ((x + 0.5 - 40) ** 2 + (y + 0.5 - 40) ** 2) ** 0.5
            if 31.5 <= d <= 34.0:
                count += image.pixel(*session.at(key, x, y)) != disc
    return count


def scenario(s):
    colours = dict(item.split("=") for item in s.wait_line(r"^colors (.*)").group(1).split())
    C = {name: int(value, 16) for name, value in colours.items()}
    ready = s.wait_line(r"^ready client=(-?\d+),(-?\d+) (.*)")
    s.origin = (int(ready.group(1)), int(ready.group(2)))
    s.keys = {}
    for item in ready.group(3).split():
        name, rect = item.split("=")
        x, y, _, _ = (int(v) for v in rect.split(","))
        s.keys[name] = (x, y)
    # The pointer starts away from the form.
    s.xdotool("mousemove", "--sync", 790, 590)

    def normal_look():
        disabled_ring = pixels.over((79 << 24) | (C["ControlDarkDark"] & 0xFFFFFF),
                                    C["ButtonFace"])
        s.expect_screen("normal look", [
            probe("a", *RING, equal(C["ControlDarkDark"])),
            probe("a", *DISC, equal(C["ButtonFace"])),
            probe("a", *ARROW, equal(C["ControlDarkDark"])),
            # Outside the ellipse the form shows, not the control's background.
            probe("a", 1, 1, equal(C["ButtonFace"])),
            probe("a", 78, 78, equal(C["ButtonFace"])),
            probe("b", *BODY, equal(C["ControlDarkDark"])),
            probe("c", *RING, near(disabled_ring)),
        ])
    s.step("normal, disabled and clipped looks", normal_look)

    def pointer_over():
        s.move("a", *CENTRE)
        s.wait_line(r"^a paint mouse=1 key=0 focused=0")
        s.expect_screen("pointer over", [
            probe("a", *DISC, equal(C["GradientInactiveCaption"])),
            probe("a", *ARROW, equal(C["ControlDarkDark"])),
            probe("a", *RING, equal(C["ControlDarkDark"])),
        ])
    s.step("pointer over changes the disc only", pointer_over)

    def press_and_release_inside():
        s.xdotool("mousedown", 1)
        s.wait_line(r"^a MouseDown Left 40,40$")
        s.wait_line(r"^a paint mouse=2 key=0 focused=1")
        s.expect_screen("pressed", [
            probe("a", *RING, equal(C["ActiveCaption"])),
            probe("a", *DISC, equal(C["GradientActiveCaption"])),
            probe("a", *ARROW, equal(C["ButtonHighlight"])),
        ])
        s.xdotool("mouseup", 1)
        s.wait_line(r"^a MouseUp Left 40,40$")
        s.wait_line(r"^a Click$")
        s.wait_line(r"^a paint mouse=1 key=0 focused=1")
        s.expect_screen("released inside, focused", [
            probe("a", *RING, equal(C["ActiveCaption"])),
            probe("a", *DISC, equal(C["GradientInactiveCaption"])),
            probe("a", *ARROW, equal(C["ActiveCaption"])),
        ])
    s.step("press and release inside: events, click and looks", press_and_release_inside)

    def release_outside():
        s.xdotool("mousedown", 1)
        s.wait_line(r"^a MouseDown Left 40,40$")
        s.move("a", -10, -12)
        s.xdotool("mouseup", 1)
        s.wait_line(r"^a MouseUp Left -10,-12$")
        start = s.seen
        s.wait_line(r"^a paint mouse=0 key=0 focused=1")
        s.expect_screen("released outside", [
            probe("a", *DISC, equal(C["ButtonFace"])),
            probe("a", *ARROW, equal(C["ActiveCaption"])),
        ])
        time.sleep(0.3)
        clicks = [line for line in s.lines_since(start) if line == "a Click"]
        if clicks:
            raise Failed("a release outside clicked")
    s.step("release left of and above the control", release_outside)

    def corner():
        start = len(s.lines())
        s.move("a", 2, 2)
        s.xdotool("click", 1)
        s.move("a", 78, 2)
        s.xdotool("click", 1)
        time.sleep(0.5)
        pressed = [line for line in s.lines_since(start) if "MouseDown" in line]
        if pressed:
            raise Failed(f"a corner outside the ellipse took a press: {pressed}")
    s.step("corners outside the ellipse take no press", corner)

    def focus_and_space():
        s.move("b", *CENTRE)
        s.xdotool("click", 1)
        s.wait_line(r"^a LostFocus$")
        s.wait_line(r"^b GotFocus$")
        s.wait_line(r"^b Click$")
        s.xdotool("mousemove", "--sync", *s.at("a", 100, 40))  # the form between a and b
        s.wait_line(r"^b paint mouse=0 key=0 focused=1")
        image = s.expect_screen("b focused", [
            probe("b", *RING, equal(C["ActiveCaption"])),
            probe("b", *DISC, equal(C["ButtonFace"])),
            probe("b", *BODY, equal(C["ActiveCaption"])),
            probe("a", *RING, equal(C["ControlDarkDark"])),
        ])
        ring = ring_pixels_off_disc(image, s, "b", C["ButtonFace"])
        if ring < 30:
            raise Failed(f"b's dashed focus ring shows {ring} pixels")
        s.xdotool("keydown", "space")
        s.wait_line(r"^b KeyDown 32$")
        s.wait_line(r"^b paint mouse=0 key=1 focused=1")
        s.expect_screen("space held", [
            probe("b", *DISC, equal(C["GradientActiveCaption"])),
            probe("b", *BODY, equal(C["ButtonHighlight"])),
        ])
        s.xdotool("keyup", "space")
        s.wait_line(r"^b KeyUp 32$")
        s.wait_line(r"^b Click$")
        s.wait_line(r"^b paint mouse=0 key=0 focused=1")
        s.expect_screen("space released", [probe("b", *DISC, equal(C["ButtonFace"]))])
        start = s.seen
        s.xdotool("key", "a")
        s.wait_line(r"^b KeyUp 65$")
        if any("KeyDown 65" in line for line in s.lines_since(start)):
            raise Failed("the key-down of a letter reached the subscribers")
    s.step("focus, focus ring and Space", focus_and_space)

    def space_held_while_focus_moves():
        s.xdotool("keydown", "space")
        s.wait_line(r"^b paint mouse=0 key=1 focused=1")
        s.move("a", *CENTRE)
        s.xdotool("click", 1)
        s.wait_line(r"^b LostFocus$")
        s.wait_line(r"^a GotFocus$")
        s.xdotool("keyup", "space")
        # The release reaches the control that has the focus now; b keeps
        # its pressed look until a release reaches it.
        s.wait_line(r"^a KeyUp 32$")
        s.xdotool("mousemove", "--sync", *s.at("a", 100, 40))
        s.expect_screen("b still pressed by the key", [
            probe("b", *RING, equal(C["ControlDarkDark"])),
            probe("b", *DISC, equal(C["GradientActiveCaption"])),
            probe("b", *BODY, equal(C["ButtonHighlight"])),
        ])
        s.move("b", *CENTRE)
        s.xdotool("click", 1)
        s.wait_line(r"^b GotFocus$")
        s.xdotool("key", "x")
        s.wait_line(r"^b KeyUp 88$")
        s.wait_line(r"^b paint mouse=\d key=0 focused=1")
    s.step("Space held while the focus moves keeps the pressed look", space_held_while_focus_moves)

    def disabled_takes_nothing():
        start = len(s.lines())
        s.move("c", *CENTRE)
        s.xdotool("click", 1)
        time.sleep(0.5)
        taken = [line for line in s.lines_since(start) if line.startswith("c ")
                 and "paint" not in line]
        if taken:
            raise Failed(f"the disabled control took input: {taken}")
    s.step("a disabled control takes no input", disabled_takes_nothing)

    def system_colour_change():
        original = C["ControlDarkDark"] & 0xFFFFFF
        # The focus on b, so that a shows ControlDarkDark in ring and arrow.
        s.move("b", *CENTRE)
        s.xdotool("click", 1)
        s.wait_line(r"^b Click$")
        s.xdotool("mousemove", "--sync", 790, 590)
        try:
            if s.send(f"syscolor {COLOR_3DDKSHADOW} 102030") != "done":
                raise Failed("SetSysColors failed")
            s.expect_screen("new system colour", [
                probe("a", *RING, equal(0xFF102030)),
                probe("a", *ARROW, equal(0xFF102030)),
            ])
        finally:
            s.send(f"syscolor {COLOR_3DDKSHADOW} {original:06X}")
        s.expect_screen("system colour back", [probe("a", *RING, equal(C["ControlDarkDark"]))])
    s.step("a change of the system colours shows at the next paint", system_colour_change)

    def never_enter_leave():
        seen = [line for line in s.lines() if "MouseEnter" in line or "MouseLeave" in line]
        if seen:
            raise Failed(f"MouseEnter or MouseLeave subscribers were called: {seen[:3]}")
    s.step("MouseEnter and MouseLeave subscribers are never called", never_enter_leave)


def main():
    command = sys.argv[1:]
    if not command:
        print(__doc__, file=sys.stderr)
        return 2
    with tempfile.TemporaryDirectory(prefix="orbkey-window-") as workdir:
        session = Session(command, workdir)
        started = time.monotonic()
        try:
            session.start()
            scenario(session)
        except Failed as failure:
            session.results.append(("set-up", str(failure)))
            print(f"FAILED: {failure}")
        finally:
            session.stop()
        failed = sum(1 for _, error in session.results if error)
        passed = len(session.results) - failed
        print(f"window test took {time.monotonic() - started:.1f} s")
        print(f"{passed} passed, {failed} failed")
        return 1 if failed or passed == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
