#!/usr/bin/env python3
"""Writes the word list of the "scrabble" machine's package (data/Images/Big/Stage/Scrabble/scrabble_dictionary.txt).

The words are those of Debian's American English word list (package wamerican, /usr/share/dict/american-english;
scripts/setup.sh installs it) made of the lower-case letters a to z only and three letters long or more: no proper
names, no apostrophes, no accented letters. One word a line, line feeds only, in the list's order.

The machine places words by their first letter and never picks the last word of a letter, so the script refuses
to write a list in which one of the letters a to y starts fewer than two words.

  scripts/make_scrabble_dictionary.py            writes the file
  scripts/make_scrabble_dictionary.py --check    exits 1 when the committed file is not what the script writes now
"""

import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE = "/usr/share/dict/american-english"
TARGET = os.path.join(ROOT, "data", "Images", "Big", "Stage", "Scrabble", "scrabble_dictionary.txt")
WORD = re.compile(r"^[a-z]{3,}$")


def words():
    if not os.path.exists(SOURCE):
        sys.exit("make_scrabble_dictionary.py: %s is missing (Debian package wamerican; scripts/setup.sh)" % SOURCE)
    with open(SOURCE, encoding="utf-8", errors="replace") as source:
        found = [line.rstrip("\n") for line in source if WORD.match(line.rstrip("\n"))]
    short = [c for c in "abcdefghijklmnopqrstuvwxy" if sum(1 for w in found if w[0] == c) < 2]
    if short:
        sys.exit("make_scrabble_dictionary.py: fewer than two words start with " + ", ".join(short))
    return found


def main():
    text = "".join(w + "\n" for w in words())
    if "--check" in sys.argv[1:]:
        try:
            with open(TARGET, encoding="utf-8") as committed:
                same = committed.read() == text
        except OSError:
            same = False
        if not same:
            print("make_scrabble_dictionary.py: %s is not what the script writes" % os.path.relpath(TARGET, ROOT))
            return 1
        return 0
    os.makedirs(os.path.dirname(TARGET), exist_ok=True)
    with open(TARGET, "w", encoding="utf-8", newline="\n") as out:
        out.write(text)
    print("make_scrabble_dictionary.py: wrote %d words to %s" % (text.count("\n"), os.path.relpath(TARGET, ROOT)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
