#!/usr/bin/env python3
"""Checks the audit's timing runs (tools/levels/audit_timing.py): a variant moves one action
by its shift, keeps the hand's order (an early action waits for the one before it, a late one
delays those it runs into), plays a tap that kicked the ball as a kick on the ball at its new
frame and leaves every other tap where it was; and the audit fails a level when any variant
does not finish it, naming the variant."""
import os
import stat
import subprocess
import sys
import tempfile
import textwrap
import unittest

REPOSITORY = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.path.insert(0, os.path.join(REPOSITORY, "tools", "levels"))
sys.dont_write_bytecode = True

import audit_timing as T  # noqa: E402

# A solution: a stroke at frames 40-42, a tap on the ball at 50 (it kicked the ball there), a
# double tap on a drawn body at 53 (it kicked nothing) and a stroke at 100-101.
ACTIONS = [
    ["line", None, ["p40 motion 10 10", "p40 down 10 10 1", "p41 motion 20 10", "p42 up 20 10 1"]],
    ["tap", None, ["p50 motion 60 60", "p50 down 60 60 1", "p51 up 60 60 1"]],
    ["double tap", None, ["p53 motion 200 90", "p53 down 200 90 3", "p54 up 200 90 3"]],
    ["box", None, ["p100 motion 5 5", "p100 down 5 5 1", "p101 up 6 6 1"]],
]
KICKED = {50}
STROKE_1 = ACTIONS[0][2]
DOUBLE_TAP = ACTIONS[2][2]
STROKE_2 = ACTIONS[3][2]


def at(lines, move):
    return ["p%d %s" % (int(line.split()[0][1:]) + move, line.split(" ", 1)[1]) for line in lines]


class VariantTest(unittest.TestCase):
    def test_variants(self):
        # (action index, shift, event lines, kicks, frames the action moved)
        cases = [
            # A stroke late by 20 frames delays the tap it runs into, and that the double tap.
            (0, 20, at(STROKE_1, 20) + at(DOUBLE_TAP, 12) + STROKE_2, [(63, "r")], 20),
            # Late by 6 frames, it is still out of the tap's way.
            (0, 6, at(STROKE_1, 6) + DOUBLE_TAP + STROKE_2, [(50, "r")], 6),
            # Earlier than the first frame allows: cut to start at frame 1.
            (0, -50, at(STROKE_1, -39) + DOUBLE_TAP + STROKE_2, [(50, "r")], -39),
            # The kick follows the ball to its new frame, early or late.
            (1, 29, STROKE_1 + at(DOUBLE_TAP, 28) + STROKE_2, [(79, "r")], 29),
            # Early: it waits for the stroke before it to end (frame 42).
            (1, -29, STROKE_1 + DOUBLE_TAP + STROKE_2, [(43, "r")], -7),
            # A late kick delays the double tap it runs into, which delays nothing further.
            (1, 6, STROKE_1 + at(DOUBLE_TAP, 5) + STROKE_2, [(56, "r")], 6),
            # A double tap that kicked nothing keeps its place on the screen.
            (2, 24, STROKE_1 + at(DOUBLE_TAP, 24) + STROKE_2, [(50, "r")], 24),
            (3, -29, STROKE_1 + DOUBLE_TAP + at(STROKE_2, -29), [(50, "r")], -29),
        ]
        for index, shift, lines, kicks, moved in cases:
            with self.subTest(index=index, shift=shift):
                self.assertEqual(T.variant(ACTIONS, KICKED, index, shift), (lines, kicks, moved))

    def test_an_action_that_cannot_move_makes_no_variant(self):
        # The double tap right after the tap cannot come sooner.
        tight = [ACTIONS[1], ["double tap", None, ["p52 motion 200 90", "p52 down 200 90 3", "p53 up 200 90 3"]]]
        self.assertIsNone(T.variant(tight, KICKED, 1, -12))

    def test_every_shift_is_made_once_and_named(self):
        # No shift is more than half a second (29 frames of 17 ms).
        self.assertLessEqual(max(abs(shift) for shift in T.SHIFTS) * T.FRAME_MS, 500)
        played = T.variants(ACTIONS, KICKED)
        names = [name for name, _, _ in played]
        self.assertEqual(len(names), len(set(names)))
        # Every late shift is made; early, the tap can come at most 7 frames sooner and the
        # double tap 1, so their shifts are cut to those and made once: 6 and 7 frames, and 1.
        self.assertIn("action 1 (line) 0.49 s early", names)
        self.assertIn("action 2 (tap) 0.12 s early", names)
        self.assertIn("action 2 (tap) 0.10 s early", names)
        self.assertIn("action 3 (double tap) 0.02 s early", names)
        self.assertIn("action 4 (box) 0.49 s late", names)
        self.assertEqual(len(played), 4 * 5 + 5 + 2 + 1 + 5)
        for name, lines, kicks in played:
            with self.subTest(name):
                frames = [int(line.split()[0][1:]) for line in lines]
                self.assertEqual(frames, sorted(frames))
                self.assertGreaterEqual(min(frames), 1)

    def test_kicks_read_from_the_runners_report(self):
        report = ("frame 40: stroke begins\nframe 50: ball kicked (kicks 1), velocity (4.76, 0.00) m/s\n"
                  "frame 300: ball kicked (kicks 2), velocity (-4.76, 0.00) m/s\nframe 310: level finished\n")
        self.assertEqual(T.kick_frames(report), {50, 300})
        self.assertEqual(T.kicks_of(ACTIONS, T.kick_frames(report)), [None, "r", None, None])
        # A double tap that kicked is a kick to the left.
        self.assertEqual(T.kicks_of(ACTIONS, {54}), [None, None, "l", None])


