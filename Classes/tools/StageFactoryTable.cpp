#include "tools/StageFactoryTable.h"

#include <set>

#include "data/AppSettings.h"

namespace {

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

const std::set<std::string>& betDependentBarMachines() {
    static const std::set<std::string> kTags = {
        "cats",          "zombie",         "auction",          "jolly_easter",     "golden_totem",
        "spooky_treats", "football_fever", "floating_islands", "ultras_fantastic",
    };
    return kTags;
}

// Rows of the dispatch that test one tag, or split a machine kind in two.
bool isGerman(const std::string& tag) {
    return tag == "german";
}
bool isChristmas(const std::string& tag) {
    return tag == "christmas";
}
bool isValentine(const std::string& tag) {
    return tag == "valentine";
}
bool isEasterMap(const std::string& tag) {
    return AppSettings::isAdventureMap(tag) && tag == "adventure_easter";
}
bool isBetDependentBar(const std::string& tag) {
    return AppSettings::isBarMachine(tag) && StageFactoryTable::isBetDependentBarMachine(tag);
}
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
    AppSettings::setLastVIPPageVisited(0);
}

struct DispatchRow {
    bool (*test)(const std::string& tag);
    StageScreen screen;
};

// The builders are given later, by className (setBuilder).
std::vector<DispatchRow>& dispatchRows() {
    static std::vector<DispatchRow> rows = {
        {AppSettings::isGuaranteedWilds, {"GuaranteedWildColumnStage", true, nullptr, nullptr}},
        {AppSettings::isVIPLounge, {"VipLounge", false, nullptr, resetLastVIPPage}},
        {AppSettings::isExpandingWilds, {"ExpandingWildsStage", true, nullptr, nullptr}},
        {AppSettings::isTallWilds, {"TallWildsStage", true, nullptr, nullptr}},
        {isGerman, {"BarStage", true, nullptr, nullptr}},
        {isChristmas, {"ChristmasBaseStage", true, nullptr, nullptr}},
        {isValentine, {"ValentineBaseStage", true, nullptr, nullptr}},
        {AppSettings::isCascadingReels, {"CascadingSymbolsStage", true, nullptr, nullptr}},
        {AppSettings::isConstantReelsStage, {"ConstantReelsStage", true, nullptr, nullptr}},
        {AppSettings::isCascadingWithSideExperiencesMachine,
         {"CascadingSymbolStageWithSideExperienceEntryPoints", true, nullptr, nullptr}},
        {AppSettings::isSpinWithSideExperiencesMachine,
         {"BaseStageWithSideExperienceEntryPoints", true, nullptr, nullptr}},
        {AppSettings::isAllWaysTheme, {"AllWaysStage", true, nullptr, nullptr}},
        {AppSettings::isExplodingReels, {"WeldingSymbolStage", true, nullptr, nullptr}},
        {AppSettings::isSuperFastTheme, {"SuperFastStage", true, nullptr, nullptr}},
        {AppSettings::isShuffleStage, {"ShuffleStage", true, nullptr, nullptr}},
        {AppSettings::isMatchAnyStage, {"MatchAnyMachine", false, nullptr, nullptr}},
        {AppSettings::isDiagonalReelSquareMachine, {"DiagonalReelSquareMachine", false, nullptr, nullptr}},
        {AppSettings::isRetroStyleMachineReels, {"RetroStyleSlotMachine", true, nullptr, nullptr}},
        {AppSettings::isReSpinStage, {"ReSpinMachine", true, nullptr, nullptr}},
        {AppSettings::isInstantJackpotMachine, {"InstantJackpotStage", true, nullptr, nullptr}},
        {isEasterMap, {"AdventureMapEasterLayer", false, nullptr, nullptr}},
        {AppSettings::isAdventureMap, {"AdventureMapLayer", false, nullptr, nullptr}},
        {AppSettings::isVideoPoker, {"VideoPokerLayer", false, nullptr, nullptr}},
        {AppSettings::isHauntedHouseMachine, {"HauntedHouseStage", true, nullptr, nullptr}},
        {AppSettings::isChristmasMachine, {"ChristmasWorkShopCascadingStage", true, nullptr, nullptr}},
        {isBetDependentBar, {"BetDependentBarStage", true, nullptr, nullptr}},
        {AppSettings::isBarMachine, {"BarStage", true, nullptr, nullptr}},
        {isEaster, {"GameBoardStage", true, nullptr, nullptr}},
        {isGoaltime, {"WorldCupStage", true, nullptr, nullptr}},
        {isGoldenBat, {"GameBoardWithoutCollectionStage", true, nullptr, nullptr}},
        {isFirefighter, {"FirefighterStage", true, nullptr, nullptr}},
    };
    return rows;
}

StageScreen& plainStageScreen() {
    static StageScreen screen = {"BaseStage", true, nullptr, nullptr};
    return screen;
}

}  // namespace

bool StageFactoryTable::isKnownTag(const std::string& tag) {
    static const std::set<std::string> kTags(knownTags().begin(), knownTags().end());
    return kTags.count(tag) > 0;
}

const std::vector<std::string>& StageFactoryTable::getKnownTags() {
    return knownTags();
}

bool StageFactoryTable::isManagerException(const std::string& tag) {
    return managerExceptions().count(tag) > 0;
}

bool StageFactoryTable::isBetDependentBarMachine(const std::string& tag) {
    return betDependentBarMachines().count(tag) > 0;
}

const StageScreen& StageFactoryTable::screenForTheme(const std::string& tag) {
    for (const DispatchRow& row : dispatchRows()) {
        if (row.test(tag)) return row.screen;
    }
    return plainStageScreen();
}

const StageScreen& StageFactoryTable::plainStage() {
    return plainStageScreen();
}

void StageFactoryTable::setBuilder(const std::string& className, StageBuilder build) {
    for (DispatchRow& row : dispatchRows()) {
        if (className == row.screen.className) row.screen.build = build;
    }
    StageScreen& plain = plainStageScreen();
    if (className == plain.className) plain.build = build;
}
