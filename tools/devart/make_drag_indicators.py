#!/usr/bin/env python3
"""Writes the level editor's grab indicators: bundle/data/gfx/draggable_pin.png,
draggable_collectable.png and draggable_ball.png.

Each is a soft ring drawn around the pointer while the editor drags an object: a small grey
ring for a wall pin, a gold ring for a star, a blue ring for the ball or a body. The editor
pulses their alpha. Drawn from shapes, so running this again gives the same bytes; the
outputs are committed and nothing in the build, the game or the tests runs this.

    python3 tools/devart/make_drag_indicators.py [output folder]
"""

import math
import os
import sys

sys.dont_write_bytecode = True
from make_rotation_tester import png_bytes  # noqa: E402

# name, size (pixels), ring radius, ring half-width, colour
INDICATORS = [
    ("draggable_pin.png", 24, 9.0, 2.0, (200, 200, 210)),
    ("draggable_collectable.png", 40, 16.0, 2.5, (255, 210, 40)),
    ("draggable_ball.png", 36, 14.0, 2.5, (90, 140, 240)),
]


def ring(size, radius, half_width, colour):
    centre = (size - 1) / 2.0

    def colour_of(x, y):
        d = abs(math.hypot(x - centre, y - centre) - radius)
        alpha = max(0.0, min(1.0, half_width + 0.5 - d))
        return (colour[0], colour[1], colour[2], int(round(alpha * 255)))

    return png_bytes(size, size, colour_of)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "bundle", "data", "gfx")
    for name, size, radius, half_width, colour in INDICATORS:
        with open(os.path.join(folder, name), "wb") as out:
            out.write(ring(size, radius, half_width, colour))


if __name__ == "__main__":
    main()
