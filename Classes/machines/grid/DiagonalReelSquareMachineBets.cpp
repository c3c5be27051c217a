/*
 * Moves the bet up or down and carries the change to the labels, the stored setting and the
 * listeners. A press changes m_nBetIndex, with the allowed index as its limit, then finishBetStep
 * does the rest. It calls updateBetLabel first, because that derives the amounts from the index,
 * and the saving and the event read m_dBet and m_dTotalBet.
 */
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/CurrencyType.h"
#include "data/Dictionary.h"
#include "data/ResourceManager.h"
#include "labels/LabelBMFont.h"
#include "machines/grid/DiagonalReelSquareMachine.h"
#include "machines/grid/GridMachineBets.h"
#include "menus/MenuItem.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

int DiagonalReelSquareMachine::coinMinBetIndex() const {
    return 2;
}

void DiagonalReelSquareMachine::updateBetLabel() {
    // Comes first: the scales and texts below read the amounts it sets.
    setCurrentBetFromBetIndexArray();
    scaleBetLabel();
    scaleTotalBetLabel();
    ResourceManager* text = ResourceManager::sharedResourceManager();
    if (m_pLblBet) m_pLblBet->setString(text->returnDoubleThousandCommaStringNoPoint(m_dBet));
    if (m_pLblTotalBet) m_pLblTotalBet->setString(text->returnDoubleThousandCommaStringNoPoint(m_dTotalBet));
}

void DiagonalReelSquareMachine::onBetPlus(Ref*) {
    m_nBetIndex = GridMachineBets::raisedIndex(m_nBetIndex, getMaxBetIndexAllowed());
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonIncreaseEffect();
    finishBetStep();
}

void DiagonalReelSquareMachine::onBetMinus(Ref*) {
    m_nBetIndex = GridMachineBets::loweredIndex(m_nBetIndex, getMinBetIndexAllowed());
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonDecreaseEffect();
    finishBetStep();
}

void DiagonalReelSquareMachine::finishBetStep() {
    updateBetLabel();
    // Passed with its currency, since the same index step can be a coin, gem or black-diamond bet.
    AppSettings::setBetOfCurrency(m_nBetCurrency, m_dBet);
    if (!g_isInTournament && !AppSettings::isVipLoungeTheme(g_sCurrentTheme)) animateLinesMessage();
    // Both directions post the same name.
    NotificationCenter::getInstance()->postNotification(
        kBetChangedEvent,
        GridMachineBets::betChangeInfo(m_nBetCurrency == CURRENCY_GEMS, m_nBetCurrency == CURRENCY_BLACK_DIAMONDS,
                                       m_dBet, m_dTotalBet));
}
