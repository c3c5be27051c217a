// GameBoardWithoutCollectionStage: the pawn's move, its landing, the prizes and the end of the board game.

#include <algorithm>
#include <memory>
#include <vector>

#include "actions/Actions.h"
#include "base/Director.h"
#include "data/Array.h"
#include "data/CurrencyType.h"
#include "data/Dictionary.h"
#include "data/ParseUtils.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "machines/hosts/GameBoardWithoutCollectionStage.h"
#include "sprites/Sprite.h"
#include "stage/SpinOptionsLayer.h"
#include "tools/AnalyticX.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Plays a pawn move from first step to next spin. movePawn turns the steps into one action
// sequence whose last action is the landing; the landing pays or redeals by the tile's code, and
// half a second later onDisplayBoardEnd saves the board and lets the spins go on. A teleport tile
// instead starts another move, whose landing ends the turn. Each leg fills its own report
// dictionary, which travels with the actions and is sent as an event on landing. m_nPawnPosition
// holds the destination as soon as a move is started, and the deal and landing rely on that.
constexpr int kFlyingWinZOrder = 12;
constexpr const char* kFallbackFont = "generic-numbers-font-regular";
// A fixed key lets the landing ask whether the end is already scheduled.
constexpr const char* kDisplayEndKey = "GameBoardWithoutCollectionStage::onDisplayBoardEnd";

// The report of one leg, kept by the leg's actions and given back with them.
std::shared_ptr<Dictionary> keptReport() {
    // The dictionary is retained because the walk lasts many frames; the deleter releases it when
    // the last action holding the pointer is destroyed.
    Dictionary* report = Dictionary::create();
    report->retain();
    return std::shared_ptr<Dictionary>(report, [](Dictionary* d) { d->release(); });
}

}  // namespace

// ---- the move ----------------------------------------------------------------------------------------------------

FiniteTimeAction* GameBoardWithoutCollectionStage::createStepAction(const Vec2& to, bool normal) {
    // A normal step takes 0.6 seconds plus a 0.1 second rest, so six steps last 4.2 seconds; a
    // teleport step glides evenly in 0.3.
    if (!normal) return MoveTo::create(0.3f, to);
    return Sequence::create(EaseInOut::create(MoveTo::create(0.6f, to), 2.0f), DelayTime::create(0.1f), nullptr);
}

void GameBoardWithoutCollectionStage::movePawn(int steps, float delay, bool normal) {
    // Must come first: the starting direction is read from m_nPawnPosition, which runPawnMove
    // changes below.
    startPawnAnimation();
    std::shared_ptr<Dictionary> report = keptReport();
    report->setObject(Bool::create(false), "is_lapping");

    std::vector<FiniteTimeAction*> actions;
    actions.push_back(DelayTime::create(delay));
    double goal = 0.0;
    // This callback runs while the list is being built, not during the walk, so capturing the
    // locals by reference holds. The goal prize is thus fixed by the bet at the start of the move,
    // and the inner action carries its own copy of the amount.
    const bool lapped = appendWalkActions(actions, steps, normal, [this, &report, &goal]() -> FiniteTimeAction* {
        report->setObject(Bool::create(true), "is_lapping");
        goal = getWinAmountForGoalPass();
        const double amount = goal;
        return TZFuncHelper::create([this, amount](Node* node) { onGoalPassWithSender(node, Double::create(amount)); });
    });
    report->setObject(Bool::create(!normal), "is_from_boost_teleport");
    report->setObject(Integer::create(steps), "steps");
    report->setObject(Double::create(lapped ? goal : 0.0), "goal_pass_win_amount");
    // The action owns a share of the report, which keeps it alive until the landing has read it.
    actions.push_back(
        TZFuncHelper::create([this, report](Node* node) { onPawnMoveEndWithSender(node, report.get()); }));

    runPawnMove(actions, steps);
}

