"""A session of the window test: orbkey-demo under Wine on a private Xvfb
display, its printed lines, the commands it runs, real input and the screen."""

import os
import re
import subprocess
import time

import pixels
import xsession


class Failed(Exception):
    pass


class Session:
    def __init__(self, command, workdir):
        self.command = command
        self.workdir = workdir
        self.display = None
        self.demo = None
        self.log_path = os.path.join(workdir, "demo.log")
        self.env = dict(os.environ)
        self.seen = 0  # lines of the log already matched
        self.results = []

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
        self.demo = subprocess.Popen(list(self.command) + ["--events", "--commands", self.commands],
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
        self.display.xdotool(*args)

    def screen(self):
        return self.display.screen()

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
