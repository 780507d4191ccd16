"""A session of a window test: a program (under Wine, or native) on a private
Xvfb display, the lines it prints, the commands it runs, real input through
xdotool and the screen read back.

The program prints one line per event to its standard output and looks for
a command file ten times a second: it runs the file's lines, deletes it and
prints "done LINE", "failed LINE" or "unknown LINE" for each. When the
session's environment names a Wine prefix (WINEPREFIX), every Wine process
of it is stopped before the program starts and when it ends.
"""

import os
import re
import subprocess
import sys
import tempfile
import time

import pixels
import xsession


class Failed(Exception):
    pass


class Session:
    """command: the program; arguments(commands_path): the arguments that name
    the command file to it."""

    def __init__(self, command, arguments, workdir):
        self.command = command
        self.arguments = arguments
        self.workdir = workdir
        self.display = None
        self.demo = None
        self.log_path = os.path.join(workdir, "program.log")
        self.env = dict(os.environ)
        self.seen = 0  # lines of the log already matched
        self.results = []
        self.origin = (0, 0)
        self.keys = {}
        self.pointer = None  # where the last move put the pointer

    # --- processes ---------------------------------------------------------
    def start(self):
        try:
            self.display = xsession.XvfbDisplay()
        except RuntimeError as error:
            raise Failed(str(error))
        self.env = dict(self.env, DISPLAY=self.display.name)
        xsession.stop_wine(self.env)
        self.log = open(self.log_path, "w")
        self.commands = os.path.join(self.workdir, "commands")
        self.demo = subprocess.Popen(list(self.command) + self.arguments(self.commands),
                                     env=self.env, stdin=subprocess.DEVNULL,
                                     stdout=self.log, stderr=subprocess.STDOUT)

    def stop(self):
        if self.demo is not None:
            xsession.stop_wine(self.env)
            try:
                self.demo.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.demo.kill()
                self.demo.wait()
            self.log.close()
        if self.display is not None:
            self.display.close()

    def send(self, line):
        """Has the program run a command line and waits until it has."""
        partial = self.commands + ".new"
        with open(partial, "w") as f:
            f.write(line + "\n")
        os.rename(partial, self.commands)
        return self.wait_line(r"^(done|failed|unknown) " + re.escape(line) + "$").group(1)

    # --- the program's lines -------------------------------------------------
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
                raise Failed(f"no line /{pattern}/ after line {self.seen}; the program printed:\n"
                             + "\n".join(lines[-15:]))
            if self.demo.poll() is not None:
                raise Failed(f"the program ended ({self.demo.returncode}):\n" + "\n".join(lines))
            time.sleep(0.05)

    def lines_since(self, start):
        return self.lines()[start:]

    # --- input and screen -----------------------------------------------------
    def xdotool(self, *args):
        self.display.xdotool(*args)

    def screen(self):
        return self.display.screen()

    def read_ready(self, line):
        """Takes the places from a line "ready client=X,Y NAME=x,y,w,h ...": the
        screen point of the window's client area and each control's place in it."""
        match = re.search(r"client=(-?\d+),(-?\d+)((?: \S+=-?\d+,-?\d+,\d+,\d+)*)$", line)
        if not match:
            raise Failed(f"not a ready line: {line}")
        self.origin = (int(match.group(1)), int(match.group(2)))
        for item in match.group(3).split():
            name, rect = item.split("=")
            x, y, _, _ = (int(v) for v in rect.split(","))
            self.keys[name] = (x, y)

    def at(self, key, x, y):
        """Screen point of pixel (x, y) of key's client area."""
        kx, ky = self.keys[key]
        return self.origin[0] + kx + x, self.origin[1] + ky + y

    def move(self, key, x, y):
        """The pointer to pixel (x, y) of key's client area."""
        self.move_screen(*self.at(key, x, y))

    def move_screen(self, x, y):
        """The pointer to screen point (x, y); waits until it is there (xdotool
        would wait for good for a move to where the pointer already is)."""
        if (x, y) != self.pointer:
            self.xdotool("mousemove", "--sync", x, y)
        self.pointer = (x, y)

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


def run(scenario, arguments):
    """Runs scenario(session) for the program of the command line and gives
    the exit status: 0 when every step passed."""
    command = sys.argv[1:]
    if not command:
        print("usage: TEST COMMAND...", file=sys.stderr)
        return 2
    with tempfile.TemporaryDirectory(prefix="orbkey-window-") as workdir:
        session = Session(command, arguments, workdir)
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
