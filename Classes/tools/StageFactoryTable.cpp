/*
 * Maps a machine's tag to the screen that opens it: an ordered table of tests is walked from the
 * top, the first test that accepts the tag decides, and the plain stage serves when none does. The
 * tests are partly AppSettings predicates and partly local ones for single tags, so the order of
 * the rows is part of the logic. Separate tag lists answer simple membership questions and are not
 * consulted by the walk, apart from the bet dependent bars. The tables are built on first use and
 * handed out by const reference. The record found carries an optional preparation step, which the
 * caller has to run, as building the screen does not.
 */
#include "tools/StageFactoryTable.h"

#include <set>

#include "data/AppSettings.h"
#include "tools/ToolsHooks.h"

namespace {

// Tags are compared exactly, so capitals and spelling count: "Africa" is known, "africa" is not. A
// tag must be listed as it is written elsewhere, and correcting its spelling only here would make
// it unknown. Listing a tag does not choose its screen; that takes a row in dispatchRows, or the
// tag opens the plain stage.
const std::vector<std::string>& knownTags() {
    static const std::vector<std::string> kTags = {
        "adventure_easter",
        "adventure_halloween",
        "adventure_space",
        "adventure_world",
        "Africa",
        "alien",
        "alien_spinvasion",
        "American",
        "arabian",
        "arcade",
        "aroundworld",
        "atlantis",
        "auction",
        "australia",
        "aviator",
        "aztec",
        "baseball",
        "bingo",
        "birds",
        "bluestreef",
        "cabaret",
        "candy",
        "casino",
        "casino_match",
        "cats",
        "cavemen",
        "chess",
        "christmas",
        "christmas2016",
        "christmas_2014",
        "christmas_2015_match",
        "christmas_nights",
        "christmas_star",
        "circus",
        "classic_slot",
        "classroom",
        "cleopatra",
        "cleopatras_dream",
        "comic",
        "crafting",
        "custom",
        "desert_night",
        "diamonds",
        "diner",
        "dino_den",
        "divinebattle",
        "dogs",
        "double_dragon",
        "dragon",
        "dragon_match",
        "dxball",
        "easter",
        "egytian",
        "electric",
        "elemental",
        "enchanted_india",
        "epic_zeus",
        "everest",
        "fairy",
        "fairytale",
        "farm",
        "firefighter",
        "fishbowl",
        "fishing",
        "floating_islands",
        "flowers",
        "football",
        "football_fever",
        "forestanimals",
        "four_pandas",
        "four_seasons",
        "french",
        "frozen_christmas",
        "gears_of_fortune",
        "german",
        "gladiator",
        "glamorous_70",
        "goaltime",
        "goblins",
        "golden_bat",
        "golden_totem",
        "golf",
        "halloween",
        "haunted",
        "heroes",
        "hidden_forest",
        "howlingwolves",
        "irish",
        "japan",
        "jolly_easter",
        "jungle",
        "jungle_adventure",
        "jungle_fever",
        "kitties",
        "kronos_mystery",
        "lady_claus",
        "ladybug",
        "latino",
        "leopards_secret",
        "lostinca",
        "lucky_ladies",
        "lucky_leprechauns",
        "luxurious_ladies",
        "luxury_cruise",
        "mad_scatter",
        "mafia",
        "magic",
        "medieval",
        "medusa",
        "mermaid",
        "mermaids_tale",
        "mighty_zeus",
        "monkey",
        "monster_trucks",
        "mushroom_story",
        "mysterymanor",
        "mythology",
        "neon_stars",
        "new_orleans",
        "northpole",
        "panda",
        "peking_opera",
        "pets",
        "phoenix_synergy",
        "pirates",
        "pirateslegends",
        "prehistoric",
        "primal_age",
        "purple_magic",
        "pyramid_princess",
        "red_yellow_blue",
        "reel_sweet",
        "retro",
        "rich",
        "richaliens",
        "richdogs",
        "robinson_crusoe",
        "rocknroll",
        "romance_of_three_kingdoms",
        "royal_garden",
        "saintpatrick",
        "scientist",
        "scrabble",
        "ski_style",
        "space_adventures",
        "spin_of_fortune",
        "spooky_treats",
        "spy",
        "street_racer",
        "super_heroes",
        "surfing",
        "sushi_machine",
        "tesla_coil",
        "texas",
        "themepark",
        "three_dragons",
        "tiger",
        "tiger_blizzard_2",
        "tournaments",
        "treasure",
        "tropical",
        "tsars_wealth",
        "ultras_fantastic",
        "underwater",
        "underwater_mystery",
        "valentine",
        "valhalla",
        "valor_and_glory",
        "vampires",
        "vegas_victory",
        "video_poker",
        "vip_lounge",
        "wildwest",
        "winner",
        "winning_spell",
        "witch",
        "wolfpack",
        "wonderland",
        "zombie",
    };
    return kTags;
}

// Only membership counts, so the order of the entries has no effect. Each tag here also stands in
// knownTags, but neither list is checked against the other, so a renamed tag must be changed in
// both.
const std::set<std::string>& managerExceptions() {
    static const std::set<std::string> kTags = {
        "vip_lounge",
        "tesla_coil",
        "video_poker",
        "tournaments",
        "mighty_zeus",
        "four_pandas",
        "dragon_match",
        "casino_match",
        "purple_magic",
        "three_dragons",
        "christmas_2014",
        "mushroom_story",
        "adventure_world",
        "adventure_space",
        "phoenix_synergy",
        "valor_and_glory",
        "tiger_blizzard_2",
        "space_adventures",
        "gears_of_fortune",
        "lucky_leprechauns",
        "adventure_halloween",
        "christmas_2015_match",
        "romance_of_three_kingdoms",
    };
    return kTags;
}

// An entry takes effect in the dispatch only together with AppSettings::isBarMachine. Adding a tag
// that is no bar machine leaves its screen as it was.
const std::set<std::string>& betDependentBarMachines() {
    static const std::set<std::string> kTags = {
        "cats",          "zombie",         "auction",          "jolly_easter",     "golden_totem",
        "spooky_treats", "football_fever", "floating_islands", "ultras_fantastic",
    };
    return kTags;
}

// Rows of the dispatch that test one tag, or split a machine kind in two.
bool isGerman(const std::string& tag) {
    // Gives this tag the bar screen from the fifth row, so the later rows, isBarMachine among
    // them, are never asked about it.
    return tag == "german";
}
// Matches the one tag only: "christmas2016" or "christmas_star" pass on to the rows below, where
// isChristmasMachine may still claim them.
bool isChristmas(const std::string& tag) {
    return tag == "christmas";
}
bool isValentine(const std::string& tag) {
    return tag == "valentine";
}
// Narrows isAdventureMap to one map. Its row must stay above the general map row, which would
// otherwise take "adventure_easter" first.
bool isEasterMap(const std::string& tag) {
    return AppSettings::isAdventureMap(tag) && tag == "adventure_easter";
}
// Splits the bar machines: "cats" gets the bet dependent screen if AppSettings counts it as a bar
// machine, and any other bar machine fails here and is caught by the next row. With the two rows
// swapped this one would never be reached with a bar machine.
bool isBetDependentBar(const std::string& tag) {
    return AppSettings::isBarMachine(tag) && StageFactoryTable::isBetDependentBarMachine(tag);
}
// Does not match "jolly_easter" or "adventure_easter". Like the three tests after it, it stands at
// the end of the table, so it decides only when every AppSettings test has refused the tag.
bool isEaster(const std::string& tag) {
    return tag == "easter";
}
bool isGoaltime(const std::string& tag) {
    return tag == "goaltime";
}
bool isGoldenBat(const std::string& tag) {
    return tag == "golden_bat";
}
bool isFirefighter(const std::string& tag) {
    return tag == "firefighter";
}

// The lounge always opens on its first page.
void resetLastVIPPage() {
    // Runs only when a caller invokes the record's prepare step; looking the screen up leaves the
    // stored page alone.
    AppSettings::setLastVIPPageVisited(0);
}

// The class names, in the order of StageClass.
constexpr const char* kClassNames[] = {
    "BaseStage",
    "RetroStyleSlotMachine",
    "VipLounge",
    "CascadingSymbolsStage",
    "CascadingSymbolStageWithSideExperienceEntryPoints",
    "ChristmasWorkShopCascadingStage",
    "ReSpinMachine",
    "GuaranteedWildColumnStage",
    "ExpandingWildsStage",
    "TallWildsStage",
    "BarStage",
    "BetDependentBarStage",
    "ConstantReelsStage",
    "AllWaysStage",
    "WeldingSymbolStage",
    "SuperFastStage",
    "InstantJackpotStage",
    "ShuffleStage",
    "MatchAnyMachine",
    "FirefighterStage",
    "BaseStageWithSideExperienceEntryPoints",
    "GameBoardWithoutCollectionStage",
    "GameBoardStage",
    "ChristmasBaseStage",
    "WorldCupStage",
    "ValentineBaseStage",
    "HauntedHouseStage",
    "DiagonalReelSquareMachine",
    "VideoPokerLayer",
    "AdventureMapLayer",
    "AdventureMapEasterLayer",
};
// Guards the number of names, not their order. A new StageClass value without a name stops the
// build, but two swapped names compile and give both screens the wrong name.
static_assert(sizeof(kClassNames) / sizeof(kClassNames[0]) == static_cast<size_t>(StageClass::kCount),
              "one name per screen class");

// Uses the enum value as the index into kClassNames, so StageClass has to count up from 0 without
// gaps, and kCount itself must not be passed.
StageScreen screen(StageClass screenClass, bool reelStage, void (*prepare)() = nullptr) {
    return {screenClass, kClassNames[static_cast<int>(screenClass)], reelStage, prepare};
}

// The test is a plain function pointer, so the static AppSettings predicates and the local helpers
// fit the same column; a test can carry no data of its own, which is why each single tag has its
// own function.
struct DispatchRow {
    bool (*test)(const std::string& tag);
    StageScreen screen;
};

// First match wins, so a narrow test goes above the general one that would also accept its tags:
// the Easter map above the maps, the bet dependent bars above the bars, "christmas" above
// isChristmasMachine. Before moving or inserting a row, check which tags the rows it passes also
// accept.
const std::vector<DispatchRow>& dispatchRows() {
    // The flag is false for the lounge, the match-any and diagonal machines, both adventure maps
    // and video poker, and true for the other rows. Only the lounge has a preparation step.
    static const std::vector<DispatchRow> rows = {
        {AppSettings::isGuaranteedWilds, screen(StageClass::kGuaranteedWildColumnStage, true)},
        {AppSettings::isVIPLounge, screen(StageClass::kVipLounge, false, resetLastVIPPage)},
        {AppSettings::isExpandingWilds, screen(StageClass::kExpandingWildsStage, true)},
        {AppSettings::isTallWilds, screen(StageClass::kTallWildsStage, true)},
        {isGerman, screen(StageClass::kBarStage, true)},
        {isChristmas, screen(StageClass::kChristmasBaseStage, true)},
        {isValentine, screen(StageClass::kValentineBaseStage, true)},
        {AppSettings::isCascadingReels, screen(StageClass::kCascadingSymbolsStage, true)},
        {AppSettings::isConstantReelsStage, screen(StageClass::kConstantReelsStage, true)},
        {AppSettings::isCascadingWithSideExperiencesMachine,
         screen(StageClass::kCascadingSymbolStageWithSideExperienceEntryPoints, true)},
        {AppSettings::isSpinWithSideExperiencesMachine,
         screen(StageClass::kBaseStageWithSideExperienceEntryPoints, true)},
        {AppSettings::isAllWaysTheme, screen(StageClass::kAllWaysStage, true)},
        {AppSettings::isExplodingReels, screen(StageClass::kWeldingSymbolStage, true)},
        {AppSettings::isSuperFastTheme, screen(StageClass::kSuperFastStage, true)},
        {AppSettings::isShuffleStage, screen(StageClass::kShuffleStage, true)},
        {AppSettings::isMatchAnyStage, screen(StageClass::kMatchAnyMachine, false)},
        {AppSettings::isDiagonalReelSquareMachine, screen(StageClass::kDiagonalReelSquareMachine, false)},
        {AppSettings::isRetroStyleMachineReels, screen(StageClass::kRetroStyleSlotMachine, true)},
        {AppSettings::isReSpinStage, screen(StageClass::kReSpinMachine, true)},
        {AppSettings::isInstantJackpotMachine, screen(StageClass::kInstantJackpotStage, true)},
        {isEasterMap, screen(StageClass::kAdventureMapEasterLayer, false)},
        {AppSettings::isAdventureMap, screen(StageClass::kAdventureMapLayer, false)},
        {AppSettings::isVideoPoker, screen(StageClass::kVideoPokerLayer, false)},
        {AppSettings::isHauntedHouseMachine, screen(StageClass::kHauntedHouseStage, true)},
        {AppSettings::isChristmasMachine, screen(StageClass::kChristmasWorkShopCascadingStage, true)},
        {isBetDependentBar, screen(StageClass::kBetDependentBarStage, true)},
        {AppSettings::isBarMachine, screen(StageClass::kBarStage, true)},
        {isEaster, screen(StageClass::kGameBoardStage, true)},
        {isGoaltime, screen(StageClass::kWorldCupStage, true)},
        {isGoldenBat, screen(StageClass::kGameBoardWithoutCollectionStage, true)},
        {isFirefighter, screen(StageClass::kFirefighterStage, true)},
    };
    return rows;
}

// Kept out of the table so that no row accepts everything; a row added at the end is therefore
// still reached.
const StageScreen& plainStageScreen() {
    static const StageScreen kScreen = screen(StageClass::kBaseStage, true);
    return kScreen;
}

}  // namespace

