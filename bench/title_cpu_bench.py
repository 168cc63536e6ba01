#!/usr/bin/env python3
"""Title benchmark: the game's CPU on its title screen in a window, next to a plain GLFW loop
(quillo_title_window_reference) showing the same picture at the same rate, run interleaved.

Needs a display; on a machine without one:

    xvfb-run -a -s "-screen 0 1280x1024x24" bench/title_cpu_bench.py [--build build-bench] [--rounds 5]

The picture is the game's own title frame once its menu has faded in, captured headless first.
The player's folder of the runs has seen the intro logos, so the game opens on the title at
once; its music plays as it ships. The reference shows that picture scaled as the game scales
its screen (each pixel doubled). Each run is left to settle until the title is idle (its menu
fades in over the first five seconds, every frame drawn anew), then the CPU time of all its
threads over the next seconds is read from /proc, and the run is asked to end. Prints the
median CPU share of a core of each, the part of it the renderer's threads take, and their
ratio.
"""
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from bench_programs import cpu_seconds, option_parser, programs, renderer_cpu_seconds, window_player_environment

# Start-up, then the title menu's five-second fade-in, with room to spare.
SETTLE_S = 9.0
# Ten seconds of the title at 60 frames a second: well past the fade-in.
TITLE_FRAME = 600
MEASURE_S = 5.0


def cpu_share(command, env):
    """The process's CPU per second of wall time once it has settled (1.0: one core), all its
    threads and its renderer's threads."""
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(SETTLE_S)
        if process.poll() is not None:
            sys.exit(f"{' '.join(command)} ended early with status {process.returncode}")
        cpu_before, wall_before = cpu_seconds(process.pid), time.perf_counter()
        renderer_before = renderer_cpu_seconds(process.pid)
        time.sleep(MEASURE_S)
        cpu_after, wall_after = cpu_seconds(process.pid), time.perf_counter()
        renderer_after = renderer_cpu_seconds(process.pid)
    finally:
        process.send_signal(signal.SIGTERM)
        process.wait()
    wall = wall_after - wall_before
    return (cpu_after - cpu_before) / wall, (renderer_after - renderer_before) / wall


def main():
    args = option_parser(__doc__).parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("no display: run it under xvfb-run (see --help)")
    game, reference = programs(args.build, "quillo", "bench/quillo_title_window_reference")

    with tempfile.TemporaryDirectory(prefix="quillo-title-bench-") as scratch:
        frames = os.path.join(scratch, "frames")
        env = window_player_environment(os.path.join(scratch, "documents"))
        subprocess.run([game, "--headless", "--frames", str(TITLE_FRAME), "--capture", frames, "--capture-every",
                        str(TITLE_FRAME)], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        picture = os.path.join(frames, f"frame_{TITLE_FRAME:04d}.png")
        runs = {"title: game": [game], "title: reference": [reference, picture]}
        shares = {name: [] for name in runs}
        for _ in range(args.rounds):
            for name, command in runs.items():
                shares[name].append(cpu_share(command, env))

    print(f"medians of {args.rounds} interleaved rounds (load average {os.getloadavg()[0]:.1f})")
    for name in runs:
        whole = statistics.median(share[0] for share in shares[name])
        renderer = statistics.median(share[1] for share in shares[name])
        print(f"{name:20} {whole * 100:6.1f} % of a core (renderer's threads {renderer * 100:5.1f} %, "
              f"the others {(whole - renderer) * 100:5.1f} %)")
    game_share = statistics.median(share[0] for share in shares["title: game"])
    reference_share = statistics.median(share[0] for share in shares["title: reference"])
    print(f"title in a window: game / reference = {game_share / reference_share:.2f}")


if __name__ == "__main__":
    main()
