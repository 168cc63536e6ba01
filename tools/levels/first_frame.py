#!/usr/bin/env python3
"""Checks what a level shows and what its player does under the game's HUD: the ball, the stars,
the switches, the pins and the lesson plate stay clear of the level's corner display (star
count, level number, record and time at the top left) and of the menu tab (top right, dropped
as far as it goes under the pointer), and so do the strokes of the level's recorded solutions,
with the pencil's reach; the ball, the stars and the lesson plate stay clear of each
other, and the lesson plate lies inside the screen and stays there whatever the zoom (its
sprite is fixed to the screen).

    python3 tools/levels/first_frame.py [--levelrun build-test/tools/levelrun] [level07 ...]

It reads committed files: the level (ball, switches, pins, its lesson's sprite file), its
solutions (tests/quillo_full/data/solutions/levelNN.txt and levelNN_*.txt), the
corner display's sprite files and the game's font, whose glyph widths give each of the
display's texts its width at the widest it can read, and the menu tab's layout in its source
(src/quillo_full/ui/menus/copenmenubutton.cpp); the level's stars and the star total the
count reads out of are the game's, told by the levelrun program (gamestars.py). The ball and a
star are their sprites, centred
on their places; a switch is the box around its shapes, a pin the box around its reach. Every
level of the list is checked when none is named; one line is printed for each overlap, and the
exit status is 1 when there is any.
"""

import glob
import math
import os
import re
import sys

sys.dont_write_bytecode = True

import brushes  # noqa: E402 (after the byte-code switch)
import gamestars  # noqa: E402
from audit_outlines import shape_polygons  # noqa: E402
from levelkit import BRUSH, segment_distance, to_screen  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "devart"))
from make_menu_art import text_width  # noqa: E402 (the font's glyph widths, as the menu art reads them)

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
DATA = os.path.join(ROOT, "bundle", "data")
SOLUTIONS = os.path.join(ROOT, "tests", "quillo_full", "data", "solutions")
MENU_TAB_SOURCE = os.path.join(ROOT, "src", "quillo_full", "ui", "menus", "copenmenubutton.cpp")

SCREEN = (0, 0, 480, 320)
# A stroke is followed in steps of this many pixels, its paint reaching the pencil's reach
# (the player draws with the pencil) from each.
STROKE_STEP_PX = 1.0
# The corner display's pieces: sprite file under data/gfx/ui, and the widest text it shows
# (None: the sprite keeps its width, its text being stretched to fit); {stars} is the star
# total, which the count reads out of.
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
    """The size of the sprite file name, a name of the game's data ("data/gfx/star.xml")."""
    w, h = image_rect(read(os.path.join(DATA, os.path.relpath(name, "data"))))[2:]
    return w, h


def corner_display(stars):
    """The pieces of the corner display as {name: (x, y, w, h)}, its count out of stars."""
    pieces = {}
    for name, widest in CORNER_PIECES:
        x, y, w, h = image_rect(read(os.path.join(DATA, "gfx", "ui", name + ".xml")))
        pieces[name] = (x, y, text_width(DATA, widest.format(stars=stars)) if widest else w, h)
    return pieces


def menu_tab():
    """The menu tab at its lowest (it drops to its hover place while the pointer is over it),
    over the widest its slide takes it, as (x, y, w, h): read from the tab's own layout."""
    source = read(MENU_TAB_SOURCE)
    number = r"(-?[0-9.]+)f?"
    found = re.search(r"widget_rect\( *%s, *%s, *%s, *%s *\)" % ((r"(-?\d+)",) * 4), source)
    x, _, w, h = (int(v) for v in found.groups())
    xs = [x] + [int(float(re.search(r"\b%s = %s;" % (name, number), source).group(1)))
                for name in ("start_x", "shown_x")]
    lowest = int(float(re.search(r"\bover_y = %s;" % number, source).group(1)))
    return (min(xs), lowest, max(xs) + w - min(xs), h)


def hud(stars):
    """The HUD's pieces as {name: (x, y, w, h)}: the corner display's, its count out of stars,
    and the menu tab."""
    pieces = {"the corner display's " + name: rect for name, rect in corner_display(stars).items()}
    pieces["the menu tab"] = menu_tab()
    return pieces


def centred(point, size):
    x, y = to_screen(point)
    w, h = size
    return (x - w / 2.0, y - h / 2.0, w, h)


