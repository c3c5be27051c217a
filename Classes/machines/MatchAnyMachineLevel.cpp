// The match-any machine's level progress (the stake times the experience factor fills the bar) and its
// level-up at the end of a spin: the bonus, the top bet, the full popup or the tooltip, the machine-unlocked
// tooltip.

#include <cstdio>

#include "app/GameApplication.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/ResourceManager.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "machines/GridMachineRewards.h"
#include "machines/MatchAnyMachine.h"
#include "menus/MenuItem.h"
#include "net/SmartLogger.h"
#include "nodes/ProgressTimer.h"
#include "particles/ParticleSystemQuad.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/LevelComplete.h"
#include "stage/ThemeUnlockedLayer.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Multiplied into a bet table entry to get the total stake shown to the player: an entry of 100
// reads as 3600.
constexpr int kLines = 36;

// Gives 0 while there is no action node, so callers have to cope with a zero target.
float neededScore() {
    return GameApplication::actionNode ? GameApplication::actionNode->getNeededScoreForNextLevel() : 0.f;
}

// Without an action node the running sum of stakes stands in for the experience; onLevelUp() sets
// that sum back to 0.
float currentExperience() {
    return GameApplication::actionNode ? GameApplication::actionNode->getCurrentExperience() : g_rSumTotalBet;
}

}  // namespace

void MatchAnyMachine::setLevelNodes(Node* topBar, LabelBMFont* levelLabel, LabelBMFont* progressLabel,
                                    ProgressTimer* bar, ParticleSystemQuad* particle) {
    m_pTopBar = topBar;
    m_pLevelLabel = levelLabel;
    m_pLevelProgressLabel = progressLabel;
    m_pLevelProgressBar = bar;
    m_pLevelProgressParticle = particle;
}

// Caches the divisor of updateLevelProgress(). It has to be refreshed before the bar is redrawn
// for a new level, which is why onLevelUp() calls it ahead of updateLevelProgress().
void MatchAnyMachine::calculateLevelPointNeededForNextLevel() {
    m_dLevelPointsNeeded = GridMachineRewards::levelPointsNeeded(neededScore());
}

// Builds the text from the plain experience; the experience factor is applied to the bar in
// updateLevelProgress().
void MatchAnyMachine::dispScoreLabel() {
    if (m_pLevelProgressLabel) {
        m_pLevelProgressLabel->setString(GridMachineRewards::levelProgressText(currentExperience(), neededScore()));
    }
}

void MatchAnyMachine::updateLevelProgress() {
    dispScoreLabel();
    const int factor = m_pExperienceFactorService ? m_pExperienceFactorService->getExperienceFactor() : 1;
    const float needed = static_cast<float>(m_dLevelPointsNeeded);
    // With an experience of 3000, a factor of 2 and 12000 points needed the fraction is 0.5. A
    // target of 0 or less counts as a full bar, which avoids the division and makes a level-up
    // due.
    m_dLevelProgressFraction = needed > 0.f ? currentExperience() * static_cast<float>(factor) / needed : 1.0;
    // Overshoot is cut to 1.0, so 1.3 still shows a full bar, and a full bar raises both level-up
    // flags. The level itself does not change here; onLevelUp() does that.
    if (m_dLevelProgressFraction >= 1.0) {
        m_dLevelProgressFraction = 1.0;
        m_bLevelUpDue = true;
        m_bLevelUpBonusPending = true;
    }
    GridMachineRewards::moveLevelProgressBar(m_pLevelProgressBar, m_pLevelProgressParticle, m_dLevelProgressFraction,
                                             [this] { stopLevelProgressSystem(); });
}

void MatchAnyMachine::stopLevelProgressSystem() {
    if (m_pLevelProgressParticle) m_pLevelProgressParticle->stopSystem();
}

void MatchAnyMachine::updateLevelLabel() {
    if (!m_pLevelLabel) return;
    char text[16];
    // 16 bytes hold the longest 32-bit value, 11 characters with its sign, plus the terminator.
    std::snprintf(text, sizeof(text), "%d", g_nLevel);
    m_pLevelLabel->setString(text);
}

void MatchAnyMachine::initExperienceFactorService() {
    // Lets go of a service from an earlier call before the new one is made. If creation yields
    // null the member stays null and updateLevelProgress() uses a factor of 1.
    m_pExperienceFactorService = nullptr;
    ExperienceFactorService* service = ExperienceFactorService::create();
    m_pExperienceFactorService = service;
    // create() handed over the only reference: the member keeps its own.
    if (service) service->release();
}

void MatchAnyMachine::loadExperienceFactorFromServer() {
    if (m_pExperienceFactorService) m_pExperienceFactorService->tryLoadingExperienceFactorFromServer();
}

