#include "events/ValentineBaseStage.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <new>

#include "actions/Actions.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/CurrencyType.h"
#include "data/Dictionary.h"
#include "data/OwedPrizes.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "events/ValentinePersonalWinLayer.h"
#include "machines/reels/BarStageWinLayer.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "stage/SpinOptionsLayer.h"
#include "stage/StageScene.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "tools/AnalyticX.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr int kPersonalGoalPopupTag = 20180214;
// The hearts fly from the symbols for 0.7 s before the tank starts to fill.
constexpr float kFillDelay = 0.7f;

}  // namespace

Scene* ValentineBaseStage::scene() {
    return sceneHoldingStage<ValentineBaseStage>("ValentineBaseStage");
}

ValentineBaseStage* ValentineBaseStage::create() {
    auto* stage = new (std::nothrow) ValentineBaseStage();
    if (stage && stage->init()) {
        stage->autorelease();
        return stage;
    }
    delete stage;
    return nullptr;
}

ValentineBaseStage::~ValentineBaseStage() {
    stopTankSound();
    if (m_pDrainAimAction) m_pDrainAimAction->release();
    if (m_pPulseAction) m_pPulseAction->release();
}

bool ValentineBaseStage::init() {
    if (!BaseStage::init()) return false;
    m_bGoalReachedThisSpin = false;
    m_bHeartsCountedThisSpin = false;
    m_nPendingHearts = 0;
    m_nHeartsCollected = AppSettings::getHeartsCollected();
    m_nHeartsGoal = AppSettings::getHeartsGoal();
    if (m_nHeartsCollected < 0) {
        SmartLogger::log("ValentineBaseStage::init - stored hearts %d unusable, the tank starts empty",
                         m_nHeartsCollected);
        m_nHeartsCollected = 0;
    }
    // Left with the prize popup up and nothing paid: the next heart symbol reaches the goal again.
    if (m_nHeartsCollected >= m_nHeartsGoal) m_nHeartsCollected = m_nHeartsGoal - 1;
    loadHeartTank();
    m_drainTarget = getGlobalBalancePosition();
    return true;
}

// ---- the spin cycle ---------------------------------------------------------------------------------------

void ValentineBaseStage::processSpin() {
    m_bHeartsCountedThisSpin = false;
    BaseStage::processSpin();
    // Every spin closes the tooltip.
    if (m_pToolTipButton) m_pToolTipButton->removeAllChildrenWithCleanup(true);
}

void ValentineBaseStage::processStopSpin() {
    NotificationCenter::getInstance()->postNotification("BASESTAGE_PROCESS_STOP_SPIN_START_EVENT");
    if (m_nDelayStopSpinCount > 0) return;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->stopBackgroundMusic();
    processMatchingSymbols();
    dispMatchingInfo();
}

void ValentineBaseStage::dispMatchingInfo() {
    if (m_bGoalReachedThisSpin) {
        // The spin stays open until the prize is collected; a second pass neither fills nor shows the result.
        SmartLogger::log("ValentineBaseStage::dispMatchingInfo - the goal's prize waits, the result is held");
        return;
    }
    if (m_bHeartsCountedThisSpin) {
        // The stop processed again after a surprise (genie, leprechaun, behind the reels): the hearts of the
        // spin are in the tank already; only the result is shown.
        BaseStage::dispMatchingInfo();
        continueStopSpin();
        return;
    }
    m_bHeartsCountedThisSpin = true;
    resetHeartTank();
    shootHeartsToTank();
    const int hearts = getHeartsWonPerHeartSymbol() * numOfHeartSymbols();
    if (hearts >= 1) {
        if (m_nHeartsCollected + hearts >= m_nHeartsGoal) m_bGoalReachedThisSpin = true;
        m_nPendingHearts = hearts;
        runAction(Sequence::create(DelayTime::create(kFillDelay), TZFuncHelper::create([this] { raiseHeartsTank(); }),
                                   nullptr));
    }
    if (!m_bGoalReachedThisSpin) {
        BaseStage::dispMatchingInfo();
        continueStopSpin();
    }
}

