#!/usr/bin/env python3
"""Checks tools/levels/first_frame.py on small levels: what lies or is drawn under the corner
display or the menu tab, or lies on something else, and a lesson that would zoom, is found; a
clear layout passes."""
import os
import sys
import unittest

REPOSITORY = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.path.insert(0, os.path.join(REPOSITORY, "tools", "levels"))
sys.dont_write_bytecode = True

import first_frame  # noqa: E402


# The star total the corner display's count is read out of in these checks.
STAR_TOTAL = 64


def level(ball, stars=(), lesson=None, switch=None, pin=None):
    """A level file's text with the ball at its place (metres), a lesson, a switch (x0, y0, x1,
    y1, metres) and a pin of the level's (metres), and its stars at their places (metres) as the
    game tells them (gamestars)."""
    out = []
    if pin:
        out += ['<UserPins>', '<UserPin gfx_file="data/gfx/pin_02.xml">', '<Position x="%s" y="%s"/>' % pin,
                '<Radius>0.5</Radius>', '</UserPin>', '</UserPins>']
    if switch:
        x0, y0, x1, y1 = switch
        out += ['<Body angularDamping="0" linearDamping="0">', '<Position x="0" y="0"/>', '<Rotation>0</Rotation>',
                '<Shapes>', '<Shape shape_type="1">', '<Vertices>']
        out += ['<Vertex x="%s" y="%s"/>' % p for p in ((x0, y0), (x1, y0), (x1, y1), (x0, y1))]
        out += ['</Vertices>', '</Shape>', '</Shapes>', '<Gfx type="drawing_collection">',
                '<GameSpecificData>switch</GameSpecificData>', '</Gfx>', '</Body>']
    if lesson:
        out += ['<BackgroundElement id="lesson" type="show_always">',
                '<BackgroundFile>data/gfx/%s</BackgroundFile>' % lesson, '</BackgroundElement>']
    out += ['<Body angularDamping="0" linearDamping="0">', '<Position x="%s" y="%s"/>' % ball,
            '<Gfx reset_phys_pos="1" type="file">', '<GameSpecificData>da_ball</GameSpecificData>', '</Gfx>',
            '</Body>']
    return "\n".join(out), [(x, y, "data/gfx/collectable.xml") for x, y in stars]


def solution(*presses):
    """A solution's events: each press (button, [screen points]) at frames 10, 20, ..."""
    out = []
    for n, (button, points) in enumerate(presses, 1):
        frame = 10 * n
        out.append("p%d down %d %d %d" % (frame, points[0][0], points[0][1], button))
        out += ["p%d motion %d %d" % (frame, x, y) for x, y in points[1:]]
        out.append("p%d up %d %d %d" % (frame, points[-1][0], points[-1][1], button))
    return [("level99.txt", "\n".join(out))]


class FirstFrameTest(unittest.TestCase):
    def test_the_corner_display_holds_its_widest_texts(self):
        corner = first_frame.corner_display(STAR_TOTAL)
        # "x 64 / 64" is wider than "level 50", and the record's and time's
        # sprites keep theirs.
        self.assertGreater(corner["small_display_text"][2], corner["display_stage_text"][2])
        self.assertEqual(corner["display_time_text"], (8, 94, 72, 22))

    def test_layouts(self):
        # (why, level text, the words every problem found must hold, in order)
        cases = [
            ("clear", level((0, 0), [(10, 0)], "lesson_level02.xml"), []),
            ("the ball under the record", level((-14.5, -12.8)),
             ["ball lies under the corner display's display_record_label_text",
              "ball lies under the corner display's display_record_text"]),
            ("a star under the count", level((0, 0), [(-11, -17.2)]),
             ["star 0 lies under the corner display's small_display_text"]),
            ("a star under the menu tab", level((0, 0), [(13, -17)]), ["star 0 lies under the menu tab"]),
            ("a star on the ball", level((0, 0), [(0.5, 0.5)]), ["ball and the star 0 lie on each other"]),
            ("a star on the lesson", level((0, 0), [(0, -13.5)], "lesson_level02.xml"),
             ["star 0 and the lesson lie on each other"]),
            ("a lesson that zooms", level((0, 0), [], "text_draw_a_box.xml"),
             ["lesson plate zooms with the view"]),
            ("a star under the clock", level((0, 0), [(-13, -9.4)]),
             ["star 0 lies under the corner display's display_time_text"]),
            ("a switch under the clock", level((0, 0), [], switch=(-16, -11.1, -13.4, -10.4)),
             ["switch lies under the corner display's display_record_text",
              "switch lies under the corner display's display_time_text"]),
            ("a pin under the menu tab", level((0, 0), [], pin=(13, -17)), ["pin lies under the menu tab"]),
            # The pencil's paint reaches 5.8 pixels from a stroke's way.
            ("a stroke over the level's number", level((0, 0)), ["level99.txt draws under the corner display's "
                                                                 "display_stage_text (the press at frame 10)"],
             solution((1, [(90, 40), (60, 40), (60, 44)]))),
            ("a stroke 5 pixels under the clock", level((0, 0)), ["draws under the corner display's display_time_text"],
             solution((1, [(20, 121), (60, 121)]))),
            ("a stroke 6 pixels under the clock", level((0, 0)), [], solution((1, [(20, 122), (60, 122)]))),
            ("a stroke beside the menu tab", level((0, 0)), ["draws under the menu tab (the press at frame 20)"],
             solution((1, [(300, 100), (340, 100)]), (1, [(409, 10), (409, 60)]))),
            ("taps go to the ball wherever it is", level((0, 0)), [], solution((1, [(40, 100)]), (3, [(440, 20)]))),
        ]
        pieces = first_frame.hud(STAR_TOTAL)
        for why, (text, stars), expected, *solutions in cases:
            with self.subTest(why):
                found = first_frame.problems(text, stars, pieces, solutions=solutions[0] if solutions else ())
                self.assertEqual(len(found), len(expected), found)
                for problem, words in zip(found, expected):
                    self.assertIn(words, problem)

    def test_the_menu_tab_is_read_from_its_layout(self):
        # At its lowest, from where its slide starts to where it rests.
        self.assertEqual(first_frame.menu_tab(), (414, 0, 56, 39))
        self.assertIn("the menu tab", first_frame.hud(STAR_TOTAL))

    def test_every_listed_level_is_checked(self):
        levels = first_frame.listed_levels()
        self.assertEqual(len(levels), 50)
        self.assertEqual(levels[0], "level01")


if __name__ == "__main__":
    unittest.main()
