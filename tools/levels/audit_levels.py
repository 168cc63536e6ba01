#!/usr/bin/env python3
"""Plays the game's levels with input that must not finish them, and says which do.

    python3 tools/levels/audit_levels.py --levelaudit build-test/tools/levelaudit [--jobs N]
                                         [--kinds drop,cross,generic] [level07 ...]

A level is a puzzle only when its own solution is what finishes it. For every level of
bundle/data/level_list.xml (or the ones named) it plays, headless through the levelaudit
program (many runs a process, each as levelrun plays it):
- drop: its solution (tests/quillo_full/data/solutions) with one action left out, for every
  action the solution does not mark optional;
- cross (levels 11 on): every other level's solution;
- generic (levels 11 on): a few moves that ignore the layout, placed next to the ball: a box
  dropped on either side of it, a ramp under it sloping either way, a long flat line either
  way from under it, a tap and a double tap on it.
Each of these must leave the level unfinished. Each level's own solution is played too and
must finish it, so that a runner that plays nothing cannot pass the audit. It prints one line
for each run that finishes a level and a summary; the exit status is 1 when any does, 2 when
the runner fails or a level's own solution does not finish it. The levels and solutions read
are the committed files, as make_levels.py wrote them.
"""

import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True

from levelkit import BALL_RADIUS, Solution  # noqa: E402 (after the byte-code switch)

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
BUNDLE = os.path.join(ROOT, "bundle")
SOLUTIONS = os.path.join(ROOT, "tests", "quillo_full", "data", "solutions")

# The first level on which other levels' solutions and the layout-blind moves must fail: the
# introduction's levels are meant to fall to one simple move.
FIRST_PUZZLE_LEVEL = 11
# How long a run lasts, in frames of 17 ms: a solution's own runs are allowed 3000 frames; a
# foreign solution and a generic move get the time after their last input that any of the
# game's levels needs to roll out, 15 s.
DROP_FRAMES = 3000
SETTLE_FRAMES = 900
# The part of the world a move may reach (metres): inside the screen.
WORLD_X = (-15.8, 15.8)
WORLD_Y = (-18.0, 5.6)


class Case:
    """One run: a level, the input played on it and what to call it in the report; a control
    run is one that must finish the level."""

    def __init__(self, level, name, events, frames, control=False):
        self.level = level
        self.name = name
        self.events = events
        self.frames = frames
        self.control = control


def listed_levels():
    """The level names (level01 ...) of the game's list, in playing order."""
    with open(os.path.join(BUNDLE, "data", "level_list.xml")) as f:
        return re.findall(r'filename="data/levels/([a-z0-9_]+)\.xml"', f.read())


def read_solution(level):
    """The solution's lines before its first action, and its actions as (kind, optional
    reason or None, event lines)."""
    with open(os.path.join(SOLUTIONS, level + ".txt")) as f:
        lines = f.read().splitlines()
    head, actions = [], []
    for line in lines:
        marker = re.match(r"# action \d+: (.+)$", line)
        if marker:
            actions.append([marker.group(1), None, []])
        elif actions and line.startswith("# optional: "):
            actions[-1][1] = line[len("# optional: "):]
        elif actions:
            actions[-1][2].append(line)
        else:
            head.append(line)
    return head, actions


def last_frame(lines):
    frames = [int(m.group(1)) for m in (re.match(r"p(\d+) ", line) for line in lines) if m]
    return max(frames) if frames else 0


def ball_position(level):
    """Where the level's ball starts (metres), read from its file."""
    with open(os.path.join(BUNDLE, "data", "levels", level + ".xml")) as f:
        text = f.read()
    body = re.search(r'<Body [^>]*>\n<Position x="([-0-9.e]+)" y="([-0-9.e]+)"/>(?:(?!</Body>).)*'
                     r"<GameSpecificData>da_ball</GameSpecificData>", text, re.S)
    if not body:
        return None
    return float(body.group(1)), float(body.group(2))


def clamp(p):
    return (min(max(p[0], WORLD_X[0]), WORLD_X[1]), min(max(p[1], WORLD_Y[0]), WORLD_Y[1]))


def generic_moves(ball):
    """The layout-blind moves next to the ball at (x, y), as (name, event lines). Strokes start
    at their end away from the ball, as one that starts on it kicks it instead."""
    x, y = ball
    under = y + BALL_RADIUS + 0.25
    moves = []
    for side, sign in (("left", -1), ("right", 1)):
        s = Solution()
        x0, x1 = sorted((x + sign * 1.3, x + sign * 4.5))
        s.box(5, x0, y - 4.5, x1, y - 1.3)
        moves.append(("box dropped %s of the ball" % side, s))
        s = Solution()
        s.line(5, clamp((x + sign * 7, under + 7 / 3)), clamp((x - sign * 3, under - 1)))
        moves.append(("ramp under the ball, down to the %s" % side, s))
        s = Solution()
        s.line(5, clamp((x + sign * 15, under)), clamp((x - sign * 1.5, under)))
        moves.append(("long flat line under the ball to the %s" % side, s))
    s = Solution()
    s.tap(5, ball)
    moves.append(("tap on the ball", s))
    s = Solution()
    s.double_tap(5, ball)
    moves.append(("double tap on the ball", s))
    return [(name, [line for item in move.items if not isinstance(item, str) for line in item[1]])
            for name, move in moves]


