#!/usr/bin/env python3
"""NodeDialog.exe under mono on a private Xvfb display, driven by xdotool, on
a copy of the sample node: an address and the host name are changed, Save
writes them into the node's files, Restart asks first and only reports,
Close ends the program.

    node_dialog_test.py SAMPLE_NODE mono NodeDialog.exe

With NODE_DIALOG_SCREENSHOT=FILE.png in the environment, the dialog as it
stands after the save is written there (the picture in docs/). The platform
layer's test helpers (window_session, xsession, pixels) are on PYTHONPATH.
"""

import os
import shutil
import subprocess
import sys
import time

import window_session
from window_session import Failed

SAMPLE = sys.argv.pop(1)
ADDRESS, HOST = "192.168.10.77", "cell7"


def arguments(commands):
    # The node's copy lies in the session's work directory.
    node = os.path.join(os.path.dirname(commands), "node")
    shutil.copytree(SAMPLE, node)
    return ["--report-only", node]


def node_file(s, name):
    with open(os.path.join(s.workdir, "node", "etc", name)) as f:
        return f.read()


def screenshot(s, path):
    """The dialog's client area as a PNG, through xwd and ImageMagick."""
    x, y = s.origin
    dump = subprocess.run(["xwd", "-root", "-silent"], env=s.env, check=True,
                          stdout=subprocess.PIPE).stdout
    subprocess.run(["/usr/bin/convert", "xwd:-", "-crop", f"460x372+{x}+{y}", "+repage", path],
                   input=dump, check=True)


def scenario(s):
    s.wait_line(r"^Read 2 interfaces of node node in .*\.$")
    s.read_ready(s.wait_line(r"^ready .*").group(0))

    def replace(field, text):
        s.move(field, 40, 8)
        s.xdotool("click", 1)
        s.xdotool("key", "End")
        s.xdotool("key", "--repeat", 30, "BackSpace")
        s.xdotool("type", text)

    def save():
        replace("address", ADDRESS)
        replace("host", HOST)
        s.move("save", 23, 23)
        s.xdotool("click", 1)
        s.wait_line(r"^Saved node node: .*netload\.cfg.*\.$")
        script = node_file(s, "netload.cfg")
        if f"ifconfig.rta ie1g0 inet {ADDRESS} netmask 255.255.255.0 add" not in script:
            raise Failed("netload.cfg lacks the new address:\n" + script)
        if "192.168.10.5 " in script:
            raise Failed("netload.cfg still holds the old address:\n" + script)
        if HOST not in node_file(s, "sysctl0.cfg"):
            raise Failed("sysctl0.cfg lacks the new host name")
        if "ie1g1.dhc" not in script:
            raise Failed("the DHCP interface was lost:\n" + script)
    s.step("an address and the host name changed and saved reach the node's files", save)

    path = os.environ.get("NODE_DIALOG_SCREENSHOT")
    if path:
        time.sleep(0.5)
        screenshot(s, path)

    def restart():
        s.move("restart", 23, 23)
        s.xdotool("click", 1)
        s.wait_line(r"^confirm restart$")
        time.sleep(1.0)
        s.xdotool("key", "Return")  # the default answer is No
        s.wait_line(r"^Windows is not restarted\.$")
        s.move("restart", 23, 23)
        s.xdotool("click", 1)
        s.wait_line(r"^confirm restart$")
        time.sleep(1.0)
        s.xdotool("key", "shift+Tab", "Return")
        s.wait_line(r"^Would restart Windows: enable SeShutdownPrivilege, then ask for the restart\.$")
    s.step("Restart asks first and, with --report-only, only reports", restart)

    def close():
        s.move("close", 23, 23)
        s.xdotool("click", 1)
        s.wait_line(r"^closed$")
        s.demo.wait(timeout=10)
        if s.demo.returncode != 0:
            raise Failed(f"the program ended with {s.demo.returncode}")
    s.step("Close ends the program", close)


if __name__ == "__main__":
    sys.exit(window_session.run(scenario, arguments))
