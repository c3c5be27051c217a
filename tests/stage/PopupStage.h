#pragma once
// A stage for the popups that interrupt a machine and hand back to it (gamble, no money, mystery box, info
// screens, leaving): the evaluation stage with the members those popups read in reach, on an open "casino"
// machine whose requests go to the local game server.

#include <new>

#include "stage/EvaluationStage.h"

namespace stagetest {

class PopupStage : public EvaluationStage {
public:
    static PopupStage* create() { return qx::createWith(new (std::nothrow) PopupStage()); }

    using BaseStage::m_bExitFromMenu;
    using BaseStage::m_bIsExiting;
    using BaseStage::m_bMysteryBoxIsDisplayed;
    using BaseStage::m_bNoMoneyLayerShown;
    using BaseStage::m_fMysteryPrize;
    using BaseStage::m_nBonusCount;
    using BaseStage::m_nMinBetIndex;
    using BaseStage::m_pEditableInfoScreen;
    using BaseStage::m_pGambleButton;
    using BaseStage::m_pSpecialPaytableLayer;
    using BaseStage::m_sExitTo;

    // Calls of the level-complete close that the machine-unlocked layer falls back on.
    int levelCompleteRemovals = 0;
    void removeLevelComplete() override { ++levelCompleteRemovals; }
    // A responder of the machine-unlocked tooltip.
    int tooltipCloses = 0;
    void onTooltipClosed() { ++tooltipCloses; }
};

// The popup stage in place of the evaluation stage of StageTest.
class PopupStageTest : public MachineTest<PopupStage> {};

}  // namespace stagetest
