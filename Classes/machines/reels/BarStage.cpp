/*
 * Runs the spin of a bar machine and the goal collect that can interrupt it. Two flags decide how
 * far a stop gets: dispMatchingInfo either goes on to continueStopSpin itself or, with the goal
 * reached, leaves that to finishGoalCollect at the end of the collect. Between those two points
 * control passes through the tank's animation, since raiseTankBy opens the popup once the fill has
 * finished moving. The count is changed and saved here before an animation starts, because the
 * animations take the stored count as their end point. Theme music follows the same cycle: resumed
 * when a spin starts, faded when nothing more is to come.
 */
#include "machines/reels/BarStage.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <new>

#include "actions/Actions.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/OutsideNumber.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "machines/reels/BarStageWinLayer.h"
#include "nodes/Scene.h"
#include "stage/SpinOptionsLayer.h"
#include "stage/StageScene.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "stage/WinInfo.h"
#include "tools/AnalyticX.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// getPersonalGoalWinLayer finds the popup by this tag alone, so no other child of the stage may
// carry the same number.
constexpr int kGoalPopupTag = 20170301;
// The goal whose prize is the level part alone; every doubling above it adds 500 x ln 2.
constexpr int kBaseGoal = 1500;

bool isSpecialWinType(int type) {
    return type >= 11 && type <= 14;
}

}  // namespace

Scene* BarStage::scene() {
    return sceneHoldingStage<BarStage>("BarStage");
}

BarStage* BarStage::create() {
    // A failed init deletes the half-built stage. The destructor copes with that because the
    // pointers it releases start as null.
    auto* stage = new (std::nothrow) BarStage();
    if (stage && stage->init()) {
        stage->autorelease();
        return stage;
    }
    delete stage;
    return nullptr;
}

BarStage::~BarStage() {
    stopTankSound();
    // The stage holds a reference of its own to both actions, which is why they are released here
    // and not left to the nodes that run them.
    if (m_pDrainAction) m_pDrainAction->release();
    if (m_pPulseAction) m_pPulseAction->release();
}

bool BarStage::init() {
    // The base comes first: the theme tag used below is the key under which count and goal are
    // stored.
    if (!BaseStage::init()) return false;
    m_bGoalReached = false;
    m_bSpecialWinThisSpin = false;
    m_bTankRaisedThisSpin = false;
    m_nBarSymbolsCollected = AppSettings::getBarSymbolsCollectedAtTheme(m_sThemeTag);
    m_nBarSymbolsGoal = AppSettings::getBarSymbolsGoalAtTheme(m_sThemeTag);
    if (m_nBarSymbolsCollected < 0) {
        SmartLogger::log("BarStage::init - stored count %d of %s unusable, the tank starts empty",
                         m_nBarSymbolsCollected, m_sThemeTag.c_str());
        m_nBarSymbolsCollected = 0;
    }
    // Left with the popup up and nothing paid: the next bar symbol reaches the goal again.
    if (m_nBarSymbolsCollected >= m_nBarSymbolsGoal) m_nBarSymbolsCollected = m_nBarSymbolsGoal - 1;
    // Has to follow the corrections above: loadTank ends in resetTank, which draws the fill, the
    // marker and the labels from count and goal.
    loadTank();
    // In world space: the drain's particles aim at it from nodes of their own.
    m_balanceLabelPosition = getGlobalBalancePosition();
    return true;
}

// ---- the spin cycle ---------------------------------------------------------------------------------------

void BarStage::processSpin() {
    m_bSpecialWinThisSpin = false;
    m_bTankRaisedThisSpin = false;
    BaseStage::processSpin();
    SoundHelper* sound = getSharedSoundHelper();
    // The flag is read after the base call. If no spin is under way by then, the music fades and
    // the rest is skipped.
    if (!m_bSpinFlag) {
        if (sound) sound->fadeOutMusic(this);
        return;
    }
    if (!sound) return;
    if (isNeedToPlayBackgroundMusicFromStart() && !isScatterSoundPlaying()) {
        // Another theme's track is replaced and paused at once, so both a new and an already
        // loaded track become audible through the one resume below. During free spins with scatter
        // music the track is not replaced.
        sound->playBackgroundMusic(m_sThemeTag);
        sound->pauseBackgroundMusic();
    }
    sound->resumeBackgroundMusic(this);
}

