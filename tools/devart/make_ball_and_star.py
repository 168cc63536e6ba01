#!/usr/bin/env python3
"""Writes the pictures of the ball and the star: bundle/data/gfx/the_ball.png, collectable.png
and their sprite files the_ball.xml and collectable.xml.

The physics-to-screen mapping draws a metre 15 pixels across and 40/3 pixels down, so the ball
(radius 0.75 m) covers 22 x 20 pixels and a star (radius 1 m) 30 x 26. The ball carries a
stripe and a spot so that its turning shows. Running this again gives the same bytes; the
outputs are committed and nothing in the build, the game or the tests runs this.

    python3 tools/devart/make_ball_and_star.py [output folder]
"""

import math
import os
import sys

from make_rotation_tester import png_bytes

CLEAR = (0, 0, 0, 0)

BALL_W, BALL_H = 22, 20
BALL = (70, 110, 220, 255)
BALL_RIM = (30, 50, 120, 255)
STRIPE = (245, 245, 250, 255)

STAR_W, STAR_H = 30, 26
STAR = (255, 210, 40, 255)
STAR_RIM = (200, 120, 20, 255)


def ball_pixel(x, y):
    """An ellipse filling the picture, with a rim, a horizontal stripe and a spot."""
    dx = (x + 0.5 - BALL_W / 2) / (BALL_W / 2)
    dy = (y + 0.5 - BALL_H / 2) / (BALL_H / 2)
    r = math.hypot(dx, dy)
    if r > 1.0:
        return CLEAR
    if r > 0.82:
        return BALL_RIM
    if abs(dy) < 0.16:
        return STRIPE
    if math.hypot(dx - 0.35, dy + 0.45) < 0.2:
        return STRIPE
    return BALL


def star_outline():
    """The ten corners of a five-pointed star, point up, filling the picture."""
    corners = []
    for i in range(10):
        angle = -math.pi / 2 + i * math.pi / 5
        reach = 1.0 if i % 2 == 0 else 0.45
        corners.append((STAR_W / 2 + reach * (STAR_W / 2) * math.cos(angle),
                        STAR_H / 2 + 0.5 + reach * (STAR_H / 2) * math.sin(angle)))
    return corners


def inside(px, py, corners):
    """Even-odd rule."""
    result = False
    j = len(corners) - 1
    for i, (xi, yi) in enumerate(corners):
        xj, yj = corners[j]
        if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
            result = not result
        j = i
    return result


def star_pixel(x, y, corners=star_outline()):
    """The star, with a rim where a neighbouring pixel lies outside it."""
    if not inside(x + 0.5, y + 0.5, corners):
        return CLEAR
    for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
        if not inside(nx + 0.5, ny + 0.5, corners):
            return STAR_RIM
    return STAR


def sprite_xml(image, width, height, z):
    """A plain sprite file showing the whole picture at depth z."""
    return ("<Sprite type=\"sprite_base\">\n"
            "<ImageFilename>data/gfx/%s</ImageFilename>\n"
            "<ImageRect x=\"0\" y=\"0\" w=\"%d\" h=\"%d\"/>\n"
            "<Z>%d</Z>\n"
            "</Sprite>\n" % (image, width, height, z))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "bundle", "data", "gfx")
    os.makedirs(folder, exist_ok=True)
    # The ball in front of drawn bodies (Z 100 and more), stars just behind it.
    for name, width, height, pixel, z in (("the_ball", BALL_W, BALL_H, ball_pixel, 90),
                                          ("collectable", STAR_W, STAR_H, star_pixel, 95)):
        with open(os.path.join(folder, name + ".png"), "wb") as out:
            out.write(png_bytes(width, height, pixel))
        with open(os.path.join(folder, name + ".xml"), "w") as out:
            out.write(sprite_xml(name + ".png", width, height, z))


if __name__ == "__main__":
    main()
