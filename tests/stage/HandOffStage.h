#pragma once
// A stage for the hand-offs of a winning spin (free spins, bonus games, level-ups): the evaluation stage with
// the real start of won free spins and the members the hand-offs read in reach, on an open "casino" machine
// whose requests go to the local game server.

#include <new>
#include <string>

#include "net/NetFixture.h"
#include "stage/EvaluationStage.h"

namespace stagetest {

class HandOffStage : public EvaluationStage {
public:
    static HandOffStage* create() { return qx::createWith(new (std::nothrow) HandOffStage()); }

    using BaseStage::m_bBonusIsDisplayed;
    using BaseStage::m_bFreeSpinReelsStarted;
    using BaseStage::m_bRemainFreeSpinLayerShown;
    using BaseStage::m_fBigWin;
    using BaseStage::m_nBonusCount;
    using BaseStage::m_nExternalFreeSpinsAddition;
    using BaseStage::m_nMaxBetIndex;
    using BaseStage::m_nMinBetIndex;
    using BaseStage::m_nPrevMaxBetIndex;
    using BaseStage::m_pLevelComplete;
    using BaseStage::m_spin;

    // The real start of the run (the evaluation stage only counts it).
    void processFreeWonSpin() override {
        ++freeWonSpinsStarted;
        BaseStage::processFreeWonSpin();
    }

    // The tooltip form of a level-up, as decided: bonus, new bet, bet.
    struct Tooltip {
        double bonus = -1.0;
        bool isNewBet = false;
        double newBet = 0.0;
    };
    int tooltips = 0;
    Tooltip lastTooltip;
    void dispLevelCompleteWithTooltipAndLevelCompleteBonus(double bonus, bool isNewBet, double newBet) override {
        ++tooltips;
        lastTooltip = {bonus, isNewBet, newBet};
        BaseStage::dispLevelCompleteWithTooltipAndLevelCompleteBonus(bonus, isNewBet, newBet);
    }

protected:
    HandOffStage() = default;
};

// An open machine with a hand-off stage; the requests it sends are answered before the case ends.
class HandOffTest : public MachineTest<HandOffStage> {
protected:
    void beforeOpening() override { AppSettings::setIsLevelupPopupAlwaysShownMinimized(false); }

    // The state a stopped, evaluated spin leaves: the grid on the reels and its win list.
    void evaluate(const std::string& grid) {
        stage->setGrid(grid);
        stage->processMatchingSymbols();
    }
};

}  // namespace stagetest
