#include "tools/StageFactoryTable.h"

#include <set>

#include "adventure/AdventureMapEasterLayer.h"
#include "adventure/AdventureMapLayer.h"
#include "casino_games/video_poker/VideoPokerLayer.h"
#include "data/AppSettings.h"
#include "events/ValentineBaseStage.h"
#include "events/WorldCupStage.h"
#include "events/christmas/ChristmasBaseStage.h"
#include "events/christmas/ChristmasWorkShopCascadingStage.h"
#include "machines/grid/DiagonalReelSquareMachine.h"
#include "machines/grid/MatchAnyMachine.h"
#include "machines/hosts/BaseStageWithSideExperienceEntryPoints.h"
#include "machines/hosts/CascadingSymbolStageWithSideExperienceEntryPoints.h"
#include "machines/hosts/CascadingSymbolsStage.h"
#include "machines/hosts/GameBoardStage.h"
#include "machines/hosts/GameBoardWithoutCollectionStage.h"
#include "machines/hosts/HauntedHouseStage.h"
#include "machines/hosts/WeldingSymbolStage.h"
#include "machines/reels/AllWaysStage.h"
#include "machines/reels/BarStage.h"
#include "machines/reels/BetDependentBarStage.h"
#include "machines/reels/ConstantReelsStage.h"
#include "machines/reels/ExpandingWildsStage.h"
#include "machines/reels/FirefighterStage.h"
#include "machines/reels/GuaranteedWildColumnStage.h"
#include "machines/reels/InstantJackpotStage.h"
#include "machines/reels/ReSpinMachine.h"
#include "machines/reels/RetroStyleSlotMachine.h"
#include "machines/reels/ShuffleStage.h"
#include "machines/reels/SuperFastStage.h"
#include "machines/reels/TallWildsStage.h"
#include "stage/BaseStage.h"
#include "vip/VipLounge.h"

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

qx::Scene* buildBaseStage(const std::string&) {
    return BaseStage::scene();
}

qx::Scene* buildRetroStyleSlotMachine(const std::string&) {
    return RetroStyleSlotMachine::scene();
}

qx::Scene* buildVipLounge(const std::string&) {
    return VipLounge::scene();
}

qx::Scene* buildCascadingSymbolsStage(const std::string&) {
    return CascadingSymbolsStage::innerScene();
}

qx::Scene* buildCascadingSymbolStageWithSideExperienceEntryPoints(const std::string&) {
    return CascadingSymbolStageWithSideExperienceEntryPoints::scene();
}

// The machine opens on the Christmas home, whose play button opens the workshop.
qx::Scene* buildChristmasWorkShopCascadingStage(const std::string&) {
    return ChristmasWorkShopCascadingStage::homeScene();
}

qx::Scene* buildReSpinMachine(const std::string&) {
    return ReSpinMachine::scene();
}

qx::Scene* buildGuaranteedWildColumnStage(const std::string&) {
    return GuaranteedWildColumnStage::scene();
}

qx::Scene* buildExpandingWildsStage(const std::string&) {
    return ExpandingWildsStage::scene();
}

qx::Scene* buildTallWildsStage(const std::string&) {
    return TallWildsStage::scene();
}

qx::Scene* buildBarStage(const std::string&) {
    return BarStage::scene();
}

qx::Scene* buildBetDependentBarStage(const std::string&) {
    return BetDependentBarStage::scene();
}

qx::Scene* buildConstantReelsStage(const std::string&) {
    return ConstantReelsStage::innerScene();
}

qx::Scene* buildAllWaysStage(const std::string&) {
    return AllWaysStage::scene();
}

qx::Scene* buildWeldingSymbolStage(const std::string&) {
    return WeldingSymbolStage::scene();
}

qx::Scene* buildSuperFastStage(const std::string&) {
    return SuperFastStage::scene();
}

qx::Scene* buildInstantJackpotStage(const std::string&) {
    return InstantJackpotStage::scene();
}

qx::Scene* buildShuffleStage(const std::string&) {
    return ShuffleStage::scene();
}

qx::Scene* buildMatchAnyMachine(const std::string&) {
    return MatchAnyMachine::scene();
}

qx::Scene* buildFirefighterStage(const std::string&) {
    return FirefighterStage::scene();
}

qx::Scene* buildBaseStageWithSideExperienceEntryPoints(const std::string&) {
    return BaseStageWithSideExperienceEntryPoints::scene();
}

qx::Scene* buildGameBoardWithoutCollectionStage(const std::string&) {
    return GameBoardWithoutCollectionStage::scene();
}

qx::Scene* buildGameBoardStage(const std::string&) {
    return GameBoardStage::scene();
}

qx::Scene* buildChristmasBaseStage(const std::string&) {
    return ChristmasBaseStage::scene();
}

qx::Scene* buildWorldCupStage(const std::string&) {
    return WorldCupStage::scene();
}

qx::Scene* buildValentineBaseStage(const std::string&) {
    return ValentineBaseStage::scene();
}

