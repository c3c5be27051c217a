#pragma once
// What the slot stage asks of the folders above it: the bonus games and their chooser and win screens, the
// win celebrations and surprises that features/ draws, the VIP lounge's screens, the adventure challenge's
// minimum bet and the Christmas machine. The stage only holds their nodes; the code that builds them sits a
// layer or more up, so it installs its hooks when the application is made (app/InstallStageHooks.cpp, called
// from GameApplication's constructor).
//
// Until then get() gives NullStageHooks, whose answers are "nothing there": no game, no screen, no machine,
// no marker, the lowest bet. A screen the stage sets up after it is made comes as the small view it
// implements (StageScreens.h). Everything runs on the rendering thread.

#include <string>
#include <vector>

#include "base/HookSlot.h"
#include "base/Selectors.h"
#include "base/Types.h"

namespace qx {
class Node;
class Ref;
class Scene;
}  // namespace qx

class BehindReels;
class BonusWinScreen;
class ChristmasMachine;
class FlyingObjectResponder;
class GambleScreen;
class SymbolRatesService;
class TeleportingSackScreen;
class VipLevelUpScreen;
class NullStageHooks;

class StageHooks : public qx::HookSlot<StageHooks, NullStageHooks> {
public:
    // The tag the teleporting sack carries on the stage.
    static constexpr int kTeleportingSackTag = 6546445;
    // The bonus kind of the Christmas machine's own game, offered by its chooser.
    static constexpr int kChristmasBonusKind = 29;

    virtual ~StageHooks() = default;
    // get() (never null) and install() come from qx::HookSlot (base/HookSlot.h).

    // ---- bonus games ------------------------------------------------------------------------------------
    // The machine's own game for its theme tag (a BonusGame); nullptr on a machine without one.
    virtual qx::Node* createThemedBonus(const std::string& theme) = 0;
    // The game of a shared bonus kind (a BonusGame; stage: the machine screen it opens on).
    virtual qx::Node* createBonusGame(int kind, qx::Node* stage) = 0;
    // The bonus chooser, with the themed chest of that tag when themed.
    virtual qx::Node* createBonusChooser(bool themed, const std::string& tag) = 0;
    // The Christmas machine that exists, nullptr (logged) when there is none.
    virtual ChristmasMachine* christmasMachine() = 0;
    // The win screen of a bonus kind.
    virtual BonusWinScreen* createBonusWinLayer(int kind) = 0;
    // The double-or-nothing gamble on the machine's odds.
    virtual GambleScreen* createDoubleOrNothing(SymbolRatesService* rates) = 0;
    // Decode ahead (on the texture cache's workers) the pictures the gamble opens with, as its button comes.
    virtual void preloadDoubleOrNothingPictures() = 0;

    // ---- celebrations, surprises and info pages (features/) ----------------------------------------------
    // The Vellora win screen, its amount set and its action started.
    virtual qx::Node* createVelloraWinLayer(double win) = 0;
    // Decode ahead of need (on the texture cache's worker) the pictures of the screens of bonus/ that a spin's
    // result opens: the Vellora win, the bonus chooser, and the bonus total at the bonus game's end.
    virtual void preloadWinScreenPictures() = 0;
    virtual void preloadBonusChooserPictures() = 0;
    virtual void preloadBonusTotalPictures() = 0;
    // The jackpot screen (the rotating mini jackpot's when mini), its amount set.
    virtual qx::Node* createJackpotWinLayer(double win, bool mini) = 0;
    // Decode ahead of need the pictures of the (not mini) jackpot screen, for a spin whose result opens it.
    virtual void preloadJackpotWinPictures() = 0;
    // The same for the rotating mini jackpot's screen.
    virtual void preloadMiniJackpotWinPictures() = 0;
    virtual qx::Node* createMiniJackpotInstructions(bool withPaytable) = 0;
    // The pictures that page is built of.
    virtual std::vector<std::string> miniJackpotInstructionsPictures(bool withPaytable) = 0;
    virtual qx::Node* createDailyLeprechaunPopup() = 0;
    // The money train behind the reels, calling target's selectors when it closes and when it is collected.
    virtual BehindReels* createMoneyTrain(qx::Ref* target, qx::SEL_CallFuncO closed, qx::SEL_CallFuncO collected,
                                          double totalBet, int currency, SymbolRatesService* rates) = 0;
    virtual TeleportingSackScreen* createTeleportingSack() = 0;
    // Decode ahead (on the texture cache's workers) the money train's pictures, from the spin's end that brings
    // it a second before it opens, and the teleporting sack's, as a machine that sends it opens.
    virtual void preloadMoneyTrainPictures() = 0;
    virtual void preloadTeleportingSackPictures() = 0;
    // The flying diamond (or gem) leaving from start, with the prize it carries.
    virtual qx::Node* createFlyingDiamond(const qx::Vec2& start, bool gem, double potentialWin) = 0;
    // The flying diamond's and the flying gem's pictures, decoded in the spin before the one it comes in.
    virtual std::vector<std::string> flyingDiamondPictures() = 0;
    // The match-any machine while it is open, as the surprises' bet source; nullptr otherwise.
    virtual FlyingObjectResponder* matchAnyMachine() = 0;