void BarStage::processStopSpin() {
    NotificationCenter::getInstance()->postNotification("BASESTAGE_PROCESS_STOP_SPIN_START_EVENT");
    // Checked after the event is posted, so a hold taken by one of its listeners already counts.
    // The evaluation then waits until the stop is processed again.
    if (m_nDelayStopSpinCount > 0) return;
    m_sCurrentlyReportedWinSource = "BASESTAGE_WIN_SOURCE";
    processMatchingSymbols();
    // The flag is only ever set here, so a second pass through the stop cannot lose a special win
    // found by the first. The next processSpin clears it.
    if (checkforSpecialWins()) m_bSpecialWinThisSpin = true;
    dispMatchingInfo();
}

void BarStage::dispMatchingInfo() {
    if (m_bTankRaisedThisSpin) {
        // The tank takes a spin's bar symbols once. While its goal popup is up, the collect shows the result;
        // a second pass (a stop processed again) must neither raise the tank again nor show it early.
        if (m_bGoalReached) return;
        BaseStage::dispMatchingInfo();
        continueStopSpin();
        return;
    }
    // An earlier raise or drain may still be moving. The tank snaps to the stored count first, so
    // the new raise starts from the true level.
    resetTank();
    // Must run before the raise: the particles aim at the marker where it stands now, before the
    // new level moves it.
    shootBarSymbolsToTank();
    const int addition = getBarSymbolsWonPerBarSymbol() * numOfBarSymbolsInResult();
    // Whether this pass holds the result: a popup that could not open has collected already.
    bool held = false;
    if (addition >= 1) {
        // For example, 1490 collected and three symbols worth 20 each give 1550, which reaches a
        // goal of 1500. The flag is set before the raise because onPersonalGoalCollect pays
        // nothing without it.
        if (m_nBarSymbolsCollected + addition >= m_nBarSymbolsGoal) {
            m_bGoalReached = true;
            held = true;
        }
        raiseBarSymbolsTank();
    }
    // Also set when the spin brought no bar symbols, so a repeated stop takes the short path at
    // the top and does not shoot or count again.
    m_bTankRaisedThisSpin = true;
    if (!held) {
        BaseStage::dispMatchingInfo();
        continueStopSpin();
    }
}

void BarStage::continueStopSpin() {
    // A feature that held the stop releases its hold; the last release processes the stop, which comes
    // back here once nothing holds it.
    if (m_nDelayStopSpinCount > 0) {
        BaseStage::continueStopSpin();
        return;
    }
    // A free spin count of 1 does not count as more to come, so the music may fade on that spin.
    const bool moreToCome = (m_pSpinOptionsLayer && m_pSpinOptionsLayer->areAutoSpinsLeft()) || m_nFreeSpinsLeft > 1;
    const double lineBet = getLineBetInCurrentCurrency();
    // The win is measured in line bets, and a line bet of 0 skips the division. With a factor of
    // 0.5 the threshold is 100 line bets: a win of 200 at a line bet of 2 just meets it.
    const bool bigWin = lineBet > 0 && m_dLastWin / lineBet >= m_fBigWinFactor * 200.0;
    if (!moreToCome || m_bSpecialWinThisSpin || bigWin || m_bLevelCompleteDisplayed) {
        if (SoundHelper* sound = getSharedSoundHelper()) sound->fadeOutMusic(this);
    }
    // While a surprise is on show the spin flag stays set and the buttons stay as they are; the
    // stop is not finished on this call.
    if (m_bGenieDisplayed || m_bLeprechaunDisplayed || m_bHotMachineDisplayed || m_bBehindReelsDisplayed) return;
    setSpinFlag(false);
    const bool autoSpinsLeft = m_pSpinOptionsLayer && m_pSpinOptionsLayer->areAutoSpinsLeft();
    // Buttons come back only outside free spins and with no auto spins left, otherwise the player
    // could act between two automatic spins.
    setBtnStates(!m_bFreeSpinMode && !autoSpinsLeft);
    updateButtonsBetState();
    BaseStage::continueStopSpin();
}

