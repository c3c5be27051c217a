// The diagonal machine's level progress (each spin's total bet fills the bar) and its level-up at the end of
// a spin: the bonus, the top bet, the full popup or the small tooltip, the machine-unlocked tooltip.

#include <cstdio>

#include "app/GameApplication.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/ResourceManager.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "machines/DiagonalReelSquareMachine.h"
#include "machines/GridMachineRewards.h"
#include "menus/MenuItem.h"
#include "net/SmartLogger.h"
#include "nodes/ProgressTimer.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "social/AdManager.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/LevelComplete.h"
#include "stage/ThemeUnlockedLayer.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Without an action node the need is 0.
float neededScore() {
    return GameApplication::actionNode ? GameApplication::actionNode->getNeededScoreForNextLevel() : 0.f;
}

// The action node's figure comes first; the running sum of total bets stands in for it when there
// is no node.
float currentExperience() {
    return GameApplication::actionNode ? GameApplication::actionNode->getCurrentExperience() : g_rSumTotalBet;
}

}  // namespace

// The labels and the particle may be null: the methods that write or stop them test first.
void DiagonalReelSquareMachine::setLevelNodes(Node* topBar, LabelBMFont* levelLabel, LabelBMFont* progressLabel,
                                              ProgressTimer* bar, ParticleSystemQuad* particle) {
    m_pTopBar = topBar;
    m_pLevelLabel = levelLabel;
    m_pLevelProgressLabel = progressLabel;
    m_pLevelProgressBar = bar;
    m_pLevelProgressParticle = particle;
}

// Caches the need that updateLevelProgress divides by, so it has to run again whenever the level
// changes.
void DiagonalReelSquareMachine::calculateLevelPointNeededForNextLevel() {
    m_dLevelPointsNeeded = GridMachineRewards::levelPointsNeeded(neededScore());
}

void DiagonalReelSquareMachine::dispScoreLabel() {
    if (m_pLevelProgressLabel) {
        m_pLevelProgressLabel->setString(GridMachineRewards::levelProgressText(currentExperience(), neededScore()));
    }
}

void DiagonalReelSquareMachine::updateLevelProgress() {
    dispScoreLabel();
    const float needed = static_cast<float>(m_dLevelPointsNeeded);
    // 150 points of a needed 600 give 0.25. A need of 0 or less counts as a full bar, which also
    // keeps the division away from zero.
    m_dLevelProgressFraction = needed > 0.f ? currentExperience() / needed : 1.0;
    if (m_dLevelProgressFraction >= 1.0) {
        m_dLevelProgressFraction = 1.0;
        // Only marks the level-up as due; onLevelUp does the work and clears the mark.
        m_bLevelUpDue = true;
    }
    GridMachineRewards::moveLevelProgressBar(m_pLevelProgressBar, m_pLevelProgressParticle, m_dLevelProgressFraction,
                                             [this] { stopLevelProgressSystem(); });
}

void DiagonalReelSquareMachine::stopLevelProgressSystem() {
    if (m_pLevelProgressParticle) m_pLevelProgressParticle->stopSystem();
}

void DiagonalReelSquareMachine::updateLevelLabel() {
    if (!m_pLevelLabel) return;
    m_pLevelLabel->setString(
        ResourceManager::sharedResourceManager()->returnLongThousandCommaStringNotCurrency(g_nLevel));
    if (Texture2D* texture = m_pLevelLabel->getTexture()) texture->setAntiAliasTexParameters();
}

int DiagonalReelSquareMachine::getLevelCompleteBonus() const {
    // onLevelUp raises the level before asking, so the bonus belongs to the level just reached:
    // going from 9 to 10 pays 50 * 10 + 300 = 800.
    return 50 * g_nLevel + 300;
}

