/*
 * Builds machine and lounge screens from a StageClass value and drives the theme-dependent stage
 * managers from a StageManagerKind value. Both go through constant tables indexed directly by the
 * enum value, and compile-time checks keep the row order equal to the enum order.
 * InstalledToolsHooks turns each request into a table lookup or a call to the current stage, map,
 * lounge or jackpot manager. A new enum value therefore needs a matching row in its table, at the
 * same position.
 */
#include "app/InstallToolsHooks.h"

#include "adventure/AdventureMapEasterLayer.h"
#include "adventure/AdventureMapLayer.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/DragonEggsCollectionManager.h"
#include "casino_games/video_poker/VideoPokerLayer.h"
#include "collections/PuzzleExperienceManager.h"
#include "collections/SuperCardsManager.h"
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
#include "tools/LoungeScreen.h"
#include "tools/StageFactoryTable.h"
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
    // The scene function is a template argument, so each one produces its own plain function of
    // the type ScreenBuilder::build expects. untagged<BarStage::scene>, for example, ignores its
    // tag and returns BarStage::scene(). The argument must be a static function without parameters
    // that returns exactly qx::Scene*, or the row does not compile.
    return make();
}

// The one builder that uses its tag; the other rows drop it through untagged.
qx::Scene* buildAdventureMap(const std::string& tag) {
    return AdventureMapLayer::sceneWithTag(tag);
}

// Pairs a screen class with its builder. The screen field is not read during a lookup: it exists
// so that the compile-time check can compare it with the row's position.
struct ScreenBuilder {
    StageClass screen;
    qx::Scene* (*build)(const std::string& tag);
};

// The position of a row is what selects it. kVipLounge stands in row 2, so its enum value must be
// 2, and inserting a row in the middle requires the same insertion in StageClass.
constexpr ScreenBuilder kScreenBuilders[] = {
    {StageClass::kBaseStage, untagged<BaseStage::scene>},
    {StageClass::kRetroStyleSlotMachine, untagged<RetroStyleSlotMachine::scene>},
    {StageClass::kVipLounge, untagged<VipLounge::scene>},
    {StageClass::kCascadingSymbolsStage, untagged<CascadingSymbolsStage::innerScene>},
    {StageClass::kCascadingSymbolStageWithSideExperienceEntryPoints,
     untagged<CascadingSymbolStageWithSideExperienceEntryPoints::scene>},
    // The machine opens on the Christmas home, whose play button opens the workshop.
    {StageClass::kChristmasWorkShopCascadingStage, untagged<ChristmasWorkShopCascadingStage::homeScene>},
    {StageClass::kReSpinMachine, untagged<ReSpinMachine::scene>},
    {StageClass::kGuaranteedWildColumnStage, untagged<GuaranteedWildColumnStage::scene>},
    {StageClass::kExpandingWildsStage, untagged<ExpandingWildsStage::scene>},
    {StageClass::kTallWildsStage, untagged<TallWildsStage::scene>},
    {StageClass::kBarStage, untagged<BarStage::scene>},
    {StageClass::kBetDependentBarStage, untagged<BetDependentBarStage::scene>},
    {StageClass::kConstantReelsStage, untagged<ConstantReelsStage::innerScene>},
    {StageClass::kAllWaysStage, untagged<AllWaysStage::scene>},
    {StageClass::kWeldingSymbolStage, untagged<WeldingSymbolStage::scene>},
    {StageClass::kSuperFastStage, untagged<SuperFastStage::scene>},
    {StageClass::kInstantJackpotStage, untagged<InstantJackpotStage::scene>},
    {StageClass::kShuffleStage, untagged<ShuffleStage::scene>},
    {StageClass::kMatchAnyMachine, untagged<MatchAnyMachine::scene>},
    {StageClass::kFirefighterStage, untagged<FirefighterStage::scene>},
    {StageClass::kBaseStageWithSideExperienceEntryPoints, untagged<BaseStageWithSideExperienceEntryPoints::scene>},
    {StageClass::kGameBoardWithoutCollectionStage, untagged<GameBoardWithoutCollectionStage::scene>},
    {StageClass::kGameBoardStage, untagged<GameBoardStage::scene>},
    {StageClass::kChristmasBaseStage, untagged<ChristmasBaseStage::scene>},
    {StageClass::kWorldCupStage, untagged<WorldCupStage::scene>},
    {StageClass::kValentineBaseStage, untagged<ValentineBaseStage::scene>},
    {StageClass::kHauntedHouseStage, untagged<HauntedHouseStage::scene>},
    {StageClass::kDiagonalReelSquareMachine, untagged<DiagonalReelSquareMachine::scene>},
    {StageClass::kVideoPokerLayer, untagged<VideoPokerLayer::scene>},
    {StageClass::kAdventureMapLayer, buildAdventureMap},
    {StageClass::kAdventureMapEasterLayer, untagged<AdventureMapEasterLayer::scene>},
};