bool BarStage::isContinueProcess() {
    if (m_bGoalReached) return false;
    return BaseStage::isContinueProcess();
}

void BarStage::stopHighlightSpin() {
    BaseStage::stopHighlightSpin();
    if (!m_bSpinFlag && m_nFreeSpinsLeft <= 1) {
        if (SoundHelper* sound = getSharedSoundHelper()) sound->fadeOutMusic(this);
    }
}

void BarStage::setBtnStates(bool enabled) {
    BaseStage::setBtnStates(enabled);
}

void BarStage::processGenie() {
    BaseStage::processGenie();
}

// Overrides the base handler with nothing, so a press of the line button has no effect on this
// stage.
void BarStage::onLine(Ref*) {}

// ---- bar symbols of a spin --------------------------------------------------------------------------------

int BarStage::getBarSymbolsWonPerBarSymbol() {
    const int lines = m_nNumberOfBetLines;
    const int maxLines = m_nMaxLines > 0 ? m_nMaxLines : 1;
    const int played = lines * (m_nBetIndex + 1);
    const float share = static_cast<float>(played) / static_cast<float>(maxLines * 20) * 19.f;
    return static_cast<int>(std::ceil(share)) + 1;
}

int BarStage::numOfBarSymbolsInResult() {
    int count = 0;
    for (int row = 0; row < 3; ++row) {
        for (int reel = 0; reel < kReelCount; ++reel) {
            SymbolSprite* symbol = getSymbolAtRow(row, reel);
            SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
            // A cell without a sprite or without symbol info is passed over, so this may run while
            // the window is not fully filled.
            if (info && info->getNType() == kBarSymbolType) ++count;
        }
    }
    return count;
}

int BarStage::getBarSymbolsAdditionFromResultSet() {
    return getBarSymbolsWonPerBarSymbol() * numOfBarSymbolsInResult();
}

bool BarStage::isBarGoalWillBeReachedThisSpin() {
    // Meaningful only before the raise. Afterwards the count already contains this spin's addition
    // and it would be counted twice.
    return m_nBarSymbolsCollected + getBarSymbolsAdditionFromResultSet() >= m_nBarSymbolsGoal;
}

bool BarStage::checkforSpecialWins() {
    Array* wins = getWinInfoArray();
    // A null win array ends the loop before its first step and reads as no special win; entries of
    // another class are skipped.
    for (size_t i = 0; wins && i < wins->count(); ++i) {
        auto* win = dynamic_cast<WinInfo*>(wins->objectAtIndex(i));
        SymbolInfo* info = win ? win->getSymInfo() : nullptr;
        if (info && isSpecialWinType(info->getNType())) return true;
    }
    return false;
}

void BarStage::raiseBarSymbolsTank() {
    const int addition = getBarSymbolsAdditionFromResultSet();
    if (addition > 0) {
        // Count first, then save, then animate: raiseTankBy computes its target from the new
        // count, and leaving the machine during the animation loses nothing.
        m_nBarSymbolsCollected += addition;
        AppSettings::setBarSybolsCollected(m_nBarSymbolsCollected, m_sThemeTag);
        raiseTankBy(addition);
    }
    m_bTankRaisedThisSpin = true;
}

void BarStage::addBarSymbols(int n) {
    m_nBarSymbolsCollected += n;
    AppSettings::setBarSybolsCollected(m_nBarSymbolsCollected, m_sThemeTag);
    raiseTankBy(n);
}

void BarStage::removeBarSymbols(int n) {
    m_nBarSymbolsCollected -= n;
    AppSettings::setBarSybolsCollected(m_nBarSymbolsCollected, m_sThemeTag);
    // Called after the subtraction, since the drain runs down to the count as it is stored now.
    drainTankBy(n);
}

