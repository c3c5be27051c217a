// The diagonal machine's own part of the level progress and the level-up (GridMachine takes their steps): the
// level label, the bonus of 50 x level + 300 coins and its payment, the tooltip's and the popup's bets and the
// look of the tooltip and the popup.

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

void DiagonalReelSquareMachine::updateLevelLabel() {
    LabelBMFont* label = m_levelDisplay.getLevelLabel();
    if (!label) return;
    label->setString(ResourceManager::sharedResourceManager()->returnLongThousandCommaStringNotCurrency(g_nLevel));
    if (Texture2D* texture = label->getTexture()) texture->setAntiAliasTexParameters();
}

int DiagonalReelSquareMachine::getLevelCompleteBonus() const {
    return 50 * g_nLevel + 300;
}

GridMachine::LevelUpStyle DiagonalReelSquareMachine::levelUpStyle() const {
    LevelUpStyle style;
    style.tooltip.markerWithEachTooltip = true;
    style.tooltip.disableBeforeShrink = true;
    style.tooltip.zOrder = kLevelUpTooltipZOrder;
    style.popupZOrder = kLevelUpPopupZOrder;
    style.sound = "Sound/AllSound/levelup.mp3";
    return style;
}

double DiagonalReelSquareMachine::creditLevelUpBonus() {
    const int bonus = getLevelCompleteBonus();
    GridMachineRewards::payLevelUpBonus(
        bonus, [] { AppServices::get().saveHistoryVariables(); }, "DiagonalReelSquareMachine::onLevelUp bonus");
    m_bLevelUpDue = false;
    GridMachineRewards::reportLevelUp(getCurrentOddsID(), g_nLevel, nullptr);
    updateLevelLabel();
    SmartLogger::log("Diagonal Reels Square Machine Level up with bonus of %d coins", bonus);
    if (AdManager* ads = AdManager::sharedManager()) ads->showInterstitialWithPlacement("UserLevelUp");
    if (AppSettings::getCurrencyBetForTheme(g_sCurrentTheme) != 2) m_dRoundWin += bonus;
    return bonus;
}

void DiagonalReelSquareMachine::levelUpTooltipBet(bool& big, int& unlockBet) const {
    big = false;
    unlockBet = static_cast<int>(nBetArray[0]);
}

std::string DiagonalReelSquareMachine::levelUpPopupBetText(int betIndex) const {
    char text[64];
    std::snprintf(text, sizeof(text), "%.1f", static_cast<double>(nBetArray[betIndex]));
    return text;
}

// The full popup shows only while the win sound is on.
bool DiagonalReelSquareMachine::levelUpPopupAllowed() const {
    return m_bWinSoundOn;
}

void DiagonalReelSquareMachine::continueAfterLevelUp() {
    onNextSpinActionAvailable();
}
