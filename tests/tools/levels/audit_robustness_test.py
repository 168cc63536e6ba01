#!/usr/bin/env python3
"""Checks the audit's robustness runs (tools/levels/audit_robustness.py): a variant moves the
strokes and not the taps, shifts the actions without breaking their order or leaving the
screen, and the audit counts the variants into a level's share, failing it only below the
threshold; and its look-first runs, which play the solution beside a level's own where that moves
before frame 150, and fail a level whose run does not finish."""
import os
import re
import stat
import subprocess
import sys
import tempfile
import textwrap
import unittest

REPOSITORY = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.path.insert(0, os.path.join(REPOSITORY, "tools", "levels"))
sys.dont_write_bytecode = True

import audit_robustness as R  # noqa: E402

# A small solution: a stroke from the screen's right edge, a tap, a second stroke.
ACTIONS = [
    ["line", None, ["p2 motion 479 100", "p2 down 479 100 1", "p3 motion 470 101", "p4 up 470 101 1"]],
    ["tap", None, ["p10 motion 50 60", "p10 down 50 60 1", "p11 up 50 60 1"]],
    ["box", "the level finishes without it", ["p20 motion 5 0", "p20 down 5 0 1", "p21 up 6 1 1"]],
]


class VariantTest(unittest.TestCase):
    def test_offsets(self):
        # (offset, the variant's event lines)
        cases = [
            (("right", 3, 0, 0, 0),
             ["p2 motion 479 100", "p2 down 479 100 1", "p3 motion 473 101", "p4 up 473 101 1",
              "p10 motion 50 60", "p10 down 50 60 1", "p11 up 50 60 1",
              "p20 motion 8 0", "p20 down 8 0 1", "p21 up 9 1 1"]),
            (("up and left", -4, -3, 0, 0),
             ["p2 motion 475 97", "p2 down 475 97 1", "p3 motion 466 98", "p4 up 466 98 1",
              "p10 motion 50 60", "p10 down 50 60 1", "p11 up 50 60 1",
              "p20 motion 1 0", "p20 down 1 0 1", "p21 up 2 0 1"]),
            # Earlier than the first frame allows: the whole shift is cut to keep the order.
            (("earlier", 0, 0, -6, 0),
             ["p1 motion 479 100", "p1 down 479 100 1", "p2 motion 470 101", "p3 up 470 101 1",
              "p9 motion 50 60", "p9 down 50 60 1", "p10 up 50 60 1",
              "p19 motion 5 0", "p19 down 5 0 1", "p20 up 6 1 1"]),
            (("spread", 0, 0, 2, 3),
             ["p4 motion 479 100", "p4 down 479 100 1", "p5 motion 470 101", "p6 up 470 101 1",
              "p15 motion 50 60", "p15 down 50 60 1", "p16 up 50 60 1",
              "p28 motion 5 0", "p28 down 5 0 1", "p29 up 6 1 1"]),
        ]
        for offset, expected in cases:
            with self.subTest(offset[0]):
                self.assertEqual(R.variant(ACTIONS, offset), expected)

    def test_every_variant_of_the_table_differs_and_keeps_each_event(self):
        # As the game's solutions do, the first action comes late enough for every shift.
        later = [[kind, why, [re.sub(r"^p(\d+)", lambda m: "p%d" % (int(m.group(1)) + 10), line) for line in lines]]
                 for kind, why, lines in ACTIONS]
        played = R.variants(later)
        self.assertEqual(len({tuple(lines) for _, lines in played}), len(R.OFFSETS))
        for name, lines in played:
            with self.subTest(name):
                self.assertEqual([line.split()[1] for line in lines],
                                 [line.split()[1] for _, _, a in ACTIONS for line in a])

    def test_verdicts(self):
        # (finished, total, fails the level, words of the line)
        cases = [(12, 12, False, "12 of 12 variants of its solution finish it (100%)"),
                 (6, 12, False, "(50%)"),
                 (5, 12, True, "(42%), below the 50% it needs"),
                 (0, 12, True, "(0%), below")]
        for finished, total, low, words in cases:
            with self.subTest(finished=finished):
                line, failed = R.verdict("level23", finished, total)
                self.assertEqual(failed, low)
                self.assertTrue(line.startswith("level23: robustness "), line)
                self.assertIn(words, line)


