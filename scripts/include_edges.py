#!/usr/bin/env python3
"""Lists the include edges between source folders and the cycles among them.

Includes are rooted at the repository and at src/, so "quillo_full/world/ccamera.h" names
src/quillo_full/world/ccamera.h. A folder is the directory of a file; an edge A -> B says that
some file of A includes a file of B.

The engine's own folders (src/ceng/...) lean on each other as the engine's layout has them;
every other folder is layered. Exits 1 when a folder outside the engine core takes part in
a cycle, or when an engine or device folder includes the game (src/quillo_full) or the shell
(vo), so that a layering slip fails the tests.

    scripts/include_edges.py            # every cross-folder edge, then the cycles
    scripts/include_edges.py --cycles   # only the cycles
"""
import os
import re
import sys
from collections import defaultdict

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
SOURCE_ROOTS = ["src", "vo", "mq", "platform", "Direct3D", "mySDL", "hgrd"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path):
    rel = os.path.relpath(os.path.dirname(path), ROOT)
    return rel[len("src/"):] if rel.startswith("src/") else rel


def resolve(name, including_dir):
    for base in (including_dir, ROOT, os.path.join(ROOT, "src")):
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(candidate):
            return candidate
    return None


def collect_edges():
    edges = defaultdict(set)  # (from folder, to folder) -> the including files
    for source_root in SOURCE_ROOTS:
        for directory, _, files in os.walk(os.path.join(ROOT, source_root)):
            for file_name in files:
                if not file_name.endswith((".h", ".hpp", ".cpp", ".c")):
                    continue
                path = os.path.join(directory, file_name)
                with open(path, encoding="utf-8", errors="replace") as source:
                    for line in source:
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target = resolve(match.group(1), directory)
                        if target is None or not target.startswith(ROOT + os.sep):
                            continue
                        source_folder, target_folder = folder_of(path), folder_of(target)
                        if source_folder != target_folder:
                            edges[(source_folder, target_folder)].add(os.path.relpath(path, ROOT))
    return edges


def strongly_connected(nodes, successors):
    """Tarjan's algorithm; returns the components of more than one folder."""
    index, low, on_stack, stack, components = {}, {}, set(), [], []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for succ in successors[node]:
            if succ not in index:
                visit(succ)
                low[node] = min(low[node], low[succ])
            elif succ in on_stack:
                low[node] = min(low[node], index[succ])
        if low[node] == index[node]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == node:
                    break
            if len(component) > 1:
                components.append(sorted(component))

    sys.setrecursionlimit(10000)
    for node in sorted(nodes):
        if node not in index:
            visit(node)
    return components


ENGINE_AND_DEVICE = ("ceng", "Direct3D", "mySDL", "mq", "platform", "hgrd")
GAME_AND_SHELL = ("quillo_full", "vo")


def top_of(folder):
    return folder.split("/", 1)[0]


def main():
    edges = collect_edges()
    successors = defaultdict(set)
    nodes = set()
    for source_folder, target_folder in edges:
        successors[source_folder].add(target_folder)
        nodes.update((source_folder, target_folder))
    if "--cycles" not in sys.argv:
        for (source_folder, target_folder), files in sorted(edges.items()):
            print(f"{source_folder} -> {target_folder}  ({len(files)} files)")
    cycles = [c for c in strongly_connected(nodes, successors) if any(top_of(f) != "ceng" for f in c)]
    upward = sorted((a, b) for a, b in edges if top_of(a) in ENGINE_AND_DEVICE and top_of(b) in GAME_AND_SHELL)
    for source_folder, target_folder in upward:
        print(f"upward: {source_folder} -> {target_folder}: {', '.join(sorted(edges[(source_folder, target_folder)]))}")
    for component in cycles:
        print("cycle: " + ", ".join(component))
        members = set(component)
        for (source_folder, target_folder), files in sorted(edges.items()):
            if source_folder in members and target_folder in members:
                print(f"  {source_folder} -> {target_folder}: {', '.join(sorted(files)[:3])}")
    return 1 if cycles or upward else 0


if __name__ == "__main__":
    sys.exit(main())