// Adds the turns and steps in walking order and, on the first arrival at tile 0, the new deal, the
// caller's goal action and a pause. Returns whether tile 0 is reached; landing exactly on it
// counts too.
bool GameBoardWithoutCollectionStage::appendWalkActions(std::vector<FiniteTimeAction*>& actions, int steps, bool normal,
                                                        const std::function<FiniteTimeAction*()>& atGoal) {
    std::string orientation = getPawnOrientationForTileIndex(m_nPawnPosition);
    bool lapped = false;
    for (int i = 0; i < steps; ++i) {
        // From tile kTileCount - 2, three steps visit kTileCount - 1, 0 and 1.
        const int tile = (m_nPawnPosition + i + 1) % kTileCount;
        const std::string next = getPawnOrientationForTileIndex(tile);
        // The turn is queued before the step, so the pawn already faces along the side it enters.
        // From tile 6, three steps queue one turn to pawn_back, ahead of the step to tile 7.
        if (next != orientation) {
            actions.push_back(TZFuncHelper::create([this, next](Node* node) { changeOrientation(node, next); }));
            orientation = next;
        }
        actions.push_back(createStepAction(getBoardPositionByTileIndex(tile), normal));
        // A move longer than a full round still deals and pays the goal only once.
        if (tile == 0 && !lapped) {
            lapped = true;
            // The deal happens on arrival at tile 0. The destination is dealt empty, so a lapping
            // move earns the goal prize but no tile prize.
            actions.push_back(TZFuncHelper::create([this] { makeBoard(); }));
            if (FiniteTimeAction* goal = atGoal ? atGoal() : nullptr) actions.push_back(goal);
            // The new pictures need 1.0 + 0.7 seconds to appear; the pawn waits until they stand.
            actions.push_back(DelayTime::create(2.0f));
        }
    }
    return lapped;
}

void GameBoardWithoutCollectionStage::runPawnMove(const std::vector<FiniteTimeAction*>& actions, int steps) {
    // With no pawn sprite the board node runs the sequence, so the landing callback still comes
    // and the turn can end.
    Node* runner = m_pPawnSprite ? static_cast<Node*>(m_pPawnSprite) : static_cast<Node*>(this);
    runner->runAction(Sequence::create(actions));
    // The destination is the pawn's tile from now on: a deal on the way keeps it empty.
    m_nPawnPosition = ((m_nPawnPosition + steps) % kTileCount + kTileCount) % kTileCount;
}

// ---- the landing ---------------------------------------------------------------------------------------------------

void GameBoardWithoutCollectionStage::onPawnMoveEndWithSender(Ref* sender, Dictionary* report) {
    (void)sender;
    // The animation stops before the tile is played, because a teleport starts a new walk at once
    // and a later stop would end that one.
    stopPawnAnimation();
    displayBoardResultWithReportData(report);
}

void GameBoardWithoutCollectionStage::displayBoardResultWithReportData(Dictionary* report) {
    const int tile = m_nPawnPosition;
    int code = TILE_EMPTY;
    if (tile >= 0 && tile < static_cast<int>(m_vTiles.size())) {
        code = m_vTiles[static_cast<size_t>(tile)];
        // The tile is spent before its effect runs, so the saved board cannot pay it again. The
        // code has to be read and cleared first, since a remake replaces the whole of m_vTiles.
        m_vTiles[static_cast<size_t>(tile)] = TILE_EMPTY;
    }
    SoundHelper* sound = getSharedSoundHelper();
    std::string name;
    double money = 0.0;
    switch (code) {
        case TILE_TELEPORT:
            if (sound) sound->playStageEffect(getTeleportSound(), m_sThemeTag);
            // The picture is looked up by the tile just landed on; movePawn below sets a new
            // position.
            removeBoardSprite(getSpriteOnTile(tile));
            name = "TELEPORT_TILE";
            // The teleport's own landing ends the move.
            movePawn(5 + static_cast<int>(RandomSource::nextModulo(10)), 0.7f, false);
            break;
        case TILE_REMAKE:
            if (sound) sound->playStageEffect(getRemakeSound(), m_sThemeTag);
            // The pictures of the old deal, this tile's included, are cleared by the new one, so
            // none is removed here.
            makeBoard();
            name = "REMAKE_TILE";
            break;
        case TILE_MONEY_3:
            // The second argument multiplies the bet: at a bet of 100 the three money tiles pay
            // 8000, 4000 and 1500.
            money = onMoneyTileWin(tile, 80);
            name = "MONEY_3_TILE";
            break;
        case TILE_MONEY_2:
            money = onMoneyTileWin(tile, 40);
            name = "MONEY_2_TILE";
            break;
        case TILE_MONEY:
            money = onMoneyTileWin(tile, 15);
            name = "MONEY_TILE";
            break;
        default:
            name = tile == 0 ? "GO_TILE" : "NOTHING_TILE";
            break;
    }
    // A teleport leaves the end to its own landing; scheduling it here would save the board and
    // start a spin while the pawn still moves.
    if (code != TILE_TELEPORT && !isScheduled(kDisplayEndKey)) {
        scheduleOnce([this](float) { onDisplayBoardEnd(); }, 0.5f, kDisplayEndKey);
    }
    if (report) {
        report->setObject(String::create(name), "tile_name");
        report->setObject(Double::create(money), "money_won_from_tile");
    }
    // Sent for each leg, so a teleport gives two events: one named TELEPORT_TILE and one for the
    // tile it leads to.
    reportEndOfPawnMoveWithReportData(report);
}

