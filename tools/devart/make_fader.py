#!/usr/bin/env python3
"""Writes the screen fader's eight frames, bundle/data/gfx/title_fader_00.png to _07.png,
and the level's dark edge, black_hole.png with black_hole.xml, and the dot of light drawing,
quillo_brush_black.png.

The fader frames are black covers torn open by broad horizontal brush strokes: frame 00 is
solid black, and each later frame leaves one eighth more of the screen uncovered, so that a
fade stepping from 07 to 00 while its alpha rises looks like black paint laid on in strokes.
The strokes come from a fixed-seed value noise stretched sideways and ranked, so a frame's
uncovered share is exact and running this again gives the same bytes. The frames are drawn at
a third of the 510 x 340 pixels the fader shows them at.

The dark edge darkens the corners of a level a little and leaves its middle clear. The dot is
a small soft black disc.

The outputs are committed; nothing in the build, the game or the tests runs this.

    python3 tools/devart/make_fader.py [output folder]
"""

import math
import os
import sys

sys.dont_write_bytecode = True
from make_rotation_tester import png_bytes  # noqa: E402  (the PNG writer of the other sprite)

FRAMES = 8
FRAME_W = 170
FRAME_H = 114
# How soft a stroke's edge is, in ranks (share of the screen).
EDGE = 0.03

EDGE_W = 160
EDGE_H = 107
EDGE_ALPHA = 110
DOT = 6


def lattice(seed, cells_x, cells_y):
    """A grid of values in [0, 1) from a fixed linear congruential sequence."""
    state = seed
    grid = []
    for _ in range(cells_y + 2):
        row = []
        for _ in range(cells_x + 2):
            state = (state * 1103515245 + 12345) % 2147483648
            row.append(state / 2147483648.0)
        grid.append(row)
    return grid


def smooth(t):
    return t * t * (3.0 - 2.0 * t)


def value_noise(grid, x, y):
    """Bilinear value noise with a smooth step between lattice points."""
    ix, iy = int(x), int(y)
    fx, fy = smooth(x - ix), smooth(y - iy)
    top = grid[iy][ix] * (1 - fx) + grid[iy][ix + 1] * fx
    bottom = grid[iy + 1][ix] * (1 - fx) + grid[iy + 1][ix + 1] * fx
    return top * (1 - fy) + bottom * fy


def stroke_field():
    """For each pixel its rank in [0, 1): the share of the screen a frame must uncover before
    this pixel is uncovered. Octaves are wider than tall, so the openings run sideways."""
    octaves = [(lattice(7, 4, 12), 4, 12, 1.0), (lattice(11, 9, 24), 9, 24, 0.45), (lattice(13, 20, 40), 20, 40, 0.2)]
    values = []
    for y in range(FRAME_H):
        for x in range(FRAME_W):
            v = 0.0
            for grid, cx, cy, weight in octaves:
                v += weight * value_noise(grid, x * cx / FRAME_W, y * cy / FRAME_H)
            values.append((v, x, y))
    ranked = sorted(values)
    rank = {}
    for i, (_, x, y) in enumerate(ranked):
        rank[(x, y)] = i / len(ranked)
    return rank


def frame_pixel(rank, index):
    """Frame index: pixels whose rank lies below index / 8 are uncovered (softly at the edge)."""
    uncovered = index / FRAMES

    def colour(x, y):
        if index == 0:
            return (0, 0, 0, 255)
        cover = (rank[(x, y)] - uncovered) / EDGE + 0.5
        return (0, 0, 0, round(255 * max(0.0, min(1.0, cover))))
    return colour


def edge_pixel(x, y):
    """Clear in the middle, darkening towards the corners."""
    dx = (x + 0.5 - EDGE_W / 2) / (EDGE_W / 2)
    dy = (y + 0.5 - EDGE_H / 2) / (EDGE_H / 2)
    d = max(0.0, math.hypot(dx, dy) - 0.75) / (math.sqrt(2.0) - 0.75)
    return (0, 0, 0, round(EDGE_ALPHA * smooth(min(1.0, d))))


def dot_pixel(x, y):
    d = math.hypot(x + 0.5 - DOT / 2, y + 0.5 - DOT / 2)
    return (0, 0, 0, round(255 * max(0.0, min(1.0, DOT / 2 - d + 0.5))))


def edge_xml():
    """The dark edge's sprite: in front of the level's bodies and drawings, behind the
    game's bars, menus and texts."""
    return ("<Sprite type=\"sprite_base\">\n"
            "<ImageFilename>data/gfx/black_hole.png</ImageFilename>\n"
            "<ImageRect x=\"0\" y=\"0\" w=\"%d\" h=\"%d\"/>\n"
            "<Z>30</Z>\n"
            "</Sprite>\n" % (EDGE_W, EDGE_H))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "bundle", "data", "gfx")
    os.makedirs(folder, exist_ok=True)
    rank = stroke_field()
    for index in range(FRAMES):
        with open(os.path.join(folder, "title_fader_%02d.png" % index), "wb") as out:
            out.write(png_bytes(FRAME_W, FRAME_H, frame_pixel(rank, index)))
    with open(os.path.join(folder, "black_hole.png"), "wb") as out:
        out.write(png_bytes(EDGE_W, EDGE_H, edge_pixel))
    with open(os.path.join(folder, "black_hole.xml"), "w") as out:
        out.write(edge_xml())
    with open(os.path.join(folder, "quillo_brush_black.png"), "wb") as out:
        out.write(png_bytes(DOT, DOT, dot_pixel))


if __name__ == "__main__":
    main()
