#!/usr/bin/env python3
"""Player's files benchmark: the game's title with the player's files at their bounds, next to a
fresh player's.

The player's progress (dataplayer_level_list.xml), options (datadevgameplayoptions.xml) and
score store (gameservice.xml) are read as the game starts. Each is written at its bound (the
constants *_max_bytes in the sources) in the shape that makes its reader hold the most: rows of
short attributes of distinct names, as many as a file may hold and still be read (just under
ceng::max_xml_parts), the rest of its bytes a comment. The third folder holds files the
size the reader took before the bounds (16 MiB, as many parts of long values as a file may hold): each is now
refused unread and kept aside by the next save.

Each round runs the game headless to its title, once for one frame and once for --frames
frames, in each folder. Prints the medians of the rounds: peak resident memory, the CPU to the
first frame (the start, with the files' reads) and the CPU of a frame after it.

    bench/player_files_bench.py [--build build-bench] [--rounds 5] [--frames 120]
"""
import os
import re
import statistics
import subprocess
import sys
import tempfile

from bench_programs import REPOSITORY, option_parser, programs

# The player's files: name, root element, and the constant of its bound.
PLAYER_FILES = [
    ("dataplayer_level_list.xml", "LevelList", "src/quillo_full/utils/cquillolevellist.h", "player_list_max_bytes"),
    ("datadevgameplayoptions.xml", "GameplayOptions", "src/quillo_full/options/cglobaloptions.h",
     "options_file_max_bytes"),
    ("gameservice.xml", "GameService", "vo/services/local_game_service.h", "store_max_bytes"),
]
OLD_MOST_BYTES = 16 << 20


def bound(header, name):
    """The value of a constant written "name = size_t( N ) << S;" in the header."""
    with open(os.path.join(REPOSITORY, header)) as text:
        found = re.search(name + r" = size_t\( (\d+) \) << (\d+);", text.read())
    if not found:
        sys.exit(f"{name} is not found in {header}")
    return int(found.group(1)) << int(found.group(2))


def most_parts():
    """ceng::max_xml_parts, the most elements and attributes a file may hold."""
    with open(os.path.join(REPOSITORY, "src/ceng/utils/xml/xmlparser.h")) as text:
        found = re.search(r"max_xml_parts = (\d+);", text.read())
    if not found:
        sys.exit("max_xml_parts is not found in src/ceng/utils/xml/xmlparser.h")
    return int(found.group(1))


MOST_PARTS = most_parts()


def rows_file(root, size, value_bytes=1):
    """root holding rows of 500 attributes of distinct names (values of value_bytes), as many
    parts as the reader reads and the file's size allow, the rest of size a comment."""
    head, tail = f"<{root}>\n", f"</{root}>\n"
    comment_bytes = len("<!---->\n")
    text, parts, name = [head], 1, 0
    used = len(head) + len(tail) + comment_bytes
    while parts < MOST_PARTS - 1:
        count = min(500, MOST_PARTS - 2 - parts)
        row = "<e" + "".join(f' a{name + i}="{"1" * value_bytes}"' for i in range(count)) + "/>\n"
        if used + len(row) > size:
            break
        text.append(row)
        used += len(row)
        parts += count + 1
        name += count
    text.append("<!--" + "c" * (size - used) + "-->\n")
    text.append(tail)
    return "".join(text)


def write_folder(folder, files):
    os.makedirs(folder, exist_ok=True)
    for marker in ("havePrintedINTRO", "havePrintedVoCI"):
        open(os.path.join(folder, marker), "w").close()
    for name, text in files.items():
        with open(os.path.join(folder, name), "w") as out:
            out.write(text)


def run(quillo, documents, frames):
    """CPU seconds and peak resident MiB of a headless run to frames frames."""
    env = dict(os.environ, QUILLO_DOCUMENTS=documents, QUILLO_BUNDLE=os.path.join(REPOSITORY, "bundle"),
               ALSOFT_DRIVERS="null")
    for name in ("DISPLAY", "WAYLAND_DISPLAY"):
        env.pop(name, None)
    process = subprocess.Popen([quillo, "--headless", "--frames", str(frames)], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, resources = os.wait4(process.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"quillo failed in {documents}")
    return resources.ru_utime + resources.ru_stime, resources.ru_maxrss / 1024.0


def main():
    parser = option_parser(__doc__)
    parser.add_argument("--frames", type=int, default=120)
    options = parser.parse_args()
    (quillo,) = programs(options.build, "quillo")

    at_bounds, old_worst = {}, {}
    for name, root, header, constant in PLAYER_FILES:
        at_bounds[name] = rows_file(root, bound(header, constant))
        # Values of 76 bytes, the rest of the 16 MiB a comment.
        old_worst[name] = rows_file(root, OLD_MOST_BYTES - 1, 76)
    cases = [("fresh player", {}), ("files at their bounds", at_bounds), ("files of 16 MiB (refused)", old_worst)]

    with tempfile.TemporaryDirectory() as work:
        figures = {label: {"start": [], "frame": [], "peak": []} for label, _ in cases}
        for _ in range(options.rounds):
            for index, (label, files) in enumerate(cases):
                # A folder of its own each run: a save may move a refused file aside.
                folder = os.path.join(work, f"{index}")
                subprocess.run(["rm", "-rf", folder], check=True)
                write_folder(folder, files)
                start, _ = run(quillo, folder, 1)
                subprocess.run(["rm", "-rf", folder], check=True)
                write_folder(folder, files)
                whole, peak = run(quillo, folder, options.frames)
                figures[label]["start"].append(start)
                figures[label]["frame"].append((whole - start) / (options.frames - 1))
                figures[label]["peak"].append(peak)

    print(f"Title with the player's files, headless, {options.rounds} rounds (medians)")
    for name, root, header, constant in PLAYER_FILES:
        print(f"  {name}: bound {bound(header, constant)} bytes ({constant})")
    fresh = statistics.median(figures["fresh player"]["peak"])
    print(f"{'case':<28} {'peak MiB':>9} {'ratio':>6} {'start CPU s':>12} {'frame CPU ms':>13}")
    for label, _ in cases:
        peak = statistics.median(figures[label]["peak"])
        print(f"{label:<28} {peak:9.1f} {peak / fresh:6.2f} {statistics.median(figures[label]['start']):12.3f} "
              f"{1000 * statistics.median(figures[label]['frame']):13.2f}")


if __name__ == "__main__":
    main()
