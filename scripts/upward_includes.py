#!/usr/bin/env python3
"""Lists the includes of Classes/ that reach up the folder layers: a file of a lower folder including a header
of a higher one. Meant for reading the tree (and for reviewing a change that adds one), not as a gate.

The layers, lowest first, are the order of LAYERS below. The application's own header, app/GameApplication.h,
counts as the top of the tree: the app shell includes every folder, and a lower folder that includes the
application's header is an upward include even though app/ is the lowest folder. The shell's sources
(app/GameApplication*.cpp, the native entries and callbacks) are left out as includers unless --with-app is
given, since the shell sits on top of everything by design.

Usage: scripts/upward_includes.py [--with-app] [--summary]
"""

import argparse
import collections
import os
import re
import sys

LAYERS = ["app", "data", "tools", "net", "stage", "lobby", "machines", "features", "side_experiences", "bonus",
          "store", "vip", "collections", "adventure", "casino_games", "events", "social"]
TOP_HEADERS = {"app/GameApplication.h"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/([^"]+)"')


def rank_of_header(folder, path):
    if path in TOP_HEADERS:
        return len(LAYERS)
    return LAYERS.index(folder)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--with-app", action="store_true", help="count the app shell's own sources too")
    parser.add_argument("--summary", action="store_true", help="counts per included header instead of lines")
    args = parser.parse_args()

    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Classes")
    found = []
    for directory, _, names in sorted(os.walk(root)):
        for name in sorted(names):
            path = os.path.join(directory, name)
            relative = os.path.relpath(path, root)
            folder = relative.split(os.sep)[0]
            if folder not in LAYERS:
                continue
            if folder == "app" and not args.with_app:
                continue
            with open(path, errors="replace") as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE.match(line)
                    if not match or match.group(1) not in LAYERS:
                        continue
                    header = match.group(1) + "/" + match.group(2)
                    if rank_of_header(match.group(1), header) > LAYERS.index(folder):
                        found.append((relative, number, header))

    if args.summary:
        for header, count in collections.Counter(h for _, _, h in found).most_common():
            print("%4d %s" % (count, header))
    else:
        for relative, number, header in found:
            print("%s:%d: %s" % (relative, number, header))
    print("%d upward includes" % len(found), file=sys.stderr)


if __name__ == "__main__":
    main()
