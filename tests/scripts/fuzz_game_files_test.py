#!/usr/bin/env python3
"""Checks scripts/fuzz_game_files.sh, fuzz.sh's check that a target's seeds read the files of
the game they name. The targets are fuzz/brush_file.cpp, on the game's own brush files, which
name the bundle's brush pictures, and fuzz/sprite_xml.cpp, on a sprite file naming one of the
bundle's sprite files; each is run by the test build's stand-in of libFuzzer's driver, over a
scratch bundle holding a copy of the data folder QUILLO_FUZZ_DATA names."""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

REPOSITORY = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(REPOSITORY, "scripts", "fuzz_game_files.sh")
DATA = os.path.join(REPOSITORY, "bundle", "data")
BRUSH_TARGET = None
SPRITE_TARGET = None

# A sprite file of the game's, named by a seed of the sprite target.
SPRITE_FILE = "data/dev/rotation_tester.xml"


def check(target, seeds, data):
    """What the check prints for the target's seeds (file name -> text) over a scratch bundle of
    data."""
    with tempfile.TemporaryDirectory() as scratch:
        folder = os.path.join(scratch, "seeds")
        os.mkdir(folder)
        for name, text in seeds.items():
            with open(os.path.join(folder, name), "w") as file:
                file.write(text)
        done = subprocess.run(["bash", SCRIPT, target, folder, os.path.join(scratch, "run")],
                              env=dict(os.environ, QUILLO_FUZZ_DATA=data), capture_output=True, text=True,
                              timeout=300)
        if done.returncode != 0:
            raise AssertionError("fuzz_game_files.sh failed: " + done.stderr)
        return done.stdout.strip()


def brush_seeds():
    """The game's brush files, and one naming a picture the bundle does not ship: that is the
    seed's own affair, never the check's."""
    seeds = {}
    for brush in glob.glob(os.path.join(DATA, "gfx", "*brush.xml")):
        with open(brush) as file:
            seeds[os.path.basename(brush)] = file.read()
    seeds["unshipped.xml"] = '<Brush><BrushImage image_file="data/gfx/no_such_brush.png"/><Repeat>2</Repeat></Brush>'
    return seeds


SPRITE_SEEDS = {"collection.xml": '<Sprite type="sprite_collection"><SpriteEntry><SpriteFile>' + SPRITE_FILE +
                                  '</SpriteFile></SpriteEntry></Sprite>'}


class SeedsReadTheGameFiles(unittest.TestCase):
    def test_verdicts(self):
        with tempfile.TemporaryDirectory() as folder:
            empty = os.path.join(folder, "empty")
            os.mkdir(empty)
            # The game's data with one brush picture cut short: it is there, but no picture.
            # The log names it by its name and by its full path: one file.
            broken = os.path.join(folder, "broken")
            shutil.copytree(DATA, broken)
            picture = os.path.join(broken, "gfx", "quillo_brush_03.png")
            with open(picture, "r+b") as file:
                file.truncate(40)
            # The game's data with a sprite file that names itself, which the factory refuses
            # to read: its error names the file by its full path.
            looping = os.path.join(folder, "looping")
            shutil.copytree(DATA, looping)
            with open(os.path.join(looping, os.path.relpath(SPRITE_FILE, "data")), "w") as file:
                file.write('<RotationTester type="sprite_collection"><SpriteEntry><SpriteFile>' + SPRITE_FILE +
                           '</SpriteFile></SpriteEntry></RotationTester>')
            cases = [
                # (target, seeds, data, the file the verdict names or None when it passes,
                #  how many files it counts, why)
                (BRUSH_TARGET, brush_seeds(), DATA, None, 0, "the game's data: every brush picture it ships loads"),
                (BRUSH_TARGET, brush_seeds(), empty, "data/gfx/quillo_brush_00.png", None,
                 "an emptied data folder: nothing is there to load"),
                (BRUSH_TARGET, brush_seeds(), broken, "data/gfx/quillo_brush_03.png", 1,
                 "a picture there that cannot be decoded"),
                (SPRITE_TARGET, SPRITE_SEEDS, DATA, None, 0, "the game's sprite file reads"),
                (SPRITE_TARGET, SPRITE_SEEDS, looping, SPRITE_FILE, 1, "the game's sprite file names itself"),
            ]
            for target, seeds, data, named, count, why in cases:
                with self.subTest(why=why):
                    said = check(target, seeds, data)
                    if named is None:
                        self.assertEqual(said, "")
                    else:
                        self.assertIn("the seeds' reading fails on", said)
                        self.assertIn(named, said)
                    if count == 1:
                        self.assertIn("fails on 1 file the game ships", said)


if __name__ == "__main__":
    SPRITE_TARGET = sys.argv.pop(2)
    BRUSH_TARGET = sys.argv.pop(1)
    unittest.main()