void ValentineBaseStage::continueStopSpin() {
    // A feature that holds the stop releases its hold here; the last release processes the stop, which
    // comes back here with nothing held. The spin must not end while a hold is still out.
    if (m_nDelayStopSpinCount > 0) {
        BaseStage::continueStopSpin();
        return;
    }
    BaseStage::continueStopSpin();
    if (m_bGenieDisplayed || m_bLeprechaunDisplayed || m_bHotMachineDisplayed) return;
    setSpinFlag(false);
    const bool autoSpinsLeft = m_pSpinOptionsLayer && m_pSpinOptionsLayer->areAutoSpinsLeft();
    setBtnStates(!m_bFreeSpinMode && !autoSpinsLeft);
}

bool ValentineBaseStage::isContinueProcess() {
    if (m_bGoalReachedThisSpin) return false;
    return BaseStage::isContinueProcess();
}

// ---- hearts of a spin -------------------------------------------------------------------------------------

int ValentineBaseStage::numOfHeartSymbols() {
    int count = 0;
    for (int row = 0; row < 3; ++row) {
        for (int reel = 0; reel < kReelCount; ++reel) {
            SymbolSprite* symbol = getSymbolAtRow(row, reel);
            SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
            if (info && info->getNType() == kHeartSymbolType) ++count;
        }
    }
    return count;
}

int ValentineBaseStage::getHeartsWonPerHeartSymbol() {
    const int maxLines = m_nMaxLines > 0 ? m_nMaxLines : 1;
    const int played = (m_nBetIndex + 1) * m_nNumberOfBetLines;
    const float share = static_cast<float>(played) / static_cast<float>(maxLines * 20) * 19.f;
    return static_cast<int>(std::ceil(share) + 1.f);
}

int ValentineBaseStage::getHeartDrainRate() {
    return static_cast<int>(std::ceil(static_cast<float>(m_nHeartsGoal) / 100.f * 30.f));
}

void ValentineBaseStage::raiseHeartsTank() {
    const int hearts = m_nPendingHearts;
    m_nPendingHearts = 0;
    if (hearts < 1) return;
    // Held below the int's end: a count that wrapped would empty the tank.
    if (m_nHeartsCollected > std::numeric_limits<int>::max() - hearts) {
        SmartLogger::log("ValentineBaseStage::raiseHeartsTank - %d hearts over %d do not fit, the tank stays", hearts,
                         m_nHeartsCollected);
        return;
    }
    if (m_nHeartsCollected < m_nHeartsGoal && m_nHeartsCollected + hearts >= m_nHeartsGoal) {
        // The hearts that reach the goal earn its prize: owed in their commit, paid by the popup's collect.
        Wallet::Credit credit;
        const double prize = personalGoalPrize(m_nHeartsGoal, g_nLevel);
        if (m_eBetCurrencyType != CURRENCY_BLACK_DIAMONDS) {
            credit.coins = prize;
        } else if (!Wallet::wholeCountOf(prize, credit.blackDiamonds)) {
            credit.blackDiamonds = 0;
        }
        OwedPrizes::owe(kGoalPrizeId, credit, "ValentineBaseStage::raiseHeartsTank");
    }
    m_nHeartsCollected += hearts;
    AppSettings::setHeartsCollected(m_nHeartsCollected);
    SmartLogger::log("ValentineBaseStage::raiseHeartsTank - %d hearts in, %d of %d", hearts, m_nHeartsCollected,
                     m_nHeartsGoal);
    raiseHeartTankBy(hearts);
}

Wallet::Records ValentineBaseStage::goalPaidRecords() {
    const int goal = AppSettings::getHeartsGoal();
    const int collected = AppSettings::getHeartsCollected();
    const int left = collected >= goal ? collected - goal : 0;
    const int next = goal <= std::numeric_limits<int>::max() / 2 ? goal * 2 : goal;
    // The keys AppSettings keeps the tank under.
    return {{"heartsCollected", int32_t{left}}, {"heartsGoal", int32_t{next}}};
}