void BarStage::drainBarSymbolsTank() {
    if (SoundHelper* sound = getSharedSoundHelper())
        m_nTankSoundId = sound->playStageEffect("tank_filling.mp3", m_sThemeTag);
    const int drained = m_nBarSymbolsCollected;
    m_nBarSymbolsCollected = 0;
    AppSettings::setBarSybolsCollected(0, m_sThemeTag);
    // Started before the goal doubles, because the drain's speed is derived from the goal. 1550
    // symbols at a goal of 1500 drain at 450 a second, about 3.4 seconds; with the goal at 3000 it
    // would take half of that.
    drainTankBy(drained);
    // Doubling stops before the count could no longer hold it; the goal then stays where it is.
    if (m_nBarSymbolsGoal <= std::numeric_limits<int>::max() / 2) {
        m_nBarSymbolsGoal *= 2;
    } else {
        SmartLogger::log("BarStage::drainBarSymbolsTank - the goal %d of %s stays", m_nBarSymbolsGoal,
                         m_sThemeTag.c_str());
    }
    AppSettings::setBarSymbolsGoal(m_nBarSymbolsGoal, m_sThemeTag);
    setBarSymbolsGoalLabel(m_nBarSymbolsGoal);
}

// ---- the goal and its prize -------------------------------------------------------------------------------

double BarStage::goalPrizeFor(int goal, int level) {
    const int q = goal > kBaseGoal ? goal / kBaseGoal : 1;
    return std::log(static_cast<double>(q)) * 500.0 + static_cast<double>(level) * 100.0;
}

Node* BarStage::getPersonalGoalWinLayer() const {
    return getChildByTag(kGoalPopupTag);
}

void BarStage::preloadSpinStartPictures() {
    BaseStage::preloadSpinStartPictures();
    BarStageWinLayer::preloadPrizeFont();
}

void BarStage::dispPersonalGoalWinLayer() {
    BarStageWinLayer* popup = BarStageWinLayer::create();
    if (!popup) {
        // Without its popup the goal would hold the machine for good: the prize is collected at once.
        SmartLogger::log("BarStage::dispPersonalGoalWinLayer - no goal popup, the prize is collected");
        onPersonalGoalCollect(goalPrizeFor(m_nBarSymbolsGoal, g_nLevel));
        return;
    }
    popup->setWin(goalPrizeFor(m_nBarSymbolsGoal, g_nLevel));
    popup->setPosition(Vec2(-Tools::getLeftMargin(), 0.f));
    showGoalPopup(popup);
}

void BarStage::showGoalPopup(Node* popup) {
    if (!popup) return;
    popup->setTag(kGoalPopupTag);
    popup->setScale(0.7f);
    addChild(popup, kGoalPopupZOrder);
    popup->runAction(ScaleTo::create(0.15f, 1.f));
    if (SoundHelper* sound = getSharedSoundHelper()) {
        sound->fadeOutMusic(this);
        sound->playStageEffect("goal_win.mp3", m_sThemeTag);
    }
}

