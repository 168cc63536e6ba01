#!/usr/bin/env python3
"""Writes the sprite of the "gfxtest" task: bundle/data/dev/rotation_tester.png and .xml.

The task turns the sprite about the point (0, 100) of its image, so the picture is an arrow
that starts at that point and points right, with a marker above the shaft: any turn, and any
mirroring, is plain to see. Drawn here from rectangles and a triangle, so running this again
gives the same bytes. The outputs are committed; nothing in the build, the game or the tests
runs this.

    python3 tools/devart/make_rotation_tester.py [output folder]
"""

import os
import struct
import sys
import zlib

WIDTH = 96
HEIGHT = 200
PIVOT_Y = 100

CLEAR = (0, 0, 0, 0)
SHAFT = (255, 200, 40, 255)
HEAD = (235, 70, 40, 255)
PIVOT = (60, 120, 255, 255)
MARKER = (70, 210, 90, 255)


def pixel(x, y):
    """The colour of one pixel of the arrow picture."""
    if x < 12 and abs(y - PIVOT_Y) < 12:
        return PIVOT
    if x < 68 and abs(y - PIVOT_Y) < 8:
        return SHAFT
    # The head: a triangle from x 68 (48 pixels high) to its tip at the right edge.
    if x >= 68 and abs(y - PIVOT_Y) < (WIDTH - x) * 24 / (WIDTH - 68):
        return HEAD
    if 24 <= x < 44 and 40 <= y < 60:
        return MARKER
    return CLEAR


def png_bytes(width, height, colour_of):
    """An 8-bit RGBA PNG of the picture."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(colour_of(x, y))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
            + chunk(b"IEND", b""))


def sprite_xml():
    """The sprite file: the whole picture, in front of the usual depth."""
    return ("<RotationTester type=\"sprite_base\">\n"
            "<ImageFilename>data/dev/rotation_tester.png</ImageFilename>\n"
            "<ImageRect x=\"0\" y=\"0\" w=\"%d\" h=\"%d\"/>\n"
            "<Z>50</Z>\n"
            "</RotationTester>\n" % (WIDTH, HEIGHT))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "bundle", "data", "dev")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "rotation_tester.png"), "wb") as out:
        out.write(png_bytes(WIDTH, HEIGHT, pixel))
    with open(os.path.join(folder, "rotation_tester.xml"), "w") as out:
        out.write(sprite_xml())


if __name__ == "__main__":
    main()
