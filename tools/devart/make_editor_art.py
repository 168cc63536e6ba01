#!/usr/bin/env python3
"""Writes the art of the level editor's on-screen controls: the toolbar that slides up from the
bottom edge with its ball, star, pin and start buttons, the stop menu with its stop button, the
colour button and the "drag me" hint.

    bundle/data/gfx/ui/   toolbar_background.*, toolbar_but_*, stopmenu_background.*, stopmenu_but_stop.*
    bundle/data/gfx/      changecolorbutton.*, drag_me.png

Each picture has exactly the size its widget gives the sprite. Buttons show two cells side by
side: "mouse_out" on the left, "mouse_over" (also played after a click) on the right. The
panels carry a faint grain drawn from a generator with a fixed seed, so running this again
gives the same bytes. The colour button is drawn in greys: the editor tints it with the
current drawing colour. The outputs are committed; nothing in the build, the game or the
tests runs this.

    python3 tools/devart/make_editor_art.py [bundle data folder]
"""

import math
import os
import random
import sys

sys.dont_write_bytecode = True
from make_menu_art import (CLEAR, PLATE, PLATE_RIM, button_xml, in_ellipse, in_rounded, over,  # noqa: E402
                           plain_xml, rounded, two_cells)
from make_rotation_tester import png_bytes  # noqa: E402

SEED = 4711
PANEL_Z = 25

# The button faces: idle and under the pointer.
FACE = (58, 66, 86, 235)
FACE_RIM = (200, 205, 215, 240)
FACE_OVER = (40, 110, 120, 245)
FACE_OVER_RIM = (255, 215, 120, 255)
BALL = (235, 90, 60, 255)
STAR = (255, 210, 60, 255)
PIN = (150, 155, 170, 255)
GO = (110, 200, 90, 255)
HALT = (220, 70, 60, 255)
HINT = (255, 240, 170, 255)


def grain(w, h, amount):
    """A table of small brightness offsets (-amount..amount), one per pixel, from the fixed seed."""
    rng = random.Random(SEED + w * 1000 + h)
    return [[rng.randint(-amount, amount) for _ in range(w)] for _ in range(h)]


def shaded(colour, delta):
    r, g, b, a = colour
    return (max(0, min(255, r + delta)), max(0, min(255, g + delta)), max(0, min(255, b + delta)), a)


def panel(w, h, top, tab):
    """A slate panel whose body starts at row top, with a tab (x, w) rising to row 0 above it.
    Only the upper corners round: both shapes run past the bottom edge."""
    noise = grain(w, h, 6)
    tx, tw = tab

    def solid(x, y):
        return in_rounded(x, y - top, w, h - top + 12, 10) or in_rounded(x - tx, y, tw, h + 12, 10)

    def pixel(x, y):
        if not solid(x, y):
            return CLEAR
        if not all(solid(x + dx, y + dy) for dx, dy in ((2, 0), (-2, 0), (0, 2), (0, -2))):
            return PLATE_RIM
        return shaded(PLATE, noise[y][x])
    return pixel


def grip(pixel, tab, rows):
    """Three light bars across the middle of the tab: the handle that shows while closed."""
    tx, tw = tab

    def with_grip(x, y):
        for bar_y in rows:
            if tx + tw // 2 - 16 <= x < tx + tw // 2 + 16 and bar_y <= y < bar_y + 3:
                return (225, 230, 240, 255)
        return pixel(x, y)
    return with_grip


def face(w, h, icon):
    """A button: a rounded face with the icon over it, idle and under the pointer."""
    def cell(x, y, hovered):
        fill, rim = (FACE_OVER, FACE_OVER_RIM) if hovered else (FACE, FACE_RIM)
        base = rounded(x, y, w, h, 7, fill, rim, 2)
        if base is None:
            return CLEAR
        mark = icon(x, y)
        return over(mark, base) if mark is not None else base
    return cell


def ball_icon(w, h):
    def icon(x, y):
        if not in_ellipse(x, y, w / 2, h / 2, 12, 12):
            return None
        light = in_ellipse(x, y, w / 2 - 4, h / 2 - 4, 4, 4)
        return shaded(BALL, 60) if light else BALL
    return icon


def star_outline(cx, cy, outer, inner):
    return [(cx + (outer if i % 2 == 0 else inner) * math.sin(i * math.pi / 5),
             cy - (outer if i % 2 == 0 else inner) * math.cos(i * math.pi / 5)) for i in range(10)]


def inside(px, py, corners):
    """Even-odd test of the point against the polygon."""
    hit = False
    for i, (ax, ay) in enumerate(corners):
        bx, by = corners[i - 1]
        if (ay > py) != (by > py) and px < ax + (py - ay) * (bx - ax) / (by - ay):
            hit = not hit
    return hit