void BarStage::onPersonalGoalCollect(double prize) {
    if (!m_bGoalReached) {
        SmartLogger::log("BarStage::onPersonalGoalCollect - no goal reached on %s, %.2f not paid", m_sThemeTag.c_str(),
                         prize);
        return;
    }
    // Cleared first: whatever the payment calls back, this goal is paid once.
    m_bGoalReached = false;
    // A prize is paid only when it is above 0: a pot of -20000 must not take coins, nor a NaN show or pay.
    if (!(prize > 0.0)) {
        SmartLogger::log("BarStage::onPersonalGoalCollect - goal prize %g of %s is nothing to pay", prize,
                         m_sThemeTag.c_str());
        prize = 0.0;
    }
    // Reported before the drain, which doubles the goal; the event has to carry the goal that was
    // just reached.
    reportBarCompletedEvent(prize);
    SmartLogger::log("user collected Goal prize of %d coins", OutsideNumber::toInt(prize));
    // The empty tank and the new goal are saved before the payment starts, so the paid goal is no
    // longer the stored one.
    drainBarSymbolsTank();
    if (prize > 0.0) {
        // Currency type 2 is paid in black diamonds, converted to a count first; any other type
        // goes to the balance.
        if (m_eBetCurrencyType == 2) {
            addToBlackDiamondsAndSave(Wallet::prizeCount(prize, "BarStage::onPersonalGoalCollect goal prize"),
                                      "BarStage::onPersonalGoalCollect goal prize");
        } else {
            addToBalanceAndSave(prize, "BarStage::onPersonalGoalCollect goal prize");
        }
        // Added before finishGoalCollect, so the prize is part of the current win when the held
        // result is displayed.
        addToCurrentWin(prize);
    }
    shootCoinsAtBalance(25);
    finishGoalCollect();
}

void BarStage::finishGoalCollect() {
    // For this theme the drain animation is cut short: the tank shows its empty state and the new
    // goal at once, before the result appears.
    if (m_sThemeTag == "zombie") resetTank();
    BaseStage::dispMatchingInfo();
    continueStopSpin();
}

void BarStage::reportBarCompletedEvent(double prize) {
    char reward[64];
    // A prize of 1346.57359 is sent as the text 1346.573590. snprintf cuts a longer text to fit
    // the buffer, so a huge prize cannot write past it.
    std::snprintf(reward, sizeof reward, "%f", prize);
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(qx::String::create(reward), "reward");
    parameters->setObject(Integer::create(m_nBarSymbolsGoal), "goal");
    AnalyticX::reportQXEvent("BAR_COMPLETED", "parameters", parameters);
}

// ---- music ------------------------------------------------------------------------------------------------

bool BarStage::isNeedToPlayBackgroundMusicFromStart() {
    SoundHelper* sound = getSharedSoundHelper();
    return sound && !sound->isCurrentBackgroundMusicForTheme(m_sThemeTag);
}

bool BarStage::isScatterSoundPlaying() {
    return m_bFreeSpinMode && m_nScatterMusicState != 0;
}

void BarStage::playBackgroundMusic() {
    // The base starts music only while the scatter music is on. The theme's own track is driven
    // from processSpin and restoreMusic, so a call outside free spins does nothing here.
    if (isScatterSoundPlaying()) BaseStage::playBackgroundMusic();
}

void BarStage::stopBackgroundMusic() {
    if (isScatterSoundPlaying()) BaseStage::stopBackgroundMusic();
}

namespace {

// After a surprise: the free-spin music goes on, or the theme's music starts again when another played.
void restoreMusic(BarStage* stage) {
    if (stage->isScatterSoundPlaying()) {
        stage->processScatterSpinSound();
    } else if (stage->isNeedToPlayBackgroundMusicFromStart()) {
        if (SoundHelper* sound = getSharedSoundHelper()) sound->playBackgroundMusic(stage->getThemeTag());
    }
}

}  // namespace

void BarStage::removeGenie(Ref* sender, Ref* genie) {
    // The surprise is taken down first, so restoreMusic judges by the music state that the removal
    // leaves behind. The two removals below keep the same order.
    BaseStage::removeGenie(sender, genie);
    restoreMusic(this);
}

void BarStage::removeLeprechaunSurprise() {
    BaseStage::removeLeprechaunSurprise();
    restoreMusic(this);
}

void BarStage::removeHotMachineSurprise(Ref* sender) {
    BaseStage::removeHotMachineSurprise(sender);
    restoreMusic(this);
}

// ---- clean-up ---------------------------------------------------------------------------------------------

void BarStage::stageCleanup() {
    BaseStage::stageCleanup();
    stopTankSound();
}

void BarStage::removeToolTip(Node*, Node* data) {
    // A node that has no parent any more, or hangs under another one, is left alone, so a repeated
    // call does no harm.
    if (data && data->getParent() == this) removeChild(data, true);
}
