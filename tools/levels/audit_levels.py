#!/usr/bin/env python3
"""Plays the game's levels with input that must not finish them, and says which do.

    python3 tools/levels/audit_levels.py --levelaudit build-test/tools/levelaudit [--jobs N]
                                         [--levelrun build-test/tools/levelrun]
                                         [--kinds drop,cross,generic,kickfirst,paired,robustness,look,timing]
                                         [level07 ...]

A level is a puzzle only when its own solution is what finishes it. For every level of
bundle/data/level_list.xml (or the ones named; a name ending in .xml is a level file on disk,
its solution beside it, named as it with .txt) it plays, headless through the levelaudit
program (many runs a process, each as levelrun plays it):
- drop: its solution (tests/quillo_full/data/solutions) with one action left out, for every
  action the solution does not mark optional;
- cross (levels 11 on): every other level's solution, played as long as the longest solution;
- generic (levels 11 on): a few moves that ignore the layout, placed next to the ball: a box
  dropped on either side of it, a ramp under it sloping either way, a long flat line either
  way from under it, a line from under it to each star, a tap and a double tap on it; and
  (levels 21 on, as the paired moves) one stroke of each generic family (ramps, flat lines, upright boxes, dropped boxes) followed by
  five whole kicks towards the star, kicked as soon as the ball's rest allows or each once the
  ball lies still (audit_families.whole_kick_moves);
- kickfirst (levels 21 on): the same generic strokes laid after one or two kicks (from the
  start or from frame 150) from where the ball then lies, at once, after the kick's rest or 7 s
  after the last kick (audit_families.kick_first_moves; a run of the kicks alone tells where
  the ball lies);
- paired (levels 21 on): moves of two steps placed only from the ball and the stars: a stroke
  (a flat line at the ball's or a star's height out past the star, a ramp under the ball or a
  gentle one from behind it, a line from the ball to a star, a ledge under a star, a wall
  beyond it) then one to three kicks towards the star, each on the ball wherever it is then;
  a kick, then such a line; a pin under the ball and a lever from it to a star; boxes dropped
  behind the ball and wedges under its back, with and without a kick; each in a few sizes and
  offsets; and the families of audit_families.py (ramps, walls, triangles, levers and
  bridges, each at several placements and with 0 to 5 kicks).
Each of these must leave the level unfinished. Each level's own solution is played too and
must finish it, so that a runner that plays nothing cannot pass the audit.
- robustness (every level): its solution played a little off (audit_robustness.py), which
  must finish the level in at least half of the variants.
- look (every level): a player who looks first: its solution, or where that acts sooner than
  frame LOOK_FIRST_FRAME its second one beside it (levelNN_look.txt), must make its first move
  no sooner than that frame and finish the level; the audit prints the level, the file, the
  first move's frame and the finish frame.
- timing (every level): its solution with any one action up to half a second early or late
  (audit_timing.py), each variant of which must finish the level; the levelrun program says
  which of the solution's taps kick the ball, played then as kicks on the ball wherever it is.
The stars the generic and paired moves aim at are those the game's load keeps, as levelrun
tells them (levelrun --stars, gamestars.py).
It prints one line for each run that finishes a level, each level's robustness share, each
level's look-first run, each timing variant that does not finish its level and each level's
timing count, and a summary; the exit status is 1 when a run finishes a level, a share is too
low or a timing variant does not finish its level, 2 when a runner fails, a level's own
solution does not finish it or its look-first solution is missing, moves too soon or does not
finish it. The levels and solutions read are the committed files, as make_levels.py wrote
them.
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

import gamestars  # noqa: E402
from levelkit import BALL_RADIUS, LOOK_FIRST_FRAME, circle_points  # noqa: E402 (after the byte-code switch)
from audit_families import (WORLD_X, Move, aimed, clamp, family_moves, kick_first_moves,  # noqa: E402
                            kick_first_probes, stroke_frame, whole_kick_moves)
import audit_robustness  # noqa: E402
import audit_timing  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
BUNDLE = os.path.join(ROOT, "bundle")
SOLUTIONS = os.path.join(ROOT, "tests", "quillo_full", "data", "solutions")

# The first level on which other levels' solutions and the layout-blind moves must fail: the
# introduction's levels are meant to fall to one simple move.
FIRST_PUZZLE_LEVEL = 11
# The first level on which the paired moves must fail: from the Middle island on, a level asks
# for more than a stroke and a kick aimed at its star.
FIRST_PAIRED_LEVEL = 21
# How long a run lasts, in frames of 17 ms: a solution's own runs are allowed 3000 frames; a
# generic move gets the time after its last input that any of the game's levels needs to roll
# out, 15 s. Another level's solution plays as long as the longest solution's input lasts and
# rolls out, and never less than CROSS_MIN_FRAMES: a layout that moves by itself (a lift, a
# ferry, a vent) may carry the ball home long after the last stroke.
DROP_FRAMES = 3000
SETTLE_FRAMES = 900
CROSS_MIN_FRAMES = 3000
# The kinds of runs, all played unless fewer are asked for.
KINDS = ("drop", "cross", "generic", "kickfirst", "paired", "robustness", "look", "timing")


class Case:
    """One run: a level, the input played on it and what to call it in the report; a control
    run is one that must finish the level, a variant one of its solution played a little off,
    which counts towards the level's robustness share."""

    def __init__(self, level, name, events, frames, control=False, variant=False, kicks=(), look=None,
                 timed=False):
        self.level = level
        self.name = name
        self.events = events
        # Kicks on the ball wherever it is, (frame, "r" or "l") each.
        self.kicks = list(kicks)
        self.frames = frames
        self.control = control
        self.variant = variant
        # For a look-first run: (solution file name, frame of its first move).
        self.look = look
        # A timing variant, which must finish the level.
        self.timed = timed
        # Where the ball lay as an unfinished run ended (metres), once played.
        self.ball_at = None


