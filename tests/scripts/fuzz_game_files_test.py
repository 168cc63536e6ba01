#!/usr/bin/env python3
"""Checks scripts/fuzz_game_files.sh, fuzz.sh's check that a target's seeds read the files of
the game they name. The target is fuzz/brush_file.cpp, run by the test build's stand-in of
libFuzzer's driver, on the game's own brush files, which name the bundle's brush pictures; the
target's scratch bundle holds a copy of the data folder QUILLO_FUZZ_DATA names."""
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
TARGET = None


def check(data):
    """What the check prints for the brush files' seeds over a scratch bundle of data."""
    with tempfile.TemporaryDirectory() as scratch:
        seeds = os.path.join(scratch, "seeds")
        os.mkdir(seeds)
        for brush in glob.glob(os.path.join(DATA, "gfx", "*brush.xml")):
            shutil.copy(brush, seeds)
        # A picture the bundle does not ship is the seed's own affair, never the check's.
        with open(os.path.join(seeds, "unshipped.xml"), "w") as file:
            file.write('<Brush><BrushImage image_file="data/gfx/no_such_brush.png"/><Repeat>2</Repeat></Brush>')
        done = subprocess.run(["bash", SCRIPT, TARGET, seeds, os.path.join(scratch, "run")],
                              env=dict(os.environ, QUILLO_FUZZ_DATA=data), capture_output=True, text=True,
                              timeout=300)
        if done.returncode != 0:
            raise AssertionError("fuzz_game_files.sh failed: " + done.stderr)
        return done.stdout.strip()


class SeedsReadTheGameFiles(unittest.TestCase):
    def test_verdicts(self):
        with tempfile.TemporaryDirectory() as folder:
            empty = os.path.join(folder, "empty")
            os.mkdir(empty)
            # The game's data with one brush picture cut short: it is there, but no picture.
            broken = os.path.join(folder, "broken")
            shutil.copytree(DATA, broken)
            picture = os.path.join(broken, "gfx", "quillo_brush_03.png")
            with open(picture, "r+b") as file:
                file.truncate(40)
            cases = [
                # (data, a file the verdict names or None when it passes, why)
                (DATA, None, "the game's data: every brush picture it ships loads"),
                (empty, "data/gfx/quillo_brush_00.png", "an emptied data folder: nothing is there to load"),
                (broken, "data/gfx/quillo_brush_03.png", "a picture there that cannot be decoded"),
            ]
            for data, named, why in cases:
                with self.subTest(why=why):
                    said = check(data)
                    if named is None:
                        self.assertEqual(said, "")
                    else:
                        self.assertIn("the seeds' reading fails on", said)
                        self.assertIn(named, said)


if __name__ == "__main__":
    TARGET = sys.argv.pop(1)
    unittest.main()
