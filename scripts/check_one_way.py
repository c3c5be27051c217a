#!/usr/bin/env python3
"""The one-way check: the old forms that docs/architecture.md's table "One way to do each common thing" names in
its column "not", counted in the code, may only become fewer.

Each row whose old form a pattern recognises is counted here, in the folders the row concerns; the counts are
kept in scripts/one-way-counts.txt, a line "KEY COUNT" a row and under it, indented, "FILE COUNT" for each file
that still has the old form. The check fails when a row counts more than its line, and prints the row and its
places in the files that count more than their line (the new places). When a row counts less, it says so and
asks for the line to be lowered (--write), so the file states how far each row still is from its way; a row at
0 holds. A line may be raised only by hand, with the reason in the commit: --write refuses to raise one.

The rows that no pattern recognises without guessing are left to review: a prize paid at a popup's close or
owed under a fresh id, a stored time compared by hand, a picture's folder joined by hand, a package file looked up
at every ask instead of through FilePresence. An include that points up the layers is scripts/check_layers.py's,
a number taken from outside without its checked step scripts/reply_numbers.py's.

    scripts/check_one_way.py            check (scripts/test.sh runs this)
    scripts/check_one_way.py --list KEY every place of a row, file by file
    scripts/check_one_way.py --write    rewrite scripts/one-way-counts.txt from the tree (lowers lines only)
"""

import argparse
import collections
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BASELINE = os.path.join(ROOT, "scripts", "one-way-counts.txt")

# The files of a raw file call (Classes/) that reads no file of the package, and why: each is a file the game
# writes itself, in the files or cache folder, which is on the disk whether the package is a folder or an APK.
WRITABLE_FILES = {
    "Classes/net/PackageDownloadTask.cpp": "the part file of a download it writes into the cache folder",
    "Classes/net/TaskManager.cpp": "the certificate bundle the Java half hands over, a file of the device",
    "Classes/data/BackupManager.cpp": "the player's backup in the files folder",
    "Classes/data/AppSettingsJson.cpp": "the machine lists the game stores in the files folder",
    "Classes/data/AppSettingsMachineLists.cpp": "the stamp of a stored machine list in the files folder",
    "Classes/data/EncryptionManager.cpp": "the player files it scrambles in the files folder",
    "Classes/data/SmartLogger.cpp": "the game's log files",
    "Classes/stage/SymbolSprite.cpp": "the stamp of a downloaded machine's folder, under the files folder",
    "Classes/stage/SpecialSpinResultController.cpp": "the stamp of the chosen set the game writes in the files folder",
}


TOKEN = re.compile(r'//[^\n]*|/\*.*?(?:\*/|\Z)|R"(?P<delim>[^(\s"]*)\(.*?\)(?P=delim)"|"(?:\\.|[^"\\\n])*"?|'
                   r"(?<![\w'])'(?:\\.|[^'\\\n])*'?", re.S)


def blank(text, strings):
    """The text with its comments (and, with strings, its string and character literals) blanked out, newlines and
    offsets kept, so that a pattern sees code only and a place keeps its line."""
    def replace(match):
        token = match.group()
        if not (strings or token.startswith(("//", "/*"))):
            return token
        return re.sub(r"[^\n]", " ", token) if "\n" in token else " " * len(token)
    return TOKEN.sub(replace, text)


FUNCTION_HEADER = re.compile(r"\)\s*(?:const|override|final|noexcept|&&?|->\s*[\w:<>*&, ]+|\s)*$")


def function_bodies(code):
    """(start, end) offsets of the body of every function defined at namespace or class scope; the braces of
    lambdas and blocks inside a body belong to that body."""
    stack = []
    header_start = 0
    for match in re.finditer(r"[{};]", code):
        char = match.group()
        if char == "{":
            header = code[header_start:match.start()]
            inside = any(is_function for is_function, _ in stack)
            stack.append((not inside and bool(FUNCTION_HEADER.search(header)), match.start()))
        elif char == "}" and stack:
            is_function, start = stack.pop()
            if is_function:
                yield start, match.end()
        header_start = match.end()


def line_of(code, offset):
    return code.count("\n", 0, offset) + 1


# Each row: its key, the row of the table it counts, the folders it concerns, and a function that gives the
# offsets of the old form in one file (path relative to the repository, the text without comments and literals,
# the text without comments).
def hand_written_creates(path, bare, _):
    """A function body that makes an object with new, inits it and autoreleases it itself, instead of handing the
    new object to createWith."""
    if path == "engine/base/Ref.h":
        return []
    found = []
    for start, end in function_bodies(bare):
        body = bare[start:end]
        if ("createWith(" not in body and re.search(r"\bnew\b", body) and re.search(r"\binit\w*\s*\(", body)
                and re.search(r"->\s*autorelease\s*\(\s*\)", body)):
            found.append(start)
    return found