def listed_levels():
    """The level names (level01 ...) of the game's list, in playing order."""
    with open(os.path.join(BUNDLE, "data", "level_list.xml")) as f:
        return re.findall(r'filename="data/levels/([a-z0-9_]+)\.xml"', f.read())


def is_level_file(level):
    """True for a level named by its file on disk (a path ending in .xml), not one of the game's."""
    return level.endswith(".xml")


def level_path(level):
    """The level's file: the game's levelNN.xml in the bundle, or the file named."""
    return level if is_level_file(level) else os.path.join(BUNDLE, "data", "levels", level + ".xml")


def runner_level(level):
    """The level as the runners name it: by the game's path rules, or its file's full path."""
    return os.path.abspath(level) if is_level_file(level) else "data/levels/%s.xml" % level


def solution_path(level, name=None):
    """A solution file of the level: the game's in SOLUTIONS, or beside a level file on disk
    (its name with .txt for .xml)."""
    if is_level_file(level):
        return os.path.join(os.path.dirname(os.path.abspath(level)), name or os.path.basename(level)[:-4] + ".txt")
    return os.path.join(SOLUTIONS, name or level + ".txt")


def level_number(level):
    """The level's number (22 for level22 or a file level22_copy.xml), 0 without one."""
    digits = re.match(r"\D*(\d+)", os.path.basename(level))
    return int(digits.group(1)) if digits else 0


def read_solution(level, name=None):
    """The solution's lines before its first action, and its actions as (kind, optional
    reason or None, event lines); name is another solution file of the level's."""
    with open(solution_path(level, name)) as f:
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


def event_frames(lines):
    return [int(m.group(1)) for m in (re.match(r"p(\d+) ", line) for line in lines) if m]


def last_frame(lines):
    return max(event_frames(lines) or [0])


def look_first_solution(level):
    """The file name of the level's solution for a player who looks first: its own solution
    when that waits until LOOK_FIRST_FRAME, else the second one beside it."""
    own = [line for a in read_solution(level)[1] for line in a[2]]
    if min(event_frames(own) or [0]) >= LOOK_FIRST_FRAME:
        return level + ".txt"
    return level + "_look.txt"


def ball_position(level):
    """Where the level's ball starts (metres), read from its file."""
    with open(level_path(level)) as f:
        text = f.read()
    body = re.search(r'<Body [^>]*>\n<Position x="([-0-9.e]+)" y="([-0-9.e]+)"/>(?:(?!</Body>).)*'
                     r"<GameSpecificData>da_ball</GameSpecificData>", text, re.S)
    if not body:
        return None
    return float(body.group(1)), float(body.group(2))


def star_positions(levelrun, level):
    """The level's stars (metres) that the game's load keeps, in its order, as levelrun tells
    them."""
    return [(x, y) for x, y, _ in gamestars.ask(levelrun, runner_level(level)).stars]


