#!/usr/bin/env python3
"""Checks tools/levels/gamestars.py against the game: the stars a level tool sees are those the
game's load keeps, where the file's text says otherwise too; a level the load refuses has none
to tell. Run with the levelrun program named in QUILLO_LEVELRUN (CTest does)."""
import os
import shutil
import sys
import tempfile
import unittest

REPOSITORY = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.path.insert(0, os.path.join(REPOSITORY, "tools", "levels"))
sys.dont_write_bytecode = True

import gamestars  # noqa: E402

LEVELRUN = os.environ.get("QUILLO_LEVELRUN")


def star(x, y):
    return ('<Collectable gfx_file="data/gfx/collectable.xml">\n<Position x="%s" y="%s"/>\n<Radius>1</Radius>\n'
            '</Collectable>\n' % (x, y))


def level(body, version="1.6.1"):
    return '<Level version="%s">\n%s</Level>\n' % (version, body)


@unittest.skipUnless(LEVELRUN, "QUILLO_LEVELRUN names no levelrun program")
class GameStarsTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="quillo_gamestars_test_")

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def write(self, name, text):
        path = os.path.join(self.folder, name)
        with open(path, "w") as f:
            f.write(text)
        return path

    def test_a_tool_sees_the_stars_the_game_keeps(self):
        # (why, level text, the stars' places the game keeps)
        cases = [
            ("the list's stars, in order", level("<Collectables>\n%s%s</Collectables>\n" % (star(1, 2), star(-3, 4))),
             [(1, 2), (-3, 4)]),
            ("the first list only", level("<Collectables>\n%s</Collectables>\n<Collectables>\n%s</Collectables>\n" %
                                          (star(1, 2), star(5, 6))), [(1, 2)]),
            ("a star that is no number left out", level("<Collectables>\n%s%s</Collectables>\n" %
                                                        (star("nan", 0), star(7, 8))), [(7, 8)]),
            ("the oldest edition's, under the root", level(star(1, 1) + "<Collectables>\n%s</Collectables>\n" %
                                                           star(9, 9), "1.1"), [(1, 1)]),
        ]
        for n, (why, text, expected) in enumerate(cases):
            with self.subTest(why):
                told = gamestars.ask(LEVELRUN, self.write("level%d.xml" % n, text))
                self.assertEqual([(x, y) for x, y, _ in told.stars], expected)
                self.assertTrue(all(picture == "data/gfx/collectable.xml" for _, _, picture in told.stars))
                self.assertGreater(told.total, 0, "the game's list counts its levels' stars")

    def test_a_level_the_load_refuses_has_no_stars_to_tell(self):
        cut = self.write("cut.xml", '<Level version="1.6.1">\n<Collectables>\n%s</Collectables>\n' % star(1, 2))
        with self.assertRaises(RuntimeError):
            gamestars.ask(LEVELRUN, cut)


if __name__ == "__main__":
    unittest.main()
