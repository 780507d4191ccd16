#!/usr/bin/env python3
"""Runs the orbkey-render program for the looks of the colour state table and
probes the PNG images it writes inside the shapes (ring, disc, icon), away
from the edges, whose smoothing differs between drawing backends.

    render_looks_test.py COMMAND...   (the program, after its emulator if any)
"""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "round_button", "platform", "testing"))
import pixels  # noqa: E402

COLOURS = {
    "OutsideColor": 0xFF102030,
    "InsideColor": 0xFFE0E0C0,
    "IconColor": 0xFF304050,
    "FocusOutsideColor": 0xFF0060C0,
    "FocusInsideColor": 0xFFF0E0D0,
    "FocusIconColor": 0xFF008040,
    "AntiAliasColor": 0xFFFFFFFF,
    "FloatColor": 0xFFC0F0C0,
    "EnterColor": 0xFF80A0FF,
    "EnterIconColor": 0xFFFFFF00,
}
# A 50 x 50 control: ring between outline and disc, disc away from the icon,
# inside the arrow of icon 0.
RING, DISC, ICON = (4, 25), (10, 25), (25, 24)

# flags -> ring, disc and icon paints, by property name.
TABLE = [
    ([], "OutsideColor", "InsideColor", "IconColor"),
    (["--hover"], "OutsideColor", "FloatColor", "IconColor"),
    (["--pressed"], "OutsideColor", "EnterColor", "EnterIconColor"),
    (["--key-held"], "OutsideColor", "EnterColor", "EnterIconColor"),
    (["--hover", "--key-held"], "OutsideColor", "EnterColor", "EnterIconColor"),
    (["--focused"], "FocusOutsideColor", "FocusInsideColor", "FocusIconColor"),
    (["--focused", "--hover"], "FocusOutsideColor", "FloatColor", "FocusIconColor"),
    (["--focused", "--pressed"], "FocusOutsideColor", "EnterColor", "EnterIconColor"),
    (["--focused", "--key-held"], "FocusOutsideColor", "EnterColor", "EnterIconColor"),
]

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print(f"FAILED: {what}")


class Renderer:
    def __init__(self, command, workdir):
        self.command = command
        self.workdir = workdir
        self.count = 0

    def __call__(self, *flags):
        self.count += 1
        out = os.path.join(self.workdir, f"look{self.count}.png")
        args = list(self.command) + ["--size", "50x50"]
        for name, argb in COLOURS.items():
            args += ["--color", f"{name}={argb:08X}"]
        args += list(flags) + ["--out", out]
        # Output to a file, not a pipe: helper processes that an emulator
        # starts may hold a pipe open long after the program ends.
        with tempfile.TemporaryFile(mode="w+") as errors:
            run = subprocess.run(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                 stderr=errors, timeout=120)
            if run.returncode != 0:
                errors.seek(0)
                raise RuntimeError(f"{' '.join(args)} exited {run.returncode}: {errors.read()}")
        return pixels.read_png(out)


def hexes(*values):
    return " ".join(f"{v:08X}" for v in values)


def main():
    command = sys.argv[1:]
    if not command:
        print(__doc__, file=sys.stderr)
        return 2
    with tempfile.TemporaryDirectory(prefix="orbkey-looks-") as workdir:
        render = Renderer(command, workdir)

        for flags, ring, disc, icon in TABLE:
            image = render(*flags)
            got = (image.pixel(*RING), image.pixel(*DISC), image.pixel(*ICON))
            want = (COLOURS[ring], COLOURS[disc], COLOURS[icon])
            check(got == want, f"{flags}: ring, disc, icon {hexes(*got)}, want {hexes(*want)}")
            check(image.pixel(0, 0) == 0 and image.pixel(49, 49) == 0,
                  f"{flags}: corners outside the region are transparent")

        # Disabled, whatever the other states: translucent forms over the
        # background, each shape over the one below it.
        backgrounds = []
        for flags in ([], ["--focused", "--pressed", "--key-held"]):
            image = render("--disabled", *flags)
            ring, disc, icon = image.pixel(*RING), image.pixel(*DISC), image.pixel(*ICON)
            outside = COLOURS["OutsideColor"] & 0xFFFFFF
            background = 0xFF000000
            for shift in (16, 8, 0):
                r = (ring >> shift) & 0xFF
                o = (outside >> shift) & 0xFF
                b = max(0, min(255, round((r * 255 - o * 79) / 176)))
                background |= b << shift
            backgrounds.append(background)
            want_disc = pixels.over((191 << 24) | (COLOURS["InsideColor"] & 0xFFFFFF), ring)
            want_icon = pixels.over((79 << 24) | (COLOURS["IconColor"] & 0xFFFFFF), disc)
            check(ring >> 24 == 0xFF, f"disabled {flags}: ring opaque over the background")
            check(pixels.near(disc, want_disc, 3),
                  f"disabled {flags}: disc {disc:08X}, want {want_disc:08X}")
            check(pixels.near(icon, want_icon, 3),
                  f"disabled {flags}: icon {icon:08X}, want {want_icon:08X}")
        check(pixels.near(backgrounds[0], backgrounds[1], 3),
              f"disabled looks share one background {hexes(*backgrounds)}")

        # Icon 3: the shutter is the disc colour at alpha 143 over the body
        # while not focused, the focused disc colour while focused; the window
        # takes the disc colour, the body the icon colour.
        shutter, window, body = (21, 20), (26, 20), (17, 30)
        image = render("--icon", "3")
        want = pixels.over((143 << 24) | (COLOURS["InsideColor"] & 0xFFFFFF), COLOURS["IconColor"])
        check(pixels.near(image.pixel(*shutter), want, 3),
              f"icon 3 shutter {image.pixel(*shutter):08X}, want {want:08X}")
        check(image.pixel(*window) == COLOURS["InsideColor"], "icon 3 window")
        check(image.pixel(*body) == COLOURS["IconColor"], "icon 3 body")
        image = render("--icon", "3", "--focused", "--pressed")
        check(image.pixel(*shutter) == COLOURS["FocusInsideColor"], "focused icon 3 shutter")
        check(image.pixel(*window) == COLOURS["EnterColor"], "pressed icon 3 window")
        check(image.pixel(*body) == COLOURS["EnterIconColor"], "pressed icon 3 body")

        # The dashed focus ring in (7, 7, 36, 36) only with --draw-focus and
        # the focus: with no icon, only the ring changes the disc around it.
        def ring_pixels(image, disc):
            count = 0
            for y in range(50):
                for x in range(50):
                    d = ((x + 0.5 - 25) ** 2 + (y + 0.5 - 25) ** 2) ** 0.5
                    count += 16.5 <= d <= 19.0 and image.pixel(x, y) != COLOURS[disc]
            return count
        with_ring = ring_pixels(render("--icon", "-1", "--focused", "--draw-focus"),
                                "FocusInsideColor")
        check(with_ring > 20, f"focus ring drawn ({with_ring} pixels)")
        check(ring_pixels(render("--icon", "-1", "--focused"), "FocusInsideColor") == 0,
              "no ring without --draw-focus")
        check(ring_pixels(render("--icon", "-1", "--draw-focus"), "InsideColor") == 0,
              "no ring without the focus")

        print(f"{render.count} images probed")
    if failures:
        print(f"0 passed, {len(failures)} failed")
        return 1
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
