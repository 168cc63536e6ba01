#!/usr/bin/env python3
"""Start-up benchmark: the game program next to its references, run interleaved.

Each round runs, one after the other:
  - the game headless to its first presented frame (quillo --headless --frames 1, the bundled
    start-up script) and the reference quillo_first_frame_reference (an EGL context and one
    quad drawn, waited for and read back): wall and CPU time from start to exit;
  - quillo --help: wall time;
  - the game headless through a level (levelrun LEVEL --frames 60 --capture DIR: the level's
    XML, bodies, textures and 60 drawn frames): peak resident memory, next to the reference's,
    quillo_level_memory_reference, which makes the same Box2D bodies from the level, paints its
    drawn pictures at the game's sizes, uploads them and its picture files as textures and
    draws 60 frames headless (it reads the level as a scene file bench/level_scene.py writes);
and once, with the dynamic loader's report (LD_DEBUG=libs), the shared libraries each of those
runs loads (no music plays headless). Prints the median of the rounds and the game's ratio to
its reference.

    bench/startup_bench.py [--build build-bench] [--rounds 5] [--level data/levels/level01.xml]
"""
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

from bench_programs import REPOSITORY, option_parser, programs
from level_scene import write_scene


def environment(documents, debug_libraries=False):
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "LD_DEBUG"):
        env.pop(name, None)
    env["QUILLO_DOCUMENTS"] = documents
    env["QUILLO_BUNDLE"] = os.path.join(REPOSITORY, "bundle")
    env["ALSOFT_DRIVERS"] = "null"
    if debug_libraries:
        env["LD_DEBUG"] = "libs"
    return env


def timed(command, env):
    """Runs command; returns (wall s, CPU s, peak resident MB)."""
    start = time.perf_counter()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, resources = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit(f"{' '.join(command)} failed with status {process.returncode}")
    return wall, resources.ru_utime + resources.ru_stime, resources.ru_maxrss / 1024.0


def libraries(command, env):
    """The shared libraries the run initialised, by file name."""
    result = subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    found = set(re.findall(r"calling init: (\S+)", result.stderr.decode(errors="replace")))
    return sorted(os.path.basename(path) for path in found)


def main():
    parser = option_parser(__doc__)
    parser.add_argument("--level", default="data/levels/level01.xml")
    args = parser.parse_args()

    game, levelrun, reference, level_reference = programs(args.build, "quillo", "tools/levelrun",
                                                          "bench/quillo_first_frame_reference",
                                                          "bench/quillo_level_memory_reference")
    bundle = os.path.join(REPOSITORY, "bundle")
    level_file = os.path.join(bundle, args.level) if args.level.startswith("data/") else args.level

    with tempfile.TemporaryDirectory(prefix="quillo-startup-bench-") as scratch:
        documents = os.path.join(scratch, "documents")
        frames = os.path.join(scratch, "frames")
        os.makedirs(documents)
        env = environment(documents)
        scene = os.path.join(scratch, "scene.txt")
        write_scene(level_file, scene, bundle)
        runs = {
            "first frame: game": [game, "--headless", "--frames", "1"],
            "first frame: reference": [reference],
            "--help": [game, "--help"],
            # Every frame is drawn; one PNG is written, so the run is mostly the level's own work.
            "level: game": [levelrun, args.level, "--frames", "60", "--capture", frames, "--capture-every", "60"],
            "level: reference": [level_reference, scene, "60"],
        }
        # One run of each first, so that every timed round finds the files in the page cache.
        for command in runs.values():
            timed(command, env)
        samples = {name: [] for name in runs}
        for _ in range(args.rounds):
            for name, command in runs.items():
                samples[name].append(timed(command, env))

        def median(name, index):
            return statistics.median(sample[index] for sample in samples[name])

        print(f"medians of {args.rounds} interleaved rounds (load average {os.getloadavg()[0]:.1f})")
        print(f"{'run':28} {'wall ms':>9} {'CPU ms':>9} {'peak MB':>9}")
        for name in runs:
            print(f"{name:28} {median(name, 0) * 1000:9.1f} {median(name, 1) * 1000:9.1f} {median(name, 2):9.1f}")
        print(f"time to first frame: game / reference = {median('first frame: game', 0) / median('first frame: reference', 0):.2f} "
              f"(wall), {median('first frame: game', 1) / median('first frame: reference', 1):.2f} (CPU)")
        bare = median('first frame: reference', 2)
        game_peak, reference_peak = median('level: game', 2), median('level: reference', 2)
        print(f"peak memory in a level: game / reference = {game_peak / reference_peak:.2f} "
              f"(game {game_peak:.1f} MB, reference {reference_peak:.1f} MB, "
              f"a process with only a GL context {bare:.1f} MB)")
        print(f"peak memory above a bare GL context: game / reference = "
              f"{(game_peak - bare) / max(reference_peak - bare, 0.1):.2f} "
              f"(game {game_peak - bare:.1f} MB, reference {reference_peak - bare:.1f} MB)")

        debug = environment(documents, debug_libraries=True)
        for name in ("first frame: game", "first frame: reference", "--help"):
            found = libraries(runs[name], debug)
            print(f"shared libraries loaded, {name}: {len(found)}")
            if name == "first frame: game":
                print("    " + " ".join(found))


if __name__ == "__main__":
    main()
