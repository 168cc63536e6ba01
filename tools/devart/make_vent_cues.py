#!/usr/bin/env python3
"""Writes the pictures of a vent's cue: bundle/data/gfx/vent_windup.png and
vent_windup_high.png (rising wavy lines, short then tall, shown over a vent in the last second
before it blows) and vent_puff.png (a cloud that fades as the vent blows). Each stands on the
blast point at its bottom middle; the level generator places them (tools/levels/levelkit.py
gives their sizes in screen pixels, which these are drawn at). Running this again gives the
same bytes. The outputs are committed; nothing in the build, the game or the tests runs this.

    python3 tools/devart/make_vent_cues.py [output folder]
"""

import math
import os
import sys

sys.dont_write_bytecode = True
from make_rotation_tester import png_bytes  # noqa: E402  (the PNG writer of the other sprite)

# The vent's yellow, a little lighter, and the puff's white.
WAVE = (255, 240, 120)
CLOUD = (250, 250, 240)


def waves(width, height):
    """Three wavy lines rising from the bottom, two pixels wide with soft edges."""
    def colour_of(x, y):
        rise = (height - 1 - y) / (height - 1)
        best = 0.0
        for i, base in enumerate((0.25, 0.5, 0.75)):
            centre = base * width + 2.0 * math.sin(rise * 2.5 * math.pi + i)
            best = max(best, 1.0 - max(0.0, abs(x - centre) - 0.6) / 1.2)
        # The lines thin out towards their tops.
        alpha = max(0.0, best) * (1.0 - 0.6 * rise)
        return WAVE + (int(255 * alpha),)
    return png_bytes(width, height, colour_of)


def puff(width, height):
    """A cloud of overlapping round blobs, denser at its heart."""
    blobs = [(0.5, 0.55, 0.30), (0.28, 0.68, 0.22), (0.72, 0.68, 0.22), (0.38, 0.35, 0.2), (0.64, 0.33, 0.2)]

    def colour_of(x, y):
        cover = 0.0
        for bx, by, r in blobs:
            d = math.hypot((x + 0.5) / width - bx, ((y + 0.5) / height - by) * height / width)
            cover = max(cover, min(1.0, (r * height / width - d) / 0.06 + 0.5))
        return CLOUD + (int(220 * max(0.0, cover)),)
    return png_bytes(width, height, colour_of)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "bundle", "data", "gfx")
    os.makedirs(folder, exist_ok=True)
    for name, data in (("vent_windup.png", waves(24, 20)), ("vent_windup_high.png", waves(24, 34)),
                       ("vent_puff.png", puff(44, 34))):
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
