#!/usr/bin/env python3
"""The layer check: every include of the game and the engine points down the layer order.

The order is the table of docs/architecture.md (its rows "| N | `folder/` | ..."): a folder of Classes/ may
include its own headers, the engine's and those of the folders listed before it; the engine (engine/) includes
only itself. An include that breaks the order fails the check unless docs/layering-exceptions.txt lists it, one
line each:

    Classes/data/Foo.cpp -> net/TaskManager.h  # why it still points up

An entry that no longer matches an include fails too, so the list only shrinks. The picture's source,
docs/layers.dot (the layers and the includes that still point up), must be what the tree gives.

    scripts/check_layers.py                      check (scripts/test.sh runs this)
    scripts/check_layers.py --stats              the counts: upward includes, folders that include each other
    scripts/check_layers.py --write-exceptions   rewrite the list and docs/layers.dot from the tree (keeps the
                                                 reasons the list has); then render the picture:
                                                 dot -Tsvg docs/layers.dot -o docs/layers.svg
    scripts/check_layers.py --dot FILE           the picture's source written elsewhere
    scripts/check_layers.py --cmake FILE         the build's view (CMake runs this when it configures): the
                                                 layer order, and the sources that the list lets reach up,
                                                 which alone compile with the whole tree's include path
"""

import argparse
import collections
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ARCHITECTURE = os.path.join(ROOT, "docs", "architecture.md")
EXCEPTIONS = os.path.join(ROOT, "docs", "layering-exceptions.txt")
PICTURE = os.path.join(ROOT, "docs", "layers.dot")
INCLUDE = re.compile(r'\s*#\s*include\s+"([^"]+)"')
LAYER_ROW = re.compile(r"^\|\s*(\d+)\s*\|\s*`([a-z_]+)/`")
ENTRY = re.compile(r"^(\S+) -> (\S+)\s*(?:#\s*(.*))?$")

def layer_order():
    order = []
    with open(ARCHITECTURE, encoding="utf-8") as f:
        for line in f:
            m = LAYER_ROW.match(line)
            if m:
                order.append(m.group(2))
    if not order or order[0] != "engine":
        sys.exit("check_layers: docs/architecture.md has no layer table starting with `engine/`")
    return order


def sources(top):
    for dirpath, _, names in os.walk(os.path.join(ROOT, top)):
        for name in sorted(names):
            if name.endswith((".h", ".cpp")):
                yield os.path.relpath(os.path.join(dirpath, name), ROOT)


def folder_of(path):
    """Classes/<folder>/... -> folder; engine/... -> engine."""
    parts = path.split("/")
    return "engine" if parts[0] == "engine" else parts[1]


def resolve(header):
    """The file an include names: the game's headers first, as the build's include order has it."""
    for top in ("Classes", "engine"):
        candidate = os.path.join(top, header)
        if os.path.isfile(os.path.join(ROOT, candidate)):
            return candidate
    return None


_INCLUDES = None


def includes():
    """(including file, included header as written, its file) for every include of one of ours, read once."""
    global _INCLUDES
    if _INCLUDES is None:
        _INCLUDES = list(_read_includes())
    return _INCLUDES


def _read_includes():
    for top in ("engine", "Classes"):
        for path in sources(top):
            with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
                for line in f:
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = resolve(m.group(1))
                    if target:
                        yield path, m.group(1), target


def upward(order):
    rank = {folder: i for i, folder in enumerate(order)}
    found, unknown = [], set()
    for path, header, target in includes():
        a, b = folder_of(path), folder_of(target)
        for folder in (a, b):
            if folder not in rank:
                unknown.add(folder)
        if a == b or a not in rank or b not in rank:
            continue
        if rank[b] > rank[a]:
            found.append((path, header))
    return found, unknown