def generic_moves(ball, stars):
    """The layout-blind moves next to the ball at (x, y), and a line from it to each star, as
    (name, event lines). Strokes start at their end away from the ball, as one that starts on it
    kicks it instead."""
    x, y = ball
    under = y + BALL_RADIUS + 0.25
    moves = []
    for side, sign in (("left", -1), ("right", 1)):
        s = Move()
        x0, x1 = sorted((x + sign * 1.3, x + sign * 4.5))
        s.box(5, x0, y - 4.5, x1, y - 1.3)
        moves.append(("box dropped %s of the ball" % side, s))
        s = Move()
        s.line(5, clamp((x + sign * 7, under + 7 / 3)), clamp((x - sign * 3, under - 1)))
        moves.append(("ramp under the ball, down to the %s" % side, s))
        s = Move()
        s.line(5, clamp((x + sign * 15, under)), clamp((x - sign * 1.5, under)))
        moves.append(("long flat line under the ball to the %s" % side, s))
    for sx, sy in stars:
        s = Move()
        s.line(5, clamp((sx, sy + 1)), clamp((x, under + 0.3)))
        moves.append(("line from under the ball to the star at (%g, %g)" % (sx, sy), s))
    s = Move()
    s.tap(5, ball)
    moves.append(("tap on the ball", s))
    s = Move()
    s.double_tap(5, ball)
    moves.append(("double tap on the ball", s))
    return [(name, move.lines()) for name, move in moves]


def paired_moves(ball, stars):
    """The two-step moves placed from the ball at (x, y) and the stars, as (name, Move).
    Every stroke starts at its end away from the ball, as one that starts on it kicks it."""
    x, y = ball
    under = y + BALL_RADIUS + 0.25
    moves = []

    def add(aim, name, draw, count, kicks_first=False):
        """A move: draw(solution, frame) draws and returns the next frame, and count kicks
        towards aim (sign, what lies there) follow it, or come before it with kicks_first."""
        moves.append(aimed(ball, aim, name, draw, count, kicks_first))

    # The ball's own moves, whichever way the first star lies (or both ways without one).
    signs = sorted({1 if sx >= x else -1 for sx, _ in stars[:1]} or {1, -1})
    for sign in signs:
        aim = (sign, "the first star")
        # Ramps either way: down towards the star, or up towards it as a jump.
        for way in (1, -1):
            d = sign * way
            down = "right" if d > 0 else "left"
            for rise in (7 / 3, 5):
                for count in (1, 2):
                    add(aim, "a ramp %.1f m high under the ball down %s" % (rise, down),
                        lambda s, f, rise=rise, d=d: s.line(f, clamp((x - d * 7, under - rise)),
                                                            clamp((x + d * 3, under + 1))), count)
            # A long gentle one that starts behind the ball, as a run-up.
            for count in (0, 1, 2):
                add(aim, "a gentle ramp from behind the ball down %s" % down,
                    lambda s, f, d=d: s.line(f, clamp((x + d * 10, under + 2)), clamp((x - d * 2, under - 0.5))),
                    count)
        for size in (3, 5):
            for gap in (0.9, 3):
                x0, x1 = sorted((x - sign * gap, x - sign * (gap + size)))
                x0, x1 = max(x0, WORLD_X[0]), min(x1, WORLD_X[1])
                for count in (0, 1):
                    add(aim, "a %g m box dropped %g m behind the ball" % (size, gap),
                        lambda s, f, x0=x0, x1=x1, size=size: s.box(f, x0, y - size - 1.5, x1, y - 1.5), count)
        for height in (1, 2):
            wedge = [clamp((x - sign * 3.5, under)), clamp((x + sign * 0.2, under)),
                     clamp((x - sign * 3.5, under - height))]
            for count in (0, 1):
                add(aim, "a wedge %g m high under the ball's back" % height,
                    lambda s, f, wedge=wedge: s.polygon(f, wedge), count)
    # Moves aimed at each star.
    for n, (sx, sy) in enumerate(stars, 1):
        sign = 1 if sx >= x else -1
        aim = (sign, "star %d" % n)
        for level_name, ly in (("the ball's", under), ("star %d's" % n, sy + 1.2)):
            for reach in (2, 6):
                def flat(s, f, ly=ly, reach=reach):
                    return s.line(f, clamp((sx + sign * reach, ly)), clamp((x - sign * 1.5, ly)))
                name = "a flat line at %s height %g m past star %d" % (level_name, reach, n)
                for count in (1, 2, 3):
                    add(aim, name, flat, count)
                if reach == 2:
                    for count in (1, 2):
                        add(aim, name, flat, count, kicks_first=True)
        to_star = lambda s, f: s.line(f, clamp((sx, sy + 1)), clamp((x, under + 0.3)))
        # Without a kick it is one of the generic moves.
        for count in (1, 2):
            add(aim, "a line from under the ball to star %d" % n, to_star, count)
        ledge = lambda s, f: s.line(f, clamp((sx + 3, sy + 1.2)), clamp((sx - 3, sy + 1.2)))
        for count in (0, 1, 2):
            add(aim, "a ledge under star %d" % n, ledge, count)
        for tall in (5.5, 10):
            wall = lambda s, f, tall=tall: s.line(f, clamp((sx + sign * 1.6, sy + tall - 4)),
                                                  clamp((sx + sign * 1.6, sy - 4)))
            for count in (0, 1, 2):
                add(aim, "a wall %g m tall beyond star %d" % (tall, n), wall, count)
        for pin_name, pin in (("under the ball", clamp((x, under + 0.5))),
                              ("behind the ball", clamp((x - sign * 2, under + 0.2)))):
            for end_name, end in (("star %d" % n, (sx, sy)), ("2 m past star %d" % n, (sx + sign * 2, sy))):
                def lever(s, f, pin=pin, end=end):
                    # The pin's scribble starts at its bottom, out of the ball's kicking reach.
                    ring = circle_points(pin, 0.4, 12)
                    f = s.stroke(f, ring[3:] + ring[:3], closed=True, kind="pin")
                    return s.line(f + 2, clamp(end), pin)
                for count in (0, 1):
                    add(aim, "a pin %s and a lever to %s" % (pin_name, end_name), lever, count)
    return moves


