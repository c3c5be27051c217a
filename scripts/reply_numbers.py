#!/usr/bin/env python3
"""Fails when game code under Classes/ takes a number out of a parsed JSON document directly, with RapidJSON's
number accessors, instead of through ReplyReader's checked readers (which refuse what is not finite or not in
its range). A reply comes from the network and a stored text from a file anyone with the device can edit, so
a number of either reaches the game only through that one step.

The few files that may read numbers themselves are listed in ALLOWED, each with its reason.

Usage: scripts/reply_numbers.py [--root DIR]   (DIR defaults to the repository's Classes/)
"""

import argparse
import os
import re
import sys

ACCESSOR = re.compile(r"\b(GetDouble|GetFloat|GetInt|GetInt64|GetUint|GetUint64)\s*\(")
COMMENT = re.compile(r"//.*$")

# Paths relative to Classes/, and why each may read a number without the checked step.
ALLOWED = {
    "net/ReplyReader.cpp": "the checked step itself",
    "tools/JsonValue.cpp": "a typed view of a document that no game code reads a reply or a stored text through",
}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Classes"))
    args = parser.parse_args()
    root = os.path.normpath(args.root)

    found = []
    for directory, _, names in sorted(os.walk(root)):
        for name in sorted(names):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(directory, name)
            relative = os.path.relpath(path, root).replace(os.sep, "/")
            if relative in ALLOWED:
                continue
            with open(path, encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, 1):
                    if ACCESSOR.search(COMMENT.sub("", line)):
                        found.append(f"Classes/{relative}:{number}: {line.strip()}")
    for entry in found:
        print(entry)
    if found:
        print(f"== {len(found)} direct number read(s) of a JSON document: read them with ReplyReader's checked "
              "readers (readAmount, readCount, readFactor, readPrice, readSeconds, readNumber, readWhole)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