def read_exceptions():
    entries = collections.OrderedDict()
    if not os.path.isfile(EXCEPTIONS):
        return entries
    with open(EXCEPTIONS, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            m = ENTRY.match(line)
            if not m:
                sys.exit(f"check_layers: {EXCEPTIONS}:{number}: not 'FILE -> HEADER  # reason': {line}")
            entries[(m.group(1), m.group(2))] = (m.group(3) or "").strip()
    return entries


def default_reason(path, header):
    return f"{folder_of(path)}/ calls up into {header.split('/')[0]}/: a hook or a move down"


def write_exceptions(found, kept):
    with open(EXCEPTIONS, "w", encoding="utf-8") as f:
        f.write("# Includes that still point up the layer order of docs/architecture.md, one a line with its reason.\n")
        f.write("# scripts/check_layers.py fails on any other upward include and on a line here that no longer\n")
        f.write("# matches one, so this list only shrinks. Rewrite it with scripts/check_layers.py --write-exceptions.\n")
        for path, header in sorted(set(found)):
            reason = kept.get((path, header)) or default_reason(path, header)
            f.write(f"{path} -> {header}  # {reason}\n")


def folder_pairs(order):
    counts = collections.Counter()
    for path, _, target in includes():
        a, b = folder_of(path), folder_of(target)
        if a != b:
            counts[(a, b)] += 1
    return counts


def dot_text(order):
    """The layers as a column, bottom up, and the includes that still point up as red arrows with their count
    (those pointing down are what the order allows, and are left out)."""
    rank = {folder: i for i, folder in enumerate(order)}
    counts = folder_pairs(order)
    lines = [
        "digraph layers {",
        "  rankdir=BT;",
        "  nodesep=0.4;",
        '  node [shape=box, style=filled, fillcolor=gray95, fontname="DejaVu Sans"];',
        '  edge [fontname="DejaVu Sans", fontsize=9];',
    ]
    lines += [f'  "{folder}" [label="{i}  {folder}/"];' for i, folder in enumerate(order)]
    lines += [f'  "{lower}" -> "{upper}" [style=invis, weight=100];' for lower, upper in zip(order, order[1:])]
    for (a, b), n in sorted(counts.items()):
        if a in rank and b in rank and rank[b] > rank[a]:
            lines.append(f'  "{a}" -> "{b}" [color=red, fontcolor=red, label="{n}", constraint=false];')
    lines.append("}")
    return "\n".join(lines) + "\n"


def write_dot(order, target):
    with open(target, "w", encoding="utf-8") as f:
        f.write(dot_text(order))


def wide_sources(allowed):
    """The .cpp files the build compiles with the whole tree's include path: those that list an upward include
    themselves, and those that reach a listed header through their includes. Every other source sees only its
    own layer and the ones below, so an unlisted upward include does not compile."""
    graph = collections.defaultdict(set)
    for path, _, target in includes():
        graph[path].add(target)
    listed = {path for path, _ in allowed}
    wide = set()
    for path in sorted(graph):
        if not path.startswith("Classes/") or not path.endswith(".cpp"):
            continue
        seen, todo = set(), [path]
        while todo:
            current = todo.pop()
            if current in listed:
                wide.add(path)
                break
            for nxt in graph.get(current, ()):
                if nxt not in seen:
                    seen.add(nxt)
                    todo.append(nxt)
    return sorted(wide)


def write_cmake(order, allowed, target):
    text = ["# Written by scripts/check_layers.py --cmake from docs/architecture.md and docs/layering-exceptions.txt.",
            "set(QX_LAYERS " + " ".join(order[1:]) + ")",
            "set(QX_LAYER_WIDE_SOURCES"]
    text += [f"  ${{CMAKE_SOURCE_DIR}}/{path}" for path in wide_sources(allowed)]
    text.append(")")
    content = "\n".join(text) + "\n"
    # Unchanged content keeps the file's time, so the build does not configure again for nothing.
    if not os.path.isfile(target) or open(target, encoding="utf-8").read() != content:
        with open(target, "w", encoding="utf-8") as f:
            f.write(content)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--stats", action="store_true")
    parser.add_argument("--write-exceptions", action="store_true")
    parser.add_argument("--dot", metavar="FILE")
    parser.add_argument("--cmake", metavar="FILE")
    args = parser.parse_args()

    order = layer_order()
    if args.cmake:
        write_cmake(order, read_exceptions(), args.cmake)
        return 0
    found, unknown = upward(order)
    if unknown:
        sys.exit(f"check_layers: folders missing from the layer table of docs/architecture.md: {sorted(unknown)}")
    if args.dot:
        write_dot(order, args.dot)
        return 0
    if args.write_exceptions:
        write_exceptions(found, read_exceptions())
        write_dot(order, PICTURE)
        print(f"check_layers: {len(set(found))} upward includes written to {os.path.relpath(EXCEPTIONS, ROOT)}; "
              "render docs/layers.dot: dot -Tsvg docs/layers.dot -o docs/layers.svg")
        return 0
    if args.stats:
        counts = folder_pairs(order)
        both = sorted({tuple(sorted(p)) for p in counts if (p[1], p[0]) in counts and "engine" not in p})
        print(f"upward includes: {len(set(found))} in {len({folder_of(p) for p, _ in found})} folders")
        print(f"folder pairs that include each other both ways: {len(both)}")
        for a, b in both:
            print(f"  {a} <-> {b}")
        return 0

    allowed = read_exceptions()
    found_set = set(found)
    new = sorted(found_set - set(allowed))
    stale = sorted(set(allowed) - found_set)
    for path, header in new:
        print(f"check_layers: {path} includes {header}, which lies above it in docs/architecture.md's order")
    for path, header in stale:
        print(f"check_layers: {path} -> {header} is on docs/layering-exceptions.txt but no longer included: "
              "take the line out")
    picture_stale = not os.path.isfile(PICTURE) or open(PICTURE, encoding="utf-8").read() != dot_text(order)
    if picture_stale:
        print("check_layers: docs/layers.dot is not what the tree gives: scripts/check_layers.py --write-exceptions, "
              "then dot -Tsvg docs/layers.dot -o docs/layers.svg")
    if new or stale:
        print("check_layers: reach upward through a hook the lower folder declares (see docs/architecture.md)")
    if new or stale or picture_stale:
        return 1
    print(f"check_layers: every include follows the layer order ({len(allowed)} listed exceptions)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
