"""The window tests' sessions: a private Xvfb display (a free display number,
chosen by the server), the Wine processes of a prefix, real input through
xdotool and the screen read back with xwd."""

import os
import subprocess
import time

import pixels

WINESERVER = os.path.join(os.environ.get("HOSTKIT_WINE_DIR", "/usr/lib/wine"), "wineserver64")


class XvfbDisplay:
    """An Xvfb server of the caller's own; env is the environment with its
    DISPLAY. Raises RuntimeError when the server does not start."""

    def __init__(self, screen="800x600x24"):
        read_fd, write_fd = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", screen, "-nolisten", "tcp"],
            pass_fds=(write_fd,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            number = pipe.readline().strip()
        if not number:
            self.server.wait(timeout=10)
            raise RuntimeError("Xvfb did not start")
        self.name = ":" + number
        self.env = dict(os.environ, DISPLAY=self.name)

    def close(self):
        self.server.terminate()
        self.server.wait(timeout=10)

    def xdotool(self, *args):
        subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env, check=True,
                       stdin=subprocess.DEVNULL)

    def screen(self):
        dump = subprocess.run(["xwd", "-root", "-silent"], env=self.env, check=True,
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE).stdout
        return pixels.read_xwd(dump)


def stop_wine(env):
    """Stops every Wine process of the prefix env names (WINEPREFIX), so that
    a new session takes the display of env."""
    if "WINEPREFIX" in env and os.path.isdir(env["WINEPREFIX"]):
        subprocess.run([WINESERVER, "-k"], env=env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(0.5)
