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
