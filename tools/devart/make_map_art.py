#!/usr/bin/env python3
"""Writes the art of the level map and of its star display.

    bundle/data/gfx/ui/  map_select_{empty,filled,unreachable,seastuff}, map_ball, map_ball_shadow,
                         map_big_star, map_icon_locked, map_icon_text, map_alt_background,
                         map_black_hole, small_display_star, small_display_text,
                         display_{stage,record_label,record,time}_text
    bundle/data/gfx/     big_star

Node buttons are 58 pixels across, the size of their hit area: a finished level is a gold ring
with a star, the level to play next a bright gold disc, a level out of reach a dim grey disc
and a landing a blue disc with an anchor. The map's ball turns about (28, 42), the middle of
its disc. Map sprites lie at Z 50 to 57, in front of the map's drawings and paths (58, 59) and
the pictures of land and sea (60, 62). Texts are text sprites in the game's font
(data/fonts/quillo_sans.ogf); the star display's lie in the top left corner of the screen.

Drawn from circles, polygons and lines, so running this again gives the same bytes. The outputs
are committed; nothing in the build, the game or the tests runs this.

    python3 tools/devart/make_map_art.py [bundle data folder]
"""

import math
import os
import sys

sys.dont_write_bytecode = True
from make_ball_and_star import inside  # noqa: E402  (even-odd test of a polygon)
from make_rotation_tester import png_bytes  # noqa: E402  (the PNG writer of the other sprite)

CLEAR = (0, 0, 0, 0)
FONT = "data/fonts/quillo_sans.ogf"
GOLD = (255, 205, 60)
GOLD_RIM = (170, 110, 20)
GREY = (120, 124, 130)
GREY_RIM = (70, 72, 78)
SEA = (70, 130, 200)
SEA_RIM = (30, 60, 110)
WHITE = (250, 250, 245)
BALL = (70, 110, 220)
BALL_RIM = (30, 50, 120)
PAPER = (245, 238, 220)
PAPER_RIM = (120, 100, 70)

BUTTON = 58
BUTTON_Z = 56


def blend(top, bottom):
    """top over bottom, both RGBA."""
    a = top[3] / 255.0
    b = bottom[3] / 255.0
    out = a + b * (1 - a)
    if out <= 0:
        return CLEAR
    return tuple(int(round((t * a + u * b * (1 - a)) / out)) for t, u in zip(top[:3], bottom[:3])) + (int(round(out * 255)),)


def disc(x, y, cx, cy, r, colour, alpha=255):
    """colour where the pixel lies in the disc, with a soft one-pixel edge."""
    d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
    cover = max(0.0, min(1.0, r - d + 0.5))
    return tuple(colour) + (int(alpha * cover),)


def ring(x, y, cx, cy, r, width, colour):
    d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
    cover = max(0.0, min(1.0, width / 2 - abs(d - r) + 0.5))
    return tuple(colour) + (int(255 * cover),)


def star_corners(cx, cy, outer, inner):
    return [(cx + (outer if i % 2 == 0 else inner) * math.cos(-math.pi / 2 + i * math.pi / 5),
             cy + (outer if i % 2 == 0 else inner) * math.sin(-math.pi / 2 + i * math.pi / 5)) for i in range(10)]


def edge_distance(px, py, corners):
    """Distance from the point to the nearest side of the polygon."""
    nearest = float("inf")
    for i, a in enumerate(corners):
        b = corners[i - 1]
        ax, ay = b[0] - a[0], b[1] - a[1]
        t = max(0.0, min(1.0, ((px - a[0]) * ax + (py - a[1]) * ay) / (ax * ax + ay * ay)))
        nearest = min(nearest, math.hypot(px - a[0] - ax * t, py - a[1] - ay * t))
    return nearest


