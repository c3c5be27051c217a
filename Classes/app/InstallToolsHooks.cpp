#include "app/InstallToolsHooks.h"

#include <algorithm>
#include <vector>

#include "adventure/AdventureMapEasterLayer.h"
#include "adventure/AdventureMapLayer.h"
#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/DragonEggsCollectionManager.h"
#include "casino_games/video_poker/VideoPokerLayer.h"
#include "collections/PuzzleExperienceManager.h"
#include "collections/SuperCardsManager.h"
#include "data/AdminFreeSpins.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/SmartLogger.h"
#include "events/ValentineBaseStage.h"
#include "events/ValentineStageManager.h"
#include "events/WorldCupStage.h"
#include "events/christmas/ChristmasBaseStage.h"
#include "events/christmas/ChristmasHomeLayer.h"
#include "events/christmas/ChristmasWorkShopCascadingStage.h"
#include "features/LotteryDudeManager.h"
#include "features/ProgressiveJackpotManager.h"
#include "features/RainbowJackpotManager.h"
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
#include "machines/reels/PurchaseDependantManager.h"
#include "machines/reels/ReSpinMachine.h"
#include "machines/reels/RetroStyleSlotMachine.h"
#include "machines/reels/ShuffleStage.h"
#include "machines/reels/SuperFastStage.h"
#include "machines/reels/TallWildsStage.h"
#include "nodes/Scene.h"
#include "stage/BaseStage.h"
#include "tools/StageFactoryTable.h"
#include "tools/Tools.h"
#include "tools/ToolsHooks.h"
#include "vip/VIPLockedMessageLayer.h"
#include "vip/VIPSuitsStageManager.h"
#include "vip/VipCollectionManager.h"
#include "vip/VipLounge.h"

using namespace qx;