// Raises the level first, since the bet limit, the bonus report, the label and the popup all read
// the new value. The spin's end then continues in one of two ways: at once through
// checkIfPostEndOfSpinEventShouldfire(), or, when the full popup opens, later from
// onLevelUpScreenClosed().
void MatchAnyMachine::onLevelUp() {
    ++g_nLevel;
    // Kept from before calculateMaxBetIndex() overwrites the member; the comparison with newMax
    // below decides whether the popup announces a new bet.
    const int previousMax = m_nMaxBetIndex;
    calculateMaxBetIndex();
    const int newMax = m_nMaxBetIndex;
    calculateLevelPointNeededForNextLevel();
    g_rSumTotalBet = 0.f;
    if (PromotionsManager* promotions = PromotionsManager::getPromotionsManager()) {
        promotions->getPromoByPlacement("level_up");
    }
    Tools::logEvent("Passed level");
    GridMachineRewards::playStageSoundOrShared("levelup.mp3", "Sound/AllSound/levelup.mp3");
    updateLevelProgress();
    updateBetLabel();
    saveHistoryVariables();
    // Cleared after updateLevelProgress(), which raises the flag again if the bar is still full.
    // Moving this line above that call could leave a level-up due that has just been handled.
    m_bLevelUpDue = false;
    const double bonus = Tools::getLevelUpBonusAmount();
    GridMachineRewards::reportLevelUp(getCurrentOddsID(), g_nLevel, &bonus);
    updateLevelLabel();
    SmartLogger::log("Match any machine Level up with bonus of %f coins", bonus);
    addToBalanceAndSave(bonus);
    // Tests for exactly 50, so the setting is forced once and a player who switches it back with
    // the tooltip's button keeps that choice at level 51 and later.
    if (g_nLevel == 50) AppSettings::setIsLevelupPopupAlwaysShownMinimized(true);

    if (GridMachineRewards::levelUpShowsTooltip(g_nLevel, m_nBetCurrency)) {
        NotificationCenter::getInstance()->postNotification("BASESTAGE_LEVEL_COMPLETE_TOOLTIP_SHOWN");
        const int raise = GridMachineRewards::levelRaiseIndex(g_nLevel);
        // A negative raise means that this level raises nothing. Index 0 then only keeps the table
        // read in range, and the tooltip is told through its second argument that there is no
        // raise.
        const int index = raise >= 0 ? raise : 0;
        dispLevelCompleteWithTooltipAndLevelCompleteBonus(bonus, raise >= 0,
                                                          static_cast<int>(nBetArray[index] * kLines));
    } else if (m_bVisualMode) {
        std::string unlockBet;
        // The text stays empty unless the limit really rose, and the range test guards the read of
        // nBetArray. A rise from index 4 to 5 with an entry of 500 gives the text for 18000.
        if (newMax > previousMax && newMax >= 0 && newMax < kCoinBetCount) {
            unlockBet = ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(
                static_cast<double>(nBetArray[newMax]) * kLines);
        }
        if (LevelComplete* popup = GridMachineRewards::createLevelUpPopup(
                bonus, unlockBet, g_nLevel, this, callfunc_selector(MatchAnyMachine::onLevelUpScreenClosed))) {
            popup->setPositionX(Tools::getLeftMargin());
            addChild(popup, kLevelUpPopupZOrder);
            // The end-of-spin check must wait while the popup is open. Falling through here would
            // run it now and a second time when the popup closes.
            return;
        }
        SmartLogger::log("MatchAnyMachine::onLevelUp - no level-up popup: the spin goes on");
    }
    checkIfPostEndOfSpinEventShouldfire();
}

