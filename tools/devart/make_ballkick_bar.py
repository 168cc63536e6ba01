#!/usr/bin/env python3
"""Writes the ball-kick cool-down bar: bundle/data/gfx/ballkick_bar.xml (a slider), its track
ballkick_bar_track.png/.xml and its fill ballkick_bar_fill.png/.xml.

The bar sits at the top centre of the screen: a dark, half-transparent rounded track with a
light rim, and in front of it an orange fill that the slider cuts from the right as the
cool-down runs out. Drawn from rectangles with rounded ends, so running this again gives the
same bytes. The outputs are committed; nothing in the build, the game or the tests runs this.

    python3 tools/devart/make_ballkick_bar.py [output folder]
"""

import os
import sys

sys.dont_write_bytecode = True
from make_rotation_tester import png_bytes  # noqa: E402  (the PNG writer of the other sprite)

TRACK_W, TRACK_H = 104, 12
FILL_W, FILL_H = 100, 8
# Top-left corners on the 480 x 320 screen.
TRACK_X, TRACK_Y = 188, 8
FILL_X, FILL_Y = TRACK_X + 2, TRACK_Y + 2

CLEAR = (0, 0, 0, 0)
TRACK = (30, 30, 40, 160)
RIM = (230, 230, 230, 220)
FILL = (240, 150, 40, 255)
FILL_LIGHT = (255, 200, 110, 255)


def inside_rounded(x, y, w, h):
    """True when the pixel lies inside a w x h rectangle whose short sides are half circles."""
    r = h / 2.0
    cx = min(max(x + 0.5, r), w - r)
    return (x + 0.5 - cx) ** 2 + (y + 0.5 - r) ** 2 <= r * r


def track_pixel(x, y):
    if not inside_rounded(x, y, TRACK_W, TRACK_H):
        return CLEAR
    edge = not inside_rounded(x - 1, y, TRACK_W, TRACK_H) or not inside_rounded(x + 1, y, TRACK_W, TRACK_H) \
        or not inside_rounded(x, y - 1, TRACK_W, TRACK_H) or not inside_rounded(x, y + 1, TRACK_W, TRACK_H)
    return RIM if edge else TRACK


def fill_pixel(x, y):
    # Square ends: the slider cuts the fill's right end anywhere.
    return FILL_LIGHT if y < FILL_H // 3 else FILL


def part_xml(name, w, h, z):
    return ("<Sprite type=\"sprite_base\">\n"
            "<ImageFilename>data/gfx/%s.png</ImageFilename>\n"
            "<ImageRect x=\"0\" y=\"0\" w=\"%d\" h=\"%d\"/>\n"
            "<Z>%d</Z>\n"
            "</Sprite>\n" % (name, w, h, z))


def slider_xml():
    """The slider: the fill in front of the track, both at the top centre, full at first."""
    return ("<Sprite type=\"sprite_slider\">\n"
            "<BottomRect x=\"%d\" y=\"%d\" w=\"%d\" h=\"%d\"/>\n"
            "<TopRect x=\"%d\" y=\"%d\" w=\"%d\" h=\"%d\"/>\n"
            "<TopSprite>data/gfx/ballkick_bar_fill.xml</TopSprite>\n"
            "<BottomSprite>data/gfx/ballkick_bar_track.xml</BottomSprite>\n"
            "<Value>1</Value>\n"
            "</Sprite>\n" % (TRACK_X, TRACK_Y, TRACK_W, TRACK_H, FILL_X, FILL_Y, FILL_W, FILL_H))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "bundle", "data", "gfx")
    os.makedirs(folder, exist_ok=True)
    outputs = {
        "ballkick_bar_track.png": png_bytes(TRACK_W, TRACK_H, track_pixel),
        "ballkick_bar_fill.png": png_bytes(FILL_W, FILL_H, fill_pixel),
        "ballkick_bar_track.xml": part_xml("ballkick_bar_track", TRACK_W, TRACK_H, 21).encode(),
        "ballkick_bar_fill.xml": part_xml("ballkick_bar_fill", FILL_W, FILL_H, 20).encode(),
        "ballkick_bar.xml": slider_xml().encode(),
    }
    for name, data in outputs.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
