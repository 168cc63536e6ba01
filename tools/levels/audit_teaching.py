#!/usr/bin/env python3
"""Checks that the game teaches each mechanic its levels' solutions use, on the level that
first uses it, and that no solution uses one before that.

    python3 tools/levels/audit_teaching.py --levelrun build-test/tools/levelrun [--jobs N]

Every solution of every level of bundle/data/level_list.xml (tests/quillo_full/data/solutions/
levelNN.txt and any levelNN_*.txt beside it) is played through levelrun, and what it does is
read from levelrun's lines and the solution's own marks:
- kick: a press of the drawing button (1) in a frame in which the ball is kicked;
- left kick: a press of the right button (3, a double tap) in a frame in which it is kicked;
- remove: a press of the right button that releases a body and kicks nothing;
- pin: an action marked "pin"; rope: an action marked "rope".
A level teaches a mechanic when its first screen says how it is done: its lesson
(bundle/data/gfx/lesson_levelNN.xml) or, on a level that starts the tutorial, one of the
tutorial's texts, holds the mechanic's words (TEACHING). For each mechanic the first level
whose solution uses it must teach it, and no level before the first that teaches it may use
it. It prints each mechanic's first teaching and first use, and each fault; the exit status is
1 on a fault, 2 when levelrun fails or a solution does not finish its level.
"""

import argparse
import concurrent.futures
import glob
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
DATA = os.path.join(ROOT, "bundle", "data")
SOLUTIONS = os.path.join(ROOT, "tests", "quillo_full", "data", "solutions")

# The tutorial's texts, shown on a level whose start-up script starts it.
TUTORIAL_START = "Game::TutorialStart()"
TUTORIAL_TEXTS = ("text_draw_a_box", "text_use_right_click", "text_use_spacebar_to", "text_use_esc_to")

# Each mechanic and the words (a pattern, any case) of a text that teaches it.
TEACHING = (
    ("kick", r"\btap the ball\b"),
    ("left kick", r"\bright-click the ball\b"),
    ("remove", r"\bdouble-click\b"),
    ("pin", r"\bpins?\b"),
    ("rope", r"\bropes?\b|\bfrom pin to pin\b"),
)

# Frames a solution may take to finish its level.
FRAMES = 6000


def level_files():
    """The level list's files (data/levels/levelNN.xml), in playing order."""
    with open(os.path.join(DATA, "level_list.xml")) as listing:
        return re.findall(r'filename="(data/[^"]+)"', listing.read())


def texts_shown(level_file, number):
    """The texts a level shows as it starts: its lesson and, with the tutorial, the tutorial's."""
    texts = []
    lesson = os.path.join(DATA, "gfx", "lesson_level%02d.xml" % number)
    if os.path.exists(lesson):
        texts.append(lesson)
    with open(os.path.join(ROOT, "bundle", level_file)) as level:
        if TUTORIAL_START in level.read():
            texts += [os.path.join(DATA, "gfx", name + ".xml") for name in TUTORIAL_TEXTS]
    out = []
    for name in texts:
        with open(name) as sprite:
            out += re.findall(r"<Text>(.*?)</Text>", sprite.read())
    return out


def taught(texts):
    """The mechanics the texts teach."""
    return {name for name, words in TEACHING if any(re.search(words, text, re.I) for text in texts)}


def presses(solution_text):
    """{frame: [buttons pressed in it]} and the set of action kinds of a solution's events."""
    by_frame = {}
    for line in solution_text.splitlines():
        words = line.split()
        if len(words) == 5 and words[0].startswith("p") and words[1] == "down":
            by_frame.setdefault(int(words[0][1:]), []).append(int(words[4]))
    kinds = set(re.findall(r"^# action \d+: (.+)$", solution_text, re.M))
    return by_frame, kinds


def used(levelrun, level_file, solution):
    """The mechanics a solution uses, or an error text when it does not finish its level."""
    with open(solution) as events:
        by_frame, kinds = presses(events.read())
    run = subprocess.run([levelrun, level_file, "--frames", str(FRAMES), "--events", solution],
                         cwd=ROOT, capture_output=True, text=True)
    if run.returncode != 0 or "level finished" not in run.stdout:
        return "%s does not finish %s (exit status %d)" % (os.path.relpath(solution, ROOT), level_file,
                                                          run.returncode)
    kicked = {int(f) for f in re.findall(r"^frame (\d+): ball kicked", run.stdout, re.M)}
    released = {int(f) for f in re.findall(r"^frame (\d+): body .* released", run.stdout, re.M)}
    out = {kind for kind in ("pin", "rope") if kind in kinds}
    for frame, buttons in by_frame.items():
        if frame in kicked:
            out.add("kick" if 1 in buttons else "left kick")
        elif 3 in buttons and frame in released:
            out.add("remove")
    return out


def audit(levelrun, jobs):
    levels = level_files()
    runs = []
    for number, level_file in enumerate(levels, 1):
        stem = os.path.join(SOLUTIONS, "level%02d" % number)
        for solution in sorted(glob.glob(stem + ".txt") + glob.glob(stem + "_*.txt")):
            runs.append((number, level_file, solution))
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        results = list(pool.map(lambda r: used(levelrun, r[1], r[2]), runs))

    failed = [result for result in results if isinstance(result, str)]
    for error in failed:
        print("[ERROR] " + error)
    if failed:
        return 2
    uses = {}
    for (number, _, solution), mechanics in zip(runs, results):
        for mechanic in mechanics:
            uses.setdefault(mechanic, []).append((number, os.path.basename(solution)))
    teaches = {number: taught(texts_shown(level_file, number)) for number, level_file in enumerate(levels, 1)}

    faults = 0
    for mechanic, _ in TEACHING:
        first_taught = min((n for n, t in teaches.items() if mechanic in t), default=None)
        users = sorted(uses.get(mechanic, []))
        first_use = users[0][0] if users else None
        print("%-9s taught first on level %s, used first on level %s" % (mechanic, first_taught or "-",
                                                                          first_use or "-"))
        if first_use is not None and mechanic not in teaches[first_use]:
            print("FAULT: level %d first uses the %s and its first screen does not teach it" % (first_use, mechanic))
            faults += 1
        for number, name in users:
            if first_taught is None or number < first_taught:
                print("FAULT: %s uses the %s before the first level that teaches it" % (name, mechanic))
                faults += 1
    return 1 if faults else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--levelrun", required=True, help="the levelrun program")
    parser.add_argument("--jobs", type=int, default=3, help="runs at once")
    args = parser.parse_args()
    return audit(os.path.abspath(args.levelrun), max(1, args.jobs))


if __name__ == "__main__":
    sys.exit(main())
