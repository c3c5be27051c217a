#!/usr/bin/env python3
"""Generates the layout files of the five-reel machines (data/StageInfo/<tag>_pts.plist).

A layout file places a machine screen's reel grid and controls. It is a property list: each element name
("symbolLeftPosition", "symbolStep", "btSpin", ...) holds the decimal texts "x" and "y", the side buttons
"btSide1" and "btSide2" also "diffy", and "bonus" holds the colours "totalpixel" and "txtpixel" ("r", "g",
"b") and the points "pt1" to "pt10". Coordinates are in the half-size design space (480 by 320): the game
multiplies them by its layout factors (2 at run time) and adds the left margin where the screen needs it.
"symbolLeftPosition" is the upper left corner of the bottom left reel cell, "symbolStep" the distance from
one reel to the next (x) and from one row to the next (y).

The machines with hand-made layouts (AUTHORED) are left alone. Every other five-reel machine gets the
layout of its template: the standard screen, or the bar screen (an upright tank beside the reels, the
grid a little lower) for the bar machines. Every file holds every key, so no value of a machine opened
before leaks into the next one (the stored keys carry no theme tag). The expanding-wild machines' files also hold
the two points of their wild animations (WILD_ANIMATION_BY_HAND below), which only they read.

The five-reel machines are the tags of the stage factory (Classes/tools/StageFactoryTable.cpp) less the
kinds of Classes/data/MachineKindTable.cpp that open no five-reel screen: the lobby entries and games that
are not slots, the VIP lounge, the match-any and diagonal machines, the adventure maps, video poker and the
three-reel retro-style machine. The layout test of the game checks the same set from the C++ side.

Python 3 standard library only. Run from anywhere:  python3 scripts/gen_stagelayouts.py [--check]
The output is deterministic; the generated files are committed. --check only reports files that are
missing or differ from what the script would write (exit status 1).
"""

import os
import plistlib
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "data", "StageInfo")
FACTORY = os.path.join(ROOT, "Classes", "tools", "StageFactoryTable.cpp")
KINDS = os.path.join(ROOT, "Classes", "data", "MachineKindTable.cpp")

# The first-run machine, "casino", the gem machine and the black-diamond machine of the package.
AUTHORED = ("retro", "casino", "aztec", "wolfpack")

NOT_FIVE_REEL_KINDS = ("NotASlot", "VipLoungeEntry", "MatchAny", "DiagonalReelSquare", "AdventureMap",
                       "VideoPoker", "RetroStyleReels")

PLAIN_ELEMENTS = (
    "symbolStep", "symbolLeftPosition", "btBuy", "btInfo", "btSpin", "btMenu", "bgBoard", "labelBalance",
    "labelTotal", "labelWin", "labelJack", "spScore", "spStar", "labelScore", "spLevel", "labelLevel", "btBet",
    "btLine", "btMaxLine", "labelBet", "btBetPlus", "btBetMinus", "btLinePlus", "btLineMinus", "labelLine",
    "btDoubleOrNothing", "tankProgress", "tankBar", "tankHead",
)


def string_literals(text):
    return re.findall(r'"([^"\\]*)"', text)


def known_tags():
    with open(FACTORY, encoding="utf-8") as f:
        source = f.read()
    match = re.search(r"knownTags\(\)\s*\{.*?kTags\s*=\s*\{(.*?)\};", source, re.S)
    if not match:
        sys.exit("gen_stagelayouts: cannot find the known tags in " + FACTORY)
    return string_literals(match.group(1))


def kind_tags(kind):
    with open(KINDS, encoding="utf-8") as f:
        source = f.read()
    match = re.search(r"\{MachineKind::" + kind + r",\s*\{(.*?)\}\}", source, re.S)
    if not match:
        sys.exit("gen_stagelayouts: cannot find the kind %s in %s" % (kind, KINDS))
    return set(string_literals(match.group(1)))


# Lobby entries that are no slot machine but open a five-reel screen of their own: the Christmas home's
# workshop machine.
FIVE_REEL_SCREENS_OF_LOBBY_ENTRIES = ("christmas_2014",)


def five_reel_tags():
    excluded = set()
    for kind in NOT_FIVE_REEL_KINDS:
        excluded |= kind_tags(kind)
    excluded -= set(FIVE_REEL_SCREENS_OF_LOBBY_ENTRIES)
    return [tag for tag in known_tags() if tag not in excluded]


def number(value):
    text = ("%.2f" % value).rstrip("0").rstrip(".")
    return "0" if text == "-0" else text


def point(x, y, **extra):
    entry = {"x": number(x), "y": number(y)}
    for key, value in extra.items():
        entry[key] = number(value)
    return entry


def colour(r, g, b):
    return {"r": number(r), "g": number(g), "b": number(b)}