def overlap(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def inside(a, b):
    return a[0] >= b[0] and a[1] >= b[1] and a[0] + a[2] <= b[0] + b[2] and a[1] + a[3] <= b[1] + b[3]


def first_frame(level_xml, stars):
    """What the level shows at its start: [(name, rect)] for the ball, each of its stars (the
    game's, [(x, y, sprite file)] as gamestars tells them) and the lesson plate, in screen
    pixels."""
    shown = []
    ball = re.search(r'<Body[^>]*>\s*<Position x="([-0-9.e]+)" y="([-0-9.e]+)"/>(?:(?!</Body>).)*?'
                     r'<GameSpecificData>da_ball</GameSpecificData>', level_xml, re.S)
    if ball:
        shown.append(("ball", centred((float(ball.group(1)), float(ball.group(2))), sprite_size("data/gfx/the_ball.xml"))))
    for n, (x, y, gfx) in enumerate(stars):
        shown.append(("star %d" % n, centred((x, y), sprite_size(gfx))))
    lesson = lesson_file(level_xml)
    if lesson:
        shown.append(("lesson", image_rect(read(os.path.join(DATA, lesson)))))
    return shown


def switches_and_pins(level_xml):
    """[(name, rect)] of the level's switches (the box around each one's shapes) and pins (the
    box around each one's reach), in screen pixels."""
    import xml.etree.ElementTree as ET
    found = []
    bodies = re.findall(r"<Body\b.*?</Body>", level_xml, re.S)
    for body in (ET.fromstring(text) for text in bodies if "<GameSpecificData>switch</GameSpecificData>" in text):
        polygons, _ = shape_polygons(body)
        xs = [p[0] for polygon in polygons for p in polygon]
        ys = [p[1] for polygon in polygons for p in polygon]
        found.append(("switch", (min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys))))
    for kind, x, y, radius in re.findall(r'<(WallPin|UserPin)\b[^>]*>\s*<Position x="([-0-9.e]+)" y="([-0-9.e]+)"/>'
                                         r'\s*<Radius>([-0-9.e]+)</Radius>', level_xml):
        x0, y0 = to_screen((float(x) - float(radius), float(y) - float(radius)))
        x1, y1 = to_screen((float(x) + float(radius), float(y) + float(radius)))
        found.append(("wall pin" if kind == "WallPin" else "pin", (x0, y0, x1 - x0, y1 - y0)))
    return found


def strokes(solution_text):
    """The strokes in a solution's events: [(first frame, [screen points])], the pointer's way
    while a button is down, for each press that moves. A tap (a press that does not move) draws
    nothing: it goes to the ball, wherever the ball has gone."""
    out = []
    points = None
    for line in solution_text.splitlines():
        word = line.split()
        if len(word) < 4 or not word[0].startswith("p"):
            continue
        here = (float(word[2]), float(word[3]))
        if word[1] == "down":
            points = [here]
            out.append((int(word[0][1:]), points))
        elif word[1] == "motion" and points is not None:
            points.append(here)
        elif word[1] == "up":
            points = None
    return [(frame, points) for frame, points in out if len(set(points)) > 1]


def rect_distance(p, rect):
    """How far the point p lies from the rectangle (x, y, w, h); 0 inside it."""
    dx = max(rect[0] - p[0], 0.0, p[0] - rect[0] - rect[2])
    dy = max(rect[1] - p[1], 0.0, p[1] - rect[1] - rect[3])
    return math.hypot(dx, dy)


def stroke_reaches(points, rect, reach):
    """True when the paint of a stroke through the points, reach pixels around its way, falls
    into the rectangle."""
    for a, b in zip(points, points[1:] + points[-1:]):
        steps = max(1, int(math.ceil(math.hypot(b[0] - a[0], b[1] - a[1]) / STROKE_STEP_PX)))
        for i in range(steps + 1):
            p = (a[0] + (b[0] - a[0]) * i / steps, a[1] + (b[1] - a[1]) * i / steps)
            if rect_distance(p, rect) < reach:
                return True
    return False


def lesson_file(level_xml):
    """The lesson's sprite file below the data folder, or None."""
    found = re.search(r'<BackgroundElement id="lesson"[^>]*>\s*<BackgroundFile>data/([^<]+)</BackgroundFile>',
                      level_xml)
    return found.group(1) if found else None


def problems(level_xml, stars, pieces, solutions=()):
    """The overlaps and misplacements of a level's first frame (its stars as first_frame takes
    them) and of its solutions' strokes (solutions: [(name, events text)]) under the HUD
    (pieces, as hud() gives them), one text each."""
    shown = first_frame(level_xml, stars)
    found = []
    for name, rect in shown + switches_and_pins(level_xml):
        for piece, place in sorted(pieces.items()):
            if overlap(rect, place):
                found.append("the %s lies under %s" % (name, piece))
        if name == "lesson" and not inside(rect, SCREEN):
            found.append("the lesson plate %s reaches out of the screen" % (rect,))
        if name == "lesson" and "<Zoomable>0</Zoomable>" not in read(os.path.join(DATA, lesson_file(level_xml))):
            found.append("the lesson plate zooms with the view, out of the screen when zoomed in")
    for i, (name, rect) in enumerate(shown):
        for other, place in shown[i + 1:]:
            if overlap(rect, place):
                found.append("the %s and the %s lie on each other" % (name, other))
    reach = brushes.reach(BRUSH)
    for solution, text in solutions:
        for frame, points in strokes(text):
            for piece, place in sorted(pieces.items()):
                if stroke_reaches(points, place, reach):
                    found.append("%s draws under %s (the press at frame %d)" % (solution, piece, frame))
    return found


def solutions_of(level):
    """[(file name, events text)] of the level's recorded solutions."""
    names = glob.glob(os.path.join(SOLUTIONS, level + ".txt")) + glob.glob(os.path.join(SOLUTIONS, level + "_*.txt"))
    return [(os.path.basename(name), read(name)) for name in sorted(names)]


def listed_levels():
    return re.findall(r'filename="data/levels/([a-z0-9_]+)\.xml"', read(os.path.join(DATA, "level_list.xml")))


def main(args):
    levelrun = None
    if args[:1] == ["--levelrun"] and len(args) > 1:
        levelrun, args = args[1], args[2:]
    pieces = None
    failed = False
    for level in args or listed_levels():
        game = gamestars.ask(levelrun, "data/levels/%s.xml" % level)
        pieces = pieces or hud(game.total)
        level_xml = read(os.path.join(DATA, "levels", level + ".xml"))
        for problem in problems(level_xml, game.stars, pieces, solutions_of(level)):
            print("%s: %s" % (level, problem))
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