// Raises one level, pays the bonus and then either lets the spin go on at once or leaves that to
// the close of the popup. Each path must reach onNextSpinActionAvailable, or the machine would
// wait without end.
void DiagonalReelSquareMachine::onLevelUp() {
    ++g_nLevel;
    // Read before the recalculation overwrites it: the comparison further down tells whether this
    // level opened a higher bet.
    const int previousMax = m_nMaxBetIndex;
    calculateMaxBetIndex();
    const int newMax = m_nMaxBetIndex;
    // Comes before updateLevelProgress, which would otherwise measure the bar against the old
    // level's need.
    calculateLevelPointNeededForNextLevel();
    g_rSumTotalBet = 0.f;
    if (PromotionsManager* promotions = PromotionsManager::getPromotionsManager()) {
        promotions->getPromoByPlacement("level_up");
    }
    GridMachineRewards::playStageSoundOrShared("Sound/AllSound/levelup.mp3", "Sound/AllSound/levelup.mp3");
    updateLevelProgress();
    updateBetLabel();
    if (GameApplication::actionNode) GameApplication::actionNode->saveHistoryVariables();
    // Cleared after updateLevelProgress, because that call sets the mark again when the bar is
    // still full. One call therefore raises one level.
    m_bLevelUpDue = false;
    GridMachineRewards::reportLevelUp(getCurrentOddsID(), g_nLevel, nullptr);
    updateLevelLabel();
    const int bonus = getLevelCompleteBonus();
    SmartLogger::log("Diagonal Reels Square Machine Level up with bonus of %d coins", bonus);
    if (AdManager* ads = AdManager::sharedManager()) ads->showInterstitialWithPlacement("UserLevelUp");
    // The bonus goes into the balance here; the addition to the round win below is a separate
    // count of the same coins, left out for currency 2.
    Wallet::addToBalance(bonus, "DiagonalReelSquareMachine::onLevelUp bonus");
    if (AppSettings::getCurrencyBetForTheme(g_sCurrentTheme) != 2) m_dRoundWin += bonus;
    // An equality test, so this happens on reaching level 50 only and a choice made later through
    // the tooltip's button is kept.
    if (g_nLevel == 50) AppSettings::setIsLevelupPopupAlwaysShownMinimized(true);

    // The tooltip does not hold up the spin: this branch runs on to onNextSpinActionAvailable
    // while the tooltip is still showing.
    if (GridMachineRewards::levelUpShowsTooltip(g_nLevel, m_nBetCurrency)) {
        NotificationCenter::getInstance()->postNotification("BASESTAGE_LEVEL_COMPLETE_TOOLTIP_SHOWN");
        dispLevelCompleteWithTooltipAndLevelCompleteBonus(bonus, false, static_cast<int>(nBetArray[0]));
    } else if (m_bWinSoundOn && m_bVisualMode) {
        std::string unlockBet;
        // The popup gets a bet text only when the top index grew and lies inside the coin bets.
        // From index 3 to 4 it prints nBetArray[4] with one decimal; otherwise the text stays
        // empty.
        if (newMax > previousMax && newMax >= 0 && newMax < kCoinBetCount) {
            char text[64];
            std::snprintf(text, sizeof(text), "%.1f", static_cast<double>(nBetArray[newMax]));
            unlockBet = text;
        }
        if (LevelComplete* popup = GridMachineRewards::createLevelUpPopup(
                bonus, unlockBet, g_nLevel, this,
                callfunc_selector(DiagonalReelSquareMachine::onLevelUpScreenClosed))) {
            addChild(popup, kLevelUpPopupZOrder);
            // The spin pauses here; onLevelUpScreenClosed resumes it.
            return;
        }
        SmartLogger::log("DiagonalReelSquareMachine::onLevelUp - no level-up popup: the spin goes on");
    }
    // Reached after the tooltip, when neither form is shown, and when the popup could not be made.
    onNextSpinActionAvailable();
}

