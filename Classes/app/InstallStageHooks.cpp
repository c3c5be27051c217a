/*
 * Implements StageHooks as one stateless object that builds bonus games, win screens and popups
 * for the stage, and answers its questions about the VIP, adventure and event managers. The create
 * methods return the new screen through a base type, so the stage can use it without knowing the
 * concrete class. The preload methods and picture lists draw on the same classes as the create
 * methods, so a screen that is swapped for another needs both sides changed together.
 */
#include "app/InstallStageHooks.h"

#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "bonus/common/Bonus.h"
#include "bonus/common/BonusFactory.h"
#include "bonus/common/BonusSelectLayer.h"
#include "bonus/common/BonusWinLayer.h"
#include "bonus/common/DoubleOrNothing.h"
#include "bonus/common/ThemeBonusTable.h"
#include "bonus/common/VelloraWinLayer.h"
#include "events/christmas/Christmas2018Manager.h"
#include "events/christmas/ChristmasBaseStage.h"
#include "features/DailyLeprechaunPopup.h"
#include "features/FlyingDiamond.h"
#include "features/JackpotWinLayer.h"
#include "features/MiniJackpotInstructionsPopup.h"
#include "features/MiniJackpotWinLayer.h"
#include "features/MoneyTrain.h"
#include "features/TeleportingSack.h"
#include "machines/grid/MatchAnyMachine.h"
#include "renderer/TextureCache.h"
#include "stage/StageHooks.h"
#include "vip/VIPLevelUp.h"
#include "vip/VIPSuitsStageManager.h"
#include "vip/VipLounge.h"

using namespace qx;

namespace {

class InstalledStageHooks final : public StageHooks {
public:
    // ---- bonus games ----
    Node* createThemedBonus(const std::string& theme) override { return ThemeBonusTable::create(theme); }
    // The kind number goes to the factory unchanged; no range check happens here.
    Node* createBonusGame(int kind, Node* stage) override { return BonusFactory::GenerateBonus(kind, stage); }
    Node* createBonusChooser(bool themed, const std::string& tag) override {
        return BonusSelectLayer::createChooser(themed, tag);
    }
    ChristmasMachine* christmasMachine() override { return ChristmasBaseStage::instance(); }
    BonusWinScreen* createBonusWinLayer(int kind) override { return BonusWinLayer::createWithBonusType(kind); }
    // The two null arguments mean no responder is registered at creation. The caller works with
    // the screen through the returned GambleScreen.
    GambleScreen* createDoubleOrNothing(SymbolRatesService* rates) override {
        return DoubleOrNothing::createWithResponder(nullptr, nullptr, rates);
    }
    void preloadDoubleOrNothingPictures() override {
        TextureCache::getInstance()->preloadImages(DoubleOrNothing::pictures());
    }

