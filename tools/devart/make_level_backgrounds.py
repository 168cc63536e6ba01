#!/usr/bin/env python3
"""Writes the pictures behind the levels, one an island: bundle/data/gfx/level_background_N.png
with level_background_N.xml (N 1 to 5; the level generator names them in every level).

Each is a dark sheet of slate, lighter at the top, with a soft grain of paper and a few faint
hand-drawn hills along the bottom, tinted after its island (dusk blue, teal, plum, indigo, midnight),
all cool and dark so that the sand-coloured land, the white chalk and the bright drawings of the player stand out
on it. Drawn at half the 600 x 400 pixels the sprite shows them at (a little more than the
480 x 320 screen, so that a camera that moves a little shows no edge); behind the drawings and
bodies (Z 120). The grain comes from a fixed-seed value noise, so running this again gives the
same bytes. The outputs are committed; nothing in the build, the game or the tests runs this.

    python3 tools/devart/make_level_backgrounds.py [output folder]
"""

import math
import os
import random
import sys

sys.dont_write_bytecode = True
from make_rotation_tester import png_bytes  # noqa: E402  (the PNG writer of the other sprite)

WIDTH, HEIGHT = 300, 200
SHOWN = (-60, -40, 600, 400)
Z = 120
# Top and bottom colours of each island's sheet.
TINTS = [((46, 58, 84), (20, 24, 38)),
         ((34, 70, 74), (16, 30, 34)),
         ((64, 44, 76), (28, 20, 36)),
         ((44, 42, 88), (18, 16, 40)),
         ((28, 40, 62), (10, 14, 26))]


def lattice(rng, cells_x, cells_y):
    return [[rng.random() for _ in range(cells_x + 2)] for _ in range(cells_y + 2)]


def value_noise(grid, x, y):
    ix, iy = int(x), int(y)
    fx, fy = x - ix, y - iy
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    top = grid[iy][ix] * (1 - fx) + grid[iy][ix + 1] * fx
    bottom = grid[iy + 1][ix] * (1 - fx) + grid[iy + 1][ix + 1] * fx
    return top * (1 - fy) + bottom * fy


def picture(island):
    rng = random.Random(1000 + island)
    coarse = lattice(rng, 12, 8)
    fine = lattice(rng, 60, 40)
    top, bottom = TINTS[island - 1]
    phases = [rng.uniform(0, 2 * math.pi) for _ in range(3)]

    def hill(x):
        t = x / WIDTH * 2 * math.pi
        return HEIGHT * (0.78 + 0.06 * math.sin(t * 1.3 + phases[0]) + 0.04 * math.sin(t * 2.9 + phases[1]))

    def colour_of(x, y):
        t = y / (HEIGHT - 1)
        base = [a + (b - a) * t for a, b in zip(top, bottom)]
        grain = 10 * (value_noise(coarse, x / 25.0, y / 25.0) - 0.5) + 6 * (value_noise(fine, x / 5.0, y / 5.0) - 0.5)
        edge = abs(y - hill(x))
        line = 14 * max(0.0, 1 - edge / 1.2) if y > HEIGHT * 0.6 else 0
        shade = -6 if y > hill(x) else 0
        return tuple(max(0, min(255, int(c + grain + line + shade))) for c in base) + (255,)

    return png_bytes(WIDTH, HEIGHT, colour_of)


def sprite_xml(image):
    x, y, w, h = SHOWN
    return ('<Sprite type="sprite_base">\n<ImageFilename>data/gfx/%s</ImageFilename>\n'
            '<ImageRect x="%d" y="%d" w="%d" h="%d"/>\n<Z>%d</Z>\n</Sprite>\n' % (image, x, y, w, h, Z))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "bundle", "data", "gfx")
    os.makedirs(folder, exist_ok=True)
    for island in range(1, len(TINTS) + 1):
        name = "level_background_%d" % island
        with open(os.path.join(folder, name + ".png"), "wb") as out:
            out.write(picture(island))
        with open(os.path.join(folder, name + ".xml"), "w") as out:
            out.write(sprite_xml(name + ".png"))


if __name__ == "__main__":
    main()
