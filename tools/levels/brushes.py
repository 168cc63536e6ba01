"""How far a brush's paint reaches from the points of its stroke, read from the brush's own
files in the bundle: the level kit keeps every stroke of a piece that far inside the piece,
and the outline audit checks that each drawing does.

A stamp is one of the brush's masks centred on a point of the stroke, turned at random and
moved by up to its scatter each way. Its paint shows where the mask's coverage is at least
VISIBLE_ALPHA; turning keeps each pixel's distance from the mask's middle, so the reach is the
farthest such pixel's far side from the middle plus the scatter's length (screen pixels).
"""

import functools
import math
import os
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "devart"))
from make_title_art import decode_png  # noqa: E402 (the PNG reader of the art tools)

BUNDLE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bundle"))

# The least coverage (of 255) a player sees: a pencil stamp's faint rim stays under it even
# where the stroke's stamps overlap.
VISIBLE_ALPHA = 32


def bundle_file(name, bundle=BUNDLE):
    """The file of a data/... name in the bundle."""
    return os.path.join(bundle, name)


def mask_reach(path):
    """How far from its middle the mask in the PNG file covers at least VISIBLE_ALPHA (pixels,
    to the far side of the farthest such pixel); 0 for a mask that covers nothing."""
    with open(path, "rb") as source:
        width, height, rows = decode_png(source.read())
    far = 0.0
    for y, row in enumerate(rows):
        for x, pixel in enumerate(row):
            if pixel[3] >= VISIBLE_ALPHA:
                far = max(far, math.hypot(x + 0.5 - width / 2, y + 0.5 - height / 2) + 0.5)
    return far


@functools.lru_cache(maxsize=None)
def reach(brush, bundle=BUNDLE):
    """How far the paint of the brush file (a data/... name) reaches from a stroke's points, in
    screen pixels: its widest mask's reach and its scatter's length."""
    with open(bundle_file(brush, bundle)) as source:
        text = source.read()
    masks = re.findall(r'<BrushImage\s+image_file="([^"]+)"', text)
    scatter = re.search(r'<ScatterVector\s+x="([^"]+)"\s+y="([^"]+)"', text)
    spread = math.hypot(float(scatter.group(1)), float(scatter.group(2))) if scatter else 0.0
    return max(mask_reach(bundle_file(mask, bundle)) for mask in masks) + spread