// ---- prizes ---------------------------------------------------------------------------------------------------------

void GameBoardWithoutCollectionStage::creditBoardPrize(double amount, const char* source) {
    // The prize is paid in the currency of the bet; black diamonds are credited as the count that
    // Wallet::prizeCount makes of the amount.
    if (m_eBetCurrencyType == CURRENCY_BLACK_DIAMONDS) {
        addToBlackDiamondsAndSave(Wallet::prizeCount(amount, source), source);
    } else {
        addToBalanceAndSave(amount, source);
    }
    addToCurrentWin(amount);
}

double GameBoardWithoutCollectionStage::onMoneyTileWin(int tile, int multiplier) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(getMoneySound(), m_sThemeTag);
    const double amount = m_dBet * multiplier;
    // The prize is credited before any picture is looked for, so it does not depend on the tile
    // having one.
    creditBoardPrize(amount, "GameBoardWithoutCollectionStage::onMoneyTileWin");
    Sprite* sprite = getSpriteOnTile(tile);
    displayFlyingWinAtPosition(sprite ? sprite->getPosition() : getBoardPositionByTileIndex(tile), amount);
    if (sprite) {
        sprite->retain();
        // Taken off the list before it flies, the picture is neither found on the tile nor stopped
        // and shrunk by the next deal. The retain above holds it until its new action runs.
        if (m_pBoardSprites) m_pBoardSprites->removeObject(sprite);
        sprite->stopAllActions();
        // The target is given in global coordinates, while MoveTo works in those of this node, the
        // picture's parent.
        const Vec2 target = convertToNodeSpace(getMoneyTileFlyTarget());
        sprite->runAction(
            Sequence::create(EaseIn::create(MoveTo::create(1.0f, target), 2.0f), RemoveSelf::create(), nullptr));
        sprite->release();
    }
    return amount;
}

double GameBoardWithoutCollectionStage::getWinAmountForGoalPass() {
    // Five bets, but at least 1: a bet of 100 gives 500, a bet of 0.1 gives 1 instead of 0.5.
    return std::max(5.0 * m_dBet, 1.0);
}

void GameBoardWithoutCollectionStage::onGoalPassWithSender(Ref* sender, Ref* amount) {
    (void)sender;
    // A null or an object of another type fails the cast and is reported, and nothing is paid.
    auto* value = dynamic_cast<Double*>(amount);
    if (!value) {
        AnalyticX::reportError(kNullGoalError);
        return;
    }
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(getGoalSound(), m_sThemeTag);
    creditBoardPrize(value->getValue(), "GameBoardWithoutCollectionStage::onGoalPassWithSender");
    // This runs right after the step onto tile 0, so the pawn's position and the fallback are the
    // same place.
    displayFlyingWinAtPosition(m_pPawnSprite ? m_pPawnSprite->getPosition() : getBoardPositionByTileIndex(0),
                               value->getValue());
}

void GameBoardWithoutCollectionStage::addMoneyToBalance(double amount) {
    creditBoardPrize(amount, "GameBoardWithoutCollectionStage::addMoneyToBalance");
}

Vec2 GameBoardWithoutCollectionStage::getMoneyTileFlyTarget() {
    return getGlobalBalancePosition();
}

std::string GameBoardWithoutCollectionStage::getFlyingWinText(double amount) {
    return "+" + ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(amount);
}

std::string GameBoardWithoutCollectionStage::getFlyingWinFont() {
    return Tools::fontNameForName("ghost_font");
}

