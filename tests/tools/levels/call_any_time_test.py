#!/usr/bin/env python3
"""Level 45's call works whenever it comes: its solution (a box on the ferry's switch) played
moved by -0.5 to +0.5 s, and by whole seconds up to 8 s later, finishes the level each time, the
same time after the call. Prints the table of offsets and finish frames. A level file named
(its solution beside it) is played instead: level 45 as it stood before (its fixture,
tests/tools/levels/data/level45_kick_first.xml) fails, its throw hanging on the vent's phase.

    python3 tests/tools/levels/call_any_time_test.py --levelaudit build-test/tools/levelaudit [LEVEL.xml]
"""
import argparse
import os
import re
import sys

REPOSITORY = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.path.insert(0, os.path.join(REPOSITORY, "tools", "levels"))
sys.dont_write_bytecode = True

import audit_levels  # noqa: E402

# Frames the whole solution is moved: half a second either way in tenths, then later calls that
# fall at every phase of a rhythm of up to 8 s.
OFFSETS = [-29, -24, -18, -12, -6, 0, 6, 12, 18, 24, 29] + list(range(60, 481, 60))
# How far a finish may stray from the same time after the call (frames).
SLACK = 2


def moved(lines, offset):
    return [re.sub(r"^p(\d+) ", lambda m: "p%d " % (int(m.group(1)) + offset), line) for line in lines]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--levelaudit", required=True)
    parser.add_argument("level", nargs="?", default="level45")
    args = parser.parse_args()
    lines = [line for action in audit_levels.read_solution(args.level)[1] for line in action[2]]
    cases = [audit_levels.Case(args.level, "moved %d frames" % offset, moved(lines, offset), audit_levels.DROP_FRAMES + offset)
             for offset in OFFSETS]
    finishes = audit_levels.play(args.levelaudit, cases, 2)
    print("offset (s) | finished at frame | less the offset")
    after = []
    for offset, finish in zip(OFFSETS, finishes):
        print("%+.2f | %s | %s" % (offset * 0.017, finish if finish else "not finished",
                                   finish - offset if finish else "-"))
        after.append(finish - offset if finish else None)
    if None in after or max(after) - min(after) > SLACK:
        print("%s: the call does not finish the level the same way whenever it comes" % args.level)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
