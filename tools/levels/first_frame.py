#!/usr/bin/env python3
"""Checks what a level shows in its first frame: the ball, the stars and the lesson plate stay
clear of the level's corner display (star count, level number, record and time at the top
left), of the menu tab (top right, dropped as far as it goes under the pointer) and of each
other, and the lesson plate lies inside the screen and stays there whatever the zoom (its
sprite is fixed to the screen).

    python3 tools/levels/first_frame.py [level07 ...]

It reads the committed files only (bundle/data): the level (ball, stars, its lesson's sprite
file), the corner display's sprite files and the game's font, whose glyph widths give each of
the display's texts its width at the widest it can read. The ball and a star are their
sprites, centred on their places. Every level of the list is checked when none is named; one
line is printed for each overlap, and the exit status is 1 when there is any.
"""

import os
import re
import sys

sys.dont_write_bytecode = True

from levelkit import to_screen  # noqa: E402 (after the byte-code switch)

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "devart"))
from make_menu_art import text_width  # noqa: E402 (the font's glyph widths, as the menu art reads them)

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
DATA = os.path.join(ROOT, "bundle", "data")

SCREEN = (0, 0, 480, 320)
# The menu tab at its lowest (it drops to y 0 while the pointer is over it), over the
# widest its slide takes it.
MENU_TAB = (414, 0, 56, 39)
# The corner display's pieces: sprite file under data/gfx/ui, and the widest text it shows
# (None: the sprite keeps its width, its text being stretched to fit); {stars} is the stars
# the listed levels hold, which the count reads out of.
CORNER_PIECES = (
    ("small_display_star", None),
    ("small_display_text", "x {stars} / {stars}"),
    ("display_stage_text", "level 50"),
    ("display_record_label_text", "record"),
    ("display_record_text", None),
    ("display_time_text", None),
)


def read(path):
    with open(path) as source:
        return source.read()


def image_rect(sprite_xml):
    """The sprite's ImageRect as (x, y, w, h)."""
    found = re.search(r'<ImageRect x="(-?\d+)" y="(-?\d+)" w="(\d+)" h="(\d+)"/>', sprite_xml)
    return tuple(int(v) for v in found.groups())


def sprite_size(name):
    w, h = image_rect(read(os.path.join(DATA, "gfx", name)))[2:]
    return w, h


def corner_display():
    """The pieces of the corner display as {name: (x, y, w, h)}."""
    pieces = {}
    stars = star_total()
    for name, widest in CORNER_PIECES:
        x, y, w, h = image_rect(read(os.path.join(DATA, "gfx", "ui", name + ".xml")))
        pieces[name] = (x, y, text_width(DATA, widest.format(stars=stars)) if widest else w, h)
    return pieces


def centred(point, size):
    x, y = to_screen(point)
    w, h = size
    return (x - w / 2.0, y - h / 2.0, w, h)


def overlap(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def inside(a, b):
    return a[0] >= b[0] and a[1] >= b[1] and a[0] + a[2] <= b[0] + b[2] and a[1] + a[3] <= b[1] + b[3]


def first_frame(level_xml):
    """What the level shows at its start: [(name, rect)] for the ball, each star and the lesson
    plate, in screen pixels."""
    shown = []
    ball = re.search(r'<Body[^>]*>\s*<Position x="([-0-9.e]+)" y="([-0-9.e]+)"/>(?:(?!</Body>).)*?'
                     r'<GameSpecificData>da_ball</GameSpecificData>', level_xml, re.S)
    if ball:
        shown.append(("ball", centred((float(ball.group(1)), float(ball.group(2))), sprite_size("the_ball.xml"))))
    stars = re.findall(r'<Collectable gfx_file="data/gfx/([^"]+)">\s*<Position x="([-0-9.e]+)" y="([-0-9.e]+)"',
                       level_xml)
    for n, (gfx, x, y) in enumerate(stars):
        shown.append(("star %d" % n, centred((float(x), float(y)), sprite_size(gfx))))
    lesson = lesson_file(level_xml)
    if lesson:
        shown.append(("lesson", image_rect(read(os.path.join(DATA, lesson)))))
    return shown


def lesson_file(level_xml):
    """The lesson's sprite file below the data folder, or None."""
    found = re.search(r'<BackgroundElement id="lesson"[^>]*>\s*<BackgroundFile>data/([^<]+)</BackgroundFile>',
                      level_xml)
    return found.group(1) if found else None


def problems(level_xml, corner=None):
    """The overlaps and misplacements of a level's first frame, one text each."""
    corner = corner if corner is not None else corner_display()
    shown = first_frame(level_xml)
    found = []
    for name, rect in shown:
        for piece, place in sorted(corner.items()):
            if overlap(rect, place):
                found.append("the %s lies under the corner display's %s" % (name, piece))
        if overlap(rect, MENU_TAB):
            found.append("the %s lies under the menu tab" % name)
        if name == "lesson" and not inside(rect, SCREEN):
            found.append("the lesson plate %s reaches out of the screen" % (rect,))
        if name == "lesson" and "<Zoomable>0</Zoomable>" not in read(os.path.join(DATA, lesson_file(level_xml))):
            found.append("the lesson plate zooms with the view, out of the screen when zoomed in")
    for i, (name, rect) in enumerate(shown):
        for other, place in shown[i + 1:]:
            if overlap(rect, place):
                found.append("the %s and the %s lie on each other" % (name, other))
    return found


def listed_levels():
    return re.findall(r'filename="data/levels/([a-z0-9_]+)\.xml"', read(os.path.join(DATA, "level_list.xml")))


def star_total():
    """The stars the listed levels hold."""
    return sum(read(os.path.join(DATA, "levels", name + ".xml")).count("<Collectable ") for name in listed_levels())


def main(names):
    corner = corner_display()
    failed = False
    for level in names or listed_levels():
        for problem in problems(read(os.path.join(DATA, "levels", level + ".xml")), corner):
            print("%s: %s" % (level, problem))
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
