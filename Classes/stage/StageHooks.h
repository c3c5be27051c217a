#pragma once
// What the slot stage asks of the folders above it: the bonus games and their chooser and win screens, the
// win celebrations and surprises that features/ draws, the VIP lounge's screens, the adventure challenge's
// minimum bet and the seasonal events' badge and level factor. The stage only holds their nodes; the code
// that builds them sits a layer or more up, so it fills these entries when the application is made
// (installStageHooks(), called from GameApplication's constructor).
//
// An entry left empty (nothing installed) answers as "nothing there": no game, no screen, no event, the
// plain factor; every caller checks before it calls. Everything runs on the rendering thread.

#include <functional>
#include <string>
#include <vector>

#include "base/Selectors.h"
#include "base/Types.h"

namespace qx {
class Node;
class Ref;
class Scene;
}  // namespace qx

class BaseStage;
class BehindReels;
class FlyingObjectResponder;
class SymbolRatesService;

struct StageHooks {
    // The tag the teleporting sack carries on the stage.
    static constexpr int kTeleportingSackTag = 6546445;
    // The bonus kind of the Christmas machine's own game, offered by its chooser.
    static constexpr int kChristmasBonusKind = 29;

    // The one set of entries; filled at launch.
    static StageHooks& get();

    // ---- bonus games ------------------------------------------------------------------------------------
    // The machine's own game for its theme tag; nullptr on a machine without one.
    std::function<qx::Node*(const std::string& theme)> createThemedBonus;
    // The game of a shared bonus kind (stage: the machine screen it opens on).
    std::function<qx::Node*(int kind, qx::Node* stage)> createBonusGame;
    // Has the game hand its score to target's selector; false when the node is no bonus game.
    std::function<bool(qx::Node* game, qx::Ref* target, qx::SEL_CallFuncO selector)> attachBonusResponder;
    // The bonus chooser, with the themed chest of that tag when themed.
    std::function<qx::Node*(bool themed, const std::string& tag)> createBonusChooser;
    // The Christmas machine's own bonus, opened by the chooser on that machine (parent); false off it.
    std::function<bool(qx::Node* parent)> openChristmasBonus;
    // The Christmas machine a game on parent hands its score to: parent if it is one, else the one open.
    std::function<BaseStage*(qx::Node* parent)> christmasMachine;
    // The win screen of a bonus kind, and the amount it shows.
    std::function<qx::Node*(int kind)> createBonusWinLayer;
    std::function<void(qx::Node* popup, double win)> setBonusWinLabel;
    // The double-or-nothing gamble on the machine's odds, and the win it stakes once it is shown.
    std::function<qx::Node*(SymbolRatesService* rates)> createDoubleOrNothing;
    std::function<void(qx::Node* gamble, double win)> setGambleInitialWin;

    // ---- celebrations, surprises and info pages (features/) ----------------------------------------------
    // The Vellora win screen, its amount set and its action started.
    std::function<qx::Node*(double win)> createVelloraWinLayer;
    // Decode ahead of need (on the texture cache's worker) the pictures of the screens of bonus/ that a spin's
    // result opens: the Vellora win, the bonus chooser, and the bonus total at the bonus game's end.
    std::function<void()> preloadWinScreenPictures;
    std::function<void()> preloadBonusChooserPictures;
    std::function<void()> preloadBonusTotalPictures;
    // The jackpot screen (the rotating mini jackpot's when mini), its amount set.
    std::function<qx::Node*(double win, bool mini)> createJackpotWinLayer;
    std::function<qx::Node*(bool withPaytable)> createMiniJackpotInstructions;
    std::function<qx::Node*()> createDailyLeprechaunPopup;
    // The money train behind the reels, calling target's selectors when it closes and when it is collected.
    std::function<BehindReels*(qx::Ref* target, qx::SEL_CallFuncO closed, qx::SEL_CallFuncO collected, double totalBet,
                               int currency, SymbolRatesService* rates)>
        createMoneyTrain;
    // The teleporting sack, its prize range, and the start of its jumps once it is on the stage.
    std::function<qx::Node*()> createTeleportingSack;
    std::function<void(qx::Node* sack, double minWin, double maxWin)> setTeleportingSackRange;
    std::function<void(qx::Node* sack)> startTeleportingSack;
    // The flying diamond (or gem) leaving from start, with the prize it carries.
    std::function<qx::Node*(const qx::Vec2& start, bool gem, double potentialWin)> createFlyingDiamond;
    // The match-any machine while it is open, as the surprises' bet source; nullptr otherwise.
    std::function<FlyingObjectResponder*()> matchAnyMachine;

    // ---- VIP, adventure and events -----------------------------------------------------------------------
    std::function<qx::Scene*()> createVipLoungeScene;
    // The VIP level-up celebration, handing its end to target's selector; and its start once shown.
    std::function<qx::Node*(qx::Ref* target, qx::SEL_CallFunc selector)> createVipLevelUp;
    std::function<void(qx::Node* celebration)> startVipLevelUp;
    // The VIP suit markers shown on the board, when any suit is won; empty otherwise.
    std::function<std::vector<qx::Node*>()> shownVipSuitMarkers;
    // The active adventure challenge's minimum bet index; 0 without one.
    std::function<int()> challengeMinBetIndex;
    // Whether the Christmas flying Santa stands in for the flying sack.
    std::function<bool()> useFlyingSanta;
};