void DiagonalReelSquareMachine::dispLevelCompleteWithTooltipAndLevelCompleteBonus(int bonus, bool big, int unlockBet) {
    // One tooltip at a time. The marker is a child of the old tooltip, so its pointer must be
    // dropped together with it.
    if (m_pLevelUpTooltip) {
        m_pLevelUpTooltip->stopAllActions();
        m_pLevelUpTooltip->removeFromParentAndCleanup(true);
        m_pLevelUpTooltip = nullptr;
        m_pLevelUpMaximizedMarker = nullptr;
        m_pLevelUpExpandButton = nullptr;
    }
    const GridMachineRewards::LevelUpTooltip made = GridMachineRewards::createLevelUpTooltip(
        g_nLevel, bonus, big, unlockBet, false, m_nBetCurrency == 0, this,
        menu_selector(DiagonalReelSquareMachine::toggleIsLevelupShownMinimized));
    if (!made.tooltip) {
        SmartLogger::log("DiagonalReelSquareMachine::dispLevelCompleteWithTooltipAndLevelCompleteBonus - no picture");
        return;
    }
    Sprite* tooltip = made.tooltip;
    m_pLevelUpTooltip = tooltip;
    m_pLevelUpExpandButton = made.expandButton;
    m_pLevelUpMaximizedMarker = GridMachineRewards::createLevelUpMaximizedMarker(tooltip);
    if (m_pLevelUpMaximizedMarker) {
        m_pLevelUpMaximizedMarker->setVisible(false);
        tooltip->addChild(m_pLevelUpMaximizedMarker, 2);
    }
    // Kept in a local because the theme tooltip later opens at this same point.
    const Vec2 point = GridMachineRewards::levelUpTooltipPosition(m_pTopBar, m_pLevelLabel);
    tooltip->setPosition(point);
    addChild(tooltip, kLevelUpTooltipZOrder);
    GridMachineRewards::runLevelUpTooltip(
        tooltip,
        [this, tooltip] {
            // The captured pointer is compared, not used, so a callback of an older tooltip leaves
            // the button of a newer one alone.
            if (m_pLevelUpTooltip == tooltip && m_pLevelUpExpandButton) m_pLevelUpExpandButton->setEnabled(false);
        },
        [this, tooltip, point] {
            // A tooltip that was replaced meanwhile must not clear the pointers of its successor.
            if (m_pLevelUpTooltip != tooltip) return;
            m_pLevelUpTooltip = nullptr;
            m_pLevelUpMaximizedMarker = nullptr;
            m_pLevelUpExpandButton = nullptr;
            GridMachineRewards::removePopup(tooltip, true);
            // Shown only after the level tooltip has been removed, since both use the same place
            // and z order.
            if (LevelComplete::didUnlockedThemes()) dispThemeUnlockedLayerAsTooltipWithPosition(point);
        });
}

void DiagonalReelSquareMachine::toggleIsLevelupShownMinimized(Ref*) {
    // Flips the stored choice; the marker shows the opposite of minimized. Stored true becomes
    // false, and the marker appears.
    const bool minimized = !AppSettings::getIsLevelupPopupAlwaysShownMinimized();
    AppSettings::setIsLevelupPopupAlwaysShownMinimized(minimized);
    if (m_pLevelUpTooltip && m_pLevelUpMaximizedMarker) m_pLevelUpMaximizedMarker->setVisible(!minimized);
}

void DiagonalReelSquareMachine::onLevelUpScreenClosed() {
    // Once: a close with no popup up goes no further.
    Node* popup = getChildByTag(GridMachineRewards::kLevelUpPopupTag);
    if (!popup) return;
    GridMachineRewards::removePopup(popup, true);
    onNextSpinActionAvailable();
}

void DiagonalReelSquareMachine::dispThemeUnlockedLayerAsTooltipWithPosition(const Vec2& point) {
    // Takes down an earlier theme tooltip first, so the member refers to the only one showing.
    onThemeUnlockedLayerTooltipClosed();
    ThemeUnlockedLayer* layer = ThemeUnlockedLayer::create();
    if (!layer) return;
    m_pThemeUnlockedTooltip = layer;
    layer->registerResponder(this, callfunc_selector(DiagonalReelSquareMachine::onThemeUnlockedLayerTooltipClosed));
    layer->loadAsTooltipWithOpenMachineOption(false, point);
    addChild(layer, kLevelUpTooltipZOrder);
}

void DiagonalReelSquareMachine::onThemeUnlockedLayerTooltipClosed() {
    if (!m_pThemeUnlockedTooltip) return;
    // The layer itself may be calling through its responder, so this reference keeps it alive
    // until the method ends. The member is cleared before the removal, which makes a second call
    // return early.
    RefPtr<Node> layer = m_pThemeUnlockedTooltip;
    m_pThemeUnlockedTooltip = nullptr;
    GridMachineRewards::removePopup(layer.get(), true);
}

// stub: built with bets
void DiagonalReelSquareMachine::calculateMaxBetIndex() {
    // The index in force is also an input, so the result can depend on the previous one.
    m_nMaxBetIndex = GridMachineRewards::maxBetIndexFor(g_nLevel, m_nBetCurrency, m_nMaxBetIndex);
}