def star_at(x, y, corners, fill, rim, rim_width=1.5):
    """The star with a rim, its edges smoothed: coverage and rim follow the distance to a side,
    so a star scaled up on the screen has no stair steps."""
    px, py = x + 0.5, y + 0.5
    depth = edge_distance(px, py, corners)
    if not inside(px, py, corners):
        depth = -depth
    cover = max(0.0, min(1.0, depth + 0.5))
    if cover == 0.0:
        return CLEAR
    mix = max(0.0, min(1.0, depth - rim_width + 0.5))
    colour = tuple(round(f * mix + r * (1 - mix)) for f, r in zip(fill, rim))
    return colour + (int(round(255 * cover)),)


def layers(*pixels):
    out = CLEAR
    for p in pixels:
        out = blend(p, out)
    return out


def segment(x, y, a, b, width, colour):
    px, py = x + 0.5, y + 0.5
    ax, ay = b[0] - a[0], b[1] - a[1]
    t = max(0.0, min(1.0, ((px - a[0]) * ax + (py - a[1]) * ay) / (ax * ax + ay * ay)))
    d = math.hypot(px - a[0] - ax * t, py - a[1] - ay * t)
    return tuple(colour) + (int(255 * max(0.0, min(1.0, width / 2 - d + 0.5))),)


# ---------------------------------------------------------------------------- pictures

C = BUTTON / 2.0
SMALL_STAR = star_corners(C, C + 1, 13, 5.5)


def finished(x, y):
    return layers(disc(x, y, C, C, 24, (255, 250, 230), 200), ring(x, y, C, C, 22, 4, GOLD_RIM),
                  star_at(x, y, SMALL_STAR, GOLD, GOLD_RIM))


def next_level(x, y):
    return layers(disc(x, y, C, C, 27, GOLD, 90), disc(x, y, C, C, 21, GOLD), ring(x, y, C, C, 20, 3, GOLD_RIM),
                  disc(x, y, C - 6, C - 7, 5, WHITE, 150))


def out_of_reach(x, y):
    return layers(disc(x, y, C, C, 16, GREY, 200), ring(x, y, C, C, 15, 2.5, GREY_RIM))


def landing(x, y):
    anchor = [segment(x, y, (C, C - 12), (C, C + 12), 3, WHITE), segment(x, y, (C - 8, C - 6), (C + 8, C - 6), 3, WHITE),
              ring(x, y, C, C - 15, 3, 2, WHITE)]
    hook = ring(x, y, C, C + 2, 11, 3, WHITE) if y + 0.5 > C + 6 else CLEAR
    return layers(disc(x, y, C, C, 22, SEA), ring(x, y, C, C, 21, 3, SEA_RIM), hook, *anchor)


def map_ball(x, y):
    base = layers(disc(x, y, 28, 42, 16, BALL_RIM), disc(x, y, 28, 42, 13, BALL))
    if base[3] and abs(y + 0.5 - 42) < 2.5 and math.hypot(x + 0.5 - 28, y + 0.5 - 42) < 13:
        base = tuple(WHITE) + (255,)
    return layers(base, disc(x, y, 33, 36, 3, WHITE, 200))


def ball_shadow(x, y):
    d = math.hypot((x + 0.5 - 20) / 18.0, (y + 0.5 - 7) / 6.0)
    return (0, 0, 0, int(110 * max(0.0, 1 - d)))


BIG_STAR = star_corners(40, 39, 38, 16)


def big_star(x, y):
    return star_at(x, y, BIG_STAR, GOLD, GOLD_RIM)


def lock(x, y):
    shackle = ring(x, y, 18, 15, 9, 4, GREY_RIM) if y + 0.5 < 17 else CLEAR
    body = (200, 160, 60, 255) if 6 <= x < 30 and 17 <= y < 38 else CLEAR
    edge = GOLD_RIM + (255,) if body[3] and (x in (6, 29) or y in (17, 37)) else CLEAR
    hole = layers(disc(x, y, 18, 25, 3, (40, 30, 20)), segment(x, y, (18, 26), (18, 32), 2.5, (40, 30, 20)))
    return layers(shackle, body, edge, hole)