void GameBoardWithoutCollectionStage::displayFlyingWinAtPosition(const Vec2& point, double amount) {
    const std::string text = getFlyingWinText(amount);
    LabelBMFont* label = LabelBMFont::create(text, getFlyingWinFont());
    // The second font is tried only when no label could be made with the first; if that fails too,
    // the prize, already credited, just goes unshown.
    if (!label) label = LabelBMFont::create(text, Tools::fontNameForName(kFallbackFont));
    if (!label) return;
    // The scale is set before the width is measured, because the edge check below uses the scaled
    // width.
    if (!Tools::isHighRes()) label->setScale(0.5f);
    label->setPosition(point);
    // The label stays inside the window.
    const float width = label->getContentSize().width * label->getScaleX();
    const float windowWidth = Director::getInstance()->getWinSize().width;
    const float left = point.x - 0.5f * width;
    const float right = point.x + 0.5f * width;
    if (left < 0.f) {
        // At x = 30 and width 100 the left edge is at -20, so the label moves to 50 and starts at
        // 0. On the right, x = 980 in a window of 1000 moves to 950.
        label->setPositionX(point.x - left);
    } else if (right > windowWidth) {
        label->setPositionX(point.x - (right - windowWidth));
    }
    addChild(label, kFlyingWinZOrder);
    // Fade and rise run side by side for the same 2 seconds, so the label is invisible when it is
    // removed.
    label->runAction(FadeTo::create(2.0f, 0));
    label->runAction(Sequence::create(MoveBy::create(2.0f, Vec2(0.f, 100.f)), RemoveSelf::create(), nullptr));
}

// ---- the end of the board game ------------------------------------------------------------------------------------

void GameBoardWithoutCollectionStage::onDisplayBoardEnd() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->stopEffect(m_nPawnSound);
    m_nPawnSound = 0;
    // Both flags must be cleared before continueFreeSpinIfNeeded, which would take a pending roll
    // as a reason to roll again.
    m_bRollPending = false;
    m_bRollInProgress = false;
    if (m_bFreeSpinMode && returnRemainFreeSpinLayer()) returnRemainFreeSpinLayer()->setVisible(true);
    // Saved only here, when the pawn rests on its final tile and that tile has been spent.
    saveBoardData();
    toggleRollButtonToState(false);
    // The spin that brought the die ends before the next one starts: its report and end-of-spin event
    // carry its own win, board prizes included.
    notifyIfSpinEnd();
    continueFreeSpinIfNeeded();
}

// In free spins it plays the next free spin or pending roll; otherwise, or once free spins have
// ended, it goes on to the automatic spins.
void GameBoardWithoutCollectionStage::continueFreeSpinIfNeeded(float) {
    // Another feature's wait holds the board's automatic rolls and free spins too.
    const bool held = isFreeSpinContinuationHeld();
    if (m_bFreeSpinMode) {
        if (held) return;
        if (!m_bRollPending) processFreeSpin();
        // Both flags are read afresh because processFreeSpin may have changed them.
        if (m_bRollPending || m_bFreeSpinMode) {
            if (m_pSpinOptionsLayer) m_pSpinOptionsLayer->closeSlider();
            // With a roll pending this rolls: in free spins the roll is automatic and uses no free spin.
            processSpin();
            // Still in free spins, the spin just started is the continuation; an automatic spin on
            // top would be a second one.
            if (m_bFreeSpinMode) return;
        }
    }
    if (held) return;
    processAutoSpin();
}

// ---- the move report ------------------------------------------------------------------------------------------------

void GameBoardWithoutCollectionStage::reportEndOfPawnMoveWithReportData(Dictionary* report) {
    if (!report) return;
    Dictionary* parameters = Dictionary::create();
    // Copies the report under the event's own names. Six ordinary steps onto a MONEY_2_TILE at a
    // bet of 100, without passing tile 0, give result 6, passed false, is_boosted false, prize
    // 4000 and goal_prize 0.
    parameters->setObject(Integer::create(ParseUtils::parseInt(report, "steps")), "result");
    parameters->setObject(String::create(ParseUtils::parseString(report, "tile_name")), "experiencetype");
    parameters->setObject(Bool::create(ParseUtils::parseBool(report, "is_lapping")), "passed");
    parameters->setObject(Bool::create(ParseUtils::parseBool(report, "is_from_boost_teleport")), "is_boosted");
    parameters->setObject(Double::create(ParseUtils::parseDouble(report, "money_won_from_tile")), "prize");
    parameters->setObject(Double::create(ParseUtils::parseDouble(report, "goal_pass_win_amount")), "goal_prize");
    AnalyticX::reportQXEvent(kMoveEvent, parameters);
}