def cases_for(level, levels, kinds, levelrun, kicked=()):
    """Every run the audit makes on one level; levelrun tells its stars, kicked holds the
    frames at which its solution kicks the ball (for the timing runs)."""
    head, actions = read_solution(level)
    out = [Case(level, "its own solution", [line for a in actions for line in a[2]], DROP_FRAMES, control=True)]
    if "drop" in kinds:
        for i, (kind, optional, _) in enumerate(actions):
            if optional:
                continue
            kept = [line for j, a in enumerate(actions) if j != i for line in a[2]]
            out.append(Case(level, "its solution without action %d (%s)" % (i + 1, kind), kept, DROP_FRAMES))
    puzzle = level_number(level) >= FIRST_PUZZLE_LEVEL
    if "cross" in kinds and puzzle:
        solutions = {other: [line for a in read_solution(other)[1] for line in a[2]] for other in levels}
        frames = max([CROSS_MIN_FRAMES] + [last_frame(lines) + SETTLE_FRAMES for lines in solutions.values()])
        for other in levels:
            if other != level:
                out.append(Case(level, "the solution of %s" % other, solutions[other], frames))
    if "generic" in kinds and puzzle:
        ball = ball_position(level)
        stars = star_positions(levelrun, level)
        for name, lines in generic_moves(ball, stars) if ball else []:
            out.append(Case(level, "a %s" % name, lines, last_frame(lines) + SETTLE_FRAMES))
        # The whole kick's moves pair a stroke with kicks, which the introduction's and the
        # Easy island's levels may fall to, as to the paired moves.
        if level_number(level) >= FIRST_PAIRED_LEVEL:
            out += [move_case(level, name, move) for name, move in (whole_kick_moves(ball, stars) if ball else [])]
    if "robustness" in kinds:
        for name, lines in audit_robustness.variants(actions):
            out.append(Case(level, "its solution with %s" % name, lines, DROP_FRAMES, variant=True))
    if "timing" in kinds:
        for name, lines, kicks in audit_timing.variants(actions, kicked):
            out.append(Case(level, "its solution with %s" % name, lines, DROP_FRAMES, kicks=kicks, timed=True))
    if "look" in kinds:
        name = look_first_solution(level)
        try:
            lines = [line for a in read_solution(level, name)[1] for line in a[2]]
        except FileNotFoundError:
            lines = []
        out.append(Case(level, "its solution for a player who looks first", lines, DROP_FRAMES,
                        look=(name, min(event_frames(lines) or [0]))))
    if "paired" in kinds and level_number(level) >= FIRST_PAIRED_LEVEL:
        ball = ball_position(level)
        stars = star_positions(levelrun, level)
        out += [move_case(level, name, move) for name, move in
                (paired_moves(ball, stars) + family_moves(ball, stars) if ball else [])]
    return out