namespace {

// ---- the screens ----

// A builder of a class whose scene takes no tag.
template <qx::Scene* (*make)()>
qx::Scene* untagged(const std::string&) {
    return make();
}

qx::Scene* buildAdventureMap(const std::string& tag) {
    return AdventureMapLayer::sceneWithTag(tag);
}

void registerScreens() {
    struct Builder {
        const char* className;
        StageBuilder build;
    };
    const std::vector<Builder> builders = {
        {"BaseStage", untagged<BaseStage::scene>},
        {"RetroStyleSlotMachine", untagged<RetroStyleSlotMachine::scene>},
        {"VipLounge", untagged<VipLounge::scene>},
        {"CascadingSymbolsStage", untagged<CascadingSymbolsStage::innerScene>},
        {"CascadingSymbolStageWithSideExperienceEntryPoints",
         untagged<CascadingSymbolStageWithSideExperienceEntryPoints::scene>},
        // The machine opens on the Christmas home, whose play button opens the workshop.
        {"ChristmasWorkShopCascadingStage", untagged<ChristmasWorkShopCascadingStage::homeScene>},
        {"ReSpinMachine", untagged<ReSpinMachine::scene>},
        {"GuaranteedWildColumnStage", untagged<GuaranteedWildColumnStage::scene>},
        {"ExpandingWildsStage", untagged<ExpandingWildsStage::scene>},
        {"TallWildsStage", untagged<TallWildsStage::scene>},
        {"BarStage", untagged<BarStage::scene>},
        {"BetDependentBarStage", untagged<BetDependentBarStage::scene>},
        {"ConstantReelsStage", untagged<ConstantReelsStage::innerScene>},
        {"AllWaysStage", untagged<AllWaysStage::scene>},
        {"WeldingSymbolStage", untagged<WeldingSymbolStage::scene>},
        {"SuperFastStage", untagged<SuperFastStage::scene>},
        {"InstantJackpotStage", untagged<InstantJackpotStage::scene>},
        {"ShuffleStage", untagged<ShuffleStage::scene>},
        {"MatchAnyMachine", untagged<MatchAnyMachine::scene>},
        {"FirefighterStage", untagged<FirefighterStage::scene>},
        {"BaseStageWithSideExperienceEntryPoints", untagged<BaseStageWithSideExperienceEntryPoints::scene>},
        {"GameBoardWithoutCollectionStage", untagged<GameBoardWithoutCollectionStage::scene>},
        {"GameBoardStage", untagged<GameBoardStage::scene>},
        {"ChristmasBaseStage", untagged<ChristmasBaseStage::scene>},
        {"WorldCupStage", untagged<WorldCupStage::scene>},
        {"ValentineBaseStage", untagged<ValentineBaseStage::scene>},
        {"HauntedHouseStage", untagged<HauntedHouseStage::scene>},
        {"DiagonalReelSquareMachine", untagged<DiagonalReelSquareMachine::scene>},
        {"VideoPokerLayer", untagged<VideoPokerLayer::scene>},
        {"AdventureMapLayer", buildAdventureMap},
        {"AdventureMapEasterLayer", untagged<AdventureMapEasterLayer::scene>},
    };
    for (const Builder& builder : builders) StageFactoryTable::setBuilder(builder.className, builder.build);
}

// ---- the stage factory's managers and free spins ----

// In their fixed order; scene is the screen just built.
void registerStageManagers(Scene* scene) {
    const std::string theme = g_sCurrentTheme;
    if (ValentineStageManager::doesStageManagerHandleTheme(theme)) {
        ValentineStageManager::sharedManager()->registerStageManager(scene);
    }
    if (VIPSuitsStageManager::doesStageManagerHandleTheme(theme)) {
        VIPSuitsStageManager::sharedManager()->registerStageManager();
    }
    if (LotteryDudeManager::doesStageManagerHandleTheme(theme)) {
        LotteryDudeManager::sharedManager()->registerStageManager();
    }
    if (PuzzleExperienceManager::doesStageManagerHandleTheme(theme)) {
        PuzzleExperienceManager::sharedManager()->registerStageManager();
    }
    if (VipCollectionManager::doesStageManagerHandleTheme(theme)) {
        VipCollectionManager::sharedManager()->registerStageManager();
    }
    if (ProgressiveJackpotManager::doesStageManagerHandleTheme(theme)) {
        ProgressiveJackpotManager::sharedManager()->registerStageManager();
    }
    if (RainbowJackpotManager::doesStageManagerHandleTheme(theme)) {
        RainbowJackpotManager::sharedManager()->registerStageManager();
    }
    if (DragonEggsCollectionManager::doesStageManagerHandleTheme(theme)) {
        DragonEggsCollectionManager::sharedManager()->registerStageManager();
    }
    // Made before its question whatever the theme: the bar manager watches the store from its first use.
    PurchaseDependantManager* purchaseBar = PurchaseDependantManager::sharedManager();
    if (PurchaseDependantManager::doesStageManagerHandleTheme(theme)) purchaseBar->registerStageManager();
}

void registerSuperCards(const std::string& theme) {
    if (!SuperCardsManager::doesStageManagerHandleTheme(theme)) return;
    SmartLogger::log("'%s' theme has super cards, registering to SuperCardsManager...", theme.c_str());
    SuperCardsManager::sharedManager()->registerStageManager();
    SmartLogger::log("SuperCardsManager was registered successfully");
}

// The stage of the scene just built. Instance() alone is not enough: after building a screen without reels
// it still names the previous machine's stage, which must get nothing meant for the new machine.
BaseStage* stageOfScene(Scene* scene) {
    BaseStage* stage = BaseStage::Instance();
    for (Node* node = stage; node; node = node->getParent()) {
        if (node == scene) return stage;
    }
    return nullptr;
}

// Server-granted free spins for the machine the caller asked for, given to the reel stage just built. The
// record is used up only when the spins were actually handed over.
void grantAdminFreeSpins(const std::string& theme, Scene* scene, bool reelStage) {
    BaseStage* stage = reelStage ? stageOfScene(scene) : nullptr;
    AdminFreeSpins* record = AppSettings::getAdminFreeSpins();
    if (!record || !AppSettings::isMachine(theme)) return;
    const std::vector<std::string>& tags = record->getThemeTags();
    if (std::find(tags.begin(), tags.end(), theme) == tags.end()) return;
    const int freeSpins = record->getFreeSpins();
    const float bet = record->getBet();
    if (freeSpins < 1 || !(bet > 0.f)) return;
    if (!stage) {
        SmartLogger::log("Tools::trasitToStage - %s has no reels: the free spins stay for later", theme.c_str());
        return;
    }
    // Spins at a bet the machine cannot take would run at whatever bet it has: the grant waits instead.
    if (!stage->hasBetInTable(bet)) {
        SmartLogger::log("Tools::trasitToStage - %s has no bet %.2f: the free spins stay for later", theme.c_str(),
                         bet);
        return;
    }
    stage->simulateFreeSpinsWin(freeSpins);
    stage->setBet(bet);
    stage->showAdminFreeSpins();
    AppSettings::removeAdminFreeSpins();
    stage->setBtnStates(false);
    stage->scheduleOnce(schedule_selector(BaseStage::continueFreeSpinIfNeeded), 2.0f);
}

}  // namespace