ENTRANCE = re.compile(
    r"(?<![\w>.])(?P<node>(?:[\w\]\[]+\s*->\s*)?)setScale\s*\(\s*0?\.7f?\s*\)\s*;(?:[^;{}]*;){0,3}?\s*"
    r"(?P=node)runAction\s*\(\s*(?:Sequence::create\s*\(\s*)?(?:qx::)?ScaleTo::create\s*\(\s*0?\.15f?\s*,\s*"
    r"1(?:\.0*)?f?\s*\)")
POP_IN_CALL = re.compile(r"(?<![\w>.:])popIn\s*\(\s*[^(),\s]+\s*\)")
POP_IN_DEFINED = re.compile(r"\bpopIn\s*\([^)]*\)\s*(?:const\s*)?\{")


def popup_entrances(path, bare, _):
    """The popup entrance written out (0.7 of its size, grown to full size in 0.15 s) and ModalLayer::popIn,
    instead of PopupEntrance::run."""
    if path in ("Classes/tools/PopupEntrance.cpp", "Classes/tools/ModalLayer.cpp", "Classes/tools/ModalLayer.h"):
        return []
    found = []
    if re.search(r"setScale\s*\(\s*0?\.7f?\s*\)", bare) and re.search(r"ScaleTo::create\s*\(\s*0?\.15", bare):
        found += [m.start() for m in ENTRANCE.finditer(bare)]
    found += [m.start() for m in re.finditer(r"\bModalLayer::popIn\s*\(", bare)]
    # A popIn(node) of a class on ModalLayer is the base's, unless the file has a popIn of its own.
    if not POP_IN_DEFINED.search(bare):
        found += [m.start() for m in POP_IN_CALL.finditer(bare)]
    return found


def reply_casts(path, bare, _):
    """A reply cast to HttpResponse by hand, instead of read with ReplyReader."""
    if path == "Classes/data/ReplyReader.cpp" or "HttpResponse" not in bare:
        return []
    return [m.start() for m in re.finditer(
        r"\b(?:dynamic_cast|static_cast|reinterpret_cast)\s*<\s*(?:const\s+)?HttpResponse\s*\*\s*>|"
        r"\(\s*(?:const\s+)?HttpResponse\s*\*\s*\)\s*\w", bare)]


def wallet_writes(path, bare, _):
    """The wallet written straight to AppSettings, beside the wallet's own step."""
    if path == "Classes/data/Wallet.cpp" or re.match(r"Classes/data/AppSettings\w*\.cpp$", path):
        return []
    return [m.start() for m in re.finditer(
        r"\bAppSettings::(?:set|store)(?:Balance|Gems|BlackDiamonds)\s*\(", bare)]


def menu_item_images(path, bare, _):
    """A MenuItemImage made directly, which is null without its art, instead of a PictureButton."""
    if path == "Classes/tools/PictureButton.cpp":
        return []
    return [m.start() for m in re.finditer(r"\bMenuItemImage::create\s*\(", bare)]


def selector_schedules(path, bare, _):
    """Something done later with scheduleOnce and a selector, instead of an action on its node."""
    return [m.start() for m in re.finditer(r"\bscheduleOnce\s*\(\s*schedule_selector\b", bare)]


RAW_FILE_READ = re.compile(
    r"\b(?:::)?(?:stat|lstat|access|opendir|fopen)\s*\(|\b(?:std::)?(?:ifstream|fstream)\b|"
    r"\bstd::filesystem::(?:exists|file_size|is_regular_file|is_directory|status|last_write_time|"
    r"directory_iterator|recursive_directory_iterator)\b")


def raw_file_reads(path, bare, _):
    """A file looked at or read past FileUtils (stat, fopen, a stream, the filesystem library), which finds
    nothing of a package kept in an APK. The files the game writes itself are listed in WRITABLE_FILES."""
    if path in WRITABLE_FILES:
        return []
    # A member named like the call (an object's stat(), a screen's open()) is no file call.
    return [m.start() for m in RAW_FILE_READ.finditer(bare)
            if not bare[:m.start()].rstrip().endswith(("->", "."))]


def third_json_libraries(path, _, code):
    """A JSON library beside RapidJSON and the engine's converter (cJSON) in the game's code."""
    return [m.start() for m in re.finditer(
        r"^\s*#\s*include\s*[<\"](?:nlohmann/|json/json\.h|jsoncpp/|picojson|simdjson|jansson|json-c/|yajl/|"
        r"boost/property_tree/json)", code, re.M)]