// ---- the stage managers ----

template <class Manager>
bool handles(const std::string& theme) {
    // A static call, so asking about a theme does not itself request the shared manager.
    return Manager::doesStageManagerHandleTheme(theme);
}

template <class Manager>
void attach(Scene*) {
    // The scene is dropped because these managers register without one; the parameter is there
    // only to match the type of StageManagerEntry::attach.
    Manager::sharedManager()->registerStageManager();
}

// Needs its own function because this manager's registration takes the scene, which the attach
// template would discard.
void attachValentine(Scene* scene) {
    ValentineStageManager::sharedManager()->registerStageManager(scene);
}

// Made before its question whatever the theme: the bar manager watches the store from its first use.
bool purchaseBarHandles(const std::string& theme) {
    PurchaseDependantManager::sharedManager();
    return PurchaseDependantManager::doesStageManagerHandleTheme(theme);
}

// handles tells whether the manager serves a theme, and attach registers it for a stage. They are
// separate because attach does not check the theme itself, so the caller has to ask first.
struct StageManagerEntry {
    StageManagerKind manager;
    bool (*handles)(const std::string& theme);
    void (*attach)(Scene* scene);
};

// Indexed by StageManagerKind in the same way as the screens: kValentine is row 0 and kPurchaseBar
// is row 8. The position only serves the lookup; the order in which managers are asked or
// registered is up to the caller.
constexpr StageManagerEntry kStageManagers[] = {
    {StageManagerKind::kValentine, handles<ValentineStageManager>, attachValentine},
    {StageManagerKind::kVipSuits, handles<VIPSuitsStageManager>, attach<VIPSuitsStageManager>},
    {StageManagerKind::kLotteryDude, handles<LotteryDudeManager>, attach<LotteryDudeManager>},
    {StageManagerKind::kPuzzleExperience, handles<PuzzleExperienceManager>, attach<PuzzleExperienceManager>},
    {StageManagerKind::kVipCollection, handles<VipCollectionManager>, attach<VipCollectionManager>},
    {StageManagerKind::kProgressiveJackpot, handles<ProgressiveJackpotManager>, attach<ProgressiveJackpotManager>},
    {StageManagerKind::kRainbowJackpot, handles<RainbowJackpotManager>, attach<RainbowJackpotManager>},
    {StageManagerKind::kDragonEggs, handles<DragonEggsCollectionManager>, attach<DragonEggsCollectionManager>},
    {StageManagerKind::kPurchaseBar, purchaseBarHandles, attach<PurchaseDependantManager>},
    {StageManagerKind::kSuperCards, handles<SuperCardsManager>, attach<SuperCardsManager>},
};

// Row k of each table is kind k, and every kind has its row: a class or manager left out does not compile.
template <class Row, size_t N, class Kind>
constexpr bool oneRowPerKindInOrder(const Row (&rows)[N], Kind Row::*kind, Kind count) {
    // Compares the row count first. Ten manager rows pass only while kCount is 10; adding an
    // eleventh kind without a row makes this return false and stops the build.
    if (N != static_cast<size_t>(count)) return false;
    for (size_t k = 0; k < N; ++k) {
        // kind is a pointer to member, which lets one function check both tables although their
        // enum fields have different names. If rows 3 and 4 were swapped, the loop would stop at k
        // = 3, where the row holds kind 4.
        if (static_cast<size_t>(rows[k].*kind) != k) return false;
    }
    return true;
}
// This check is what allows buildScreen to index the table without searching it or comparing the
// screen field.
static_assert(oneRowPerKindInOrder(kScreenBuilders, &ScreenBuilder::screen, StageClass::kCount),
              "one builder per screen class, in the order of StageClass");