void installToolsHooks() {
    registerScreens();

    ToolsHooks& hooks = ToolsHooks::get();
    hooks.registerStageManagers = registerStageManagers;
    hooks.registerSuperCards = registerSuperCards;
    hooks.isOpeningChallenge = [] {
        return AdventureModeChallengeManager::sharedManager()->isCurrentlyOpeningChallenge();
    };
    hooks.grantAdminFreeSpins = grantAdminFreeSpins;

    hooks.activeChallengeId = []() -> std::optional<std::string> {
        AdventureModeChallenge* challenge = AdventureModeChallengeManager::sharedManager()->getActiveChallenge();
        if (!challenge) return std::nullopt;
        return challenge->getUUID();
    };
    hooks.mapDownloadProgressChanged = [](const std::map<std::string, int>& downloads) {
        if (AdventureMapLayer* map = AdventureMapLayer::instance()) map->downloadProgressChangedMap(downloads);
    };

    hooks.lounge = []() -> Node* { return VipLounge::Instance(); };
    hooks.openLoungeGemStore = [] {
        if (VipLounge* lounge = VipLounge::Instance()) lounge->openGemStore();
    };
    hooks.loungeDownloadProgressChanged = [](Dictionary* progress) {
        if (VipLounge* lounge = VipLounge::Instance()) lounge->downloadProgressChanged(progress);
    };
    hooks.removeLoungeLockedMask = [](const std::string& theme) {
        if (VipLounge* lounge = VipLounge::Instance()) lounge->removeStageLockedMaskForTheme(theme);
    };
    hooks.createVipLockedMessage = [](int unlockLevel) -> Node* { return VIPLockedMessageLayer::create(unlockLevel); };

    hooks.christmasHomeScene = [] { return ChristmasHomeLayer::scene(); };

    hooks.hasPuzzleExperience = [](const std::string& theme) {
        return PuzzleExperienceManager::doesStageManagerHandleTheme(theme);
    };
    hooks.progressiveJackpotKind = [](const std::string& theme) -> std::optional<int> {
        if (!ProgressiveJackpotManager::doesStageManagerHandleTheme(theme)) return std::nullopt;
        return static_cast<int>(ProgressiveJackpotManager::getJackpotTypeForTheme(theme));
    };
    hooks.progressiveJackpotAmount = [](int kind) {
        ProgressiveJackpotManager* manager = ProgressiveJackpotManager::sharedManager();
        return manager ? manager->getVelloraJackpotPrizeOfType(kind) : 0.0;
    };
    hooks.hasRainbowJackpot = [](const std::string& theme) {
        return RainbowJackpotManager::doesStageManagerHandleTheme(theme);
    };
    hooks.rainbowGrandJackpotAmount = [] {
        RainbowJackpotManager* manager = RainbowJackpotManager::sharedManager();
        return manager ? manager->getGrandRainbowJackpotPrize() : 0.0;
    };

    hooks.isSlotStage = [](Node* node) { return dynamic_cast<BaseStage*>(node) != nullptr; };
}