def preload_scopes(path, _, code):
    """Pictures kept ahead by opening a scope of the texture cache's preloads (begin or resume)."""
    return [m.start() for m in re.finditer(r"\b(?:beginPreloadScope|resumePreloadScope)\s*\(", code)]


PICTURE = r'"[^"\n]*\.(?:png|jpg)"'
HAND_BUILT_PICTURE = re.compile(
    r"\+\s*(?:\([^;\"]*?\?\s*)?" + PICTURE + "|" + PICTURE + r"\s*\+|\+=\s*" + PICTURE + r"|append\s*\(\s*" + PICTURE
    + r'|"[^"\n]*%[^"\n]*\.(?:png|jpg)"')


def hand_built_pictures(path, _, code):
    """A picture's file name whose ending is joined to its name by hand (name + ".png", a format "%s.png"),
    instead of given by AssetNames' family (Tools::imageNameForName and the others), which the manifest lists."""
    if path == "Classes/data/AssetNames.cpp":
        return []
    return [m.start() for m in HAND_BUILT_PICTURE.finditer(code)]


NAMESPACE_LAMBDA = re.compile(r"=\s*\[[^\]]*\]\s*(?:\([^)]*\)\s*)?\{")
NAMESPACE_CALL = re.compile(r"=\s*(?:[\w:]+::)?(?:set|install|register)\w*\s*\(")
HOOK_CALL = re.compile(r"\b(?:set|install|register)\w*\s*\(")


def static_hooks(path, bare, _):
    """A hook filled by a variable at namespace scope whose initialiser calls a setter, an installer or a
    registration, instead of in app/'s install...Hooks(): a static library leaves out an object file nothing
    names, and its initialiser with it. The shared library's own entry (app/NativeEntries.cpp, compiled into
    it, not into the static library) registers the application so."""
    if path == "Classes/app/NativeEntries.cpp" or "=" not in bare:
        return []
    bodies = list(function_bodies(bare))

    def at_namespace_scope(offset):
        return not any(start <= offset < end for start, end in bodies)

    found = []
    for match in NAMESPACE_LAMBDA.finditer(bare):
        if not at_namespace_scope(match.start()):
            continue
        depth = 0
        for end in range(match.end() - 1, len(bare)):
            depth += {"{": 1, "}": -1}.get(bare[end], 0)
            if depth == 0:
                break
        if re.match(r"\s*\(\s*\)", bare[end + 1:]) and HOOK_CALL.search(bare, match.end(), end):
            found.append(match.start())
    found += [m.start() for m in NAMESPACE_CALL.finditer(bare) if at_namespace_scope(m.start())]
    return found


FIXTURE = re.compile(
    r"\b(?:class|struct)\s+\w+\s*(?:final\s*)?:\s*(?:public\s+)?(?:::)?testing::(?:Test|TestWithParam)\b")


def own_fixtures(path, bare, _):
    """A fixture of a game test built on gtest's own base, which must set the game up itself, instead of
    qxtest::GameTest or the folder's fixture on it."""
    return [m.start() for m in FIXTURE.finditer(bare)]


GAME = ("Classes", "host")
ROWS = [
    ("create-body", "make a node or popup: a hand-written new / init / autorelease body", GAME + ("engine",),
     hand_written_creates),
    ("popup-entrance", "make a popup: ModalLayer::popIn, the entrance's scale actions written out", ("Classes",),
     popup_entrances),
    ("reply-cast", "read a server reply: the reply cast to HttpResponse by hand", GAME, reply_casts),
    ("wallet-write", "change coins, gems or black diamonds: writing AppSettings", GAME, wallet_writes),
    ("menu-item-image", "a button whose picture may be missing: a MenuItemImage", GAME, menu_item_images),
    ("schedule-selector", "do something later: scheduleOnce with a selector", GAME + ("engine",),
     selector_schedules),
    ("picture-name", "a picture's file name: its ending joined by hand", ("Classes",), hand_built_pictures),
    ("preload-scope", "keep a screen's pictures decoded ahead: a scope of the texture cache's preloads", ("Classes",),
     preload_scopes),
    ("package-file-read", "read a file of the package: stat, fopen, a stream", ("Classes",), raw_file_reads),
    ("third-json", "JSON of the game: a third JSON library (nlohmann-json, JsonCpp)", GAME, third_json_libraries),
    ("static-hook", "call a folder above from below: a hook filled from a static initializer", ("Classes",),
     static_hooks),
    ("own-fixture", "a test of the game: a fixture that sets the game up itself", ("tests",), own_fixtures),
]
# The engine's own tests build no game: their fixtures stand on gtest's base or EngineTest.
SKIPPED = ("tests/engine/", "tests/support/")