def layout(bar):
    # The grid: five reels 156 points apart and three rows of 150, centred in the 960-point content area.
    grid_y = 122 if bar else 128
    left_x, step_x, step_y = 46, 78, 75
    board_x = left_x + (4 * step_x + 75) / 2
    board_y = grid_y - 75 + (3 * step_y) / 2
    top_bar, bottom_bar = 302, 28
    elements = {
        "symbolStep": point(step_x, step_y),
        "symbolLeftPosition": point(left_x, grid_y),
        "btBuy": point(292, top_bar),
        "btInfo": point(28, bottom_bar),
        "btSpin": point(428, bottom_bar + 4),
        "btMenu": point(22, top_bar),
        "bgBoard": point(board_x, board_y),
        "labelBalance": point(150, top_bar),
        "labelTotal": point(236, bottom_bar - 6),
        "labelWin": point(318, bottom_bar - 6),
        "labelJack": point(240, top_bar - 4),
        "spScore": point(420, top_bar),
        "spStar": point(362, top_bar),
        "labelScore": point(420, top_bar - 10),
        "spLevel": point(392, top_bar),
        "labelLevel": point(392, top_bar - 1),
        "btBet": point(160, bottom_bar),
        "btLine": point(96, bottom_bar),
        "btMaxLine": point(362, bottom_bar),
        "labelBet": point(160, bottom_bar - 6),
        "btBetPlus": point(188, bottom_bar),
        "btBetMinus": point(132, bottom_bar),
        "btLinePlus": point(120, bottom_bar),
        "btLineMinus": point(72, bottom_bar),
        "labelLine": point(96, bottom_bar - 6),
        "btDoubleOrNothing": point(318, bottom_bar + 30),
        # A bar machine's tank stands upright beside the reels: in the right column under the four right
        # line markers (every bar machine has nine lines), above the bottom bar, its goal head on top.
        "tankProgress": point(457, 120) if bar else point(240, 292),
        "tankBar": point(457, 120) if bar else point(240, 292),
        "tankHead": point(457, 194) if bar else point(118, 292),
        "btSide1": point(23, grid_y + 2 * step_y - 8, diffy=14),
        "btSide2": point(457, grid_y + 2 * step_y - 8, diffy=14),
    }
    bonus = {
        "totalpixel": colour(255, 214, 64),
        "txtpixel": colour(255, 255, 255),
        "points": {"pt%d" % (n + 1): point(80 + 80 * (n % 5), 118 + 84 * (n // 5)) for n in range(10)},
    }
    ordered = {name: elements[name] for name in PLAIN_ELEMENTS}
    ordered["btSide1"] = elements["btSide1"]
    ordered["btSide2"] = elements["btSide2"]
    ordered["bonus"] = bonus
    return ordered


# The expanding wilds' frame animations (only those machines ask for them): how far the small wild's frame
# reaches past its picture ("smallWildAnimation") and where the tall wild hangs on the middle result cell
# ("bigWildAnimation", added to the stage's own offset). Set by hand where a machine's art needs it; the
# rest of the kind gets the common points.
WILD_ANIMATION_KIND = "ExpandingWilds"
WILD_ANIMATION_COMMON = {"smallWildAnimation": (0, 0), "bigWildAnimation": (0, 0)}
WILD_ANIMATION_BY_HAND = {
    "japan": {"smallWildAnimation": (4, 6), "bigWildAnimation": (15, 0)},
    "ladybug": {"smallWildAnimation": (2, 2), "bigWildAnimation": (0, 1)},
}


def wild_animation_points(tag):
    points = dict(WILD_ANIMATION_COMMON)
    points.update(WILD_ANIMATION_BY_HAND.get(tag, {}))
    return {name: point(*points[name]) for name in ("smallWildAnimation", "bigWildAnimation")}


# Points of a feature that only some machines have, laid by hand per machine: the firefighter's burnt
# overlay covers its reels (the board's centre). The ball machine's brick game lays its wall above the board
# it is given, and needs about 105 design points (210 on screen) above it for its five rows; the reel board
# reaches up under the top bar, and its symbols leave no room between the bars to lower or shrink the reels.
# So the game gets a board of its own: as wide as the reel board, 150 high, its top at 205 (the wall then
# fills the top of the screen over the reels, which the game's backdrop dims while it runs).
MACHINE_POINTS = {
    "firefighter": {"burnedReels": point(239.5, 165.5)},
    "dxball": {"brickGameBoard": point(239.5, 130), "brickGameBoardSize": point(436.5, 150)},
}


def main():
    check = "--check" in sys.argv[1:]
    bar_tags = kind_tags("Bar")
    wild_animation_tags = kind_tags(WILD_ANIMATION_KIND)
    os.makedirs(OUT, exist_ok=True)
    stale = []
    written = 0
    for tag in five_reel_tags():
        path = os.path.join(OUT, tag + "_pts.plist")
        if tag in AUTHORED:
            if not os.path.exists(path):
                stale.append(path + " (hand-made layout missing)")
            continue
        elements = layout(tag in bar_tags)
        if tag in wild_animation_tags:
            elements.update(wild_animation_points(tag))
        elements.update(MACHINE_POINTS.get(tag, {}))
        data = plistlib.dumps(elements, fmt=plistlib.FMT_XML, sort_keys=False)
        current = None
        if os.path.exists(path):
            with open(path, "rb") as f:
                current = f.read()
        if current == data:
            continue
        if check:
            stale.append(path)
            continue
        with open(path + ".tmp", "wb") as f:
            f.write(data)
        os.replace(path + ".tmp", path)
        written += 1
    if check:
        for path in stale:
            print("out of date: " + path)
        return 1 if stale else 0
    for path in stale:
        print("warning: " + path)
    print("gen_stagelayouts: %d file(s) written" % written)
    return 0


if __name__ == "__main__":
    sys.exit(main())
