#pragma once
// A stage for the shows of the leprechaun, the hot machine, the rotating Santa and the behind-reels
// experience: the evaluation stage with their flags and members in reach, the stop processing and the
// big-win check counted, on an open "casino" machine whose requests go to the local game server.

#include <new>
#include <vector>

#include "stage/BehindReels.h"
#include "stage/EvaluationStage.h"
#include "stage/SurpriseCounters.h"
#include "stage/SymbolRatesService.h"

namespace stagetest {

class SurpriseShowStage : public EvaluationStage {
public:
    static SurpriseShowStage* create() { return qx::createWith(new (std::nothrow) SurpriseShowStage()); }

    using BaseStage::m_bBehindReelsDisplayed;
    using BaseStage::m_bBehindReelsDue;
    using BaseStage::m_bHotMachineDisplayed;
    using BaseStage::m_bLeprechaunDisplayed;
    using BaseStage::m_bLeprechaunDue;
    using BaseStage::m_bRotatingSantaDisplayed;
    using BaseStage::m_nFreeSpinsInWinSum;
    using BaseStage::m_pBoardSprite;
    using BaseStage::m_pDownBar;
    using BaseStage::m_pSurpriseSymbols;

    void setParam(FeatureParam which, int value) { getSymbolRatesService()->setFeatureParam(which, value); }

    int stopSpinRuns = 0;
    void processStopSpin() override {
        ++stopSpinRuns;
        EvaluationStage::processStopSpin();
    }
    // The win each big-win check tested.
    std::vector<double> bigWinChecks;
    void processBigWin() override {
        bigWinChecks.push_back(m_dSpinWin);
        EvaluationStage::processBigWin();
    }
    int buttonsOff = 0;
    int buttonsOn = 0;
    void setBtnEnabled(bool enabled) override {
        ++(enabled ? buttonsOn : buttonsOff);
        EvaluationStage::setBtnEnabled(enabled);
    }
    // The triggers stay out of the way of the shows under test, unless a case wants them.
    bool runTriggers = false;
    void processGenie() override {
        if (runTriggers) EvaluationStage::processGenie();
    }
    void processLeprechaunSurprise() override {
        if (runTriggers) EvaluationStage::processLeprechaunSurprise();
    }
    void processHotMachineSurprise() override {
        if (runTriggers) EvaluationStage::processHotMachineSurprise();
    }

    // The symbol types of the 15 visible cells, top row first.
    std::vector<int> visibleTypes() { return getResultSymbols(); }

protected:
    SurpriseShowStage() = default;
};

class SurpriseShowTest : public MachineTest<SurpriseShowStage> {
protected:
    void beforeOpening() override {
        g_nSpinsCountOnLeprechaun = 0;
        g_nSpinsCountOnHotMachine = 0;
        g_nSpinsCountOnRotatingSanta = 0;
        g_nSpinsCountOnBehindReels = 0;
    }
    void SetUp() override {
        MachineTest::SetUp();
        // The machine's own requests (the odds among them) are answered first, so that no reply changes
        // the parameters a case sets.
        ASSERT_TRUE(drainRequests());
    }
};

}  // namespace stagetest
