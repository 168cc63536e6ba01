#!/usr/bin/env python3
"""Records where the ball and every moving body go while each level with a lesson is played
with its solution, for the generator to keep the lesson's plate out of their way.

    python3 tools/levels/record_paths.py --levelrun build-test/tools/levelrun [level numbers...]

Each level is played headless by levelrun --boxes, as the tests play its solution
(tests/quillo_full/data/solutions/levelNN.txt); every screen pixel any of those things
covers in any frame is gathered into two areas, the ball's and the other bodies', written as
rectangles "ball|body x y w h" (screen pixels, rows of equal spans joined) to
tools/levels/paths/levelNN.txt (committed). Record a
level again whenever its layout or solution changes: the plate's place is only as good as
this record. Fails, naming the level, when a solution does not finish its level.
"""

import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True

import make_levels  # noqa: E402

ROOT = make_levels.ROOT
SCREEN_W, SCREEN_H = 480, 320


def area(boxes):
    """The pixels the boxes (x, y, w, h) cover on the screen, as rectangles (x, y, w, h): each
    row's spans, a run of rows with the same span joined into one."""
    rows = [[] for _ in range(SCREEN_H)]
    for x, y, w, h in boxes:
        x0, x1 = max(x, 0), min(x + w, SCREEN_W)
        if x0 < x1:
            for row in range(max(y, 0), min(y + h, SCREEN_H)):
                rows[row].append((x0, x1))
    spans = []
    for row in rows:
        merged = []
        for x0, x1 in sorted(row):
            if merged and x0 <= merged[-1][1]:
                merged[-1][1] = max(merged[-1][1], x1)
            else:
                merged.append([x0, x1])
        spans.append([tuple(span) for span in merged])
    rects, open_spans = [], {}
    for y in range(SCREEN_H + 1):
        here = set(spans[y]) if y < SCREEN_H else set()
        for span in list(open_spans):
            if span not in here:
                top = open_spans.pop(span)
                rects.append((span[0], top, span[1] - span[0], y - top))
        for span in here:
            open_spans.setdefault(span, y)
    return sorted(rects, key=lambda r: (r[1], r[0]))


def record(levelrun, n):
    """Plays level n with its solution; its frames' boxes, or None when it does not finish."""
    name = "level%02d" % n
    with tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ, QUILLO_DOCUMENTS=folder, QUILLO_BUNDLE=os.path.join(ROOT, "bundle"),
                   ALSOFT_DRIVERS="null", DISPLAY="", WAYLAND_DISPLAY="")
        boxes_file = os.path.join(folder, "boxes.txt")
        run = subprocess.run([levelrun, "data/levels/%s.xml" % name, "--frames", "3000", "--events",
                              os.path.join(ROOT, "tests", "quillo_full", "data", "solutions", name + ".txt"),
                              "--boxes", boxes_file], env=env, capture_output=True, text=True)
        if run.returncode != 0 or "level finished" not in run.stdout:
            return None
        boxes = {"ball": [], "body": []}
        with open(boxes_file) as lines:
            for line in lines:
                fields = line.split()
                boxes[fields[1]].append(tuple(map(int, fields[2:])))
        return boxes


def main():
    args = sys.argv[1:]
    if args[:1] != ["--levelrun"] or len(args) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    levelrun, only = args[1], {int(arg) for arg in args[2:]}
    os.makedirs(make_levels.PATHS, exist_ok=True)
    failed = 0
    for n, level in enumerate(make_levels.all_levels(), 1):
        if not level.lesson or (only and n not in only):
            continue
        boxes = record(levelrun, n)
        if boxes is None:
            print("record_paths: the solution of level%02d does not finish it" % n, file=sys.stderr)
            failed = 1
            continue
        with open(make_levels.path_file(n), "w") as out:
            out.write("# Where the ball and the moving bodies of level%02d go as its solution plays\n" % n)
            out.write("# (tools/levels/record_paths.py): ball|body x y w h, screen pixels.\n")
            for kind in ("ball", "body"):
                out.writelines("%s %d %d %d %d\n" % ((kind,) + rect) for rect in area(boxes[kind]))
        print("recorded level%02d" % n)
    return failed


if __name__ == "__main__":
    sys.exit(main())