def star_icon(w, h):
    corners = star_outline(w / 2, h / 2 + 1, 15, 6.5)
    return lambda x, y: STAR if inside(x + 0.5, y + 0.5, corners) else None


def pin_icon(w, h):
    def icon(x, y):
        if in_ellipse(x, y, w / 2, h / 2 - 4, 8, 8):
            return shaded(PIN, 40) if in_ellipse(x, y, w / 2 - 2, h / 2 - 6, 3, 3) else PIN
        if abs(x + 0.5 - w / 2) < 1.5 and h / 2 + 4 <= y < h - 6:
            return shaded(PIN, -40)
        return None
    return icon


def triangle_icon(w, h):
    corners = [(w / 2 - 9, h / 2 - 12), (w / 2 + 13, h / 2), (w / 2 - 9, h / 2 + 12)]
    return lambda x, y: GO if inside(x + 0.5, y + 0.5, corners) else None


def square_icon(w, h):
    return lambda x, y: HALT if abs(x + 0.5 - w / 2) <= 10 and abs(y + 0.5 - h / 2) <= 10 else None


def colour_button(x, y):
    """Greys only: the tint gives the drawing colour. A brush blob on a light card that leaves
    the picture's last rows clear: those are what shows of the button while it is put away
    above the screen."""
    w, h = 141, 41
    base = rounded(x, y, w, h, 9, (200, 200, 200, 230), (255, 255, 255, 255), 2)
    if base is None:
        return CLEAR
    if in_ellipse(x, y, 36, h / 2, 16, 12) or (44 <= x < 120 and abs(y + 0.5 - h / 2 - 0.15 * (x - 44)) < 4):
        return (255, 255, 255, 255)
    return base


def drag_me(x, y):
    """An arrow pointing up, with a dotted tail: drag the button up onto the level."""
    w = 32
    cx = w / 2
    if y < 14 and abs(x + 0.5 - cx) <= (y + 1) * 0.9:
        return HINT
    if 14 <= y < 22 and abs(x + 0.5 - cx) < 3:
        return HINT
    if y >= 24 and (y - 24) % 6 < 3 and abs(x + 0.5 - cx) < 2:
        return shaded(HINT, -30)
    return CLEAR


# (name, w, h, icon) of the toolbar's buttons.
TOOLBAR_BUTTONS = (
    ("toolbar_but_add_ball", 56, 38, ball_icon),
    ("toolbar_but_add_star", 51, 41, star_icon),
    ("toolbar_but_start", 53, 44, triangle_icon),
    ("toolbar_but_add_pin_06", 62, 37, pin_icon),
)


def outputs():
    """Every file: path below the data folder to its bytes."""
    files = {}

    def png(path, w, h, pixel):
        files[path] = png_bytes(w, h, pixel)

    def xml(path, text):
        files[path] = text.encode()

    # The toolbar: its tab at the right shows while closed, where the pointer opens it.
    tab = (330, 118)
    png("gfx/ui/toolbar_background.png", 455, 98, grip(panel(455, 98, 40, tab), tab, (12, 18, 24)))
    xml("gfx/ui/toolbar_background.xml", plain_xml("data/gfx/ui/toolbar_background.png", 455, 98, PANEL_Z))
    for name, w, h, icon in TOOLBAR_BUTTONS:
        png("gfx/ui/%s.png" % name, 2 * w, h, two_cells(w, h, face(w, h, icon(w, h))))
        xml("gfx/ui/%s.xml" % name, button_xml("data/gfx/ui/%s.png" % name, w, h))

    # The stop menu: one tab over the whole width.
    png("gfx/ui/stopmenu_background.png", 94, 98, grip(panel(94, 98, 40, (0, 94)), (0, 94), (12, 18, 24)))
    xml("gfx/ui/stopmenu_background.xml", plain_xml("data/gfx/ui/stopmenu_background.png", 94, 98, PANEL_Z))
    png("gfx/ui/stopmenu_but_stop.png", 2 * 53, 42, two_cells(53, 42, face(53, 42, square_icon(53, 42))))
    xml("gfx/ui/stopmenu_but_stop.xml", button_xml("data/gfx/ui/stopmenu_but_stop.png", 53, 42))

    # The colour button and the hint.
    png("gfx/changecolorbutton.png", 141, 49, colour_button)
    xml("gfx/changecolorbutton.xml", plain_xml("data/gfx/changecolorbutton.png", 141, 49, PANEL_Z))
    png("gfx/drag_me.png", 32, 40, drag_me)
    return files


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "bundle", "data")
    for path, data in sorted(outputs().items()):
        full = os.path.join(folder, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
