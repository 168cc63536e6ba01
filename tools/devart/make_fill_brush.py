#!/usr/bin/env python3
"""Writes the brush that fills the level's pieces under their pencil outlines:
bundle/data/gfx/fill_brush.png (a round tip, solid to 5.5 pixels from its middle and soft to
7.5; only its alpha is read) and fill_brush.xml (stamps 4 pixels apart, not turned or
scattered, so that columns 8 pixels apart cover the inside with few stamps). Running this
again gives the same bytes. The outputs are committed; nothing in the build, the game or the
tests runs this.

    python3 tools/devart/make_fill_brush.py [output folder]
"""

import math
import os
import sys

sys.dont_write_bytecode = True
from make_rotation_tester import png_bytes  # noqa: E402  (the PNG writer of the other sprite)

SIZE = 15
SOLID, SOFT = 5.5, 7.5
BRUSH = """<Brush type="brush_quillo">
<BrushImage image_file="data/gfx/fill_brush.png">
</BrushImage>
<ScatterVector x="0" y="0">
</ScatterVector>
<AngleJitter>
0
</AngleJitter>
<Repeat>
4
</Repeat>
</Brush>
"""


def tip(x, y):
    d = math.hypot(x + 0.5 - SIZE / 2, y + 0.5 - SIZE / 2)
    cover = 1.0 if d <= SOLID else max(0.0, 1.0 - (d - SOLID) / (SOFT - SOLID))
    return (60, 60, 66, int(255 * cover))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "bundle", "data", "gfx")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "fill_brush.png"), "wb") as out:
        out.write(png_bytes(SIZE, SIZE, tip))
    with open(os.path.join(folder, "fill_brush.xml"), "w") as out:
        out.write(BRUSH)


if __name__ == "__main__":
    main()
