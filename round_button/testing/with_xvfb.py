#!/usr/bin/env python3
"""Runs a command on a private Xvfb display and returns its exit status.

    with_xvfb.py COMMAND...

When WINEPREFIX is set, every Wine process of that prefix is stopped
(wineserver -k) before the command, so that Wine's session takes the new
display, and after it, before the display goes away.
"""

import os
import subprocess
import sys
import time

WINESERVER = os.path.join(os.environ.get("HOSTKIT_WINE_DIR", "/usr/lib/wine"), "wineserver64")


def stop_wine(env):
    if "WINEPREFIX" in env and os.path.isdir(env["WINEPREFIX"]):
        subprocess.run([WINESERVER, "-k"], env=env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(0.5)


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "800x600x24",
                             "-nolisten", "tcp"], pass_fds=(write_fd,), stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    with os.fdopen(read_fd) as pipe:
        number = pipe.readline().strip()
    if not number:
        print("with_xvfb.py: Xvfb did not start", file=sys.stderr)
        return 1
    env = dict(os.environ, DISPLAY=":" + number)
    try:
        stop_wine(env)
        return subprocess.run(sys.argv[1:], env=env, stdin=subprocess.DEVNULL).returncode
    finally:
        stop_wine(env)
        xvfb.terminate()
        xvfb.wait(timeout=10)


if __name__ == "__main__":
    sys.exit(main())