bool StageFactoryTable::isKnownTag(const std::string& tag) {
    // A sorted copy of the list, made once at the first question, so later lookups need not walk
    // the whole list.
    static const std::set<std::string> kTags(knownTags().begin(), knownTags().end());
    return kTags.count(tag) > 0;
}

// Returns the list itself in its written order, not a copy; the reference stays valid until the
// program ends.
const std::vector<std::string>& StageFactoryTable::getKnownTags() {
    return knownTags();
}

bool StageFactoryTable::isManagerException(const std::string& tag) {
    return managerExceptions().count(tag) > 0;
}

// Answers from the set alone. True does not yet mean the bet dependent screen opens, since an
// earlier row may claim the tag or isBarMachine may refuse it.
bool StageFactoryTable::isBetDependentBarMachine(const std::string& tag) {
    return betDependentBarMachines().count(tag) > 0;
}

// For "german" the first four tests are asked, and if they refuse it the fifth row returns
// kBarStage as a reel stage. An unknown tag is not rejected but gets the plain stage, so a caller
// that must tell the two apart asks isKnownTag. The reference points into a static table and may
// be kept.
const StageScreen& StageFactoryTable::screenForTheme(const std::string& tag) {
    for (const DispatchRow& row : dispatchRows()) {
        if (row.test(tag)) return row.screen;
    }
    return plainStageScreen();
}

// A sequence in which the place of each kind is the information, so a new kind needs its position
// chosen and not just an entry at the end.
const std::vector<StageManagerKind>& StageFactoryTable::stageManagerOrder() {
    static const std::vector<StageManagerKind> kOrder = {
        StageManagerKind::kValentine,        StageManagerKind::kVipSuits,      StageManagerKind::kLotteryDude,
        StageManagerKind::kPuzzleExperience, StageManagerKind::kVipCollection, StageManagerKind::kProgressiveJackpot,
        StageManagerKind::kRainbowJackpot,   StageManagerKind::kDragonEggs,    StageManagerKind::kPurchaseBar,
    };
    return kOrder;
}

// Passes on only the screen class and the tag, and returns what the hook gives. The prepare step
// is not run here: a caller runs it beforehand, after checking it for null, as most records have
// none.
qx::Scene* StageScreen::build(const std::string& tag) const {
    return ToolsHooks::get().buildScreen(screenClass, tag);
}
