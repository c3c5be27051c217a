#!/usr/bin/env python3
"""Fails when game code under Classes/ takes a number out of a parsed JSON document directly, with RapidJSON's
number accessors, instead of through ReplyReader's checked readers (which refuse what is not finite or not in
its range), or out of the engine's converted dictionaries with Number's accessors, instead of through
ParseUtils' checked readers (parseInt, parseDouble, readAmount, readCount, readNumber, ...). A reply comes from
the network and a stored text or a package file from a place anyone with the device can edit, so a number of
any of them reaches the game only through that one step.

The few files (or lines) that may read numbers themselves are listed in ALLOWED and NUMBER_ALLOWED, each with
its reason.

Usage: scripts/reply_numbers.py [--root DIR]   (DIR defaults to the repository's Classes/)
"""

import argparse
import os
import re
import sys

ACCESSOR = re.compile(r"\b(GetDouble|GetFloat|GetInt|GetInt64|GetUint|GetUint64)\s*\(")
# The engine's Number (data/Number.h) as the JSON-to-dictionary converter hands numbers back.
NUMBER_ACCESSOR = re.compile(
    r"\b(getDoubleValue|getFloatValue|getIntValue|getInt64Value|getLongValue|getLongLongValue|getUintValue|"
    r"getUint64Value)\s*\(")
COMMENT = re.compile(r"//.*$")

# Paths relative to Classes/, and why each may read a number without the checked step.
ALLOWED = {
    "data/ReplyReader.cpp": "the checked step itself",
    "tools/JsonValue.cpp": "a typed view of a document that no game code reads a reply or a stored text through",
}

# Paths relative to Classes/ -> (the text of the one line allowed, or None for the whole file, and why).
NUMBER_ALLOWED = {
    "data/ParseUtils.cpp": (None, "the checked step itself"),
    "data/AppSettings.cpp": (
        "value->getLongValue()",
        "numberToJSON writes a stored number back out as JSON text; the 64-bit field is the Number's own "
        "clamped truncation and nothing of the game reads it",
    ),
}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Classes"))
    args = parser.parse_args()
    root = os.path.normpath(args.root)

    found = []
    converted = []
    for directory, _, names in sorted(os.walk(root)):
        for name in sorted(names):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(directory, name)
            relative = os.path.relpath(path, root).replace(os.sep, "/")
            documentAllowed = relative in ALLOWED
            numberAllowed = NUMBER_ALLOWED.get(relative)
            with open(path, encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, 1):
                    code = COMMENT.sub("", line)
                    if not documentAllowed and ACCESSOR.search(code):
                        found.append(f"Classes/{relative}:{number}: {line.strip()}")
                    if NUMBER_ACCESSOR.search(code):
                        if numberAllowed and (numberAllowed[0] is None or numberAllowed[0] in code):
                            continue
                        converted.append(f"Classes/{relative}:{number}: {line.strip()}")
    for entry in found + converted:
        print(entry)
    if found:
        print(f"== {len(found)} direct number read(s) of a JSON document: read them with ReplyReader's checked "
              "readers (readAmount, readCount, readFactor, readPrice, readSeconds, readNumber, readWhole)")
    if converted:
        print(f"== {len(converted)} direct number read(s) of a converted Number: read them with ParseUtils' checked "
              "readers (readAmount, readCount, readFactor, readPrice, readSeconds, readNumber, parseInt, ...)")
    return 1 if found or converted else 0


if __name__ == "__main__":
    sys.exit(main())
