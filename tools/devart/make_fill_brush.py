#!/usr/bin/env python3
"""Writes the two even brushes of the level's pieces, beside the pencil of their outlines:
- fill_brush.png and .xml, which fill the pieces under their outlines: a round tip solid to
  5.5 pixels from its middle and soft to 7.5, stamped 4 pixels apart, so that columns 8 pixels
  apart cover the inside with few stamps;
- mark_brush.png and .xml, which draw the launch pads' arrows: a round tip solid to 1 pixel
  and soft to 1.8, stamped every pixel, a line about 3 pixels wide with sharp ends.
Only a tip's alpha is read; neither brush is turned or scattered. Running this again gives the
same bytes. The outputs (bundle/data/gfx/) are committed; nothing in the build, the game or the
tests runs this.

    python3 tools/devart/make_fill_brush.py [output folder]
"""

import math
import os
import sys

sys.dont_write_bytecode = True
from make_rotation_tester import png_bytes  # noqa: E402  (the PNG writer of the other sprite)

# name: (tip size, solid and soft radius in pixels, pixels between stamps)
BRUSHES = {"fill_brush": (15, 5.5, 7.5, 4), "mark_brush": (5, 1.0, 1.8, 1)}
BRUSH = """<Brush type="brush_quillo">
<BrushImage image_file="data/gfx/%s.png">
</BrushImage>
<ScatterVector x="0" y="0">
</ScatterVector>
<AngleJitter>
0
</AngleJitter>
<Repeat>
%d
</Repeat>
</Brush>
"""


def tip(size, solid, soft):
    """The pixel function of a round tip."""
    def pixel(x, y):
        d = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2)
        cover = 1.0 if d <= solid else max(0.0, 1.0 - (d - solid) / (soft - solid))
        return (60, 60, 66, int(255 * cover))
    return pixel


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "bundle", "data", "gfx")
    os.makedirs(folder, exist_ok=True)
    for name, (size, solid, soft, step) in BRUSHES.items():
        with open(os.path.join(folder, name + ".png"), "wb") as out:
            out.write(png_bytes(size, size, tip(size, solid, soft)))
        with open(os.path.join(folder, name + ".xml"), "w") as out:
            out.write(BRUSH % (name, step))


if __name__ == "__main__":
    main()
