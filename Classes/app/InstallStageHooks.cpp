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
#include "stage/StageHooks.h"
#include "vip/VIPLevelUp.h"
#include "vip/VIPSuitsStageManager.h"
#include "vip/VipLounge.h"

using namespace qx;

namespace {

void installBonusHooks(StageHooks& hooks) {
    hooks.createThemedBonus = [](const std::string& theme) -> Node* { return ThemeBonusTable::create(theme); };
    hooks.createBonusGame = [](int kind, Node* stage) -> Node* { return BonusFactory::GenerateBonus(kind, stage); };
    hooks.attachBonusResponder = [](Node* game, Ref* target, SEL_CallFuncO selector) {
        auto* bonus = dynamic_cast<Bonus*>(game);
        if (!bonus) return false;
        bonus->registerResponder(target, selector);
        return true;
    };
    hooks.createBonusChooser = [](bool themed, const std::string& tag) -> Node* {
        BonusSelectLayer* chooser = BonusSelectLayer::create();
        if (!chooser) return nullptr;
        if (themed) {
            chooser->initWithThemedBonus(tag);
        } else {
            chooser->initWithoutThemedBonus();
        }
        return chooser;
    };
    hooks.openChristmasBonus = [](Node* parent) {
        auto* christmas = dynamic_cast<ChristmasBaseStage*>(parent);
        if (!christmas) return false;
        christmas->dispChristmasBonusLayer();
        return true;
    };
    hooks.christmasMachine = [](Node* parent) -> BaseStage* {
        auto* machine = dynamic_cast<ChristmasBaseStage*>(parent);
        return machine ? machine : ChristmasBaseStage::instance();
    };
    hooks.createBonusWinLayer = [](int kind) -> Node* { return BonusWinLayer::createWithBonusType(kind); };
    hooks.setBonusWinLabel = [](Node* popup, double win) {
        if (auto* layer = dynamic_cast<BonusWinLayer*>(popup)) layer->setLabel(win);
    };
    hooks.createDoubleOrNothing = [](SymbolRatesService* rates) -> Node* {
        return DoubleOrNothing::createWithResponder(nullptr, nullptr, rates);
    };
    hooks.setGambleInitialWin = [](Node* gamble, double win) {
        if (auto* layer = dynamic_cast<DoubleOrNothing*>(gamble)) layer->setInitialWin(win);
    };
    hooks.createVelloraWinLayer = [](double win) -> Node* {
        VelloraWinLayer* layer = VelloraWinLayer::create();
        if (!layer) return nullptr;
        layer->setM_rNumber(win);
        layer->setPositionX(0.f);
        layer->startAction();
        return layer;
    };
    hooks.preloadWinScreenPictures = [] { VelloraWinLayer::preloadPictures(); };
    hooks.preloadBonusChooserPictures = [] { BonusSelectLayer::preloadPictures(); };
    hooks.preloadBonusTotalPictures = [] { BonusWinLayer::preloadPictures(); };
}

void installFeatureHooks(StageHooks& hooks) {
    hooks.createJackpotWinLayer = [](double win, bool mini) -> Node* {
        JackpotWinLayer* layer = mini ? MiniJackpotWinLayer::create(win) : JackpotWinLayer::createWithWinningSum(win);
        // The mini screen only keeps the amount here: its number rises on its own.
        if (layer) layer->setLabel(win);
        return layer;
    };
    hooks.createMiniJackpotInstructions = [](bool withPaytable) -> Node* {
        return MiniJackpotInstructionsPopup::createWithPaytable(withPaytable);
    };
    hooks.createDailyLeprechaunPopup = []() -> Node* { return DailyLeprechaunPopup::create(); };
    hooks.createMoneyTrain = [](Ref* target, SEL_CallFuncO closed, SEL_CallFuncO collected, double totalBet,
                                int currency, SymbolRatesService* rates) -> BehindReels* {
        return MoneyTrain::createWithResponder(target, closed, collected, totalBet, currency, rates);
    };
    hooks.createTeleportingSack = []() -> Node* { return TeleportingSack::create(); };
    hooks.setTeleportingSackRange = [](Node* sack, double minWin, double maxWin) {
        if (auto* teleporting = dynamic_cast<TeleportingSack*>(sack)) teleporting->setWinRange(minWin, maxWin);
    };
    hooks.startTeleportingSack = [](Node* sack) {
        if (auto* teleporting = dynamic_cast<TeleportingSack*>(sack)) teleporting->startTeleporingRoutine();
    };
    hooks.createFlyingDiamond = [](const Vec2& start, bool gem, double potentialWin) -> Node* {
        FlyingDiamond* diamond = FlyingDiamond::createWithResponder(nullptr, nullptr, nullptr, start, gem);
        if (diamond) diamond->setPotentialWin(potentialWin);
        return diamond;
    };
    hooks.matchAnyMachine = []() -> FlyingObjectResponder* { return MatchAnyMachine::Instance(); };
}

void installScreenAndEventHooks(StageHooks& hooks) {
    hooks.createVipLoungeScene = []() -> Scene* { return VipLounge::scene(); };
    hooks.createVipLevelUp = [](Ref* target, SEL_CallFunc selector) -> Node* {
        VIPLevelUp* celebration = VIPLevelUp::create();
        if (celebration) celebration->registerResponder(target, selector);
        return celebration;
    };
    hooks.startVipLevelUp = [](Node* celebration) {
        if (auto* levelUp = dynamic_cast<VIPLevelUp*>(celebration)) levelUp->startUnlockExperience();
    };
    hooks.shownVipSuitMarkers = []() {
        std::vector<Node*> markers;
        VIPSuitsStageManager* suits = VIPSuitsStageManager::sharedManager();
        if (!suits->didWinAnySuit()) return markers;
        for (int suit = 0; suit < VIPSuitsStageManager::kSuitCount; ++suit) {
            if (suits->isSuitMarkerShown(suit)) markers.push_back(suits->getSuitMarker(suit));
        }
        return markers;
    };
    hooks.challengeMinBetIndex = []() {
        AdventureModeChallenge* challenge = AdventureModeChallengeManager::sharedManager()->getActiveChallenge();
        return challenge ? challenge->getMinBetIndex() : 0;
    };
    hooks.useFlyingSanta = []() {
        Christmas2018Manager* christmas = Christmas2018Manager::sharedManager();
        return christmas->shouldUseFlyingSanta() && christmas->isChristmas2018FeatureAvailable();
    };
}

}  // namespace

void installStageHooks() {
    StageHooks& hooks = StageHooks::get();
    installBonusHooks(hooks);
    installFeatureHooks(hooks);
    installScreenAndEventHooks(hooks);
}
