// The free spins and bonus steps both grid machines take the same way: the free-spins popup's close, the chest
// selection and its choice, the bonus game's end and owed score, the start of the bonus win and its popup's
// close; and the win celebration's close. Every close finds its popup by tag, and one that finds none does nothing.

#include "bonus/common/Bonus.h"
#include "bonus/common/BonusSelectLayer.h"
#include "data/SmartLogger.h"
#include "machines/grid/GridMachine.h"
#include "machines/grid/GridMachineRewards.h"
#include "tools/SoundHelper.h"

using namespace qx;

Node* GridMachine::bonusGame() const {
    const BonusTags tags = bonusTags();
    Node* game = getChildByTag(tags.game);
    return tags.selection == tags.game ? dynamic_cast<Bonus*>(game) : game;
}

bool GridMachine::closePopupByTag(int tag) {
    Node* popup = getChildByTag(tag);
    if (!popup) return false;
    GridMachineRewards::removePopup(popup, true);
    return true;
}

void GridMachine::onFreeSpinWonLayerClosed() {
    if (closePopupByTag(bonusTags().freeSpinWon)) showScatterRemainingSpinsLayer();
}

void GridMachine::showBonusSelectLayer() {
    const BonusTags tags = bonusTags();
    if (GridMachineRewards::openBonusSelection(this, callfuncO_selector(GridMachine::onBonusBoxesLayerCloses),
                                               tags.selection, tags.gameZOrder)) {
        return;
    }
    SmartLogger::log("%s::showBonusSelectLayer - no chest selection: the bonus scores a draw", m_pName);
    dispBonusWinLayer(GridMachineRewards::simulatedBonusScore());
}

void GridMachine::onBonusBoxesLayerCloses(Ref* chosen) {
    const BonusTags tags = bonusTags();
    Node* selection = getChildByTag(tags.selection);
    // Where the selection and the game share their tag, only the selection up takes a choice.
    if (tags.selection == tags.game) selection = dynamic_cast<BonusSelectLayer*>(selection);
    if (!selection) return;
    // With its timed steps stopped: none of them may run on the screen once it has gone.
    GridMachineRewards::removePopup(selection, true);
    m_nChosenBonus = GridMachineRewards::chosenBonus(chosen);
    if (GridMachineRewards::openBonusGame(this, m_nChosenBonus, callfuncO_selector(GridMachine::onBonusEnded),
                                          tags.game, tags.gameZOrder)) {
        return;
    }
    SmartLogger::log("%s::onBonusBoxesLayerCloses - no game for bonus %d: it scores a draw", m_pName, m_nChosenBonus);
    dispBonusWinLayer(GridMachineRewards::simulatedBonusScore());
}

void GridMachine::onBonusEnded(Ref* score) {
    if (!bonusGame()) return;
    dispBonusWinLayer(GridMachineRewards::bonusScore(score));
}

void GridMachine::oweBonusScore(double score) {
    if (!bonusGame()) return;
    m_dBonusWinShown = getActualBonusWinFromBonusScore(GridMachineRewards::bonusScore(score));
    oweRoundWin();
}

void GridMachine::startBonusWin(int score) {
    if (Node* game = getChildByTag(bonusTags().game)) GridMachineRewards::removePopup(game, true);
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playBonusWinAmountEffect();
    m_dBonusWinShown = getActualBonusWinFromBonusScore(score);
    // Owed from the popup that shows it, with the round's win: a stop before its close pays it at the launch.
    oweRoundWin();
}

void GridMachine::removeBonusWinLayer() {
    // Only the popup that is up pays: a second close would pay the round win again.
    if (closePopupByTag(bonusTags().winLayer)) settleBonusWin();
}

void GridMachine::onWinScreenClosed() {
    // A second close of the same screen (a double tap, a callback sent twice) finds no layer: no further.
    Node* layer = getChildByTag(winCelebrationTag());
    if (!layer) return;
    onWinScreenClosing();
    GridMachineRewards::removePopup(layer, true);
    checkIfPostEndOfSpinEventShouldfire();
}
