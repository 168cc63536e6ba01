#!/usr/bin/env python3
"""Drawn-bodies benchmark: the game in a window with 300 drawn bodies falling and piling up,
next to a raw GLFW + Box2D loop (quillo_bodies_window_reference) stepping the same bodies and
drawing them as quads from one shared texture at the same window size and rate, run in turns.

Needs a display; on a machine without one:

    xvfb-run -a -s "-screen 0 1280x1024x24" bench/bodies_window_bench.py [--build build-bench] [--rounds 5]

The level (bench/level_scene.py) holds 300 boxes drawn as a player's strokes are (each its own
picture painted with the stroke brush) in rows over a drawn floor between two drawn walls; the
game opens it at once from a start-up script (the bundled one, ending in the level instead of
the title), its music playing as it ships. The reference reads the same bodies from the
level's scene file.

A run presents a fixed number of frames. The game saves every K-th frame (--capture, one PNG
a mark) and the reference makes an empty file at the same frames; the script watches for these
marks and reads the CPU time of all the process's threads from /proc as each appears. Between
the first and the last mark: CPU per frame (ms) and frames per second. Prints the medians of
the rounds and the game's ratio to the reference. The game's figure includes the PNGs saved at
the marks inside the measured frames (one or two pictures over hundreds of frames).
"""
import glob
import os
import statistics
import subprocess
import sys
import tempfile
import time

from bench_programs import REPOSITORY, cpu_seconds, option_parser, programs, window_player_environment
from level_scene import write_drawn_bodies_level, write_scene

LEVEL_NAME = "drawn_bodies.xml"
POLL_S = 0.002
# A run that presents no mark for this long has stalled.
MARK_TIMEOUT_S = 900.0


def start_up_script(path, level_name):
    """The bundled start-up script with the game's first screen replaced by the level."""
    with open(os.path.join(REPOSITORY, "bundle", "autoexec.txt")) as bundled:
        lines = bundled.read().splitlines()
    first_screen = [i for i, line in enumerate(lines) if line.startswith('starttask( "quillo"')]
    if len(first_screen) != 1:
        sys.exit("bundle/autoexec.txt no longer starts the game in one line: update bodies_window_bench.py")
    lines[first_screen[0]] = f'starttask( "quillo", "Game", 100, "Game", "{level_name}" )'
    with open(path, "w") as script:
        script.write("\n".join(lines) + "\n")


def measure(command, env, marks, pattern, mark_frames):
    """Runs command until it ends; returns (CPU ms per frame, frames per second) between the
    first and the last of mark_frames, the frames whose mark files (pattern % frame in marks)
    the run makes."""
    for old in glob.glob(os.path.join(marks, "*")):
        os.remove(old)
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    seen = []
    try:
        for frame in (mark_frames[0], mark_frames[-1]):
            path = os.path.join(marks, pattern % frame)
            deadline = time.perf_counter() + MARK_TIMEOUT_S
            while not os.path.exists(path):
                if process.poll() is not None or time.perf_counter() > deadline:
                    sys.exit(f"{' '.join(command)} made no mark for frame {frame} (status {process.poll()})")
                time.sleep(POLL_S)
            seen.append((cpu_seconds(process.pid), time.perf_counter()))
        process.wait()
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    frames = mark_frames[-1] - mark_frames[0]
    (cpu_first, wall_first), (cpu_last, wall_last) = seen
    return (cpu_last - cpu_first) * 1000.0 / frames, frames / (wall_last - wall_first)


def main():
    parser = option_parser(__doc__)
    parser.add_argument("--bodies", type=int, default=300)
    parser.add_argument("--mark-every", type=int, default=90, help="frames between marks (default 90)")
    parser.add_argument("--marks", type=int, default=3, help="marks a run makes; measured from the first to the last")
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("no display: run it under xvfb-run (see --help)")
    if args.marks < 2 or args.mark_every < 1:
        sys.exit("--marks must be at least 2 and --mark-every at least 1")
    game, reference = programs(args.build, "quillo", "bench/quillo_bodies_window_reference")
    mark_frames = [args.mark_every * i for i in range(1, args.marks + 1)]
    frames = str(mark_frames[-1])

    with tempfile.TemporaryDirectory(prefix="quillo-bodies-bench-") as scratch:
        documents = os.path.join(scratch, "documents")
        marks = os.path.join(scratch, "marks")
        os.makedirs(marks)
        env = window_player_environment(documents)
        level = os.path.join(documents, LEVEL_NAME)
        write_drawn_bodies_level(level, args.bodies)
        scene = os.path.join(scratch, "scene.txt")
        write_scene(level, scene, os.path.join(REPOSITORY, "bundle"))
        script = os.path.join(scratch, "autoexec.txt")
        start_up_script(script, LEVEL_NAME)
        runs = {
            "game": ([game, "--script", script, "--frames", frames, "--capture", marks,
                      "--capture-every", str(args.mark_every)], "frame_%04d.png"),
            "reference": ([reference, scene, frames, marks, str(args.mark_every)], "frame_%04d.mark"),
        }
        samples = {name: [] for name in runs}
        for round_number in range(1, args.rounds + 1):
            for name, (command, pattern) in runs.items():
                samples[name].append(measure(command, env, marks, pattern, mark_frames))
                # A round takes minutes on a loaded machine: each run's figures as they come.
                print(f"round {round_number}, {name}: {samples[name][-1][0]:.2f} ms/frame, "
                      f"{samples[name][-1][1]:.1f} frames/s", file=sys.stderr, flush=True)

    def median(name, index):
        return statistics.median(sample[index] for sample in samples[name])

    print(f"{args.bodies} drawn bodies in a 960 x 640 window, frames {mark_frames[0]} to {mark_frames[-1]}; "
          f"medians of {args.rounds} interleaved rounds (load average {os.getloadavg()[0]:.1f})")
    print(f"{'run':12} {'CPU ms/frame':>13} {'frames/s':>9}")
    for name in runs:
        print(f"{name:12} {median(name, 0):13.2f} {median(name, 1):9.1f}")
    print(f"drawn bodies in a window: game / reference = {median('game', 0) / median('reference', 0):.2f} (CPU a frame); "
          f"the game at {median('game', 1):.1f} frames/s")


if __name__ == "__main__":
    main()