// The same guarantee for the two methods that index kStageManagers; without it a misplaced row
// would silently question or register the wrong manager.
static_assert(oneRowPerKindInOrder(kStageManagers, &StageManagerEntry::manager, StageManagerKind::kCount),
              "one entry per stage manager, in the order of StageManagerKind");

// ---- the hooks ----

class InstalledToolsHooks final : public ToolsHooks {
public:
    // screen must be a real class. kCount, or a number cast from outside the enum, would read past
    // the end of the table, since nothing is checked at run time. An adventure map gets the tag;
    // for other screens it has no effect.
    Scene* buildScreen(StageClass screen, const std::string& tag) override {
        return kScreenBuilders[static_cast<size_t>(screen)].build(tag);
    }
    bool stageManagerHandlesTheme(StageManagerKind manager, const std::string& theme) override {
        return kStageManagers[static_cast<size_t>(manager)].handles(theme);
    }
    // Registers without asking whether the theme fits, so call it after stageManagerHandlesTheme
    // has answered true for the same manager. The scene matters for kValentine only and is ignored
    // for the rest.
    void registerStageManager(StageManagerKind manager, Scene* scene) override {
        kStageManagers[static_cast<size_t>(manager)].attach(scene);
    }
    bool isOpeningChallenge() override {
        return AdventureModeChallengeManager::sharedManager()->isCurrentlyOpeningChallenge();
    }
    // Null when no stage is open; otherwise the current BaseStage, seen through its FreeSpinsStage
    // base.
    FreeSpinsStage* currentReelStage() override { return BaseStage::Instance(); }
    // True for BaseStage and everything derived from it, and false for null or any other node.
    bool isSlotStage(Node* node) override { return dynamic_cast<BaseStage*>(node) != nullptr; }

    void mapDownloadProgressChanged(const std::map<std::string, int>& downloads) override {
        // Progress is passed on only while a map instance exists. Otherwise the update is dropped,
        // and nothing here replays it when a map opens later.
        if (AdventureMapLayer* map = AdventureMapLayer::instance()) map->downloadProgressChangedMap(downloads);
    }

    LoungeScreen* lounge() override { return VipLounge::Instance(); }
    Node* createVipLockedMessage(int unlockLevel) override { return VIPLockedMessageLayer::create(unlockLevel); }
    std::vector<std::string> vipLockedMessagePictures() override { return VIPLockedMessageLayer::pictures(); }

    Scene* christmasHomeScene() override { return ChristmasHomeLayer::scene(); }

    // The theme is checked before its type is read, so a theme without a progressive jackpot gives
    // an empty optional and not a kind number. The enum crosses the interface as an int, which
    // spares callers the manager's header.
    std::optional<int> progressiveJackpotKind(const std::string& theme) override {
        if (!ProgressiveJackpotManager::doesStageManagerHandleTheme(theme)) return std::nullopt;
        return static_cast<int>(ProgressiveJackpotManager::getJackpotTypeForTheme(theme));
    }
    double progressiveJackpotAmount(int kind) override {
        ProgressiveJackpotManager* manager = ProgressiveJackpotManager::sharedManager();
        // A missing manager gives 0.0, so the caller always gets a number it can display. That
        // zero does not say whether the manager was absent or the prize itself was zero.
        return manager ? manager->getVelloraJackpotPrizeOfType(kind) : 0.0;
    }
    double rainbowGrandJackpotAmount() override {
        RainbowJackpotManager* manager = RainbowJackpotManager::sharedManager();
        // Falls back to 0.0 in the same way as the progressive amount.
        return manager ? manager->getGrandRainbowJackpotPrize() : 0.0;
    }
};

}  // namespace

void installToolsHooks() {
    // Only the address is registered, so the object has to be static. The tables it reads are
    // constexpr and need no set-up before the first request.
    static InstalledToolsHooks hooks;
    ToolsHooks::install(&hooks);
}
