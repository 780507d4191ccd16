#!/usr/bin/env python3
"""Runs a command on a private Xvfb display and returns its exit status.

    with_xvfb.py COMMAND...

When WINEPREFIX is set, every Wine process of that prefix is stopped
(wineserver -k) before the command, so that Wine's session takes the new
display, and after it, before the display goes away.
"""

import subprocess
import sys

import xsession


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        display = xsession.XvfbDisplay()
    except RuntimeError as error:
        print(f"with_xvfb.py: {error}", file=sys.stderr)
        return 1
    try:
        xsession.stop_wine(display.env)
        return subprocess.run(sys.argv[1:], env=display.env, stdin=subprocess.DEVNULL).returncode
    finally:
        xsession.stop_wine(display.env)
        display.close()


if __name__ == "__main__":
    sys.exit(main())
