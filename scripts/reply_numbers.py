#!/usr/bin/env python3
"""Fails when game code under Classes/ takes a number out of a parsed JSON document directly, with RapidJSON's
number accessors, instead of through ReplyReader's checked readers (which refuse what is not finite or not in
its range), or out of the engine's converted dictionaries with Number's accessors, instead of through
ParseUtils' checked readers (parseInt, parseDouble, readAmount, readCount, readNumber, ...), or out of the
key-value store with its typed number reads, instead of through the checked forms of data/AppSettingsStore.h
(readCheckedDouble, readCheckedInt, readCheckedLong, each with its range), or out of a text with the C and C++
conversions (strtoll, atoi, stod, ...), instead of through OutsideNumber::wholeOfText / numberOfText or the
readers above (strtoll reads "1e+308" as 1). A reply comes from the network and a stored value, a stored text or
a package file from a place anyone with the device can edit, so a number of any of them reaches the game only
through that one step.

The few files (or lines) that may read numbers themselves are listed in ALLOWED, NUMBER_ALLOWED, STORE_ALLOWED
and TEXT_ALLOWED, each with its reason.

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
# The key-value store's typed number reads (platform/KeyValueStore.h).
STORE_ACCESSOR = re.compile(r"\b(getIntegerForKey|getLongForKey|getFloatForKey|getDoubleForKey)\s*\(")
# The C and C++ conversions of a text to a number.
TEXT_CONVERSION = re.compile(
    r"\b(strtoll|strtoull|strtol|strtoul|strtod|strtof|strtold|atoi|atol|atoll|atof|stoi|stol|stoll|stoul|stoull|"
    r"stof|stod|stold)\s*\(")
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

# Paths relative to Classes/ -> [(the text of a line allowed, or None for the whole file, and why)]: the store's
# number reads that are no amount, price or count, or that are checked beside the read.
CHECKED_BESIDE = "checked beside the read (finite, within its range, else refused with its line)"
STORE_ALLOWED = {
    "data/AppSettingsStore.cpp": [(None, "the checked forms of a stored number themselves")],
    "data/AppSettingsStore.h": [("getIntegerForKey(key, fallback)", "readInt, the plain read of a setting that is "
                                 "no amount (an index, a mark, a state)")],
    "data/AppSettings.cpp": [('getLongForKey("black_diamonds"', "the wallet's own step (validateBlackDiamondsGlobal, "
                              "Wallet::put*) holds the black diamonds to [0, its top], with the line of the change")],
    "data/AppSettingsDefaults.cpp": [(None, "the defaults backup copies the values it saves; its restore puts the "
                                      "wallet's through Wallet::put*")],
    "data/AppSettingsFeatures.cpp": [("getIntegerForKey(key, 0) < chapter", "the highest chapter seen, compared"),
                                     ('getFloatForKey("firefighterScore"', "the firefighter machine's score, shown")],
    "data/AppSettingsPlayer.cpp": [('getFloatForKey("soundVolume"', "a volume setting"),
                                   ('getFloatForKey("musicVolume"', "a volume setting"),
                                   ('getIntegerForKey("year"', "a date"), ('getIntegerForKey("month"', "a date"),
                                   ('getIntegerForKey("day"', "a date"),
                                   ('getFloatForKey("levelPer"', "the level bar's fraction, shown")],
    "adventure/AdventureModeChallengeManager.cpp": [("getFloatForKey(syncFlagKey", "a flag compared with 1")],
    "app/GameApplication.cpp": [('getIntegerForKey("BarSymbolsPrizeAtThemeauction"',
                                 "carried once to the pot's key, which is read back checked")],
    "casino_games/video_poker/VideoPokerLayerDeal.cpp": [("getDoubleForKey(kKeptWinKey", CHECKED_BESIDE)],
    "events/WorldCupStage.cpp": [("getDoubleForKey(totalBetsKey()", CHECKED_BESIDE),
                                 ("getDoubleForKey(spinsKey()", CHECKED_BESIDE)],
    "features/LotteryDudeManagerService.cpp": [("getIntegerForKey(kFirstLotteryKey", "the spin number of a first win, "
                                                "subtracted from the spins ever played")],
    "side_experiences/RotatingWheelSideExperience.cpp": [("getIntegerForKey(kBarProgressKey", "clamped to the bar "
                                                          "beside the read")],
    "side_experiences/SymbolBarSideExperience.cpp": [("CurrentCountedSymbols", CHECKED_BESIDE),
                                                     ("BarPrizePool", CHECKED_BESIDE)],
    "side_experiences/TrailSideExperience.cpp": [("getDoubleForKey(prizeKey()", CHECKED_BESIDE),
                                                 ("getIntegerForKey(progressKey()",
                                                  "clamped to the trail beside the read")],
    "stage/GameStats.cpp": [(None, "the spin counters of the game's life, which only the game counts up")],
    "stage/PositionSetting.cpp": [("getFloatForKey(key", "a position on the screen")],
    "stage/SpecialSpinResultController.cpp": [("getIntegerForKey(kSpinNumberKey", "a spin number compared")],
    "stage/StageSetting.cpp": [(None, "the package's symbol table, copied into the store at a machine's start")],
    "vip/VIPSuitsStageManagerService.cpp": [("getLongForKey(kFirstSpinKey", "a spin number compared")],
}

# Paths relative to Classes/ -> [(the text of a line allowed, or None for the whole file, and why)]: the
# conversions of a text that are the checked step, or read no amount, price or count, or whose reading (a text's
# leading number, as the server's protocol sends it) is held to its range beside it.
LEADING = "a text's leading number, as its protocol sends it, held to its range beside the read"
WHOLE_TEXT = "the whole text checked beside the read (its end, finite, its range)"
TEXT_ALLOWED = {
    "data/ParseUtils.cpp": [(None, "the checked step itself (its lenient readers answer a leading number, held to "
                             "the type's range)")],
    "data/AppSettingsDefaults.cpp": [("atof(level.c_str())", "the defaults backup's level, cut to a whole level "
                                      "and held to an int's range beside the read"),
                                     ("atoi(notFirstTime.c_str())", "a flag, 0 or not"),
                                     ("atoi(isFirstTime.c_str())", "a flag, 0 or not"),
                                     ("atoi(gaveBD.c_str())", "a flag, 0 or not")],
    "data/AppSettingsEvents.cpp": [("strtod(x->value", "a position on the screen"),
                                   ("strtod(y->value", "a position on the screen")],
    "data/GameConstants.cpp": [("strtoll(text, &end, 10)", LEADING)],
    "data/ResourceManager.cpp": [("atoll(text.c_str())", "a shown number's text read back for its format")],
    "net/TaskManagerSwitches.cpp": [("strtod(number.c_str()", LEADING), ("strtoll(number.c_str()", LEADING)],
    "net/TaskManagerSync.cpp": [("strtod(start, &end)", WHOLE_TEXT), ("strtoll(start, &end, 10)", WHOLE_TEXT),
                                ("atoi(text.c_str()) == 1", "a flag"),
                                ("strtoll(texts[2].c_str()", LEADING)],
    "lobby/StageSelectLayerSocial.cpp": [("strtol(text->getString()", "the coins of a flight, which pays nothing")],
    "social/FacebookManager.cpp": [("atoi(m_User->friends_installed", "the count of friends, shown")],
    "adventure/AdventureMapDecorations.cpp": [("atoi(name.c_str() + cut + 1)", "a package picture's number")],
    "adventure/AdventureMapLayerFriends.cpp": [("strtol(text.c_str(), &end, 10)", WHOLE_TEXT)],
    "adventure/AdventureModeChallengeManagerRun.cpp": [("strtod(text.c_str(), &end)", WHOLE_TEXT)],
    "app/GameApplication.cpp": [("strtof(saved.c_str()", "a version number compared")],
    "machines/reels/FirefighterService.cpp": [("strtoll(value.GetString()", LEADING)],
    "machines/hosts/CascadingSymbolStageWithSideExperienceEntryPoints.cpp": [("strtod(begin, &end)", LEADING)],
    "machines/hosts/HauntedHouseOddsService.cpp": [("strtoll(value.GetString()", LEADING)],
    "machines/grid/MatchAnyMachineSpin.cpp": [("strtod(value.GetString(), &end)", LEADING),
                                              ("strtoll(value.GetString(), &end, 10)", LEADING)],
    "machines/grid/MatchAnyMachineJackpot.cpp": [("strtod(text->getCString(), &end)", "a win the machine itself wrote: "
                                                 "finite and not below 0 beside the read, the wallet holds its top")],
    "casino_games/video_poker/VideoPokerDeck.cpp": [("strtol(text.c_str(), &end, 10)", WHOLE_TEXT)],
    "events/christmas/ChristmasTools.cpp": [("strtod(place->valueForKey(key)", "a position on the screen")],
    "events/christmas/ChristmasWorkShopOddsService.cpp": [("strtod(text, &end)", WHOLE_TEXT)],
    "store/StoreLayer.cpp": [("strtoll(text.c_str(), &end, 10)", WHOLE_TEXT), ("strtod(price.c_str(), &end)", LEADING)],
    "store/promotions/PackOfferElements.cpp": [("atof(text.c_str())", LEADING)],
    "store/promotions/PromotionsManagerReply.cpp": [("atoi(alignment.GetString())", "a layout's alignment")],
    "store/inbox/InboxMessageData.cpp": [("strtod(text.c_str(), &end)", WHOLE_TEXT)],
    "store/BundleBoostsService.cpp": [("strtod(text, &end)", "a text's leading number boxed for ParseUtils' checked "
                                                  "readers, which hold it to its range")],
    "stage/PositionSetting.cpp": [("strtof(text.c_str(), &end)", "a position on the screen")],
    "stage/PuzzleRatesService.cpp": [("strtod(text, &end)", WHOLE_TEXT)],
    "tools/ToolsUtilities.cpp": [("strtoul(digits, &end, 16)", "a colour")],
    "collections/SuperCardsTools.cpp": [("atoi(textOf(album", "a weight of the package's albums")],
    "side_experiences/TrailSideExperience.cpp": [("atoi(text.c_str())", "a tile's kind of the package")],
}


def allowed(entries, code):
    return any(text is None or text in code for text, _ in entries or [])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Classes"))
    args = parser.parse_args()
    root = os.path.normpath(args.root)

    found = []
    converted = []
    stored = []
    texts = []
    for directory, _, names in sorted(os.walk(root)):
        for name in sorted(names):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(directory, name)
            relative = os.path.relpath(path, root).replace(os.sep, "/")
            documentAllowed = relative in ALLOWED
            numberAllowed = NUMBER_ALLOWED.get(relative)
            storeAllowed = STORE_ALLOWED.get(relative)
            textAllowed = TEXT_ALLOWED.get(relative)
            with open(path, encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, 1):
                    code = COMMENT.sub("", line)
                    if not documentAllowed and ACCESSOR.search(code):
                        found.append(f"Classes/{relative}:{number}: {line.strip()}")
                    if NUMBER_ACCESSOR.search(code):
                        if numberAllowed and (numberAllowed[0] is None or numberAllowed[0] in code):
                            continue
                        converted.append(f"Classes/{relative}:{number}: {line.strip()}")
                    if STORE_ACCESSOR.search(code) and not allowed(storeAllowed, code):
                        stored.append(f"Classes/{relative}:{number}: {line.strip()}")
                    if TEXT_CONVERSION.search(code) and not allowed(textAllowed, code):
                        texts.append(f"Classes/{relative}:{number}: {line.strip()}")
    for entry in found + converted + stored + texts:
        print(entry)
    if found:
        print(f"== {len(found)} direct number read(s) of a JSON document: read them with ReplyReader's checked "
              "readers (readAmount, readCount, readFactor, readPrice, readSeconds, readNumber, readWhole)")
    if converted:
        print(f"== {len(converted)} direct number read(s) of a converted Number: read them with ParseUtils' checked "
              "readers (readAmount, readCount, readFactor, readPrice, readSeconds, readNumber, parseInt, ...)")
    if stored:
        print(f"== {len(stored)} direct number read(s) of the key-value store: read them with the checked forms of "
              "data/AppSettingsStore.h (readCheckedDouble, readCheckedInt, readCheckedLong) and their range")
    if texts:
        print(f"== {len(texts)} conversion(s) of a text to a number: read it with OutsideNumber::wholeOfText or "
              "numberOfText (the text is one number as a whole), ReplyReader::readWholeOrText or ParseUtils' readers")
    return 1 if found or converted or stored or texts else 0


if __name__ == "__main__":
    sys.exit(main())
