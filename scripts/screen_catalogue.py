#!/usr/bin/env python3
"""The screen catalogue: every screen class of the game, by kind, as the code declares it.

Read off the headers of Classes/, so a new screen joins the catalogue by itself:

    stage           the stage factory's screens (Classes/tools/StageFactoryTable.cpp) and BaseStage's subclasses
    bonus           the bonus games (Bonus's subclasses)
    side-experience the side experiences (SideExperience's subclasses)
    popup           the window base's other subclasses (ModalLayer)
    window          the other windows and overlays: the game's other layers (qx::Layer, qx::LayerColor)

A class is of the first kind that takes it. docs/screen-parts.txt lists the layers that are parts of a screen
(a lobby's scroller, a card's square), which the catalogue leaves out; docs/unreachable-screens.txt lists the
classes no player can reach, one a line with its reason ("ClassName  # why"); each must be in the catalogue.

    scripts/screen_catalogue.py                     the catalogue, "KIND CLASS" a line
    scripts/screen_catalogue.py --counts            the number of classes of each kind
    scripts/screen_catalogue.py --check             every kind has classes and every unreachable class is
                                                    catalogued (a ctest)
    scripts/screen_catalogue.py --report SEEN...    reached / total by kind over the screens-seen files of runs
                                                    (quorvex_host --screens-seen), and the catalogued classes
                                                    not reached that the unreachable list does not name
    scripts/screen_catalogue.py --require SEEN...   the same report, failing on such a class or on a missing
                                                    screens-seen file (the CI sweep's ctest); the classes of
                                                    docs/screens-not-reached-yet.txt (reachable, not reached by
                                                    the CI sweep yet, each with what it waits for) are let pass
"""

import argparse
import collections
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CLASSES = os.path.join(ROOT, "Classes")
FACTORY = os.path.join(CLASSES, "tools", "StageFactoryTable.cpp")
UNREACHABLE = os.path.join(ROOT, "docs", "unreachable-screens.txt")
PARTS = os.path.join(ROOT, "docs", "screen-parts.txt")
NOT_YET = os.path.join(ROOT, "docs", "screens-not-reached-yet.txt")
KINDS = ["stage", "bonus", "side-experience", "popup", "window"]
# A class with its bases: "class Name [final] : public A, public B {".
DECLARATION = re.compile(r"\b(?:class|struct)\s+(\w+)(?:\s+final)?\s*:\s*([^{;()]*)\{")
FACTORY_SCREEN = re.compile(r'\{\s*"(\w+)",\s*(?:true|false)\s*,')
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
ENTRY = re.compile(r"^(\w+)\s*(?:#\s*(.*))?$")


def base_name(text):
    text = re.sub(r"<.*>", "", text)
    words = [w for w in text.split() if w not in ("public", "protected", "private", "virtual")]
    return words[-1].split("::")[-1] if words else ""


def class_bases():
    bases = collections.defaultdict(set)
    for folder, _, files in os.walk(CLASSES):
        for name in sorted(files):
            if not name.endswith(".h"):
                continue
            with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                text = COMMENT.sub("", f.read())
            for match in DECLARATION.finditer(text):
                for base in match.group(2).split(","):
                    if base_name(base):
                        bases[match.group(1)].add(base_name(base))
    return bases


def descendants(bases, root):
    found = set()
    grew = True
    while grew:
        grew = False
        for cls, of in bases.items():
            if cls not in found and (root in of or of & found):
                found.add(cls)
                grew = True
    return found


def catalogue():
    """{class: kind} for every screen class."""
    bases = class_bases()
    with open(FACTORY, encoding="utf-8") as f:
        factory = set(FACTORY_SCREEN.findall(COMMENT.sub("", f.read())))
    stages = factory | descendants(bases, "BaseStage") | {"BaseStage"}
    taken = set()
    kinds = {}
    for kind, members in (
        ("stage", stages),
        ("bonus", descendants(bases, "Bonus")),
        ("side-experience", descendants(bases, "SideExperience")),
        ("popup", descendants(bases, "ModalLayer")),
        ("window", descendants(bases, "Layer") | descendants(bases, "LayerColor")),
    ):
        for cls in sorted(members - taken):
            kinds[cls] = kind
        taken |= members
    # The kinds' own bases are no screen of their own, nor is the grid machines' base (its machines are the
    # factory's screens).
    for base in ("Bonus", "BonusGameLayer", "SideExperience", "ModalLayer", "GridMachine"):
        if kinds.get(base) != "stage":
            kinds.pop(base, None)
    for part in parts():
        if kinds.get(part) == "window":
            kinds.pop(part)
    return kinds