class AuditTimingTest(unittest.TestCase):
    """The audit through stand-in runners: a levelrun that reports where the solution kicks,
    and a levelaudit that fails the runs whose kicks field holds a given frame."""

    def programs(self, folder, fails_kick_at):
        levelrun = os.path.join(folder, "levelrun")
        with open(levelrun, "w") as f:
            f.write("#!/bin/sh\necho 'frame 230: ball kicked (kicks 1), velocity (4.74, 0.06) m/s'\n")
        levelaudit = os.path.join(folder, "levelaudit")
        with open(levelaudit, "w") as f:
            f.write(textwrap.dedent('''\
                #!%s
                import sys
                for n, line in enumerate(open(sys.argv[1]).read().split(chr(10))[:-1], 1):
                    fields = line.split()
                    kicks = fields[3].split(",") if len(fields) > 3 else []
                    print("run %%d: %%s" %% (n, "not finished after 3000 frames" if %r in kicks else "finished at frame 600"))
                ''' % (sys.executable, fails_kick_at)))
        for path in (levelrun, levelaudit):
            os.chmod(path, os.stat(path).st_mode | stat.S_IEXEC)
        return levelaudit, levelrun

    def test_a_variant_that_does_not_finish_fails_the_level(self):
        # Level 43's solution taps the ball at frame 230: its variants kick at the tap's new
        # frames. (what the stand-in fails, exit status, words of the output)
        cases = [("none", 0, "level43: timing 20 of 20 variants of its solution finish it"),
                 ("259r", 1, "level43: not finished by its solution with action 1 (tap) 0.49 s late"),
                 ("259r", 1, "level43: timing 19 of 20 variants of its solution finish it, each must"),
                 ("259r", 1, "1 levels with a timing variant that does not finish them")]
        for fails, status, words in cases:
            with self.subTest(fails=fails, words=words), tempfile.TemporaryDirectory() as folder:
                levelaudit, levelrun = self.programs(folder, fails)
                done = subprocess.run([sys.executable, os.path.join(REPOSITORY, "tools", "levels", "audit_levels.py"),
                                       "--levelaudit", levelaudit, "--levelrun", levelrun, "--jobs", "2",
                                       "--kinds", "timing", "level43"], stdout=subprocess.PIPE, text=True)
                self.assertEqual(done.returncode, status, done.stdout)
                self.assertIn(words, done.stdout)

    def test_a_failing_levelrun_is_reported(self):
        with tempfile.TemporaryDirectory() as folder:
            levelaudit, _ = self.programs(folder, "none")
            done = subprocess.run([sys.executable, os.path.join(REPOSITORY, "tools", "levels", "audit_levels.py"),
                                   "--levelaudit", levelaudit, "--levelrun", os.path.join(folder, "missing"),
                                   "--kinds", "timing", "level43"], stdout=subprocess.PIPE, text=True)
            self.assertEqual(done.returncode, 2, done.stdout)
            self.assertIn("level43: levelrun", done.stdout)


if __name__ == "__main__":
    unittest.main()
