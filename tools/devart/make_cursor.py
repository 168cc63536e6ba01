#!/usr/bin/env python3
"""Writes the game's "can't kick the ball" cursor: bundle/data/gfx/cursor_cantkickball.png
and cursor_cantkickball.xml.

The cursor sprite is placed with its top-left 5 pixels left of and 6 above the pointer, so
the pointer's spot is the pixel (5, 6) of each cell: a small dark tip marks it, and a red
"no" badge over a grey ball sits below and to the right of it. The sheet holds two cells:
the cursor as it rests ("mouse_up") and pressed, its badge a little smaller and darker
("mouse_down"). Drawn from circles and a line, so running this again gives the same bytes.
The outputs are committed; nothing in the build, the game or the tests runs this.

    python3 tools/devart/make_cursor.py [output folder]
"""

import math
import os
import sys

sys.dont_write_bytecode = True
from make_rotation_tester import png_bytes  # noqa: E402  (the PNG writer of the other sprite)

CELL = 24
CELLS = 2
HOT_X = 5
HOT_Y = 6

CLEAR = (0, 0, 0, 0)
TIP = (30, 30, 36, 255)
BALL = (200, 200, 206, 255)
NO_SIGN = (220, 40, 40, 255)
NO_SIGN_PRESSED = (160, 24, 24, 255)


def coverage(distance, edge):
    """How much of a pixel at distance from a centre lies within edge: 1 inside, 0 beyond."""
    return max(0.0, min(1.0, edge + 0.5 - distance))


def over(top, bottom, amount):
    """top laid over bottom with the given opacity (0 to 1)."""
    if amount <= 0.0:
        return bottom
    alpha = top[3] / 255.0 * amount
    out_alpha = alpha + bottom[3] / 255.0 * (1.0 - alpha)
    if out_alpha <= 0.0:
        return CLEAR
    mixed = [round((top[i] * alpha + bottom[i] * bottom[3] / 255.0 * (1.0 - alpha)) / out_alpha) for i in range(3)]
    return (mixed[0], mixed[1], mixed[2], round(out_alpha * 255))


def cell_pixel(x, y, pressed):
    """One pixel of a cell: the tip at the pointer, then the ball, then the badge over it."""
    colour = CLEAR
    colour = over(TIP, colour, coverage(math.hypot(x + 0.5 - HOT_X, y + 0.5 - HOT_Y), 1.6))
    centre = (15.0, 15.0)
    radius = 6.0 if pressed else 7.0
    distance = math.hypot(x + 0.5 - centre[0], y + 0.5 - centre[1])
    colour = over(BALL, colour, coverage(distance, radius - 1.0))
    sign = NO_SIGN_PRESSED if pressed else NO_SIGN
    ring = coverage(abs(distance - radius), 0.9)
    # The slash from the badge's top-left to its bottom-right, inside the ring.
    along = ((x + 0.5 - centre[0]) - (y + 0.5 - centre[1])) / math.sqrt(2.0)
    slash = coverage(abs(along), 0.9) if distance < radius else 0.0
    return over(sign, colour, max(ring, slash))


def pixel(x, y):
    return cell_pixel(x % CELL, y, x >= CELL)


def sprite_xml():
    """An animated sprite over the sheet: "mouse_up" shows the first cell, "mouse_down" the
    second; it starts at rest and sits in front of everything."""
    def animation(name, cell):
        return ("<Animation name=\"%s\" loop=\"0\">\n"
                "<Frame type=\"frame_rect\">\n"
                "<Rect x=\"%d\" y=\"0\" w=\"%d\" h=\"%d\"/>\n"
                "<FrameLength>\n100\n</FrameLength>\n"
                "</Frame>\n"
                "</Animation>\n" % (name, cell * CELL, CELL, CELL))

    return ("<Sprite type=\"sprite_animated\">\n"
            "<ImageFilename>\ndata/gfx/cursor_cantkickball.png\n</ImageFilename>\n"
            "<ImageRect x=\"0\" y=\"0\" w=\"%d\" h=\"%d\"/>\n"
            "<Z>\n-20\n</Z>\n"
            "<CurrentAnimation>\nmouse_up\n</CurrentAnimation>\n"
            % (CELL * CELLS, CELL)
            + animation("mouse_up", 0) + animation("mouse_down", 1) + "</Sprite>\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "bundle", "data", "gfx")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "cursor_cantkickball.png"), "wb") as out:
        out.write(png_bytes(CELL * CELLS, CELL, pixel))
    with open(os.path.join(folder, "cursor_cantkickball.xml"), "w") as out:
        out.write(sprite_xml())


if __name__ == "__main__":
    main()