    // ---- VIP, adventure and events -----------------------------------------------------------------------
    virtual qx::Scene* createVipLoungeScene() = 0;
    // The VIP level-up celebration, handing its end to target's selector.
    virtual VipLevelUpScreen* createVipLevelUp(qx::Ref* target, qx::SEL_CallFunc selector) = 0;
    // The pictures it shows, its flashes' and its download display's too.
    virtual std::vector<std::string> vipLevelUpPictures() = 0;
    // The VIP suit markers shown on the board, when any suit is won; empty otherwise.
    virtual std::vector<qx::Node*> shownVipSuitMarkers() = 0;
    // The pictures of the VIP suits' page that joins the paytable of the open machine; empty on a machine without
    // the suits.
    virtual std::vector<std::string> vipSuitsInfoPagePictures() = 0;
    // The active adventure challenge's minimum bet index; 0 without one.
    virtual int challengeMinBetIndex() = 0;
    // Whether the Christmas flying Santa stands in for the flying sack.
    virtual bool useFlyingSanta() = 0;
};

// The answers before the application installs its hooks, in one place.
class NullStageHooks : public StageHooks {
public:
    qx::Node* createThemedBonus(const std::string&) override { return nullptr; }
    qx::Node* createBonusGame(int, qx::Node*) override { return nullptr; }
    qx::Node* createBonusChooser(bool, const std::string&) override { return nullptr; }
    ChristmasMachine* christmasMachine() override { return nullptr; }
    BonusWinScreen* createBonusWinLayer(int) override { return nullptr; }
    GambleScreen* createDoubleOrNothing(SymbolRatesService*) override { return nullptr; }
    void preloadDoubleOrNothingPictures() override {}
    qx::Node* createVelloraWinLayer(double) override { return nullptr; }
    void preloadWinScreenPictures() override {}
    void preloadBonusChooserPictures() override {}
    void preloadBonusTotalPictures() override {}
    qx::Node* createJackpotWinLayer(double, bool) override { return nullptr; }
    void preloadJackpotWinPictures() override {}
    void preloadMiniJackpotWinPictures() override {}
    qx::Node* createMiniJackpotInstructions(bool) override { return nullptr; }
    std::vector<std::string> miniJackpotInstructionsPictures(bool) override { return {}; }
    qx::Node* createDailyLeprechaunPopup() override { return nullptr; }
    BehindReels* createMoneyTrain(qx::Ref*, qx::SEL_CallFuncO, qx::SEL_CallFuncO, double, int,
                                  SymbolRatesService*) override {
        return nullptr;
    }
    TeleportingSackScreen* createTeleportingSack() override { return nullptr; }
    void preloadMoneyTrainPictures() override {}
    void preloadTeleportingSackPictures() override {}
    qx::Node* createFlyingDiamond(const qx::Vec2&, bool, double) override { return nullptr; }
    std::vector<std::string> flyingDiamondPictures() override { return {}; }
    FlyingObjectResponder* matchAnyMachine() override { return nullptr; }
    qx::Scene* createVipLoungeScene() override { return nullptr; }
    VipLevelUpScreen* createVipLevelUp(qx::Ref*, qx::SEL_CallFunc) override { return nullptr; }
    std::vector<std::string> vipLevelUpPictures() override { return {}; }
    std::vector<qx::Node*> shownVipSuitMarkers() override { return {}; }
    std::vector<std::string> vipSuitsInfoPagePictures() override { return {}; }
    int challengeMinBetIndex() override { return 0; }
    bool useFlyingSanta() override { return false; }
};