def cases_for(level, levels, kinds):
    """Every run the audit makes on one level."""
    head, actions = read_solution(level)
    out = [Case(level, "its own solution", [line for a in actions for line in a[2]], DROP_FRAMES, control=True)]
    if "drop" in kinds:
        for i, (kind, optional, _) in enumerate(actions):
            if optional:
                continue
            kept = [line for j, a in enumerate(actions) if j != i for line in a[2]]
            out.append(Case(level, "its solution without action %d (%s)" % (i + 1, kind), kept, DROP_FRAMES))
    puzzle = int(re.sub(r"\D", "", level) or 0) >= FIRST_PUZZLE_LEVEL
    if "cross" in kinds and puzzle:
        for other in levels:
            if other == level:
                continue
            lines = [line for a in read_solution(other)[1] for line in a[2]]
            out.append(Case(level, "the solution of %s" % other, lines,
                            min(DROP_FRAMES, last_frame(lines) + SETTLE_FRAMES)))
    if "generic" in kinds and puzzle:
        ball = ball_position(level)
        for name, lines in generic_moves(ball) if ball else []:
            out.append(Case(level, "a %s" % name, lines, last_frame(lines) + SETTLE_FRAMES))
    return out


def run_batch(levelaudit, cases):
    """Plays the cases in one levelaudit process; returns for each True when the level
    finished, False when not, None when the run or the runner failed."""
    folder = tempfile.mkdtemp(prefix="quillo_audit_")
    try:
        runs = []
        for i, case in enumerate(cases):
            events = os.path.join(folder, "events%d.txt" % i)
            with open(events, "w") as f:
                f.write("\n".join(case.events) + "\n")
            runs.append("data/levels/%s.xml %d %s" % (case.level, case.frames, events))
        listing = os.path.join(folder, "runs.txt")
        with open(listing, "w") as f:
            f.write("\n".join(runs) + "\n")
        env = dict(os.environ, QUILLO_DOCUMENTS=folder, QUILLO_BUNDLE=BUNDLE, ALSOFT_DRIVERS="null",
                   DISPLAY="", WAYLAND_DISPLAY="")
        done = subprocess.run([levelaudit, listing], env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              text=True)
        outcomes = [None] * len(cases)
        for match in re.finditer(r"^run (\d+): (finished|not finished)", done.stdout, re.M):
            outcomes[int(match.group(1)) - 1] = match.group(2) == "finished"
        return outcomes
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def audit(levelaudit, names, jobs=os.cpu_count() or 1, kinds=("drop", "cross", "generic")):
    """Audits the named levels (all of the list when none), printing each run that finished
    one. Returns the exit status: 0, 1 when a run finished a level, 2 when the runner failed
    or a level's own solution did not finish it."""
    levels = listed_levels()
    audited = names or levels
    cases = [case for level in audited for case in cases_for(level, levels, set(kinds))]
    # One process for each job, each with an even share of every level's runs.
    jobs = max(1, min(jobs, len(cases)))
    batches = [cases[i::jobs] for i in range(jobs)]
    failures = broken = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        outcomes = list(pool.map(lambda batch: run_batch(levelaudit, batch), batches))
    results = [outcomes[i % jobs][i // jobs] for i in range(len(cases))]
    for case, finished in zip(cases, results):
        if finished is None:
            print("%s: the runner failed on %s" % (case.level, case.name))
            broken += 1
        elif case.control and not finished:
            print("%s: not finished by its own solution" % case.level)
            broken += 1
        elif finished and not case.control:
            print("%s: finished by %s" % (case.level, case.name))
            failures += 1
    cases = [case for case in cases if not case.control]
    print("audit: %d runs on %d levels, %d finished a level that should not have" % (len(cases), len(audited), failures))
    return 2 if broken else 1 if failures else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--levelaudit", required=True, help="the levelaudit program")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1, help="runner processes at a time")
    parser.add_argument("--kinds", default="drop,cross,generic", help="which runs: drop, cross, generic")
    parser.add_argument("levels", nargs="*", help="levels to audit (default: all of the list)")
    args = parser.parse_args()
    return audit(args.levelaudit, args.levels, args.jobs, args.kinds.split(","))


if __name__ == "__main__":
    sys.exit(main())
