// The match-any machine's level progress (the stake times the experience factor fills the bar) and its
// level-up at the end of a spin: the bonus, the top bet, the full popup or the tooltip, the machine-unlocked
// tooltip.

#include <cstdio>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/PromotionsHook.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "machines/grid/GridMachineRewards.h"
#include "machines/grid/MatchAnyMachine.h"
#include "menus/MenuItem.h"
#include "nodes/ProgressTimer.h"
#include "particles/ParticleSystemQuad.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/LevelComplete.h"
#include "stage/ThemeUnlockedLayer.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr int kLines = 36;

}  // namespace

void MatchAnyMachine::updateLevelProgress() {
    dispScoreLabel();
    const int factor = m_pExperienceFactorService ? m_pExperienceFactorService->getExperienceFactor() : 1;
    const float needed = static_cast<float>(m_dLevelPointsNeeded);
    m_dLevelProgressFraction =
        needed > 0.f ? GridMachineRewards::currentExperience() * static_cast<float>(factor) / needed : 1.0;
    if (m_dLevelProgressFraction >= 1.0) {
        m_dLevelProgressFraction = 1.0;
        m_bLevelUpDue = true;
        m_bLevelUpBonusPending = true;
    }
    m_levelDisplay.showProgress(m_dLevelProgressFraction);
}

void MatchAnyMachine::updateLevelLabel() {
    LabelBMFont* label = m_levelDisplay.getLevelLabel();
    if (!label) return;
    char text[16];
    std::snprintf(text, sizeof(text), "%d", g_nLevel);
    label->setString(text);
    scaleLabelLevel();
}

void MatchAnyMachine::initExperienceFactorService() {
    m_pExperienceFactorService = nullptr;
    ExperienceFactorService* service = ExperienceFactorService::create();
    m_pExperienceFactorService = service;
    // create() handed over the only reference: the member keeps its own.
    if (service) service->release();
}

void MatchAnyMachine::loadExperienceFactorFromServer() {
    if (m_pExperienceFactorService) m_pExperienceFactorService->tryLoadingExperienceFactorFromServer();
}

void MatchAnyMachine::onLevelUp() {
    ++g_nLevel;
    const int previousMax = m_nMaxBetIndex;
    calculateMaxBetIndex();
    const int newMax = m_nMaxBetIndex;
    calculateLevelPointNeededForNextLevel();
    g_rSumTotalBet = 0.0;
    if (PromotionsHook* promotions = PromotionsHook::get()) {
        promotions->getPromoByPlacement("level_up");
    }
    Tools::logEvent("Passed level");
    GridMachineRewards::playStageSoundOrShared("levelup.mp3", "Sound/AllSound/levelup.mp3");
    updateLevelProgress();
    updateBetLabel();
    const double bonus = Tools::getLevelUpBonusAmount();
    GridMachineRewards::payLevelUpBonus(
        bonus, [this] { saveHistoryVariables(); }, "MatchAnyMachine::onLevelUp bonus");
    m_bLevelUpDue = false;
    GridMachineRewards::reportLevelUp(getCurrentOddsID(), g_nLevel, &bonus);
    updateLevelLabel();
    SmartLogger::log("Match any machine Level up with bonus of %f coins", bonus);
    if (g_nLevel == 50) AppSettings::setIsLevelupPopupAlwaysShownMinimized(true);

    if (GridMachineRewards::levelUpShowsTooltip(g_nLevel, m_nBetCurrency)) {
        // Simulated spins show nothing.
        if (!m_bVisualMode) {
            checkIfPostEndOfSpinEventShouldfire();
            return;
        }
        NotificationCenter::getInstance()->postNotification("BASESTAGE_LEVEL_COMPLETE_TOOLTIP_SHOWN");
        const int raise = GridMachineRewards::levelRaiseIndex(g_nLevel);
        const int index = raise >= 0 ? raise : 0;
        dispLevelCompleteWithTooltipAndLevelCompleteBonus(bonus, raise >= 0,
                                                          static_cast<int>(nBetArray[index] * kLines));
    } else if (m_bVisualMode) {
        std::string unlockBet;
        if (newMax > previousMax && newMax >= 0 && newMax < kCoinBetCount) {
            unlockBet = ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(
                static_cast<double>(nBetArray[newMax]) * kLines);
        }
        if (LevelComplete* popup = GridMachineRewards::createLevelUpPopup(
                bonus, unlockBet, g_nLevel, this, callfunc_selector(MatchAnyMachine::onLevelUpScreenClosed))) {
            popup->setPositionX(Tools::getLeftMargin());
            addChild(popup, kLevelUpPopupZOrder);
            return;
        }
        SmartLogger::log("MatchAnyMachine::onLevelUp - no level-up popup: the spin goes on");
    }
    checkIfPostEndOfSpinEventShouldfire();
}

void MatchAnyMachine::dispLevelCompleteWithTooltipAndLevelCompleteBonus(double bonus, bool big, int unlockBet) {
    GridLevelDisplay::TooltipLook look;
    look.big = big;
    look.unlockBet = unlockBet;
    look.fitBonus = true;
    look.coins = m_nBetCurrency == 0;
    look.zOrder = kLevelUpTooltipZOrder;
    m_levelDisplay.showTooltip(this, g_nLevel, bonus, look, this,
                               menu_selector(MatchAnyMachine::toggleIsLevelupShownMinimized),
                               [this](const Vec2& point) {
                                   if (LevelComplete::didUnlockedThemes())
                                       dispThemeUnlockedLayerAsTooltipWithPosition(point);
                               });
}

void MatchAnyMachine::onLevelUpScreenClosed() {
    // Once: a close with no popup up goes no further.
    Node* popup = getChildByTag(GridMachineRewards::kLevelUpPopupTag);
    if (!popup) return;
    GridMachineRewards::removePopup(popup, true);
    checkIfPostEndOfSpinEventShouldfire();
}

void MatchAnyMachine::dispThemeUnlockedLayerAsTooltipWithPosition(const Vec2& point) {
    m_levelDisplay.showThemeUnlocked(this, point, kLevelUpTooltipZOrder, this,
                                     callfunc_selector(MatchAnyMachine::onThemeUnlockedLayerTooltipClosed));
}