def count_tree():
    """{key: {file: [line, ...]}} of the old forms in the tree."""
    places = {key: collections.defaultdict(list) for key, _, _, _ in ROWS}
    files = collections.defaultdict(set)
    for key, _, folders, _ in ROWS:
        for folder in folders:
            for directory, _, names in os.walk(os.path.join(ROOT, folder)):
                for name in names:
                    if name.endswith((".cpp", ".h")):
                        files[os.path.relpath(os.path.join(directory, name), ROOT).replace(os.sep, "/")].add(key)
    for path in sorted(files):
        if path.startswith(SKIPPED):
            continue
        with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as source:
            text = source.read()
        code = blank(text, strings=False)
        bare = blank(text, strings=True)
        for key, _, _, find in ROWS:
            if key in files[path]:
                for offset in find(path, bare, code):
                    places[key][path].append(line_of(bare, offset))
    return places


def read_baseline():
    """{key: (count, {file: count})} of scripts/one-way-counts.txt."""
    baseline = {}
    key = None
    with open(BASELINE, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            text = line.split("#", 1)[0].rstrip()
            if not text:
                continue
            parts = text.split()
            if len(parts) != 2 or not parts[1].isdigit():
                sys.exit(f"check_one_way: {os.path.relpath(BASELINE, ROOT)}:{number}: not 'KEY COUNT': {line.strip()}")
            if not text.startswith(" "):
                key = parts[0]
                baseline[key] = (int(parts[1]), {})
            elif key is None:
                sys.exit(f"check_one_way: {os.path.relpath(BASELINE, ROOT)}:{number}: a file before any row")
            else:
                baseline[key][1][parts[0]] = int(parts[1])
    return baseline


def write_baseline(places):
    with open(BASELINE, "w", encoding="utf-8") as f:
        f.write("# The old forms of docs/architecture.md's one-way table still in the code, a row \"KEY COUNT\"\n"
                "# and under it the files that have them. scripts/check_one_way.py fails when a row counts more;\n"
                "# lower a line with scripts/check_one_way.py --write once code has moved to the row's way.\n")
        for key, _, _, _ in ROWS:
            rows = places[key]
            f.write(f"{key} {sum(len(lines) for lines in rows.values())}\n")
            for path in sorted(rows):
                f.write(f"  {path} {len(rows[path])}\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--list", metavar="KEY", help="every place of the row KEY")
    parser.add_argument("--write", action="store_true", help="rewrite the counts from the tree (lowers lines only)")
    args = parser.parse_args()

    places = count_tree()
    if args.list:
        if args.list not in places:
            sys.exit(f"check_one_way: no row {args.list}; the rows are {', '.join(places)}")
        for path in sorted(places[args.list]):
            for line in places[args.list][path]:
                print(f"{path}:{line}")
        return 0

    baseline = read_baseline() if os.path.exists(BASELINE) else {}
    grown = []
    for key, what, _, _ in ROWS:
        count = sum(len(lines) for lines in places[key].values())
        if key not in baseline:
            if not args.write:
                print(f"check_one_way: row {key} ({what}) has no line in {os.path.relpath(BASELINE, ROOT)}")
                grown.append(key)
            continue
        allowed, files = baseline[key]
        if count > allowed:
            grown.append(key)
            print(f"check_one_way: {key}: {count} in the old form, {allowed} allowed ({what}); new places:")
            for path in sorted(places[key]):
                lines = places[key][path]
                if len(lines) > files.get(path, 0):
                    print(f"  {path}:{','.join(map(str, lines))} ({len(lines)}, {files.get(path, 0)} before)")
        elif count < allowed and not args.write:
            print(f"check_one_way: {key}: {count} in the old form, down from {allowed}: lower its line "
                  f"(scripts/check_one_way.py --write)")
        else:
            moved = not args.write and {path: len(lines) for path, lines in places[key].items()} != files
            print(f"check_one_way: {key}: {count}" + (" (holds)" if count == 0 else "") +
                  (" (the places moved between files: --write records them)" if moved else ""))
    for key in baseline:
        if key not in places:
            print(f"check_one_way: {os.path.relpath(BASELINE, ROOT)} has a row {key} that the check does not count")
            grown.append(key)
    if grown:
        if args.write:
            print("check_one_way: not written, as a row would count more; raise a line by hand, with its reason")
        else:
            print("check_one_way: do it the row's way (docs/architecture.md, \"One way to do each common thing\")")
        return 1
    if args.write:
        write_baseline(places)
        print(f"check_one_way: {os.path.relpath(BASELINE, ROOT)} written")
    return 0


if __name__ == "__main__":
    sys.exit(main())
