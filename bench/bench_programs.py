"""What the benchmark scripts share: the repository's place, their common options and the
programs they run from a Release build."""
import argparse
import os
import sys

REPOSITORY = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def option_parser(description):
    """An argument parser with --build (the build folder) and --rounds (runs of each program)."""
    parser = argparse.ArgumentParser(description=description, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(REPOSITORY, "build-bench"))
    parser.add_argument("--rounds", type=int, default=5)
    return parser


def programs(build, *relative_paths):
    """The programs' paths in the build folder; ends the script with a message if one is missing."""
    paths = [os.path.join(build, path) for path in relative_paths]
    for program in paths:
        if not os.access(program, os.X_OK):
            sys.exit(f"{program} is missing: build it in {build} (see docs/developing.md, Benchmarks)")
    return paths


def _stat_seconds(path):
    with open(path) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    """User and system time of every thread of the process so far, in seconds."""
    return _stat_seconds(f"/proc/{pid}/stat")


def renderer_cpu_seconds(pid):
    """User and system time so far of the process's live renderer threads (Mesa's software
    rasteriser, "llvmpipe-N"), in seconds."""
    total = 0.0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/comm") as comm:
                if not comm.read().startswith("llvmpipe"):
                    continue
            total += _stat_seconds(f"/proc/{pid}/task/{task}/stat")
        except OSError:
            continue
    return total


def window_player_environment(documents):
    """The environment of a windowed game run in a fresh player's folder that has seen the intro
    logos (so the game opens on its first screen at once), with silent sound and no scores."""
    os.makedirs(documents, exist_ok=True)
    for marker in ("havePrintedINTRO", "havePrintedVoCI"):
        open(os.path.join(documents, marker), "w").close()
    return dict(os.environ, QUILLO_DOCUMENTS=documents, QUILLO_BUNDLE=os.path.join(REPOSITORY, "bundle"),
                ALSOFT_DRIVERS="null", QUILLO_NO_SCORES="1")
