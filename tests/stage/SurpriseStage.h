#pragma once
// A stage for the in-machine surprises: the evaluation stage with the surprises' flags, items and odds in
// reach, on an open "casino" machine whose requests go to the local game server.

#include <new>

#include "features/FlyingDiamond.h"
#include "stage/EvaluationStage.h"
#include "stage/FlyingSack.h"
#include "stage/SurpriseCounters.h"
#include "stage/SymbolRatesService.h"

namespace stagetest {

class SurpriseStage : public EvaluationStage {
public:
    static SurpriseStage* create() { return qx::createWith(new (std::nothrow) SurpriseStage()); }

    using BaseStage::m_bFlyingDiamondDisplayed;
    using BaseStage::m_bFlyingDiamondDue;
    using BaseStage::m_bFlyingGem;
    using BaseStage::m_bFlyingGemSack;
    using BaseStage::m_bFlyingSackDue;
    using BaseStage::m_bGenieDisplayed;
    using BaseStage::m_bGenieDue;
    using BaseStage::m_bHotMachineDisplayed;
    using BaseStage::m_bHotMachineDue;
    using BaseStage::m_bHotMachineTested;
    using BaseStage::m_bLeprechaunDisplayed;
    using BaseStage::m_bLeprechaunDue;
    using BaseStage::m_bRemainFreeSpinLayerShown;
    using BaseStage::m_fGenieSoundPitch;
    using BaseStage::m_nSessionSpins;
    using BaseStage::m_pFlyingDiamond;
    using BaseStage::m_pFlyingSack;
    using BaseStage::m_pSurpriseSymbols;
    using BaseStage::m_sThemeTag;

    // The diamond in flight as its own class (the stage holds it as a node).
    FlyingDiamond* flyingDiamond() const { return dynamic_cast<FlyingDiamond*>(m_pFlyingDiamond); }

    void setParam(FeatureParam which, int value) { getSymbolRatesService()->setFeatureParam(which, value); }

    // What the surprises call on the stage, counted.
    int buttonsOff = 0;
    int buttonsOn = 0;
    void setBtnEnabled(bool enabled) override {
        ++(enabled ? buttonsOn : buttonsOff);
        EvaluationStage::setBtnEnabled(enabled);
    }
    int noWinContinuations = 0;
    void onDelayNonMatch(float dt) override {
        ++noWinContinuations;
        EvaluationStage::onDelayNonMatch(dt);
    }
    int stopSpinRuns = 0;
    void processStopSpin() override {
        ++stopSpinRuns;
        EvaluationStage::processStopSpin();
    }
    int genieShows = 0;
    void dispGenie() override {
        ++genieShows;
        if (runGenieShow) EvaluationStage::dispGenie();
    }
    bool runGenieShow = true;
    int leprechaunShows = 0;
    void dispLeprechaunSurprise() override { ++leprechaunShows; }
    int hotMachineShows = 0;
    void dispHotMachineSurprise() override { ++hotMachineShows; }

protected:
    SurpriseStage() = default;
};

// The machine opened on the local game server, with a surprise stage on the running scene. The
// machine's own requests are let through before the case ends, as in StageTest.
class SurpriseTest : public MachineTest<SurpriseStage> {
protected:
    void beforeOpening() override {
        g_nSpinsCountOnFlyingSack = 0;
        g_nSpinsCountOnFlyingDiamond = 0;
        g_nSpinsCountOnGenie = 0;
        g_nSpinsCountOnLeprechaun = 0;
        g_nSpinsCountOnHotMachine = 0;
    }
    void SetUp() override {
        MachineTest::SetUp();
        // The replies to the machine's opening requests (odds among them) come in before a case sets the
        // odds it needs.
        drainRequests();
    }
};

}  // namespace stagetest
