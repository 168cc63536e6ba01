#!/usr/bin/env python3
"""Writes the achievement notice strip's background: bundle/data/gfx/achievement_notice.png.

A 256 x 64 rounded bar, dark blue with a lighter rim and a gold star at its left end, drawn
under the notice text that slides down from the top of the screen. The shell stretches it to
the strip's size. Drawn from shapes, so running this again gives the same bytes. The output
is committed; nothing in the build, the game or the tests runs this.

    python3 tools/devart/make_achievement_notice.py [output folder]
"""

import math
import os
import sys

sys.dont_write_bytecode = True
from make_rotation_tester import png_bytes  # noqa: E402  (the PNG writer of the other sprite)

WIDTH = 256
HEIGHT = 64
RADIUS = 14.0
RIM = 3.0
FILL = (28, 36, 72)
RIM_COLOUR = (150, 170, 230)
STAR = (250, 200, 60)


def rounded_distance(x, y):
    """Distance inside the rounded rectangle's edge (positive inside)."""
    cx = min(max(x, RADIUS), WIDTH - RADIUS)
    cy = min(max(y, RADIUS), HEIGHT - RADIUS)
    return RADIUS - math.hypot(x - cx, y - cy)


def in_star(x, y, cx, cy, outer, inner):
    """True when (x, y) lies in a five-pointed star centred on (cx, cy)."""
    angle = math.atan2(y - cy, x - cx) + math.pi / 2
    sector = (angle % (2 * math.pi / 5)) / (2 * math.pi / 5)
    edge = inner + (outer - inner) * abs(1 - 2 * sector)
    return math.hypot(x - cx, y - cy) <= edge


def pixel(x, y):
    inside = rounded_distance(x + 0.5, y + 0.5)
    if inside <= 0:
        return (0, 0, 0, 0)
    alpha = min(1.0, inside)
    colour = RIM_COLOUR if inside < RIM else FILL
    if in_star(x + 0.5, y + 0.5, 32, 32, 18, 8):
        colour = STAR
    a = int(round(230 * alpha))
    return colour + (a,)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "..", "bundle", "data", "gfx")
    with open(os.path.join(folder, "achievement_notice.png"), "wb") as out:
        out.write(png_bytes(WIDTH, HEIGHT, pixel))


if __name__ == "__main__":
    main()
