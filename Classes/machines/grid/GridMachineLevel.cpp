// The level progress and the level-up both grid machines take the same way: the bar filled by the experience,
// the level-up's order of steps, its tooltip or full popup and their closes. What each machine pays and shows
// of its own comes from its hooks and its level-up style.

#include <string>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/PromotionsHook.h"
#include "data/SmartLogger.h"
#include "data/Wallet.h"
#include "machines/grid/GridMachine.h"
#include "machines/grid/GridMachineRewards.h"
#include "stage/BaseStage.h"
#include "stage/LevelComplete.h"
#include "tools/Tools.h"

using namespace qx;

void GridMachine::updateLevelProgress() {
    dispScoreLabel();
    const float needed = static_cast<float>(m_dLevelPointsNeeded);
    m_dLevelProgressFraction =
        needed > 0.f ? GridMachineRewards::currentExperience() * levelExperienceFactor() / needed : 1.0;
    if (m_dLevelProgressFraction >= 1.0) {
        m_dLevelProgressFraction = 1.0;
        // The level-up popup comes at the spin's end: its pictures are decoded on the workers meanwhile.
        LevelComplete::preloadPictures();
        m_bLevelUpDue = true;
        onLevelUpBecameDue();
    }
    m_levelDisplay.showProgress(m_dLevelProgressFraction);
}

void GridMachine::onLevelUp() {
    const LevelUpStyle style = levelUpStyle();
    ++g_nLevel;
    const int previousMax = m_nMaxBetIndex;
    calculateMaxBetIndex();
    const int newMax = m_nMaxBetIndex;
    calculateLevelPointNeededForNextLevel();
    g_rSumTotalBet = 0.0;
    PromotionsHook::get().getPromoByPlacement("level_up");
    if (style.passedEvent) Tools::logEvent(style.passedEvent);
    GridMachineRewards::playStageSoundOrShared(style.sound, "Sound/AllSound/levelup.mp3");
    updateLevelProgress();
    updateBetLabel();
    const double bonus = creditLevelUpBonus();
    if (g_nLevel == 50) AppSettings::setIsLevelupPopupAlwaysShownMinimized(true);

    if (GridMachineRewards::levelUpShowsTooltip(g_nLevel, m_nBetCurrency)) {
        // Simulated spins show nothing.
        if (!m_bVisualMode) {
            continueAfterLevelUp();
            return;
        }
        NotificationCenter::getInstance()->postNotification("BASESTAGE_LEVEL_COMPLETE_TOOLTIP_SHOWN");
        bool big = false;
        int unlockBet = 0;
        levelUpTooltipBet(big, unlockBet);
        dispLevelCompleteWithTooltipAndLevelCompleteBonus(bonus, big, unlockBet);
    } else if (levelUpPopupAllowed() && m_bVisualMode) {
        std::string unlockBet;
        if (newMax > previousMax && newMax >= 0 && newMax < kCoinBetCount) unlockBet = levelUpPopupBetText(newMax);
        if (LevelComplete* popup = GridMachineRewards::createLevelUpPopup(
                bonus, unlockBet, g_nLevel, this, callfunc_selector(GridMachine::onLevelUpScreenClosed))) {
            if (style.popupAtLeftMargin) popup->setPositionX(Tools::getLeftMargin());
            addChild(popup, style.popupZOrder);
            return;
        }
        SmartLogger::log("%s::onLevelUp - no level-up popup: the spin goes on", m_pName);
    }
    continueAfterLevelUp();
}

void GridMachine::dispLevelCompleteWithTooltipAndLevelCompleteBonus(double bonus, bool big, int unlockBet) {
    GridLevelDisplay::TooltipLook look = levelUpStyle().tooltip;
    look.big = big;
    look.unlockBet = unlockBet;
    look.coins = m_nBetCurrency == 0;
    m_levelDisplay.showTooltip(this, g_nLevel, bonus, look, this,
                               menu_selector(GridMachine::toggleIsLevelupShownMinimized), [this](const Vec2& point) {
                                   if (LevelComplete::didUnlockedThemes())
                                       dispThemeUnlockedLayerAsTooltipWithPosition(point);
                               });
}

void GridMachine::onLevelUpScreenClosed() {
    // Once: a close with no popup up goes no further.
    if (closePopupByTag(GridMachineRewards::kLevelUpPopupTag)) continueAfterLevelUp();
}

void GridMachine::dispThemeUnlockedLayerAsTooltipWithPosition(const Vec2& point) {
    m_levelDisplay.showThemeUnlocked(this, point, levelUpStyle().tooltip.zOrder, this,
                                     callfunc_selector(GridMachine::onThemeUnlockedLayerTooltipClosed));
}
