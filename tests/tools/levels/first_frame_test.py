#!/usr/bin/env python3
"""Checks tools/levels/first_frame.py on small levels: what lies under the corner display or
the menu tab, or on something else, and a lesson that would zoom, is found; a clear layout
passes."""
import os
import sys
import unittest

REPOSITORY = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.path.insert(0, os.path.join(REPOSITORY, "tools", "levels"))
sys.dont_write_bytecode = True

import first_frame  # noqa: E402


def level(ball, stars=(), lesson=None):
    """A level file's text with the ball and stars at their places (metres) and a lesson."""
    out = []
    if lesson:
        out += ['<BackgroundElement id="lesson" type="show_always">',
                '<BackgroundFile>data/gfx/%s</BackgroundFile>' % lesson, '</BackgroundElement>']
    for x, y in stars:
        out += ['<Collectable gfx_file="data/gfx/collectable.xml">', '<Position x="%s" y="%s"/>' % (x, y),
                '<Radius>1</Radius>', '</Collectable>']
    out += ['<Body angularDamping="0" linearDamping="0">', '<Position x="%s" y="%s"/>' % ball,
            '<Gfx reset_phys_pos="1" type="file">', '<GameSpecificData>da_ball</GameSpecificData>', '</Gfx>',
            '</Body>']
    return "\n".join(out)


class FirstFrameTest(unittest.TestCase):
    def test_the_corner_display_holds_its_widest_texts(self):
        corner = first_frame.corner_display()
        # "x 64 / 64" (the levels' stars) is wider than "level 50", and the record's and time's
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
        ]
        for why, text, expected in cases:
            with self.subTest(why):
                found = first_frame.problems(text)
                self.assertEqual(len(found), len(expected), found)
                for problem, words in zip(found, expected):
                    self.assertIn(words, problem)

    def test_every_listed_level_is_checked(self):
        levels = first_frame.listed_levels()
        self.assertEqual(len(levels), 50)
        self.assertEqual(levels[0], "level01")


if __name__ == "__main__":
    unittest.main()