qx::Scene* buildHauntedHouseStage(const std::string&) {
    return HauntedHouseStage::scene();
}

qx::Scene* buildDiagonalReelSquareMachine(const std::string&) {
    return DiagonalReelSquareMachine::scene();
}

qx::Scene* buildVideoPoker(const std::string&) {
    return VideoPokerLayer::scene();
}

qx::Scene* buildAdventureMap(const std::string& tag) {
    return AdventureMapLayer::sceneWithTag(tag);
}

qx::Scene* buildAdventureEasterMap(const std::string&) {
    return AdventureMapEasterLayer::scene();
}

struct DispatchRow {
    bool (*test)(const std::string& tag);
    StageScreen screen;
};

const std::vector<DispatchRow>& dispatchRows() {
    static const std::vector<DispatchRow> kRows = {
        {AppSettings::isGuaranteedWilds, {"GuaranteedWildColumnStage", true, buildGuaranteedWildColumnStage, nullptr}},
        {AppSettings::isVIPLounge, {"VipLounge", false, buildVipLounge, resetLastVIPPage}},
        {AppSettings::isExpandingWilds, {"ExpandingWildsStage", true, buildExpandingWildsStage, nullptr}},
        {AppSettings::isTallWilds, {"TallWildsStage", true, buildTallWildsStage, nullptr}},
        {isGerman, {"BarStage", true, buildBarStage, nullptr}},
        {isChristmas, {"ChristmasBaseStage", true, buildChristmasBaseStage, nullptr}},
        {isValentine, {"ValentineBaseStage", true, buildValentineBaseStage, nullptr}},
        {AppSettings::isCascadingReels, {"CascadingSymbolsStage", true, buildCascadingSymbolsStage, nullptr}},
        {AppSettings::isConstantReelsStage, {"ConstantReelsStage", true, buildConstantReelsStage, nullptr}},
        {AppSettings::isCascadingWithSideExperiencesMachine,
         {"CascadingSymbolStageWithSideExperienceEntryPoints", true,
          buildCascadingSymbolStageWithSideExperienceEntryPoints, nullptr}},
        {AppSettings::isSpinWithSideExperiencesMachine,
         {"BaseStageWithSideExperienceEntryPoints", true, buildBaseStageWithSideExperienceEntryPoints, nullptr}},
        {AppSettings::isAllWaysTheme, {"AllWaysStage", true, buildAllWaysStage, nullptr}},
        {AppSettings::isExplodingReels, {"WeldingSymbolStage", true, buildWeldingSymbolStage, nullptr}},
        {AppSettings::isSuperFastTheme, {"SuperFastStage", true, buildSuperFastStage, nullptr}},
        {AppSettings::isShuffleStage, {"ShuffleStage", true, buildShuffleStage, nullptr}},
        {AppSettings::isMatchAnyStage, {"MatchAnyMachine", false, buildMatchAnyMachine, nullptr}},
        {AppSettings::isDiagonalReelSquareMachine,
         {"DiagonalReelSquareMachine", false, buildDiagonalReelSquareMachine, nullptr}},
        {AppSettings::isRetroStyleMachineReels, {"RetroStyleSlotMachine", true, buildRetroStyleSlotMachine, nullptr}},
        {AppSettings::isReSpinStage, {"ReSpinMachine", true, buildReSpinMachine, nullptr}},
        {AppSettings::isInstantJackpotMachine, {"InstantJackpotStage", true, buildInstantJackpotStage, nullptr}},
        {isEasterMap, {"AdventureMapEasterLayer", false, buildAdventureEasterMap, nullptr}},
        {AppSettings::isAdventureMap, {"AdventureMapLayer", false, buildAdventureMap, nullptr}},
        {AppSettings::isVideoPoker, {"VideoPokerLayer", false, buildVideoPoker, nullptr}},
        {AppSettings::isHauntedHouseMachine, {"HauntedHouseStage", true, buildHauntedHouseStage, nullptr}},
        {AppSettings::isChristmasMachine,
         {"ChristmasWorkShopCascadingStage", true, buildChristmasWorkShopCascadingStage, nullptr}},
        {isBetDependentBar, {"BetDependentBarStage", true, buildBetDependentBarStage, nullptr}},
        {AppSettings::isBarMachine, {"BarStage", true, buildBarStage, nullptr}},
        {isEaster, {"GameBoardStage", true, buildGameBoardStage, nullptr}},
        {isGoaltime, {"WorldCupStage", true, buildWorldCupStage, nullptr}},
        {isGoldenBat, {"GameBoardWithoutCollectionStage", true, buildGameBoardWithoutCollectionStage, nullptr}},
        {isFirefighter, {"FirefighterStage", true, buildFirefighterStage, nullptr}},
    };
    return kRows;
}

const StageScreen kPlainStage = {"BaseStage", true, buildBaseStage, nullptr};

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
    return kPlainStage;
}