class AuditShareTest(unittest.TestCase):
    """The audit through a stand-in runner that finishes only runs of the level's own events."""

    def runner(self, folder, finishes):
        path = os.path.join(folder, "runner.py")
        with open(path, "w") as f:
            f.write(textwrap.dedent('''\
                #!%s
                import sys
                solution = open(%r).read().splitlines()
                for n, line in enumerate(open(sys.argv[1]).read().split(chr(10))[:-1], 1):
                    events = [l for l in open(line.split()[2]).read().splitlines() if l]
                    mine = events == [l for l in solution if l and not l.startswith("#")]
                    print("run %%d: %%s" %% (n, "finished" if %s else "not finished"))
                ''' % (sys.executable, os.path.join(REPOSITORY, "tests", "quillo_full", "data", "solutions", "level23.txt"),
                       finishes)))
        os.chmod(path, os.stat(path).st_mode | stat.S_IEXEC)
        return path

    def test_shares(self):
        # (which runs the runner finishes, exit status, words of the output)
        cases = [("True", 0, "level23: robustness 12 of 12 variants of its solution finish it (100%)"),
                 ("mine", 1, "level23: robustness 0 of 12 variants of its solution finish it (0%), below"),
                 ("mine", 1, "audit: 12 runs on 1 levels, 0 finished a level that should not have, "
                             "1 levels below the robustness share")]
        for finishes, status, words in cases:
            with self.subTest(finishes), tempfile.TemporaryDirectory() as folder:
                done = subprocess.run([sys.executable, os.path.join(REPOSITORY, "tools", "levels", "audit_levels.py"),
                                       "--levelaudit", self.runner(folder, finishes), "--jobs", "2",
                                       "--kinds", "robustness", "level23"], stdout=subprocess.PIPE, text=True)
                self.assertEqual(done.returncode, status, done.stdout)
                self.assertIn(words, done.stdout)
                self.assertNotIn("finished by", done.stdout)


class AuditLookTest(unittest.TestCase):
    """The look-first runs through a stand-in runner that finishes every run at one frame, or none."""

    def runner(self, folder, says):
        path = os.path.join(folder, "runner.py")
        with open(path, "w") as f:
            f.write(textwrap.dedent('''\
                #!%s
                import sys
                for n, line in enumerate(open(sys.argv[1]).read().split(chr(10))[:-1], 1):
                    print("run %%d: %%s" %% (n, %r))
                ''' % (sys.executable, says)))
        os.chmod(path, os.stat(path).st_mode | stat.S_IEXEC)
        return path

    def test_look_first(self):
        # (level, what the runner says of each run, exit status, words of the output): a level
        # whose solution moves early is played with the one beside it, one whose solution
        # waits with its own; a run that does not finish fails the audit.
        cases = [("level23", "finished at frame 612", 0,
                  "level23: a player who looks first: level23_look.txt, first move at frame 180, finished at frame 612"),
                 ("level27", "finished at frame 490", 0,
                  "level27: a player who looks first: level27.txt, first move at frame 260, finished at frame 490"),
                 ("level23", "finished at frame 612", 0, "1 of 1 levels finished by a player who looks first"),
                 ("level06", "not finished after 3000 frames", 2,
                  "level06: a player who looks first: level06_look.txt, first move at frame 150, not finished")]
        for level, says, status, words in cases:
            with self.subTest(level=level, says=says), tempfile.TemporaryDirectory() as folder:
                done = subprocess.run([sys.executable, os.path.join(REPOSITORY, "tools", "levels", "audit_levels.py"),
                                       "--levelaudit", self.runner(folder, says), "--jobs", "1",
                                       "--kinds", "look", level], stdout=subprocess.PIPE, text=True)
                self.assertEqual(done.returncode, status, done.stdout)
                self.assertIn(words, done.stdout)


if __name__ == "__main__":
    unittest.main()