void MatchAnyMachine::dispLevelCompleteWithTooltipAndLevelCompleteBonus(double bonus, bool big, int unlockBet) {
    // A second level-up may come while the last tooltip is still up. The old one is stopped and
    // removed first, and the marker and button pointers go with it because they belong to that
    // tooltip.
    if (m_pLevelUpTooltip) {
        m_pLevelUpTooltip->stopAllActions();
        m_pLevelUpTooltip->removeFromParentAndCleanup(true);
        m_pLevelUpTooltip = nullptr;
        m_pLevelUpMaximizedMarker = nullptr;
        m_pLevelUpExpandButton = nullptr;
    }
    const GridMachineRewards::LevelUpTooltip made =
        GridMachineRewards::createLevelUpTooltip(g_nLevel, bonus, big, unlockBet, true, m_nBetCurrency == 0, this,
                                                 menu_selector(MatchAnyMachine::toggleIsLevelupShownMinimized));
    if (!made.tooltip) {
        SmartLogger::log("MatchAnyMachine::dispLevelCompleteWithTooltipAndLevelCompleteBonus - no tooltip picture");
        return;
    }
    m_pLevelUpTooltip = made.tooltip;
    m_pLevelUpExpandButton = made.expandButton;
    // Computed once and captured below, so the machine-unlocked tooltip appears at the same point.
    const Vec2 point = GridMachineRewards::levelUpTooltipPosition(m_pTopBar, m_pLevelLabel);
    m_pLevelUpTooltip->setPosition(point);
    addChild(m_pLevelUpTooltip, kLevelUpTooltipZOrder);
    // The local copy lets the closing callback tell which tooltip it was started for, as the
    // member may point to a newer one by then.
    Sprite* tooltip = m_pLevelUpTooltip;
    GridMachineRewards::runLevelUpTooltip(
        tooltip, [] {},
        [this, tooltip, point] {
            // If a newer level-up has replaced the tooltip, the end of the old one must not clear
            // the members or remove anything.
            if (m_pLevelUpTooltip != tooltip) return;
            // The button is disabled and the members are cleared before the tooltip is handed to
            // removePopup(), so a toggle from here on changes only the setting.
            if (m_pLevelUpExpandButton) m_pLevelUpExpandButton->setEnabled(false);
            m_pLevelUpTooltip = nullptr;
            m_pLevelUpMaximizedMarker = nullptr;
            m_pLevelUpExpandButton = nullptr;
            GridMachineRewards::removePopup(tooltip, true);
            if (LevelComplete::didUnlockedThemes()) dispThemeUnlockedLayerAsTooltipWithPosition(point);
        });
}

// Flips the stored setting even when no tooltip is up; the marker is touched only while one is
// shown. Minimized removes the marker, maximized adds it unless it is already there.
void MatchAnyMachine::toggleIsLevelupShownMinimized(Ref*) {
    const bool minimized = !AppSettings::getIsLevelupPopupAlwaysShownMinimized();
    AppSettings::setIsLevelupPopupAlwaysShownMinimized(minimized);
    if (!m_pLevelUpTooltip) return;
    if (minimized) {
        if (m_pLevelUpMaximizedMarker) m_pLevelUpMaximizedMarker->removeFromParentAndCleanup(true);
        m_pLevelUpMaximizedMarker = nullptr;
    } else if (!m_pLevelUpMaximizedMarker) {
        m_pLevelUpMaximizedMarker = GridMachineRewards::createLevelUpMaximizedMarker(m_pLevelUpTooltip);
        if (m_pLevelUpMaximizedMarker) m_pLevelUpTooltip->addChild(m_pLevelUpMaximizedMarker, 2);
    }
}

// Resumes the end of the spin that onLevelUp() left open when it returned with the popup on
// screen.
void MatchAnyMachine::onLevelUpScreenClosed() {
    // Once: a close with no popup up goes no further.
    Node* popup = getChildByTag(GridMachineRewards::kLevelUpPopupTag);
    if (!popup) return;
    GridMachineRewards::removePopup(popup, true);
    checkIfPostEndOfSpinEventShouldfire();
}

void MatchAnyMachine::dispThemeUnlockedLayerAsTooltipWithPosition(const Vec2& point) {
    // Closes a tooltip still up from an earlier unlock, so the member does not lose track of it
    // when it is overwritten.
    onThemeUnlockedLayerTooltipClosed();
    ThemeUnlockedLayer* layer = ThemeUnlockedLayer::create();
    if (!layer) return;
    m_pThemeUnlockedTooltip = layer;
    layer->registerResponder(this, callfunc_selector(MatchAnyMachine::onThemeUnlockedLayerTooltipClosed));
    layer->loadAsTooltipWithOpenMachineOption(false, point);
    addChild(layer, kLevelUpTooltipZOrder);
}

void MatchAnyMachine::onThemeUnlockedLayerTooltipClosed() {
    if (!m_pThemeUnlockedTooltip) return;
    // The local reference keeps the layer alive after the member is cleared. Clearing the member
    // before the removal makes a repeated close return at the first test.
    RefPtr<Node> layer = m_pThemeUnlockedTooltip;
    m_pThemeUnlockedTooltip = nullptr;
    GridMachineRewards::removePopup(layer.get(), true);
}

// stub: built with bets
void MatchAnyMachine::calculateMaxBetIndex() {
    m_nMaxBetIndex = GridMachineRewards::maxBetIndexFor(g_nLevel, m_nBetCurrency, m_nMaxBetIndex);
}

// stub: built with balances
void MatchAnyMachine::addToBalanceAndSave(double amount) {
    Wallet::addToBalance(amount, "MatchAnyMachine::addToBalanceAndSave");
}

// stub: built with entry and exit
void MatchAnyMachine::saveHistoryVariables() {
    if (GameApplication::actionNode) GameApplication::actionNode->saveHistoryVariables();
}