def plate(x, y, w, h):
    rim = x in (0, 1, w - 2, w - 1) or y in (0, 1, h - 2, h - 1)
    return (PAPER_RIM if rim else PAPER) + (240,)


SMALL = star_corners(12, 12.5, 11, 4.8)


def small_star(x, y):
    return star_at(x, y, SMALL, GOLD, GOLD_RIM)


# ---------------------------------------------------------------------------- files

def sprite_xml(image, rect, z):
    return ('<Sprite type="sprite_base">\n<ImageFilename>%s</ImageFilename>\n'
            '<ImageRect x="%d" y="%d" w="%d" h="%d"/>\n<Z>%d</Z>\n</Sprite>\n' % ((image,) + rect + (z,)))


def text_xml(rect, z, text="", align="left"):
    x, y, w, h = rect
    return ('<Sprite type="sprite_text">\n<ImageRect x="%d" y="%d" w="%d" h="%d"/>\n<Z>%d</Z>\n'
            '<FontStartPosition x="0" y="0"/>\n<FontRect x="0" y="0" w="%d" h="%d"/>\n<Text>%s</Text>\n'
            '<FontFile>%s</FontFile>\n<FontAlignment>%s</FontAlignment>\n</Sprite>\n'
            % (x, y, w, h, z, w, h, text, FONT, align))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "bundle", "data")
    ui = os.path.join(data, "gfx", "ui")
    os.makedirs(ui, exist_ok=True)

    def picture(folder, name, w, h, pixel, rect, z):
        with open(os.path.join(data, folder, name + ".png"), "wb") as out:
            out.write(png_bytes(w, h, pixel))
        with open(os.path.join(data, folder, name + ".xml"), "w") as out:
            out.write(sprite_xml("data/%s/%s.png" % (folder, name), rect, z))

    for name, pixel in (("map_select_empty", finished), ("map_select_filled", next_level),
                        ("map_select_unreachable", out_of_reach), ("map_select_seastuff", landing)):
        picture("gfx/ui", name, BUTTON, BUTTON, pixel, (0, 0, BUTTON, BUTTON), BUTTON_Z)
    picture("gfx/ui", "map_ball", 56, 60, map_ball, (0, 0, 56, 60), 54)
    picture("gfx/ui", "map_ball_shadow", 40, 14, ball_shadow, (0, 0, 40, 14), 55)
    picture("gfx/ui", "map_big_star", 80, 75, big_star, (0, 0, 80, 75), 50)
    picture("gfx", "big_star", 80, 75, big_star, (0, 0, 80, 75), 5)
    picture("gfx/ui", "map_icon_locked", 36, 40, lock, (0, 0, 36, 40), 50)
    picture("gfx/ui", "map_alt_background", 207, 159, lambda x, y: plate(x, y, 207, 159), (0, 0, 207, 159), 53)
    picture("gfx/ui", "small_display_star", 24, 24, small_star, (6, 6, 24, 24), 20)
    with open(os.path.join(ui, "map_black_hole.xml"), "w") as out:
        out.write(sprite_xml("data/gfx/black_hole.png", (0, 0, 480, 320), 30))
    texts = {"map_icon_text": ((0, 0, 60, 22), 49, "center"),
             "small_display_text": ((34, 8, 160, 22), 20, "left"),
             "display_stage_text": ((8, 32, 180, 22), 20, "left"),
             # One column left of x 82, where a level's lesson plate begins: the record's
             # value under its label, the time under both.
             "display_record_label_text": ((8, 54, 70, 22), 20, "left"),
             "display_record_text": ((8, 74, 72, 22), 20, "left"),
             "display_time_text": ((8, 94, 72, 22), 20, "left")}
    for name, (rect, z, align) in texts.items():
        with open(os.path.join(ui, name + ".xml"), "w") as out:
            out.write(text_xml(rect, z, "record" if name == "display_record_label_text" else "", align))


if __name__ == "__main__":
    main()
