#!/usr/bin/env python3
"""Makes docs/node-dialog.png: NodeDialog.exe on a copy of the sample node
as node "NodeA", under icewm on a private Xvfb display, after an address and
the host name were changed and saved, cut out with ImageMagick.

    PYTHONPATH=round_button/platform/testing \\
    LD_LIBRARY_PATH=<the libraries' directories> \\
        examples/dotnet/screenshot.py build/default/bindings/dotnet/examples/NodeDialog.exe OUT.png
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import xsession


def main(program, out):
    display = xsession.XvfbDisplay("640x480x24")
    work = tempfile.mkdtemp(prefix="node-dialog-")
    processes = []
    try:
        node = os.path.join(work, "INtime", "NodeA")
        shutil.copytree(os.path.join(os.path.dirname(__file__), "..", "node"), node)
        if shutil.which("icewm"):
            processes.append(subprocess.Popen(["icewm"], env=display.env,
                                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            time.sleep(1.5)
        log = os.path.join(work, "log")
        with open(log, "w") as sink:
            processes.append(subprocess.Popen(["mono", program, "--report-only", node],
                                              env=display.env, stdout=sink,
                                              stderr=subprocess.STDOUT))
            ready = None
            for _ in range(100):
                time.sleep(0.2)
                ready = re.search(r"^ready client=(\d+),(\d+) (.*)$", open(log).read(), re.M)
                if ready:
                    break
            if not ready:
                raise SystemExit("the dialog did not come up:\n" + open(log).read())
        time.sleep(1.0)  # the window manager places and frames it
        # The window may have moved under its frame: take the place afresh.
        window = subprocess.run(["xdotool", "search", "--name", "Node network"], env=display.env,
                                capture_output=True, text=True).stdout.split()[0]
        geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                                  env=display.env, capture_output=True, text=True).stdout
        at = dict(line.split("=") for line in geometry.split())
        cx, cy = int(at["X"]), int(at["Y"])
        places = {name: tuple(int(v) for v in rect.split(","))
                  for name, rect in (item.split("=") for item in ready.group(3).split())}

        def click(name, dx=40, dy=8):
            x, y, _, _ = places[name]
            display.xdotool("mousemove", "--sync", cx + x + dx, cy + y + dy)
            display.xdotool("click", 1)

        for field, text in (("address", "192.168.10.20"), ("host", "cell-a")):
            click(field)
            display.xdotool("key", "End")
            display.xdotool("key", "--repeat", 30, "BackSpace")
            display.xdotool("type", text)
        click("save", 23, 23)
        time.sleep(1.0)
        display.xdotool("mousemove", cx + 200, cy + 300)
        time.sleep(0.5)
        # The frame as the window manager says it drew it around the client
        # area (_NET_FRAME_EXTENTS: left, right, top, bottom); none without one.
        left, right, top, bottom = 0, 0, 0, 0
        extents = subprocess.run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"], env=display.env,
                                 capture_output=True, text=True).stdout
        if "=" in extents:
            left, right, top, bottom = (int(v) for v in extents.split("=")[1].split(","))
        dump = subprocess.run(["xwd", "-root", "-silent"], env=display.env, check=True,
                              capture_output=True).stdout
        subprocess.run(["/usr/bin/convert", "xwd:-", "-crop",
                        f"{460 + left + right}x{372 + top + bottom}+{cx - left}+{cy - top}", "+repage", out],
                       input=dump, check=True)
    finally:
        for process in reversed(processes):
            process.terminate()
            process.wait(timeout=10)
        display.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        raise SystemExit("usage: screenshot.py NodeDialog.exe OUT.png")
    main(sys.argv[1], sys.argv[2])