void ValentineBaseStage::drainHeartsTank() {
    if (SoundHelper* sound = getSharedSoundHelper())
        m_nTankSoundId = sound->playStageEffect("heart_tank_filling.mp3", g_sCurrentTheme);
    const int goal = m_nHeartsGoal;
    m_nHeartsCollected -= goal;
    AppSettings::setHeartsCollected(m_nHeartsCollected);
    drainHeartTankBy(goal);
    // Doubling stops before the goal could no longer hold it; the goal then stays where it is.
    if (m_nHeartsGoal <= std::numeric_limits<int>::max() / 2) {
        m_nHeartsGoal *= 2;
    } else {
        SmartLogger::log("ValentineBaseStage::drainHeartsTank - the goal %d stays", m_nHeartsGoal);
    }
    AppSettings::setHeartsGoal(m_nHeartsGoal);
    setHeartsGoalLabel(m_nHeartsGoal);
}

// ---- the goal and its prize -------------------------------------------------------------------------------

int ValentineBaseStage::personalGoalPrize(int goal, int level) {
    const int k = goal > kBaseGoal ? goal / kBaseGoal : 1;
    return static_cast<int>(500.0 * std::log(static_cast<double>(k)) + 100.0 * static_cast<double>(level));
}

Node* ValentineBaseStage::getPersonalGoalWinLayer() const {
    return getChildByTag(kPersonalGoalPopupTag);
}

void ValentineBaseStage::preloadSpinStartPictures() {
    BaseStage::preloadSpinStartPictures();
    BarStageWinLayer::preloadPrizeFont();
}

void ValentineBaseStage::dispPersonalGoalWinLayer() {
    if (getPersonalGoalWinLayer()) return;
    const int win = personalGoalPrize(m_nHeartsGoal, g_nLevel);
    ValentinePersonalWinLayer* popup = ValentinePersonalWinLayer::create();
    if (!popup) {
        // Without its popup the goal would hold the machine for good: the prize is collected at once.
        SmartLogger::log("ValentineBaseStage::dispPersonalGoalWinLayer - no prize popup, %d collected", win);
        onPersonalGoalCollect(win);
        return;
    }
    popup->setWin(win);
    popup->setTag(kPersonalGoalPopupTag);
    addChild(popup, kPersonalGoalPopupZOrder);
    popup->setScale(0.7f);
    popup->runAction(ScaleTo::create(0.15f, 1.f));
    if (SoundHelper* sound = getSharedSoundHelper())
        sound->playStageEffect("valentine_personal_goal_win.mp3", g_sCurrentTheme);
}

void ValentineBaseStage::onPersonalGoalCollect(double win) {
    if (!m_bGoalReachedThisSpin) {
        SmartLogger::log("ValentineBaseStage::onPersonalGoalCollect - no goal reached, %.2f not paid", win);
        return;
    }
    // Cleared only at the end, but the goal is paid once: a collect from inside the payment finds it drained.
    if (m_nHeartsCollected < m_nHeartsGoal) {
        SmartLogger::log("ValentineBaseStage::onPersonalGoalCollect - %d of %d hearts, %.2f not paid",
                         m_nHeartsCollected, m_nHeartsGoal, win);
        return;
    }
    char reward[64];
    std::snprintf(reward, sizeof reward, "%f", win);
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(qx::String::create(reward), "reward");
    parameters->setObject(Integer::create(m_nHeartsGoal), "goal");
    AnalyticX::reportQXEvent("BAR_COMPLETED", "parameters", parameters);
    SmartLogger::log("ValentineBaseStage::onPersonalGoalCollect - %d for the goal of %d", static_cast<int>(win),
                     m_nHeartsGoal);
    // What the hearts owed, paid with the drained tank in one commit: nothing when a launch paid it already.
    const bool paid =
        OwedPrizes::pay(kGoalPrizeId, "ValentineBaseStage::onPersonalGoalCollect goal prize", goalPaidRecords());
    drainHeartsTank();
    if (paid) addToCurrentWin(win);
    shootCoinsAtBalance(25);
    m_bGoalReachedThisSpin = false;
    BaseStage::dispMatchingInfo();
    continueStopSpin();
}

// ---- clean-up ---------------------------------------------------------------------------------------------

void ValentineBaseStage::stageCleanup() {
    BaseStage::stageCleanup();
    stopTankSound();
}
