// The diagonal machine's level progress (each spin's total bet fills the bar) and its level-up at the end of
// a spin: the bonus, the top bet, the full popup or the small tooltip, the machine-unlocked tooltip.

#include <cstdio>

#include "base/NotificationCenter.h"
#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/PromotionsHook.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "machines/grid/DiagonalReelSquareMachine.h"
#include "machines/grid/GridMachineRewards.h"
#include "menus/MenuItem.h"
#include "nodes/ProgressTimer.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "social/AdManager.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/LevelComplete.h"
#include "stage/ThemeUnlockedLayer.h"
#include "tools/Tools.h"

using namespace qx;

void DiagonalReelSquareMachine::updateLevelProgress() {
    dispScoreLabel();
    const float needed = static_cast<float>(m_dLevelPointsNeeded);
    m_dLevelProgressFraction = needed > 0.f ? GridMachineRewards::currentExperience() / needed : 1.0;
    if (m_dLevelProgressFraction >= 1.0) {
        m_dLevelProgressFraction = 1.0;
        m_bLevelUpDue = true;
    }
    m_levelDisplay.showProgress(m_dLevelProgressFraction);
}

void DiagonalReelSquareMachine::updateLevelLabel() {
    LabelBMFont* label = m_levelDisplay.getLevelLabel();
    if (!label) return;
    label->setString(ResourceManager::sharedResourceManager()->returnLongThousandCommaStringNotCurrency(g_nLevel));
    if (Texture2D* texture = label->getTexture()) texture->setAntiAliasTexParameters();
}

int DiagonalReelSquareMachine::getLevelCompleteBonus() const {
    return 50 * g_nLevel + 300;
}

void DiagonalReelSquareMachine::onLevelUp() {
    ++g_nLevel;
    const int previousMax = m_nMaxBetIndex;
    calculateMaxBetIndex();
    const int newMax = m_nMaxBetIndex;
    calculateLevelPointNeededForNextLevel();
    g_rSumTotalBet = 0.0;
    if (PromotionsHook* promotions = PromotionsHook::get()) {
        promotions->getPromoByPlacement("level_up");
    }
    GridMachineRewards::playStageSoundOrShared("Sound/AllSound/levelup.mp3", "Sound/AllSound/levelup.mp3");
    updateLevelProgress();
    updateBetLabel();
    const int bonus = getLevelCompleteBonus();
    GridMachineRewards::payLevelUpBonus(
        bonus,
        [] {
            if (AppServices* app = AppServices::get()) app->saveHistoryVariables();
        },
        "DiagonalReelSquareMachine::onLevelUp bonus");
    m_bLevelUpDue = false;
    GridMachineRewards::reportLevelUp(getCurrentOddsID(), g_nLevel, nullptr);
    updateLevelLabel();
    SmartLogger::log("Diagonal Reels Square Machine Level up with bonus of %d coins", bonus);
    if (AdManager* ads = AdManager::sharedManager()) ads->showInterstitialWithPlacement("UserLevelUp");
    if (AppSettings::getCurrencyBetForTheme(g_sCurrentTheme) != 2) m_dRoundWin += bonus;
    if (g_nLevel == 50) AppSettings::setIsLevelupPopupAlwaysShownMinimized(true);

    if (GridMachineRewards::levelUpShowsTooltip(g_nLevel, m_nBetCurrency)) {
        // Simulated spins show nothing.
        if (!m_bVisualMode) {
            onNextSpinActionAvailable();
            return;
        }
        NotificationCenter::getInstance()->postNotification("BASESTAGE_LEVEL_COMPLETE_TOOLTIP_SHOWN");
        dispLevelCompleteWithTooltipAndLevelCompleteBonus(bonus, false, static_cast<int>(nBetArray[0]));
    } else if (m_bWinSoundOn && m_bVisualMode) {
        std::string unlockBet;
        if (newMax > previousMax && newMax >= 0 && newMax < kCoinBetCount) {
            char text[64];
            std::snprintf(text, sizeof(text), "%.1f", static_cast<double>(nBetArray[newMax]));
            unlockBet = text;
        }
        if (LevelComplete* popup = GridMachineRewards::createLevelUpPopup(
                bonus, unlockBet, g_nLevel, this,
                callfunc_selector(DiagonalReelSquareMachine::onLevelUpScreenClosed))) {
            addChild(popup, kLevelUpPopupZOrder);
            return;
        }
        SmartLogger::log("DiagonalReelSquareMachine::onLevelUp - no level-up popup: the spin goes on");
    }
    onNextSpinActionAvailable();
}

void DiagonalReelSquareMachine::dispLevelCompleteWithTooltipAndLevelCompleteBonus(int bonus, bool big, int unlockBet) {
    GridLevelDisplay::TooltipLook look;
    look.big = big;
    look.unlockBet = unlockBet;
    look.coins = m_nBetCurrency == 0;
    look.markerWithEachTooltip = true;
    look.disableBeforeShrink = true;
    look.zOrder = kLevelUpTooltipZOrder;
    m_levelDisplay.showTooltip(this, g_nLevel, bonus, look, this,
                               menu_selector(DiagonalReelSquareMachine::toggleIsLevelupShownMinimized),
                               [this](const Vec2& point) {
                                   if (LevelComplete::didUnlockedThemes())
                                       dispThemeUnlockedLayerAsTooltipWithPosition(point);
                               });
}

void DiagonalReelSquareMachine::onLevelUpScreenClosed() {
    // Once: a close with no popup up goes no further.
    Node* popup = getChildByTag(GridMachineRewards::kLevelUpPopupTag);
    if (!popup) return;
    GridMachineRewards::removePopup(popup, true);
    onNextSpinActionAvailable();
}

void DiagonalReelSquareMachine::dispThemeUnlockedLayerAsTooltipWithPosition(const Vec2& point) {
    m_levelDisplay.showThemeUnlocked(this, point, kLevelUpTooltipZOrder, this,
                                     callfunc_selector(DiagonalReelSquareMachine::onThemeUnlockedLayerTooltipClosed));
}
