#pragma once
// The stage factory's data: the theme tags it accepts, the tags that skip the per-feature stage managers,
// the bet-dependent bar machines, the dispatch from a theme to the screen that plays it, and the order in
// which a machine's stage managers are asked.
//
// Dispatch walks the rows in a fixed order and takes the first whose test holds; the tests are the
// machine kinds of the player data store, so a tag in two kinds opens the earlier row's screen.
// The classes sit in the folders above the tools: the application builds each screen class through
// ToolsHooks::buildScreen (app/InstallToolsHooks.cpp), which builds every StageClass.

#include <string>
#include <vector>

namespace qx {
class Scene;
}  // namespace qx

// The classes that play a machine, one screen each.
enum class StageClass {
    kBaseStage,
    kRetroStyleSlotMachine,
    kVipLounge,
    kCascadingSymbolsStage,
    kCascadingSymbolStageWithSideExperienceEntryPoints,
    kChristmasWorkShopCascadingStage,
    kReSpinMachine,
    kGuaranteedWildColumnStage,
    kExpandingWildsStage,
    kTallWildsStage,
    kBarStage,
    kBetDependentBarStage,
    kConstantReelsStage,
    kAllWaysStage,
    kWeldingSymbolStage,
    kSuperFastStage,
    kInstantJackpotStage,
    kShuffleStage,
    kMatchAnyMachine,
    kFirefighterStage,
    kBaseStageWithSideExperienceEntryPoints,
    kGameBoardWithoutCollectionStage,
    kGameBoardStage,
    kChristmasBaseStage,
    kWorldCupStage,
    kValentineBaseStage,
    kHauntedHouseStage,
    kDiagonalReelSquareMachine,
    kVideoPokerLayer,
    kAdventureMapLayer,
    kAdventureMapEasterLayer,
    kCount
};

// The stage managers a machine may carry (their folders sit above the tools).
enum class StageManagerKind {
    kValentine,
    kVipSuits,
    kLotteryDude,
    kPuzzleExperience,
    kVipCollection,
    kProgressiveJackpot,
    kRainbowJackpot,
    kDragonEggs,
    kPurchaseBar,
    kSuperCards,
    kCount
};

struct StageScreen {
    StageClass screenClass;
    // The class's name, for the log.
    const char* className;
    // BaseStage or a subclass: a screen with reels, which can take server-granted free spins.
    bool reelStage;
    // Runs before the scene is built; may be nullptr.
    void (*prepare)();

    // The class's scene for the tag (ToolsHooks::buildScreen); nullptr when it cannot be built.
    qx::Scene* build(const std::string& tag) const;
};

class StageFactoryTable {
public:
    StageFactoryTable() = delete;

    // Whole-tag, case-sensitive; 179 tags.
    static bool isKnownTag(const std::string& tag);
    static const std::vector<std::string>& getKnownTags();
    // The machines whose stage managers are not consulted (super cards still are).
    static bool isManagerException(const std::string& tag);
    // Of the bar machines, those that take the bet-dependent bar.
    static bool isBetDependentBarMachine(const std::string& tag);
    // The screen the dispatch gives the tag; any tag gets one (the plain stage, BaseStage, last).
    static const StageScreen& screenForTheme(const std::string& tag);
    // The per-feature managers in the order a machine asks them (the super cards are asked apart, after
    // them, and also on the manager exceptions).
    static const std::vector<StageManagerKind>& stageManagerOrder();
};