def listed_classes(path):
    """{class: reason} of a list of classes such as docs/unreachable-screens.txt."""
    listed = {}
    if not os.path.exists(path):
        return listed
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            match = ENTRY.match(line)
            if not match or not match.group(2):
                sys.exit(f"{path}:{number}: not 'ClassName  # reason': {line}")
            listed[match.group(1)] = match.group(2)
    return listed


def unreachable():
    """{class: reason} of docs/unreachable-screens.txt."""
    return listed_classes(UNREACHABLE)


def not_yet():
    """{class: why} of docs/screens-not-reached-yet.txt: reachable screens the CI sweep does not reach yet."""
    return listed_classes(NOT_YET)


def parts():
    """{class: what it is part of} of docs/screen-parts.txt."""
    return listed_classes(PARTS)


def reached_screens(kinds, seen, bases=None):
    """The catalogued classes reached by the shown classes `seen`: a screen is reached when an instance of it is
    shown, of the class itself or of a subclass (the runs name each node by its own class, so a base built only
    as its subclasses is reached through them)."""
    bases = bases if bases is not None else class_bases()
    return {cls for cls in kinds if cls in seen or descendants(bases, cls) & seen}


def by_kind(kinds):
    grouped = collections.defaultdict(list)
    for cls, kind in sorted(kinds.items()):
        grouped[kind].append(cls)
    return grouped


def check(kinds):
    grouped = by_kind(kinds)
    problems = [f"no class of the kind {kind}" for kind in KINDS if not grouped[kind]]
    problems += [f"docs/unreachable-screens.txt: {cls} is no catalogued screen" for cls in unreachable()
                 if cls not in kinds]
    problems += [f"docs/screens-not-reached-yet.txt: {cls} is no catalogued screen" for cls in not_yet()
                 if cls not in kinds]
    problems += [f"docs/screens-not-reached-yet.txt: {cls} is listed unreachable as well" for cls in not_yet()
                 if cls in unreachable()]
    layers = descendants(class_bases(), "Layer") | descendants(class_bases(), "LayerColor")
    problems += [f"docs/screen-parts.txt: {cls} is no layer of the game" for cls in parts() if cls not in layers]
    for problem in problems:
        print("screen catalogue: " + problem)
    print("screen catalogue: " + ", ".join(f"{kind} {len(grouped[kind])}" for kind in KINDS) +
          f", unreachable {len(unreachable())}")
    return 1 if problems else 0


def report(kinds, seen_files, required=False):
    seen = set()
    absent = [path for path in seen_files if not os.path.exists(path)]
    for path in seen_files:
        if path in absent:
            continue
        with open(path, encoding="utf-8") as f:
            seen.update(line.strip() for line in f if line.strip())
    listed = unreachable()
    grouped = by_kind(kinds)
    reached_classes = reached_screens(kinds, seen)
    print(f"== screens reached over {len(seen_files)} runs")
    total_reached = 0
    for kind in KINDS:
        reached = [cls for cls in grouped[kind] if cls in reached_classes]
        total_reached += len(reached)
        print(f"{kind:<16} {len(reached):4d} / {len(grouped[kind])}")
    print(f"{'all':<16} {total_reached:4d} / {len(kinds)}  (unreachable listed: {len(listed)})")
    waiting = not_yet()
    missed = [(kind, cls) for kind in KINDS for cls in grouped[kind]
              if cls not in reached_classes and cls not in listed and cls not in waiting]
    if missed:
        print(f"== not reached and not listed unreachable ({len(missed)})")
        for kind, cls in missed:
            print(f"{kind} {cls}")
    if waiting:
        reached_now = sorted(cls for cls in waiting if cls in reached_classes)
        print(f"== listed as not reached yet: {len(waiting)}" +
              (f"; reached now, to take off the list: {', '.join(reached_now)}" if reached_now else ""))
    for path in absent:
        print(f"== no screens-seen file: {path}")
    return 1 if required and (missed or absent) else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--counts", action="store_true")
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--report", nargs="*", metavar="SEEN")
    parser.add_argument("--require", nargs="*", metavar="SEEN")
    args = parser.parse_args()
    kinds = catalogue()
    if args.check:
        return check(kinds)
    if args.report is not None:
        return report(kinds, args.report)
    if args.require is not None:
        return report(kinds, args.require, required=True)
    if args.counts:
        for kind, classes in by_kind(kinds).items():
            print(kind, len(classes))
        return 0
    for cls, kind in sorted(kinds.items(), key=lambda item: (KINDS.index(item[1]), item[0])):
        print(kind, cls)
    return 0


if __name__ == "__main__":
    sys.exit(main())