    // ---- celebrations, surprises and info pages ----
    Node* createVelloraWinLayer(double win) override { return VelloraWinLayer::createCounting(win); }
    void preloadWinScreenPictures() override { VelloraWinLayer::preloadPictures(); }
    void preloadBonusChooserPictures() override { BonusSelectLayer::preloadPictures(); }
    void preloadBonusTotalPictures() override { BonusWinLayer::preloadPictures(); }
    // Both variants are handled as JackpotWinLayer, which works because the mini layer derives
    // from it. For example, mini = true with win = 500 creates the mini layer with 500 and then
    // passes 500 to setLabel as well.
    Node* createJackpotWinLayer(double win, bool mini) override {
        JackpotWinLayer* layer = mini ? MiniJackpotWinLayer::create(win) : JackpotWinLayer::createWithWinningSum(win);
        // The mini screen only keeps the amount here: its number rises on its own.
        if (layer) layer->setLabel(win);
        // Null when creation failed, so the caller has to check before adding it to the scene.
        return layer;
    }
    void preloadJackpotWinPictures() override { JackpotWinLayer::preloadPictures(); }
    void preloadMiniJackpotWinPictures() override {
        TextureCache::getInstance()->preloadImages(MiniJackpotWinLayer::pictures());
    }
    // Pass the same withPaytable value here and to miniJackpotInstructionsPictures, otherwise the
    // pictures listed may not be those of the popup shown.
    Node* createMiniJackpotInstructions(bool withPaytable) override {
        return MiniJackpotInstructionsPopup::createWithPaytable(withPaytable);
    }
    std::vector<std::string> miniJackpotInstructionsPictures(bool withPaytable) override {
        return MiniJackpotInstructionsPopup::pictures(withPaytable);
    }
    Node* createDailyLeprechaunPopup() override { return DailyLeprechaunPopup::create(); }
    // Of the two selectors, closed comes before collected. Both have the same type, so swapping
    // them would compile without complaint.
    BehindReels* createMoneyTrain(Ref* target, SEL_CallFuncO closed, SEL_CallFuncO collected, double totalBet,
                                  int currency, SymbolRatesService* rates) override {
        return MoneyTrain::createWithResponder(target, closed, collected, totalBet, currency, rates);
    }
    TeleportingSackScreen* createTeleportingSack() override { return TeleportingSack::create(); }
    void preloadMoneyTrainPictures() override { TextureCache::getInstance()->preloadImages(MoneyTrain::pictures()); }
    void preloadTeleportingSackPictures() override {
        TextureCache::getInstance()->preloadImages(TeleportingSack::pictures());
    }
    // The diamond is created with no responder and no selectors, so whoever needs to react to it
    // must do so through the returned node. The potential win is set afterwards because the create
    // call does not take it.
    Node* createFlyingDiamond(const Vec2& start, bool gem, double potentialWin) override {
        FlyingDiamond* diamond = FlyingDiamond::createWithResponder(nullptr, nullptr, nullptr, start, gem);
        if (diamond) diamond->setPotentialWin(potentialWin);
        return diamond;
    }
    // Joins the lists for both values of the flag, those for false first, so that one preload
    // covers whichever diamond is created later. A name found in both lists appears twice in the
    // result.
    std::vector<std::string> flyingDiamondPictures() override {
        std::vector<std::string> names = FlyingDiamond::pictures(false);
        for (const std::string& name : FlyingDiamond::pictures(true)) names.push_back(name);
        return names;
    }
    FlyingObjectResponder* matchAnyMachine() override { return MatchAnyMachine::Instance(); }

    // ---- VIP, adventure and events ----
    Scene* createVipLoungeScene() override { return VipLounge::scene(); }
    // The responder is registered after creation and before the caller sees the screen, so it is
    // in place by the time the screen can be shown. If creation fails, selector is not registered
    // and null is returned.
    VipLevelUpScreen* createVipLevelUp(Ref* target, SEL_CallFunc selector) override {
        VIPLevelUp* celebration = VIPLevelUp::create();
        if (celebration) celebration->registerResponder(target, selector);
        return celebration;
    }
    std::vector<std::string> vipLevelUpPictures() override { return VIPLevelUp::pictures(); }
    // Asks the manager anew on each call. The vector is a separate list, but its pointers refer to
    // the live marker nodes, so it should be used at once and not stored.
    std::vector<Node*> shownVipSuitMarkers() override {
        return VIPSuitsStageManager::sharedManager()->shownSuitMarkers();
    }
    std::vector<std::string> vipSuitsInfoPagePictures() override {
        return VIPSuitsStageManager::sharedManager()->infoPagePictures();
    }
    int challengeMinBetIndex() override {
        AdventureModeChallenge* challenge = AdventureModeChallengeManager::sharedManager()->getActiveChallenge();
        // With no active challenge the result is 0, the same number a challenge with minimum bet
        // index 0 gives, so a caller cannot tell these two cases apart.
        return challenge ? challenge->getMinBetIndex() : 0;
    }
    bool useFlyingSanta() override { return Christmas2018Manager::sharedManager()->shouldUseFlyingSanta(); }
};

}  // namespace

void installStageHooks() {
    // Constructed on the first call and kept until the process ends, as the hook slot is handed
    // only its address.
    static InstalledStageHooks hooks;
    StageHooks::install(&hooks);
}