def kick_first_cases(levelaudit, levels, jobs, levelrun):
    """The generic strokes laid after kicks on each level (from FIRST_PAIRED_LEVEL on), from
    where the ball lies as each stroke begins: first the kicks alone are played, up to the
    frame before the stroke, and the strokes laid from where each run leaves the ball."""
    probes = []
    for level in levels:
        ball = ball_position(level) if level_number(level) >= FIRST_PAIRED_LEVEL else None
        if ball:
            stars = star_positions(levelrun, level)
            for probe in kick_first_probes(ball, stars):
                probes.append((level, stars, probe, Case(level, "its kicks alone", [], stroke_frame(probe) - 1,
                                                         kicks=probe[4].kicks)))
    play(levelaudit, [case for _, _, _, case in probes], jobs)
    # A run a kick finishes, or that failed, leaves nothing to lay a stroke from: the tap on the
    # ball among the generic moves reports the first.
    return [move_case(level, name, move) for level, stars, probe, case in probes if case.ball_at
            for name, move in kick_first_moves(probe, case.ball_at, stars)]


def move_case(level, name, move):
    """The run of a move with kicks: played until SETTLE_FRAMES after its last input."""
    lines = move.lines()
    last = max([last_frame(lines)] + [frame + 1 for frame, _ in move.kicks])
    return Case(level, name, lines, last + SETTLE_FRAMES, kicks=move.kicks)


def environment(folder):
    """The runners' environment: the player's folder in folder, the game's bundle, no sound and
    no display."""
    return dict(os.environ, QUILLO_DOCUMENTS=folder, QUILLO_BUNDLE=BUNDLE, ALSOFT_DRIVERS="null",
                DISPLAY="", WAYLAND_DISPLAY="")


