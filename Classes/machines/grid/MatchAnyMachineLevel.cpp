// The match-any machine's own part of the level progress and the level-up (GridMachine takes their steps): the
// experience factor the bar counts with and its service, the level label, the bonus and its payment, the
// tooltip's and the popup's bets and the look of the tooltip and the popup.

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

float MatchAnyMachine::levelExperienceFactor() const {
    const int factor = m_pExperienceFactorService ? m_pExperienceFactorService->getExperienceFactor() : 1;
    return static_cast<float>(factor);
}

void MatchAnyMachine::onLevelUpBecameDue() {
    m_bLevelUpBonusPending = true;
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

GridMachine::LevelUpStyle MatchAnyMachine::levelUpStyle() const {
    LevelUpStyle style;
    style.tooltip.fitBonus = true;
    style.tooltip.zOrder = kLevelUpTooltipZOrder;
    style.popupZOrder = kLevelUpPopupZOrder;
    style.sound = "levelup.mp3";
    style.passedEvent = "Passed level";
    style.popupAtLeftMargin = true;
    return style;
}

double MatchAnyMachine::creditLevelUpBonus() {
    const double bonus = Tools::getLevelUpBonusAmount();
    GridMachineRewards::payLevelUpBonus(
        bonus, [this] { saveHistoryVariables(); }, "MatchAnyMachine::onLevelUp bonus");
    m_bLevelUpDue = false;
    GridMachineRewards::reportLevelUp(getCurrentOddsID(), g_nLevel, &bonus);
    updateLevelLabel();
    SmartLogger::log("Match any machine Level up with bonus of %f coins", bonus);
    return bonus;
}

void MatchAnyMachine::levelUpTooltipBet(bool& big, int& unlockBet) const {
    const int raise = GridMachineRewards::levelRaiseIndex(g_nLevel);
    big = raise >= 0;
    unlockBet = static_cast<int>(nBetArray[raise >= 0 ? raise : 0] * kLines);
}

std::string MatchAnyMachine::levelUpPopupBetText(int betIndex) const {
    return ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(
        static_cast<double>(nBetArray[betIndex]) * kLines);
}

void MatchAnyMachine::continueAfterLevelUp() {
    checkIfPostEndOfSpinEventShouldfire();
}
