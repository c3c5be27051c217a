#pragma once
// The five-reel payline machine that hosts side experiences (AppSettings::isSpinWithSideExperiencesMachine).
// It creates the side experiences of its theme when it opens, in a fixed order, and in every spin fires them
// one after another at ENTRY_POINT_PRE_SPIN_STOPPED (6), when the reels have stopped and before the result
// is evaluated, and, on a winning spin, at ENTRY_POINT_PRE_LINE_WIN_CALCULATED (7), after the line wins are
// computed and paid and before they are shown. The line wins are scaled by the product of the factors the
// side experiences supply.
//
// From the start of a spin's first fire loop until no point is pending any more the host holds one wait of
// the base stage (free and auto spins stay held) and keeps the buttons disabled. It releases only that wait,
// once: a wait of another feature (a popup, a surprise) is never freed here. While a side experience of a
// loop is still running the wait stays held, even when the base evaluation has returned.
//
// On the one-piece-background machine ("underwater_mystery") the reels do not spin: the window's symbols fall
// out of it in a wave while the result falls in from above, reel by reel and row by row, and the last symbol
// of reel 4 to land stops the spin (once). Each strip is six cells long then; after the drop the result is in
// cells 0 to 2 and cells 3 to 5 are empty.
//
// The loops are re-entrant: a side experience may call the completion operation from inside
// fireExperience, and the host asks the next one before that call returns.

#include <vector>

#include "side_experiences/SideExperience.h"
#include "side_experiences/SideExperienceRunner.h"
#include "stage/BaseStage.h"

class BaseStageWithSideExperienceEntryPoints : public BaseStage {
public:
    static constexpr const char* kSymbolsAboutToDropEvent =
        "BASESTAGE_WITH_SIDE_EXPERIENCE_ENTRY_POINT_SYMBOLS_ABOUT_TO_DROP_EVENT";

    static qx::Scene* scene();
    static BaseStageWithSideExperienceEntryPoints* create();
    static BaseStage* Instance() { return BaseStage::Instance(); }
    bool init() override;
    void onExit() override;

    // Creates and registers the side experiences of the current theme in their fixed order.
    virtual void registerSideExperiences();
    virtual void unregisterSideExperiences();
    // The completion operation of every registered side experience.
    virtual void onNextSideExperienceEnded();

    const std::vector<SideExperience*>& getSideExperiences() const { return m_sideExperienceRunner.experiences(); }
    SideExperience* getCurrentSideExperience() const { return m_sideExperienceRunner.current(); }
    SIDE_EXPERIENCE_ENTRY_POINTS getCurrentEntryPoint() const { return m_sideExperienceRunner.point(); }
    bool isBusy() const { return m_sideExperienceRunner.isBusy(); }
    // Whether the host holds its one wait of the base stage.
    bool isHoldingWait() const { return m_sideExperienceRunner.isHoldingWait(); }
    bool isDuringFreeSpins() { return isFreeSpinMode(); }

    // Special symbols (scatter, bonus, jackpot, mystery box) among the column's three next-result symbols,
    // or among the first length - 1 cells of its strip.
    int numOfSpecialSymbolsInColumnBeforeSpin(int column, bool useNextResult);
    // Over the same symbols, each of the type becomes a normal symbol drawn with the machine's weights;
    // after kMaxNormalSymbolRedraws draws that give no normal symbol, the first normal symbol of the table stands.
    void replaceSymbolWithNormalSymbol(int type, int column, bool useNextResult);

    // The wave drop of the one-piece-background machine, run by processSpin once the reels hold the result.
    virtual void runWaveDrop();
    // The strip becomes the three cells on screen, `count` cells, then the three result cells (cells past
    // them go); the result cells are placed where they stand above the window.
    void removeBufferingSymbolsCountBetweenTheCurrentAndNextResultSetForReel(int reel, int count);
    // The move time and the step between two symbols of the wave, by the spin speed.
    void getWaveDropTiming(float& moveTime, float& step);

    // ---- BaseStage operations this host changes ----
    void processSpin() override;
    void processStopSpin() override;
    void dispMatchingInfoEnd() override;
    void onNoWin() override;
    bool isDuringSpin() override;
    // Nothing to stop while the wave drops: its last symbol stops the spin, once.
    void immediateStopReels() override;
    bool isWaveDropping() const { return m_bWaveDropping; }
    // No new spin while a side experience of a loop still runs.
    bool isContinueProcess() override;
    bool shouldLeaveButtonStateDisabledOnSpinStopped() override;
    float getLineWinFactor() override;
    void initSymbolRatesService() override;
    bool isEligibleToWinJackpot() override;
    bool symbolBehavesLikeJackpot(SymbolInfo* symbol) override;
    float freeSpinWinMultiplier() override;
    void processFlyingSack() override;
    void processFlyingDiamond() override;
    void processGenie() override {}
    void processLeprechaunSurprise() override {}
    void processHotMachineSurprise() override {}
    void processRotatingSantaSurprise() override {}
    void processBehindReels() override {}
    void processScatter(int) override {}
    void processScatterAni(int) override {}
    void removeScatterAni(int) override {}
    void playScatterReelBuildupSoundForNumberOfScatterItems(int) override {}
    void drawLineMode() override;
    void loadTableSprite() override;
    void loadBoardSprite() override;
    void showBetWithBlackDiamondsPrompt() override;

protected:
    BaseStageWithSideExperienceEntryPoints() = default;

    // Past the last side experience asked at the point.
    void finishPoint(SIDE_EXPERIENCE_ENTRY_POINTS point);
    void beginPoint(SIDE_EXPERIENCE_ENTRY_POINTS point);
    // Point 6 not started and someone wants it, or point 7 not started, the spin running and someone wants it.
    bool isEntryPointPending();
    // Gives the host's wait back when nothing is pending and no loop runs.
    void endWaitIfNothingPending();
    // The cells of the column the two operations above work on.
    std::vector<SymbolSprite*> columnSymbols(int column, bool useNextResult);

    SideExperienceRunner m_sideExperienceRunner{this, "BaseStageWithSideExperienceEntryPoints",
                                                ENTRY_POINT_SPIN_STARTED,
                                                [this](SIDE_EXPERIENCE_ENTRY_POINTS point) { finishPoint(point); }};
    bool m_bPreSpinStoppedDone = false;
    bool m_bLineWinDone = false;
    bool m_bWaveDropping = false;
    // The symbols falling out of the window; each goes when it has left it, or when the stage leaves the scene.
    std::vector<SymbolSprite*> m_vDropLeaving;
};