def solution_kicks(levelrun, level):
    """The frames at which the level's solution kicks the ball, as levelrun plays it; None when
    the runner fails."""
    folder = tempfile.mkdtemp(prefix="quillo_audit_")
    try:
        done = subprocess.run([levelrun, runner_level(level), "--frames", str(DROP_FRAMES), "--events",
                               solution_path(level)], env=environment(folder),
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        return audit_timing.kick_frames(done.stdout) if done.returncode == 0 else None
    except OSError:
        return None
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def run_batch(levelaudit, cases):
    """Plays the cases in one levelaudit process; returns for each the frame at which the
    level finished (True when the runner does not say), False when it did not, None when the
    run or the runner failed. A case not finished keeps where the ball lay (ball_at)."""
    folder = tempfile.mkdtemp(prefix="quillo_audit_")
    try:
        runs = []
        for i, case in enumerate(cases):
            events = os.path.join(folder, "events%d.txt" % i)
            with open(events, "w") as f:
                f.write("\n".join(case.events) + "\n")
            kicks = ",".join("%d%s" % kick for kick in case.kicks)
            runs.append(("%s %d %s %s" % (runner_level(case.level), case.frames, events, kicks)).rstrip())
        listing = os.path.join(folder, "runs.txt")
        with open(listing, "w") as f:
            f.write("\n".join(runs) + "\n")
        done = subprocess.run([levelaudit, listing], env=environment(folder), stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True)
        outcomes = [None] * len(cases)
        for match in re.finditer(r"^run (\d+): (finished(?: at frame (\d+))?|not finished"
                                 r"(?: after \d+ frames, the ball at \(([-0-9.]+), ([-0-9.]+)\))?)", done.stdout, re.M):
            finished = match.group(2).startswith("finished")
            case = cases[int(match.group(1)) - 1]
            outcomes[int(match.group(1)) - 1] = int(match.group(3) or 0) or finished
            if match.group(4):
                case.ball_at = (float(match.group(4)), float(match.group(5)))
        return outcomes
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def play(levelaudit, cases, jobs):
    """Plays the cases in up to jobs levelaudit processes, each with an even share of every
    level's runs; returns their outcomes in order, as run_batch tells them."""
    if not cases:
        return []
    jobs = max(1, min(jobs, len(cases)))
    batches = [cases[i::jobs] for i in range(jobs)]
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        outcomes = list(pool.map(lambda batch: run_batch(levelaudit, batch), batches))
    return [outcomes[i % jobs][i // jobs] for i in range(len(cases))]


def print_verdicts(levels, measures, verdict):
    """Prints the verdict on each level measured, in the levels' order; the count judged low."""
    low_count = 0
    for level in levels:
        if level in measures:
            line, low = verdict(level, *measures[level])
            print(line)
            low_count += low
    return low_count


def audit(levelaudit, names, jobs=os.cpu_count() or 1, kinds=KINDS, levelrun=None):
    """Audits the named levels (all of the list when none), printing each run that finished
    one, each level's robustness share, its look-first run and its timing variants that did not
    finish it. Returns the exit status: 0, 1 when a run finished a level, a level's share is too
    low or a timing variant did not finish its level, 2 when a runner failed, a level's own
    solution did not finish it or its look-first solution did not pass. levelrun is the levelrun
    program (by default the one beside levelaudit)."""
    levels = listed_levels()
    audited = names or levels
    levelrun = levelrun or os.path.join(os.path.dirname(levelaudit), "levelrun")
    failures = broken = 0
    kicked = {}
    if "timing" in kinds:
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
            kicked = dict(zip(audited, pool.map(lambda level: solution_kicks(levelrun, level), audited)))
        for level in audited:
            if kicked[level] is None:
                print("%s: levelrun (%s) failed on its solution" % (level, levelrun))
                broken += 1
    cases = [case for level in audited for case in cases_for(level, levels, set(kinds), levelrun, kicked.get(level) or ())]
    if "kickfirst" in kinds:
        cases += kick_first_cases(levelaudit, audited, jobs, levelrun)
    results = play(levelaudit, cases, jobs)
    shares, timings = {}, {}
    for case, finished in zip(cases, results):
        if finished is None:
            print("%s: the runner failed on %s" % (case.level, case.name))
            broken += 1
        elif case.look:
            name, first = case.look
            print("%s: a player who looks first: %s, first move at frame %d, %s" % (
                case.level, name, first, "not finished" if not finished else "finished" if finished is True
                else "finished at frame %d" % finished))
            if not case.events:
                print("%s: no solution for a player who looks first (%s)" % (case.level, name))
            elif first < LOOK_FIRST_FRAME:
                print("%s: %s moves at frame %d, before frame %d" % (case.level, name, first, LOOK_FIRST_FRAME))
            broken += not finished or first < LOOK_FIRST_FRAME
        elif case.variant:
            done, total = shares.get(case.level, (0, 0))
            shares[case.level] = (done + bool(finished), total + 1)
        elif case.timed:
            done, total = timings.get(case.level, (0, 0))
            timings[case.level] = (done + bool(finished), total + 1)
            if not finished:
                print("%s: not finished by %s" % (case.level, case.name))
        elif case.control and not finished:
            print("%s: not finished by its own solution" % case.level)
            broken += 1
        elif finished and not case.control:
            print("%s: finished by %s" % (case.level, case.name))
            failures += 1
    weak = print_verdicts(audited, shares, audit_robustness.verdict)
    untimely = print_verdicts(audited, timings, audit_timing.verdict)
    looks = [case for case, finished in zip(cases, results) if case.look]
    looked = sum(1 for case, finished in zip(cases, results)
                 if case.look and finished and case.look[1] >= LOOK_FIRST_FRAME)
    cases = [case for case in cases if not case.control and not case.look]
    print("audit: %d runs on %d levels, %d finished a level that should not have%s%s%s" % (
        len(cases), len(audited), failures,
        ", %d levels below the robustness share" % weak if shares else "",
        ", %d levels with a timing variant that does not finish them" % untimely if timings else "",
        ", %d of %d levels finished by a player who looks first" % (looked, len(looks)) if looks else ""))
    return 2 if broken else 1 if failures or weak or untimely else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--levelaudit", required=True, help="the levelaudit program")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1, help="runner processes at a time")
    parser.add_argument("--levelrun",
                        help="the levelrun program, for the timing runs and the levels' stars (default: beside levelaudit)")
    parser.add_argument("--kinds", default=",".join(KINDS),
                        help="which runs: drop, cross, generic, kickfirst, paired, robustness, look, timing")
    parser.add_argument("levels", nargs="*", help="levels to audit (default: all of the list)")
    args = parser.parse_args()
    return audit(args.levelaudit, args.levels, args.jobs, args.kinds.split(","), args.levelrun)


if __name__ == "__main__":
    sys.exit(main())
