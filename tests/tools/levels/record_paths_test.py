#!/usr/bin/env python3
"""Checks what tools/levels/record_paths.py records through levelrun --boxes: level 3 played
with its solution puts the ball's box where the level starts it in the first frame, as big as
the ball, in every frame, and moves with it; a boxes file that cannot be written fails the
run with an error.

    record_paths_test.py LEVELRUN
"""
import os
import subprocess
import sys
import tempfile
import unittest

REPOSITORY = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.path.insert(0, os.path.join(REPOSITORY, "tools", "levels"))
sys.dont_write_bytecode = True

import levelkit  # noqa: E402
import make_levels  # noqa: E402
import record_paths  # noqa: E402

LEVELRUN = None


class RecordTest(unittest.TestCase):
    def test_the_balls_boxes_follow_the_ball(self):
        boxes = record_paths.record(LEVELRUN, 3)
        self.assertIsNotNone(boxes, "level 3's solution finishes it")
        level = make_levels.all_levels()[2]
        x, y, w, h = boxes["ball"][0]
        cx, cy = levelkit.to_screen(level.ball_at)
        rx, ry = levelkit.BALL_RADIUS * levelkit.SCALE_X, levelkit.BALL_RADIUS * levelkit.SCALE_Y
        # Whole pixels around the ball, a pixel to spare on each side.
        self.assertTrue(x <= cx - rx < x + 1 and x + w - 1 < cx + rx <= x + w, (x, w, cx, rx))
        self.assertTrue(y <= cy - ry < y + 2 and y + h - 2 < cy + ry <= y + h, (y, h, cy, ry))
        self.assertGreater(len(boxes["ball"]), 100, "a box each frame")
        self.assertTrue(all(abs(b[2] - w) <= 1 and abs(b[3] - h) <= 1 for b in boxes["ball"]))
        self.assertGreater(len(set(boxes["ball"])), 20, "the ball moves")

    def test_a_boxes_file_that_cannot_be_written_fails_the_run(self):
        with tempfile.TemporaryDirectory() as folder:
            run = subprocess.run([LEVELRUN, "data/levels/level03.xml", "--frames", "2", "--boxes",
                                  os.path.join(folder, "missing", "boxes.txt")],
                                 env=dict(os.environ, QUILLO_DOCUMENTS=folder,
                                          QUILLO_BUNDLE=os.path.join(REPOSITORY, "bundle"), ALSOFT_DRIVERS="null"),
                                 capture_output=True, text=True)
            self.assertEqual(run.returncode, 1)
            self.assertIn("[ERROR] The boxes file", run.stderr + run.stdout)

if __name__ == "__main__":
    LEVELRUN = sys.argv.pop(1)
    unittest.main()
