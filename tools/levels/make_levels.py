#!/usr/bin/env python3
"""Writes the game's fifty levels, their list and a solution for each.

    python3 tools/levels/make_levels.py [--audit LEVELAUDIT] [only level numbers...]

Outputs (committed; nothing in the build, the game or the tests runs this):
- bundle/data/levels/levelNN.xml: the levels, five islands of ten (islandN.py);
- bundle/data/level_list.xml: the game's level list, in playing order;
- bundle/data/gfx/lesson_levelNN.xml: the lesson text of a level that has one, and
  lesson_plate_levelNN.xml its plate;
- bundle/data/gfx/cues/levelNN/ventK_STAGE.xml: where the cues of a level's vents show;
- bundle/data/camera/levelNN.xml: the camera's tour over a level that has one;
- tests/quillo_full/data/solutions/levelNN.txt: input that finishes each level, which the
  tests replay with levelrun; and tests/quillo_full/data/solutions/levelNN_look.txt, one for a
  player who looks first, where the first acts too soon for that player (Level.look_solution).
A lesson's plate keeps out of the way the ball and the moving bodies go as the solution plays,
read from tools/levels/paths/levelNN.txt (record_paths.py records it); a level with a lesson
and no such record stops the generator.
Running it again gives the same bytes. With --audit, the levels written are then checked by
audit_levels.py, played by the levelaudit program named (the exit status is the audit's).
"""

import os
import sys

sys.dont_write_bytecode = True

import island1  # noqa: E402 (after the byte-code switch, so no cache lands in the tree)
import island2  # noqa: E402
import island3  # noqa: E402
import island4  # noqa: E402
import island5  # noqa: E402
import audit_levels  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
LEVELS = os.path.join(ROOT, "bundle", "data", "levels")
SOLUTIONS = os.path.join(ROOT, "tests", "quillo_full", "data", "solutions")
DATA = os.path.join(ROOT, "bundle", "data")
GFX = os.path.join(DATA, "gfx")
PATHS = os.path.join(HERE, "paths")


def path_file(n):
    return os.path.join(PATHS, "level%02d.txt" % n)


def read_path(n):
    """The recorded ways of level n's moving things, {"ball": rectangles, "body": rectangles},
    each rectangle (x0, y0, x1, y1) in screen pixels; None when the level has no record."""
    try:
        with open(path_file(n)) as lines:
            rects = {"ball": [], "body": []}
            for line in lines:
                if line.strip() and not line.startswith("#"):
                    kind, x, y, w, h = line.split()
                    x, y, w, h = int(x), int(y), int(w), int(h)
                    rects[kind].append((x, y, x + w, y + h))
            return rects
    except FileNotFoundError:
        return None


def all_levels():
    levels = []
    for island in (island1, island2, island3, island4, island5):
        levels += island.levels()
    return levels


def level_list(count):
    out = ["<LevelList>", "<LastPlayedLevel>", "</LastPlayedLevel>"]
    for n in range(1, count + 1):
        out += ['<Level filename="data/levels/level%02d.xml" position="%d" >' % (n, n), "</Level>"]
    out.append("</LevelList>")
    return "\n".join(out) + "\n"


def write(path, text):
    with open(path, "w") as out:
        out.write(text)


def main():
    args = sys.argv[1:]
    levelaudit = None
    if args[:1] == ["--audit"] and len(args) > 1:
        levelaudit, args = args[1], args[2:]
    only = {int(arg) for arg in args}
    levels = all_levels()
    os.makedirs(LEVELS, exist_ok=True)
    os.makedirs(SOLUTIONS, exist_ok=True)
    for n, level in enumerate(levels, 1):
        if only and n not in only:
            continue
        level.background_file = "data/gfx/level_background_%d.xml" % ((n - 1) // 10 + 1)
        if level.lesson:
            level.lesson_path = read_path(n)
            if level.lesson_path is None:
                sys.exit("make_levels: level%02d: no recorded path for its lesson's plate to keep clear of; run "
                         "tools/levels/record_paths.py" % n)
            level.lesson_file = "data/gfx/lesson_level%02d.xml" % n
            try:
                sprite, plate = level.lesson_sprites(DATA, "data/gfx/lesson_plate_level%02d.xml" % n)
            except ValueError as error:
                sys.exit("make_levels: level%02d: %s" % (n, error))
            write(os.path.join(GFX, "lesson_level%02d.xml" % n), sprite)
            write(os.path.join(GFX, "lesson_plate_level%02d.xml" % n), plate)
        for name, text in level.cue_sprites("gfx/cues/level%02d" % n).items():
            os.makedirs(os.path.dirname(os.path.join(DATA, name)), exist_ok=True)
            write(os.path.join(DATA, name), text)
        if level.tour:
            camera = "camera/level%02d.xml" % n
            os.makedirs(os.path.join(DATA, "camera"), exist_ok=True)
            write(os.path.join(DATA, camera), level.camera_xml())
            level.script_start('Game::CameraLoadAnimation("data/%s")' % camera)
        write(os.path.join(LEVELS, "level%02d.xml" % n), level.xml())
        write(os.path.join(SOLUTIONS, "level%02d.txt" % n), level.solution.text(level.title))
        look = level.look_solution()
        if look:
            write(os.path.join(SOLUTIONS, "level%02d_look.txt" % n), look.text(level.title))
    if not only:
        write(os.path.join(ROOT, "bundle", "data", "level_list.xml"), level_list(len(levels)))
    if levelaudit:
        names = ["level%02d" % n for n in sorted(only)] if only else []
        return audit_levels.audit(levelaudit, names)
    return 0


if __name__ == "__main__":
    sys.exit(main())
